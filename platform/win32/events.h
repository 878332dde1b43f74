// Manual-reset events, such as those that overlapped blocks carry.
#pragma once

#include "handles.h"

// A new manual-reset event, signalled or not; only unnamed manual-reset events are made.
// nullptr on failure.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCSTR name);
// Signals the event: waits on it end until it is reset.
BOOL SetEvent(HANDLE event);
// Makes the event non-signalled.
BOOL ResetEvent(HANDLE event);
