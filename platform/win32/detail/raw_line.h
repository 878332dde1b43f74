// The one line the layer sets up on a port, as the kernel's termios2 (the interface that
// takes any baud rate). Its header clashes with the C library's termios: include this only
// where that one is not.
#pragma once

#include "windef.h"

#include <asm/termbits.h>

namespace win32_detail {

// Turns `line`, whatever it was found as, into raw 8-bit data at the rate it has: 8 data bits,
// no parity, one stop bit, no flow control, no processing of the bytes either way, no echo,
// no signal keys, reads that return what has come.
void MakeQuietLine(termios2& line);

// Turns `line`, whatever it was found as, into raw 8-bit data at `baudRate`: 8 data bits, no
// parity, one stop bit, no flow control, no processing of the bytes either way, no echo, no
// signal keys, reads that return what has come. A rate with a standard code is set by that
// code, any other as an arbitrary rate; the input rate is the output rate.
void MakeRawLine(termios2& line, DWORD baudRate);

} // namespace win32_detail
