// The millisecond tick count.
#pragma once

#include "windef.h"

// Milliseconds since an arbitrary start, as a 32-bit count that wraps about every 49.7 days;
// only differences taken modulo 2^32 mean anything.
DWORD GetTickCount();
