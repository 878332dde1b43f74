// Reading and writing through _asyn_com on a pseudo-terminal.
#include "asyn_com.h"
#include "serial_fixture.h"
#include "win32_testing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace serialtest {
namespace {

// The constructor alone must leave the port closed. It must also leave the line settings zero
// apart from their length and set the queue sizes and time-outs shown. The only handles it opens
// are the two unsignalled events of the overlapped blocks.
TEST(AsynComObject, StartsClosedWithItsDefaultsAndTwoEventsOnly) {
    const std::size_t handles = win32_testing::OpenHandleCount();
    {
        _asyn_com com;
        EXPECT_EQ(com.port_handle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(com.line_settings.DCBlength, 28u);
        DCB zeroed{};
        zeroed.DCBlength = sizeof(DCB);
        // zeroed carries DCBlength as sizeof(DCB), so a match proves every other field is zero and
        // the length equals the 28 checked above.
        EXPECT_EQ(std::memcmp(&com.line_settings, &zeroed, sizeof(DCB)), 0);
        EXPECT_EQ(com.in_queue_size, 8192u);
        EXPECT_EQ(com.out_queue_size, 8192u);
        EXPECT_EQ(com.timeouts.ReadIntervalTimeout, MAXDWORD);
        EXPECT_EQ(com.timeouts.ReadTotalTimeoutMultiplier, 0u);
        EXPECT_EQ(com.timeouts.ReadTotalTimeoutConstant, 0u);
        EXPECT_EQ(com.timeouts.WriteTotalTimeoutMultiplier, 0u);
        EXPECT_EQ(com.timeouts.WriteTotalTimeoutConstant, 5000u);
        for (const OVERLAPPED* block : {&com.read_overlapped, &com.write_overlapped}) {
            EXPECT_EQ(block->Offset, 0u);
            EXPECT_EQ(block->OffsetHigh, 0u);
            // A zero time-out only polls the event, and WAIT_TIMEOUT means it is not signalled.
            EXPECT_EQ(WaitForSingleObject(block->hEvent, 0), WAIT_TIMEOUT) << "not signalled";
        }
        // The two overlapped events are the only handles the object holds while closed, and
        // destroying it must release both.
        EXPECT_EQ(win32_testing::OpenHandleCount(), handles + 2);
    }
    EXPECT_EQ(win32_testing::OpenHandleCount(), handles);
}

class PortIo : public PortObjectTest<_asyn_com> {
protected:
    // Every test here opens the fixture's port at 115200.
    bool openPort() { return openAt(115200); }

    // Sends the bytes from the far end and waits until they all wait in the input queue.
    ::testing::AssertionResult arrive(const std::vector<std::uint8_t>& bytes) {
        if (!pty.write(bytes)) {
            return ::testing::AssertionFailure() << "the far end could not write";
        }
        // The bytes count only once the port's input queue holds all of them; otherwise a read
        // could race the far end.
        if (!waitForInput(com->port_handle, static_cast<DWORD>(bytes.size()))) {
            return ::testing::AssertionFailure() << "the bytes did not arrive";
        }
        return ::testing::AssertionSuccess();
    }

    // ClearCommError fills COMSTAT with the input queue count, and it also clears any pending line
    // error as it reads.
    DWORD waiting() {
        DWORD errors = 0;
        COMSTAT status{};
        EXPECT_TRUE(ClearCommError(com->port_handle, &errors, &status));
        return status.cbInQue;
    }
};

// --- Reads -------------------------------------------------------------------------------

struct ReadCase {
    // Used as the test's name suffix.
    const char* name;
    // How many bytes the far end sends before the read.
    std::size_t waiting;
    // The length passed to read, counting the terminating zero.
    int length;
    // What read must return: min(waiting, length - 1).
    int expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.waiting << " bytes waiting, length " << c.length;
}

class PortRead : public PortIo, public ::testing::WithParamInterface<ReadCase> {};

// Take MoreThanTheBufferHolds: 300 bytes wait and the length is 256. Read returns 255, writes a
// zero at buffer[255] and leaves buffer[256] at 0xEE. The other 45 bytes stay queued and come out
// next, in order.
TEST_P(PortRead, TakesAtMostLengthLessOneAndLeavesTheRestInOrder) {
    const ReadCase& c = GetParam();
    ASSERT_TRUE(openPort());
    const auto sent = byteRun(c.waiting, 1);
    // NothingWaiting sends nothing, so there is nothing to wait for.
    if (!sent.empty()) {
        ASSERT_TRUE(arrive(sent));
    }
    // One guard byte past the given length.
    std::vector<BYTE> buffer(c.length + 1, 0xEE);
    ASSERT_EQ(com->read(buffer.data(), c.length), c.expected);
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + c.expected, buffer.begin()));
    EXPECT_EQ(buffer[c.expected], 0) << "a zero byte follows what was read";
    EXPECT_EQ(buffer[c.length], 0xEE) << "nothing past the length";

    // This is what must still be queued, 45 in the 300-byte case and 5 for LengthOne.
    const std::size_t left = c.waiting - c.expected;
    EXPECT_EQ(waiting(), left);
    if (left > 0) {
        std::vector<BYTE> rest(512);
        // 512 exceeds every leftover plus its zero, so this one read drains the queue.
        ASSERT_EQ(com->read(rest.data(), static_cast<int>(rest.size())), static_cast<int>(left));
        EXPECT_TRUE(std::equal(sent.begin() + c.expected, sent.end(), rest.begin()));
    }
}

// The cases are named by their name field.
INSTANTIATE_TEST_SUITE_P(Cases, PortRead,
                         ::testing::Values(ReadCase{"NothingWaiting", 0, 256, 0},
                                           ReadCase{"FewerThanTheBufferHolds", 10, 256, 10},
                                           ReadCase{"JustWhatTheBufferHolds", 255, 256, 255},
                                           ReadCase{"MoreThanTheBufferHolds", 300, 256, 255},
                                           ReadCase{"LengthOne", 5, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A length below 1 leaves no room even for the terminating zero: nothing is read or written.
class PortReadBadLength : public PortIo, public ::testing::WithParamInterface<int> {};

TEST_P(PortReadBadLength, ReadsAndWritesNothing) {
    ASSERT_TRUE(openPort());
    ASSERT_TRUE(arrive(byteRun(5)));
    std::array<BYTE, 8> buffer;
    buffer.fill(0xEE);
    // The lengths are 0, -1 and INT_MIN; read must return 0 for each without touching the buffer.
    EXPECT_EQ(com->read(buffer.data(), GetParam()), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](BYTE b) { return b == 0xEE; }));
    EXPECT_EQ(waiting(), 5u) << "the input stays for the next read";
}

INSTANTIATE_TEST_SUITE_P(Lengths, PortReadBadLength,
                         ::testing::Values(0, -1, std::numeric_limits<int>::min()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A frame error marked on the port makes the next read return 0 and empty the queue, though it
// still writes the zero terminator. The error is cleared, because bytes sent afterwards read
// normally.
TEST_F(PortIo, APendingLineErrorThrowsTheWaitingInputAwayAndLaterBytesAreRead) {
    ASSERT_TRUE(openPort());
    ASSERT_TRUE(arrive(byteRun(20)));
    // A test hook that flags CE_FRAME as pending on the handle.
    ASSERT_TRUE(win32_testing::MarkLineError(com->port_handle, CE_FRAME));

    std::array<BYTE, 256> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(com->read(buffer.data(), 256), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(waiting(), 0u) << "the input came with the error and is gone";

    ASSERT_TRUE(arrive({'a', 'b', 'c'}));
    EXPECT_EQ(com->read(buffer.data(), 256), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), "abc");
}

TEST_F(PortIo, OpenThrowsAwayWhatWaitedOnTheLineBeforeIt) {
    // An earlier session left the line raw; bytes the far end sent after it closed the port
    // wait at the device for its next opener. Nothing but the port object's own open may throw
    // them away: no handle of the tool opens the device in between.
    ASSERT_TRUE(openPort());
    // The port is closed before the far end writes, so the six bytes can only wait at the device.
    com->close();
    ASSERT_TRUE(pty.write(byteRun(6, 0x30)));
    ASSERT_TRUE(waitForInputAtDevice(pty.devicePath(), 6));

    // Reopening must purge them; the next read sees only bytes sent after the open.
    ASSERT_TRUE(openPort());
    EXPECT_EQ(waiting(), 0u) << "stale input is not read";
    ASSERT_TRUE(arrive({'n', 'e', 'w'}));
    std::array<BYTE, 16> buffer{};
    EXPECT_EQ(com->read(buffer.data(), 16), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), "new");
}

// On a port never opened, or opened and then closed, read returns 0 and writes nothing, not even
// the zero that an open port writes.
TEST_F(PortIo, ReadOnAClosedPortLeavesTheBufferAlone) {
    std::array<BYTE, 8> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(com->read(buffer.data(), 8), 0);
    ASSERT_TRUE(openPort());
    com->close();
    EXPECT_EQ(com->read(buffer.data(), 8), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](BYTE b) { return b == 0xEE; }));
}

// After a hang-up, read returns 0 and still writes its terminating zero. The write that follows
// reports nothing, so its overlapped block is the only evidence.
TEST_F(PortIo, ReadAfterTheFarEndHungUpGivesNothing) {
    ASSERT_TRUE(openPort());
    unplug();
    std::array<BYTE, 16> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(com->read(buffer.data(), 16), 0);
    EXPECT_EQ(buffer[0], 0);

    // The write goes nowhere and says nothing: it has ended, failed, and left the port open.
    com->write("x", 1);
    // This is preset to 1, so a 0 afterwards shows GetOverlappedResult wrote it.
    DWORD written = 1;
    EXPECT_FALSE(GetOverlappedResult(com->port_handle, &com->write_overlapped, &written, FALSE));
    // Any error other than ERROR_IO_INCOMPLETE means the write finished rather than still pending.
    EXPECT_NE(GetLastError(), ERROR_IO_INCOMPLETE);
    EXPECT_EQ(written, 0u);
    EXPECT_NE(com->port_handle, INVALID_HANDLE_VALUE);
}

// --- Writes ------------------------------------------------------------------------------

TEST_F(PortIo, WriteOnAClosedPortSendsNothing) {
    // Neither this write on a never-opened object nor the one after close may reach the far end,
    // and a 100 ms read finds nothing.
    com->write("never", 5);
    ASSERT_TRUE(openPort());
    com->close();
    com->write("nor this", 8);
    EXPECT_TRUE(pty.read(1, 100ms).empty());
}

// Two hundred 7-byte frames, 1400 bytes in all, go through one reused array. Each frame carries
// its index, its high byte (always 0 below 256) and 0xFF minus the index. Every frame must arrive
// unchanged even though the array is rewritten right after write returns.
TEST_F(PortIo, FramesWrittenBackToBackArriveWholeAndInOrder) {
    ASSERT_TRUE(openPort());
    // One transmit buffer, refilled as soon as write returns, as the dialog does.
    std::array<BYTE, 7> frame{};
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 200; ++i) {
        frame = {0xA5,
                 0x5A,
                 0x04,
                 static_cast<BYTE>(i),
                 static_cast<BYTE>(i >> 8),
                 static_cast<BYTE>(0xFF - i),
                 0xAA};
        com->write(frame.data(), static_cast<DWORD>(frame.size()));
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(pty.read(expected.size(), 5s), expected);
}

TEST_F(PortIo, AWriteAfterALineErrorClearsItAndThrowsAwayWhatWaitedToBeSent) {
    ASSERT_TRUE(openPort());
    // Far more than the far end's terminal takes in at once, which nobody reads: the rest waits
    // on the transmit side.
    const std::vector<BYTE> earlier(10000, 0x55);
    // Most of these 10000 bytes stay queued for transmission when the error is marked.
    com->write(earlier.data(), static_cast<DWORD>(earlier.size()));
    ASSERT_TRUE(win32_testing::MarkLineError(com->port_handle, CE_FRAME));
    // This write must clear the frame error and purge the queued output before sending its own 3
    // bytes.
    com->write("NEW", 3);

    // This is preset to all ones, so a 0 proves the call reported no error left.
    DWORD errors = ~0u;
    ASSERT_TRUE(ClearCommError(com->port_handle, &errors, nullptr));
    EXPECT_EQ(errors, 0u) << "the write cleared the error";
    // Reading up to 10003 bytes for 500 ms collects whatever got out. Fewer than that means the
    // purge dropped some, and the last three must be the new frame.
    const auto sent = pty.read(earlier.size() + 3, 500ms);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_LT(sent.size(), earlier.size() + 3) << "what waited to be sent is gone";
    EXPECT_EQ(std::vector<std::uint8_t>(sent.end() - 3, sent.end()),
              (std::vector<std::uint8_t>{'N', 'E', 'W'}))
        << "the new frame goes out whole, after what had left before";
}

TEST_F(PortIo, AWriteTheLineCannotTakeEndsAtTheWriteTimeOut) {
    // This is set before openPort so that the open applies 300 ms instead of the 5000 ms default.
    com->timeouts.WriteTotalTimeoutConstant = 300;
    ASSERT_TRUE(openPort());
    // Nobody reads the far end: the line fills up and the rest waits for the time-out.
    const std::vector<BYTE> flood(1 << 20, 0x55);
    const auto start = std::chrono::steady_clock::now();
    // With 1 MiB and no reader, the write must block until the time-out, at least 300 ms. The far
    // end then holds some of the bytes, never all of them.
    com->write(flood.data(), static_cast<DWORD>(flood.size()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    const auto taken = pty.drain();
    EXPECT_FALSE(taken.empty());
    EXPECT_LT(taken.size(), flood.size());
}

} // namespace
} // namespace serialtest
