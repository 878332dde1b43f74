// The line that opening a port sets up, read back from the far end of the pseudo-terminal
// (which reports the line of its other end) through the kernel's termios2.
#include "asyn_com.h"
#include "serial_fixture.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serialtest {
namespace {

termios2 lineOf(const testsupport::Pty& pty) {
    termios2 line{};
    EXPECT_EQ(::ioctl(pty.master(), TCGETS2, &line), 0);
    return line;
}

class BaudRate : public SerialTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(BaudRate, OpenSetsARaw8N1LineAtTheRateWithNoFlowControl) {
    _asyn_com com;
    com.line_settings.BaudRate = GetParam();
    com.line_settings.ByteSize = 8;
    com.line_settings.Parity = NOPARITY;
    com.line_settings.StopBits = ONESTOPBIT;
    com.port_number = kPort;
    ASSERT_TRUE(com.open());

    const termios2 line = lineOf(pty);
    EXPECT_EQ(line.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
    EXPECT_EQ(line.c_ospeed, GetParam());
    EXPECT_EQ(line.c_ispeed, GetParam());
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
}

// The baud list of the dialog, in its order.
INSTANTIATE_TEST_SUITE_P(TheToolsRates, BaudRate,
                         ::testing::Values(115200u, 57600u, 56000u, 38400u, 19200u, 14400u, 9600u,
                                           4800u));

TEST_F(SerialTest, OpenSucceedsWhenTheLineSettingsAreRefused) {
    _asyn_com com;
    com.line_settings.BaudRate = 9600;
    com.line_settings.ByteSize = 7; // not a line this system sets up
    com.port_number = kPort;
    ASSERT_TRUE(com.open());
    EXPECT_FALSE(SetCommState(com.port_handle, &com.line_settings));

    com.write("ok", 2);
    EXPECT_EQ(pty.read(2, 5s), (std::vector<std::uint8_t>{'o', 'k'}));
}

} // namespace
} // namespace serialtest
