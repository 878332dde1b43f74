// Basic types and constants of the window system, as the tool's code names them.
#pragma once

#include <cstdint>

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window handle: an opaque value that only the window system gives meaning to.
struct HWND__;
using HWND = HWND__*;

// The handle of the running program's module, as the window system hands it out.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

inline constexpr UINT WM_USER = 0x0400;
