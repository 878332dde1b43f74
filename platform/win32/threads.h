// Threads: starting one, and stopping one that has not ended by itself.
#pragma once

#include "handles.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Runs start(parameter) on a new thread at once and gives the thread's handle, or nullptr when
// no thread could be started. The stack size is only a hint, and the default stack serves;
// the one creation flag taken is 0 (start at once). The identifier is filled in if asked for.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);

// Stops the thread and returns once it is gone. A thread blocked in a serial event wait ends
// there without running another line of its own; a thread that is running ends at that wait
// or when it returns, whichever comes first. FALSE for a thread's own handle.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
