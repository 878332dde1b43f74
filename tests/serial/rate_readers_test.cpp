// The rate of the line that opening a port sets up, as other programs read it: through the C
// library's termios, and through stty. That header clashes with the kernel's termios2, which
// the other line tests read the line with, so this file keeps to the C library's.
#include "asyn_com.h"
#include "serial_fixture.h"

#include <termios.h>

#include <cstdio>
#include <memory>
#include <string>

namespace serialtest {
namespace {

// A rate of the tool that has a standard code, and that code.
struct CodedRate {
    DWORD rate;
    speed_t code;
};

void PrintTo(const CodedRate& c, std::ostream* out) {
    *out << c.rate;
}

// The dialog's baud list, in its order, without 56000 and 14400, which have no standard code.
const CodedRate kCodedRates[] = {
    {115200, B115200}, {57600, B57600}, {38400, B38400},
    {19200, B19200},   {9600, B9600},   {4800, B4800},
};

// The device side's line, read from the far end, which reports the line of its other end.
termios lineThroughTheCLibrary(const testsupport::Pty& pty) {
    termios line{};
    EXPECT_EQ(::tcgetattr(pty.master(), &line), 0);
    return line;
}

// What `command` printed on its standard output and error.
std::string outputOf(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"),
                                                     ::pclose);
    std::string output;
    if (!pipe) {
        ADD_FAILURE() << "could not run " << command;
        return output;
    }
    char chunk[256];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) {
        output.append(chunk, n);
    }
    return output;
}

class CodedRateRead : public PortObjectTest<_asyn_com>,
                      public ::testing::WithParamInterface<CodedRate> {};

TEST_P(CodedRateRead, TheCLibraryReadsTheRateBothWays) {
    ASSERT_TRUE(openAt(GetParam().rate));
    const termios line = lineThroughTheCLibrary(pty);
    EXPECT_EQ(::cfgetospeed(&line), GetParam().code);
    EXPECT_EQ(::cfgetispeed(&line), GetParam().code);
}

// The line stays as the tool set it up once the port is closed again, and stty, which opens
// the device itself, can then read it.
TEST_P(CodedRateRead, SttyPrintsTheRate) {
    ASSERT_TRUE(openAt(GetParam().rate));
    com->close();
    EXPECT_EQ(outputOf("stty -F " + pty.devicePath() + " speed"),
              std::to_string(GetParam().rate) + "\n");
}

INSTANTIATE_TEST_SUITE_P(TheToolsRates, CodedRateRead, ::testing::ValuesIn(kCodedRates),
                         [](const auto& info) { return std::to_string(info.param.rate); });

} // namespace
} // namespace serialtest
