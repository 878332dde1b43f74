// The line of a pseudo-terminal's device side as the kernel's termios2, read and set from the
// far end, which reports and sets the line of its other end. Its header clashes with the C
// library's termios: include this only where that one is not.
#pragma once

#include "pty_pair.h"

#include <asm/termbits.h>
#include <string>

namespace serialtest {

termios2 lineOf(const testsupport::Pty& pty);

// Sets the line of the device side, as another program could have left it.
void leaveLine(const testsupport::Pty& pty, const termios2& line);

// Every field of `line` in one text, so that two lines compare with a readable difference.
std::string describeLine(const termios2& line);

} // namespace serialtest
