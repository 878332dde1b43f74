/*
 * Reads and sets the device side's line through TCGETS2 and TCSETS2 on the master, and prints a
 * termios2 with flags and control characters in hex and speeds in decimal.
 */
#include "terminal_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/ioctl.h>

namespace serialtest {

termios2 lineOf(const testsupport::Pty& pty) {
    termios2 line{};
    // A failed read is recorded as a test failure, and the zero-initialised line is still
    // returned.
    EXPECT_EQ(::ioctl(pty.master(), TCGETS2, &line), 0);
    return line;
}

void leaveLine(const testsupport::Pty& pty, const termios2& line) {
    ASSERT_EQ(::ioctl(pty.master(), TCSETS2, &line), 0);
}

std::string describeLine(const termios2& line) {
    std::ostringstream text;
    text << std::hex << "iflag " << line.c_iflag << " oflag " << line.c_oflag << " cflag "
         << line.c_cflag << " lflag " << line.c_lflag << " line " << int{line.c_line} << " cc";
    for (const cc_t c : line.c_cc) {
        text << ' ' << int{c};
    }
    text << std::dec << " ispeed " << line.c_ispeed << " ospeed " << line.c_ospeed;
    return text.str();
}

} // namespace serialtest
