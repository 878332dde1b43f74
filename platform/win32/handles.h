// Handles of the layer's objects (ports, events, threads) and the operations common to them.
#pragma once

#include "windef.h"

#include <cstddef>
#include <cstdint>

using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using LPCSTR = const char*;
using SIZE_T = std::size_t;
using ULONG_PTR = std::uintptr_t;

// A handle: a pointer-sized value that only this layer gives meaning to.
struct HANDLE__;
using HANDLE = HANDLE__*;

// The handle that names nothing: every bit set.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// Security attributes are never given here: callers pass nullptr.
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Closes the handle; its object goes once no pending call uses it. FALSE when it names nothing.
BOOL CloseHandle(HANDLE object);

// Waits up to `milliseconds` (or INFINITE) for a thread to end or an event to be signalled:
// WAIT_OBJECT_0 when it did, WAIT_TIMEOUT when time ran out, WAIT_FAILED for any other handle.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
