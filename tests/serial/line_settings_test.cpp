// The line that opening a port sets up, read back from the far end of the pseudo-terminal
// (which reports the line of its other end) through the kernel's termios2, and the bytes that
// cross it from any line the port may be found in.
#include "asyn_com.h"
#include "detail/raw_line.h"
#include "device_holder.h"
#include "serial_fixture.h"
#include "terminal_line.h"

#include <asm/termbits.h>

#include <functional>

namespace serialtest {
namespace {

// Whether `line` carries raw 8-bit data, whatever its rate: no parity, one stop bit, no flow
// control, nothing done to the bytes either way, no echo, no signal keys.
void expectQuietLine(const termios2& line) {
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_EQ(line.c_iflag & (IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR |
                              ICRNL | IUCLC | IXON | IXANY | IXOFF | IMAXBEL),
              0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u) << "no output post-processing of any kind";
    EXPECT_EQ(line.c_lflag & (ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN), 0u);
    EXPECT_EQ(line.c_cc[VMIN], 1);
    EXPECT_EQ(line.c_cc[VTIME], 0);
}

// A rate and the code the line carries it by: its standard code where it has one, which is
// how other programs read the rate, else the "other rate" code with the rate beside it.
struct CodedRate {
    DWORD rate;
    tcflag_t code;
};

void PrintTo(const CodedRate& c, std::ostream* out) {
    *out << c.rate;
}

// Whether `line` is raw 8N1 at the rate, carried by its code, with no flow control and nothing
// done to the bytes.
void expectRawLine(const termios2& line, const CodedRate& rate) {
    EXPECT_EQ(line.c_cflag & CBAUD, rate.code);
    EXPECT_EQ(line.c_cflag & CIBAUD, 0u) << "the input rate is the output rate";
    EXPECT_EQ(line.c_ospeed, rate.rate);
    EXPECT_EQ(line.c_ispeed, rate.rate);
    expectQuietLine(line);
}

// The baud list of the dialog, in its order.
const CodedRate kToolsRates[] = {
    {115200, B115200}, {57600, B57600}, {56000, BOTHER}, {38400, B38400},
    {19200, B19200},   {14400, BOTHER}, {9600, B9600},   {4800, B4800},
};

class BaudRate : public SerialTest, public ::testing::WithParamInterface<CodedRate> {};

TEST_P(BaudRate, OpenSetsARaw8N1LineAtTheRateWithNoFlowControl) {
    _asyn_com com;
    com.line_settings.BaudRate = GetParam().rate;
    com.line_settings.ByteSize = 8;
    com.line_settings.Parity = NOPARITY;
    com.line_settings.StopBits = ONESTOPBIT;
    com.port_number = kPort;
    ASSERT_TRUE(com.open());
    expectRawLine(lineOf(pty), GetParam());
}

INSTANTIATE_TEST_SUITE_P(TheToolsRates, BaudRate, ::testing::ValuesIn(kToolsRates),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// The set-up alone, for rates the tool does not use: the ends of the range of codes, and
// rates beside them or between two codes.
const CodedRate kOtherRates[] = {
    {50, B50},    {300, B300},  {230400, B230400}, {4000000, B4000000},
    {51, BOTHER}, {49, BOTHER}, {250000, BOTHER},  {4000001, BOTHER},
};

class RawLineAt : public ::testing::TestWithParam<CodedRate> {};

TEST_P(RawLineAt, CarriesTheRateByItsCodeWhereItHasOne) {
    termios2 line = lineOf(testsupport::Pty{});
    win32_detail::MakeRawLine(line, GetParam().rate);
    expectRawLine(line, GetParam());
}

INSTANTIATE_TEST_SUITE_P(OtherRates, RawLineAt, ::testing::ValuesIn(kOtherRates),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// --- From the line the port is found in --------------------------------------------------

// A line the port may be found in before the tool opens it: a fresh terminal's, as a real
// adapter starts, or one that another program left behind, made from the fresh one.
struct StartCase {
    const char* name;
    std::function<void(termios2&)> spoil;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

void sevenBitsWithParity(termios2& line) {
    line.c_cflag = (line.c_cflag & ~(CSIZE | CLOCAL | CREAD)) | CS7 | PARENB | PARODD | CSTOPB;
    line.c_iflag |= INPCK | ISTRIP | PARMRK | IGNPAR | IGNBRK | BRKINT;
}

void crLfAndCaseMappedBothWays(termios2& line) {
    line.c_iflag |= ICRNL | INLCR | IGNCR | IUCLC;
    line.c_oflag |= OPOST | ONLCR | OCRNL | OLCUC | ONOCR | ONLRET | XTABS;
}

void xonXoffBothWays(termios2& line) {
    line.c_iflag |= IXON | IXOFF | IXANY;
    line.c_cflag |= CRTSCTS;
}

void canonicalEchoAndSignalKeys(termios2& line) {
    line.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | ISIG | IEXTEN;
    line.c_iflag |= IMAXBEL;
}

void everything(termios2& line) {
    sevenBitsWithParity(line);
    crLfAndCaseMappedBothWays(line);
    xonXoffBothWays(line);
    canonicalEchoAndSignalKeys(line);
    // Slow rates the tool never uses, a different one each way, with a timed read.
    line.c_cflag = (line.c_cflag & ~(CBAUD | CIBAUD)) | BOTHER | (B1200 << IBSHIFT);
    line.c_ospeed = 300;
    line.c_ispeed = 1200;
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 10;
}

const StartCase kStarts[] = {
    {"FreshTerminal", [](termios2&) {}},
    {"SevenBitsParityAndStripping", sevenBitsWithParity},
    {"CrLfAndCaseMappedBothWays", crLfAndCaseMappedBothWays},
    {"XonXoffBothWays", xonXoffBothWays},
    {"CanonicalEchoAndSignalKeys", canonicalEchoAndSignalKeys},
    {"AllOfThem", everything},
};

class LineFoundAs : public PortObjectTest<_asyn_com>,
                    public ::testing::WithParamInterface<StartCase> {
protected:
    static constexpr DWORD kRate = 115200;

    void SetUp() override {
        PortObjectTest::SetUp();
        termios2 line = lineOf(pty);
        GetParam().spoil(line);
        leaveLine(pty, line);
    }

    // Reads from the port until `count` bytes came or `timeout` passed.
    std::vector<std::uint8_t> readFromPort(std::size_t count, std::chrono::milliseconds timeout) {
        std::vector<std::uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            if (!waitForInput(com->port_handle, 1, 10ms)) {
                continue;
            }
            BYTE chunk[512];
            const int n = com->read(chunk, sizeof chunk);
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }
};

// The set-up itself, for what a pseudo-terminal can't hold: it keeps 8 data bits, no parity
// and the receiver on whatever it is told.
class RawLineFrom : public ::testing::TestWithParam<StartCase> {};

TEST_P(RawLineFrom, LeavesNothingOfTheLineItFound) {
    termios2 line = lineOf(testsupport::Pty{});
    GetParam().spoil(line);
    win32_detail::MakeRawLine(line, 57600);
    expectRawLine(line, {57600, B57600});
}

TEST_P(RawLineFrom, TheQuietLineOfTheOpenKeepsOnlyTheRates) {
    termios2 line = lineOf(testsupport::Pty{});
    GetParam().spoil(line);
    const termios2 found = line;
    win32_detail::MakeQuietLine(line);
    expectQuietLine(line);
    EXPECT_EQ(line.c_cflag & (CBAUD | CIBAUD), found.c_cflag & (CBAUD | CIBAUD));
    EXPECT_EQ(line.c_ispeed, found.c_ispeed);
    EXPECT_EQ(line.c_ospeed, found.c_ospeed);
}

TEST_P(LineFoundAs, OpenMakesItRaw8N1) {
    ASSERT_TRUE(openAt(kRate));
    expectRawLine(lineOf(pty), {kRate, B115200});
}

TEST_P(LineFoundAs, EveryByteCrossesUnchangedBothWaysAndNothingIsEchoed) {
    ASSERT_TRUE(openAt(kRate));
    const std::vector<std::uint8_t> everyByte = byteRun(256);

    ASSERT_TRUE(pty.write(everyByte));
    EXPECT_EQ(readFromPort(everyByte.size(), 5s), everyByte) << "as the unit sent them";
    EXPECT_EQ(pty.read(1, 100ms), std::vector<std::uint8_t>{}) << "echoed back to the unit";

    com->write(everyByte.data(), static_cast<DWORD>(everyByte.size()));
    EXPECT_EQ(pty.read(everyByte.size(), 5s), everyByte) << "as the tool wrote them";
    EXPECT_EQ(pty.read(1, 100ms), std::vector<std::uint8_t>{}) << "bytes added on the way";
}

TEST_P(LineFoundAs, AReceivedXoffDoesNotHoldUpAWrite) {
    ASSERT_TRUE(openAt(kRate));
    ASSERT_TRUE(pty.write(std::vector<std::uint8_t>{0x13}));
    EXPECT_EQ(readFromPort(1, 5s), std::vector<std::uint8_t>{0x13});

    com->write("ok", 2);
    EXPECT_EQ(pty.read(2, 5s), (std::vector<std::uint8_t>{'o', 'k'}));
}

// A look at a port that does not set its line up, such as the port list's probe or an open
// whose settings are refused, leaves the line exactly as it found it.
TEST_P(LineFoundAs, ALookThatSetsNothingUpLeavesItExactlyAsFound) {
    const std::string found = describeLine(lineOf(pty));

    const HANDLE probed = probePort("COM7");
    ASSERT_NE(probed, INVALID_HANDLE_VALUE);
    CloseHandle(probed);
    EXPECT_EQ(describeLine(lineOf(pty)), found) << "after the probe";

    com->line_settings.ByteSize = 7; // not a line this system sets up
    com->port_number = kPort;
    ASSERT_TRUE(com->open());
    com->close();
    EXPECT_EQ(describeLine(lineOf(pty)), found) << "after an open whose settings were refused";
}

INSTANTIATE_TEST_SUITE_P(Starts, LineFoundAs, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Starts, RawLineFrom, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

using RefusedOpen = PortObjectTest<_asyn_com>;

// The line belongs to whoever holds the port: an open that is refused leaves it as it was.
TEST_F(RefusedOpen, LeavesTheHoldersLineAsItWas) {
    termios2 spoiled = lineOf(pty);
    everything(spoiled);
    leaveLine(pty, spoiled);
    const termios2 line = lineOf(pty); // as far as a pseudo-terminal holds it
    testsupport::DeviceHolder holder(pty.devicePath());

    ASSERT_FALSE(openAt(115200));
    EXPECT_EQ(describeLine(lineOf(pty)), describeLine(line));
}

} // namespace
} // namespace serialtest
