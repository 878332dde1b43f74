// The message wait and posting from other threads: a post becomes a queued message for the
// window's map; the wait dispatches at least one message, blocks without spinning, keeps the
// keyboard interface still, and an end of the dialog waits for the outermost handler.

#include "test_dialog.h"

#include "winmsg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::RunModal;

std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class Wait : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_F(Wait, APostFromAnotherThreadReachesTheMapOnTheWindowsThread) {
    RunModal(dialog, [&](HWND handle) {
        BOOL posted = FALSE;
        std::thread poster([&] { posted = PostMessageA(handle, WM_TEST_POST, 7, 0); });
        poster.join();
        EXPECT_TRUE(posted);
        EXPECT_TRUE(dialog.posted.empty()); // queued, not run on the posting thread
        EXPECT_TRUE(WaitWithMessages(dialog, [&] { return !dialog.posted.empty(); }));
        EXPECT_EQ(dialog.posted, std::vector<WPARAM>{7});
        EXPECT_EQ(dialog.postedOn, std::this_thread::get_id());
    });
}

TEST_F(Wait, AWaitDispatchesAtLeastOneMessage) {
    RunModal(dialog, [&](HWND handle) {
        PostMessageA(handle, WM_TEST_POST, 1, 0);
        WaitAndDispatchMessage();
        EXPECT_EQ(dialog.posted, std::vector<WPARAM>{1});
    });
}

TEST_F(Wait, AWaitBlocksWithoutSpinningUntilAMessageComes) {
    RunModal(dialog, [&](HWND handle) {
        WaitWithMessages(
            dialog, [] { return false; }, 50ms); // let start-up messages settle
        const auto delay = 300ms;
        const auto start = std::chrono::steady_clock::now();
        const auto cpuBefore = ThreadCpuTime();
        std::thread poster([&] {
            std::this_thread::sleep_for(delay);
            PostMessageA(handle, WM_TEST_POST, 2, 0);
        });
        while (dialog.posted.empty()) {
            WaitAndDispatchMessage();
        }
        const auto cpu = ThreadCpuTime() - cpuBefore;
        poster.join();
        EXPECT_GE(std::chrono::steady_clock::now() - start, delay);
        // A spinning wait would burn the whole delay; a blocking one next to nothing.
        EXPECT_LT(cpu, delay / 3);
    });
}

TEST_F(Wait, APostToAWindowThatIsGoneIsDropped) {
    HWND gone = nullptr;
    RunModal(dialog, [&](HWND handle) {
        gone = handle;
        PostMessageA(handle, WM_TEST_POST, 3, 0); // still queued when the window goes
    });
    EXPECT_TRUE(dialog.posted.empty());
    std::thread poster([&] { EXPECT_FALSE(PostMessageA(gone, WM_TEST_POST, 4, 0)); });
    poster.join();
    testsupport::PumpUntil([] { return false; }, 30ms);
    EXPECT_TRUE(dialog.posted.empty());
}

TEST_F(Wait, TheKeyboardInterfaceRestsDuringAWait) {
    RunModal(dialog, [&](HWND handle) {
        const HWND focus = GetDlgItem(handle, IDC_FREE);
        SetFocus(focus);
        dialog.onOther = [&] {
            bool keysSent = false;
            QTimer::singleShot(0, [&] {
                for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab}) {
                    QTest::keyClick(QApplication::focusWidget(), key);
                }
                QTest::keyClicks(QApplication::focusWidget(), "42"); // typing still works
                keysSent = true;
            });
            WaitWithMessages(dialog, [&] { return keysSent; });
        };
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED), 0);

        EXPECT_EQ(dialog.commands, std::vector<UINT>{IDC_OTHER}); // no Enter
        EXPECT_FALSE(AfxDialogEndRequested(handle));              // no Esc
        EXPECT_EQ(GetFocus(), focus);                             // no Tab
        char text[16];
        GetWindowText(focus, text, sizeof text);
        EXPECT_STREQ(text, "420"); // typed in front of the 0 that the exchange put there

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // active again after it
        EXPECT_EQ(dialog.commands, (std::vector<UINT>{IDC_OTHER, IDOK}));
    });
}

TEST_F(Wait, AnEndDuringANestedWaitTakesEffectWhenTheOutermostHandlerReturns) {
    std::vector<std::string> events;
    dialog.onOther = [&] {
        const HWND handle = dialog.m_hWnd;
        QTimer::singleShot(0, [&] { AfxWidgetFromHandle(handle)->close(); });
        WaitWithMessages(dialog, [&] { return dialog.cancels > 0; });
        events.push_back("cancelled during the wait");
        // The dialog goes on living until this handler is done: it still takes messages.
        PostMessageA(handle, WM_TEST_POST, 5, 0);
        WaitWithMessages(dialog, [&] { return !dialog.posted.empty(); });
        EXPECT_TRUE(IsWindow(handle));
        events.push_back("handler finished");
    };
    const INT_PTR result = RunModal(dialog, [&](HWND handle) {
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED), 0);
        events.push_back("outer handler returned");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.posted, std::vector<WPARAM>{5});
    EXPECT_EQ(events, (std::vector<std::string>{"cancelled during the wait", "handler finished",
                                                "outer handler returned"}));
}

TEST_F(Wait, MessagesQueuedAfterTheEndAreNotHandled) {
    RunModal(dialog, [&](HWND handle) {
        PostMessageA(handle, WM_TEST_POST, 6, 0);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(dialog.posted.empty());
}

} // namespace
