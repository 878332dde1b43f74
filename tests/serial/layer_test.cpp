// The operating-system layer under the port objects: handles, events, threads and their forced
// stop, the tick count, and the serial event wait.
#include "serial_fixture.h"
#include "win32_testing.h"

#include <atomic>
#include <thread>

namespace serialtest {
namespace {

TEST(Handles, ClosingOrWaitingOnAHandleThatNamesNothingFails) {
    // A null handle and INVALID_HANDLE_VALUE both fail; only the first check reads the error code.
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);

    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    // After the close the same value names nothing, so a second close and SetEvent on it both
    // fail.
    EXPECT_FALSE(CloseHandle(event)) << "a handle is closed once";
    EXPECT_FALSE(SetEvent(event));
}

TEST(Events, AManualResetEventStaysSignalledUntilReset) {
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // Waits on a signalled manual-reset event return at once and leave it set, so the next waits
    // still succeed.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);

    // An auto-reset request is refused with null rather than created.
    EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, nullptr), nullptr) << "only manual reset";
}

TEST(Threads, WaitingForAThreadEndsWhenItReturns) {
    std::atomic<bool> release{false};
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID flag) -> DWORD {
            auto* go = static_cast<std::atomic<bool>*>(flag);
            // The thread polls the flag each millisecond, so it is still running at the 20 ms wait
            // below.
            while (!go->load()) {
                std::this_thread::sleep_for(1ms);
            }
            return 0;
        },
        &release, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    release = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(TickCount, CountsMillisecondsAndWrapsAt32Bits) {
    const DWORD now = GetTickCount();
    // Start the count 20 ms short of the wrap.
    win32_testing::SetTickCountOffset(0xFFFFFFFFu - 20u - now);
    // If the offset adds to the raw count, this read gives about FFFFFFFF - 20 = FFFFFFEB.
    const DWORD start = GetTickCount();
    std::this_thread::sleep_for(60ms);
    const DWORD later = GetTickCount();
    win32_testing::SetTickCountOffset(0);
    // The 40 leaves 20 ms for the time between the two reads.
    EXPECT_GE(start, 0xFFFFFFFFu - 40u);
    EXPECT_LT(later, start) << "the count wrapped";
    // The unsigned difference spans the wrap: from FFFFFFEB to 27 is 15 + 27 = 3C, that is 60 ms.
    EXPECT_GE(static_cast<DWORD>(later - start), 60u);
}

// A port whose serial events the test waits for itself.
class CommEvents : public SerialTest {
protected:
    void SetUp() override {
        SerialTest::SetUp();
        // Share mode 0 asks for the port alone, and the overlapped flag is what lets the waits
        // below return pending.
        port = CreateFileA("COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        // The line as the port object sets it up: a fresh terminal's line holds input back
        // until a line end comes.
        DCB line{};
        // Every field but the speed and the byte size stays zero.
        line.DCBlength = sizeof line;
        line.BaudRate = 115200;
        line.ByteSize = 8;
        ASSERT_TRUE(SetCommState(port, &line));
        // A manual-reset event, the only kind CreateEventA makes here.
        wait.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override {
        CloseHandle(wait.hEvent);
        CloseHandle(port);
        SerialTest::TearDown();
    }

    HANDLE port = INVALID_HANDLE_VALUE;
    OVERLAPPED wait{};
    DWORD events = 0;
};

TEST_F(CommEvents, AWaitNeedsAMask) {
    // With no mask set, the wait fails at once instead of pending.
    EXPECT_FALSE(WaitCommEvent(port, &events, &wait));
    EXPECT_NE(GetLastError(), ERROR_IO_PENDING);
    // Any bit outside those two makes the mask call fail.
    EXPECT_FALSE(SetCommMask(port, 0x0004)) << "only EV_RXCHAR and EV_ERR are watched";
}

TEST_F(CommEvents, BytesThatCameBeforeTheWaitEndItAtOnceAndAreToldOnce) {
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_ERR));
    ASSERT_TRUE(pty.write(byteRun(3)));
    ASSERT_TRUE(waitForInput(port, 3));
    // The bytes are already in, so the wait may end inside the call; if it pends, the blocking
    // GetOverlappedResult waits for it.
    if (!WaitCommEvent(port, &events, &wait)) {
        ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
        DWORD transferred = 0;
        GetOverlappedResult(port, &wait, &transferred, TRUE);
    }
    EXPECT_EQ(events, EV_RXCHAR);
    EXPECT_EQ(WaitForSingleObject(wait.hEvent, 0), WAIT_OBJECT_0) << "the block's event is set";

    // The bytes are still unread, yet nothing new has happened: the next wait goes on.
    events = 0;
    EXPECT_FALSE(WaitCommEvent(port, &events, &wait));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD transferred = 0;
    // The last argument FALSE only polls, so a wait still going reports ERROR_IO_INCOMPLETE.
    EXPECT_FALSE(GetOverlappedResult(port, &wait, &transferred, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_ERR));
    EXPECT_TRUE(GetOverlappedResult(port, &wait, &transferred, TRUE));
    EXPECT_EQ(events, 0u) << "a changed mask ends the wait with no events";
}

struct BlockedWaiter {
    HANDLE port;
    OVERLAPPED* wait;
    // Set only after the wait returns, so it shows whether the thread ran past the wait.
    std::atomic<bool> returned{false};
};

DWORD waitOnce(LPVOID argument) {
    auto* waiter = static_cast<BlockedWaiter*>(argument);
    DWORD events = 0;
    if (!WaitCommEvent(waiter->port, &events, waiter->wait) && GetLastError() == ERROR_IO_PENDING) {
        DWORD transferred = 0;
        GetOverlappedResult(waiter->port, waiter->wait, &transferred, TRUE);
    }
    waiter->returned = true;
    return 0;
}

TEST_F(CommEvents, AForcedStopEndsAThreadAtItsWaitAndItRunsNoFurther) {
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    BlockedWaiter waiter{port, &wait};
    // The counter is read before the thread exists, so exactly one forced stop must be added.
    const unsigned forcedBefore = win32_testing::ForcedThreadStops();
    const HANDLE thread = CreateThread(nullptr, 0, waitOnce, &waiter, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Waits up to 5 s until one wait is in progress on the port, so the thread is stopped inside
    // it.
    ASSERT_TRUE(win32_testing::WaitForCommWaits(port, 1, 5s));
    EXPECT_EQ(WaitForSingleObject(thread, 100), WAIT_TIMEOUT);

    EXPECT_TRUE(TerminateThread(thread, 0));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "gone when the call returns";
    EXPECT_FALSE(waiter.returned) << "not a line of its own ran after the wait";
    EXPECT_EQ(win32_testing::ForcedThreadStops(), forcedBefore + 1);
    CloseHandle(thread);

    // The abandoned wait does not hold the port: a new one starts and sees new bytes.
    if (!WaitCommEvent(port, &events, &wait)) {
        ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
        ASSERT_TRUE(pty.write(byteRun(1)));
        DWORD transferred = 0;
        EXPECT_TRUE(GetOverlappedResult(port, &wait, &transferred, TRUE));
    }
    EXPECT_EQ(events, EV_RXCHAR);
}

TEST_F(CommEvents, ClosingThePortEndsAWaitInProgress) {
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    BlockedWaiter waiter{port, &wait};
    const HANDLE thread = CreateThread(nullptr, 0, waitOnce, &waiter, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(win32_testing::WaitForCommWaits(port, 1, 5s));
    EXPECT_TRUE(CloseHandle(port));
    // TearDown closes port again, and INVALID_HANDLE_VALUE makes that close fail instead of
    // closing the handle twice.
    port = INVALID_HANDLE_VALUE;
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(waiter.returned);
    CloseHandle(thread);
}

} // namespace
} // namespace serialtest
