// The watcher thread of _thread_com: what it posts, when it posts nothing, and how close and
// destruction end it.
#include "serial_fixture.h"
#include "thread_com.h"
#include "win32_testing.h"

#include <array>
#include <optional>
#include <thread>

namespace serialtest {
namespace {

class Watcher : public PortObjectTest<_thread_com> {
protected:
    // Opens the port as the dialog does and waits until the watcher waits for events.
    ::testing::AssertionResult openAndWatch() {
        if (!openAt(19200)) {
            return ::testing::AssertionFailure() << "open failed";
        }
        return watcherWaits(1);
    }

    // True once the watcher has started its `count`-th wait: all before it has been handled.
    ::testing::AssertionResult watcherWaits(unsigned count) {
        if (!win32_testing::WaitForCommWaits(com->port_handle, count, 5s)) {
            return ::testing::AssertionFailure() << "the watcher never started wait " << count;
        }
        return ::testing::AssertionSuccess();
    }

    void expectReceiveNotice(const std::optional<testsupport::PostedMessage>& message) {
        ASSERT_TRUE(message.has_value()) << "nothing was posted";
        EXPECT_EQ(message->window, testWindow());
        EXPECT_EQ(message->message, WM_COM_RECEIVE);
        EXPECT_EQ(message->wParam, static_cast<WPARAM>(kPort));
        EXPECT_EQ(message->lParam, 0);
    }

    // Takes notices, as the dialog would, until one finds at least `count` bytes waiting; how
    // many it took, 0 when none came within 5 s.
    unsigned noticesUntilWaiting(DWORD count) {
        for (unsigned taken = 1;; ++taken) {
            const auto message = queue.next(5s);
            if (!message) {
                return 0;
            }
            expectReceiveNotice(message);
            DWORD errors = 0;
            COMSTAT status{};
            if (ClearCommError(com->port_handle, &errors, &status) && status.cbInQue >= count) {
                return taken;
            }
        }
    }
};

TEST(ThreadComObject, StartsClosedWithNoWatcherAndThreeEventsOnly) {
    const std::size_t handles = win32_testing::OpenHandleCount();
    {
        _thread_com com;
        EXPECT_EQ(com.port_handle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(com.watch_thread_handle, nullptr);
        EXPECT_EQ(com.notify_window.load(), nullptr);
        EXPECT_EQ(com.notify_threshold, 0u);
        EXPECT_FALSE(com.run_flag);
        EXPECT_EQ(WaitForSingleObject(com.wait_overlapped.hEvent, 0), WAIT_TIMEOUT);
        EXPECT_EQ(win32_testing::OpenHandleCount(), handles + 3);
    }
    EXPECT_EQ(win32_testing::OpenHandleCount(), handles);
}

TEST(ThreadComObject, ReceiveMessageNumber) {
    EXPECT_EQ(WM_COM_RECEIVE, 0x66Au);
}

// Notices are not paired with arrivals one to one: the kernel now and then wakes the watcher a
// second time for one arrival (a wake that comes while the wait collects is reported again),
// and that wake posts while bytes wait. What holds, and what the dialog relies on, is that after
// each arrival a notice comes that finds its bytes waiting.
TEST_F(Watcher, EveryArrivalIsToldOfWithThePortNumberOnceItsBytesWait) {
    ASSERT_TRUE(openAndWatch());
    com->notify_window = testWindow();
    constexpr unsigned kArrivals = 5;
    unsigned notices = 0;
    for (unsigned i = 0; i < kArrivals; ++i) {
        ASSERT_TRUE(pty.write(byteRun(1, static_cast<std::uint8_t>(i))));
        const unsigned taken = noticesUntilWaiting(i + 1);
        ASSERT_GT(taken, 0u) << "arrival " << i << " was not told of";
        notices += taken;
    }
    EXPECT_LE(notices + queue.pending(), 3 * kArrivals)
        << "bytes left unread must not be told of over and over";
    // Unread bytes stay in the queue: every arrival is told of, the reader takes them all.
    std::array<char, 256> buffer;
    EXPECT_EQ(com->read(buffer.data(), 256), static_cast<int>(kArrivals));
}

TEST_F(Watcher, NothingIsPostedBeforeTheWindowIsSetAndTheNextArrivalPosts) {
    ASSERT_TRUE(openAndWatch());
    ASSERT_TRUE(pty.write(byteRun(4)));
    ASSERT_TRUE(watcherWaits(2)) << "the arrival was handled";
    EXPECT_EQ(queue.pending(), 0u);

    com->notify_window = testWindow();
    ASSERT_TRUE(pty.write(byteRun(1)));
    expectReceiveNotice(queue.next(5s));
}

TEST_F(Watcher, AnArrivalEventWithNothingWaitingPostsNothing) {
    ASSERT_TRUE(openAndWatch());
    com->notify_window = testWindow();
    // As when another reader took the bytes before the watcher looked.
    ASSERT_TRUE(win32_testing::MarkArrival(com->port_handle));
    ASSERT_TRUE(watcherWaits(2)) << "the watcher handled the event";
    EXPECT_EQ(queue.pending(), 0u);

    ASSERT_TRUE(pty.write(byteRun(2)));
    expectReceiveNotice(queue.next(5s));
}

TEST_F(Watcher, ALineErrorWithNoDataPostsNothingAndIsCleared) {
    ASSERT_TRUE(openAndWatch());
    com->notify_window = testWindow();
    ASSERT_TRUE(win32_testing::MarkLineError(com->port_handle, CE_BREAK));
    ASSERT_TRUE(watcherWaits(2));
    EXPECT_EQ(queue.pending(), 0u);
    DWORD errors = 0;
    COMSTAT status{};
    ASSERT_TRUE(ClearCommError(com->port_handle, &errors, &status));
    EXPECT_EQ(errors, 0u) << "the watcher cleared it";
}

TEST_F(Watcher, CloseEndsAWaitingWatcherAtOnceWithoutAForcedStop) {
    ASSERT_TRUE(openAndWatch());
    const unsigned forcedBefore = win32_testing::ForcedThreadStops();
    const HANDLE wait_event = com->wait_overlapped.hEvent;
    com->close();
    EXPECT_EQ(win32_testing::ForcedThreadStops(), forcedBefore);
    EXPECT_EQ(com->port_handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(com->watch_thread_handle, nullptr);
    EXPECT_FALSE(com->run_flag);
    EXPECT_EQ(com->wait_overlapped.hEvent, wait_event) << "the wait event survives close";
    EXPECT_NE(WaitForSingleObject(wait_event, 0), WAIT_FAILED);
}

TEST_F(Watcher, ReopenStopsTheOldWatcherAndTheNewOneNotifies) {
    ASSERT_TRUE(openAndWatch());
    com->notify_window = testWindow();
    const HANDLE oldThread = com->watch_thread_handle;
    const unsigned forcedBefore = win32_testing::ForcedThreadStops();
    ASSERT_TRUE(openAndWatch());
    EXPECT_EQ(win32_testing::ForcedThreadStops(), forcedBefore);
    EXPECT_NE(com->watch_thread_handle, oldThread);
    EXPECT_EQ(WaitForSingleObject(oldThread, 0), WAIT_FAILED) << "its handle is closed";

    // The window stays the target across close and open.
    ASSERT_TRUE(pty.write(byteRun(2)));
    expectReceiveNotice(queue.next(5s));
}

TEST_F(Watcher, DestroyingAWatchingObjectStopsItsWatcher) {
    ASSERT_TRUE(openAndWatch());
    com->notify_window = testWindow();
    const unsigned forcedBefore = win32_testing::ForcedThreadStops();
    com.reset(); // the fixture's end of test checks that threads, descriptors and handles went
    EXPECT_EQ(win32_testing::ForcedThreadStops(), forcedBefore);
    ASSERT_TRUE(pty.write(byteRun(1)));
    EXPECT_FALSE(queue.next(100ms).has_value());
}

TEST_F(Watcher, AnUnpluggedAdapterLeavesTheWatcherIdleAndPostsNothing) {
    ASSERT_TRUE(openAndWatch());
    com->notify_window = testWindow();
    unplug();
    ASSERT_TRUE(watcherWaits(2)) << "the hang-up woke the watcher once";
    const auto usedBefore = win32_testing::ThreadCpuTime(com->watch_thread_handle);
    std::this_thread::sleep_for(300ms);
    const auto used = win32_testing::ThreadCpuTime(com->watch_thread_handle) - usedBefore;
    EXPECT_LT(used, 50ms) << "the watcher must sleep, not spin, on a line that hung up";
    EXPECT_EQ(queue.pending(), 0u);

    std::array<char, 16> buffer;
    EXPECT_EQ(com->read(buffer.data(), 16), 0);
    com->close();
}

TEST_F(Watcher, AThreadThatCannotStartLeavesThePortClosed) {
    com->notify_window = testWindow();
    win32_testing::FailNextThreadCreation();
    com->line_settings.BaudRate = 19200;
    com->line_settings.ByteSize = 8;
    com->port_number = kPort;
    EXPECT_FALSE(com->open());
    EXPECT_EQ(com->port_handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(com->watch_thread_handle, nullptr);
    // The port is free again.
    ASSERT_TRUE(openAndWatch());
}

} // namespace
} // namespace serialtest
