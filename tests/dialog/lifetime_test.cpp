// Start-up and lifetime: the skin calls in order, the modal run with the main-window
// reference, the cancel paths, the About box, help, and the port closed with the dialog.

#include "dialog_fixture.h"

#include "afxqt.h"
#include "receiver.h"
#include "skin_testing.h"
#include "win32.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using namespace std::chrono_literals;

// The threads of the process other than Qt's pool, which grows and shrinks on its own.
int Threads() {
    // Each entry of /proc/self/task is one thread, and its comm file holds the thread's name.
    // Threads named as Qt's pooled ones are skipped, so the count moves only with threads that
    // other code starts or ends.
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name != "Thread (pooled)" ? 1 : 0;
    }
    return count;
}

using Lifetime = DialogTest;

TEST_F(Lifetime, StartUpSkinsInOrderRunsTheDialogAndEndsWithoutALoop) {
    ASSERT_FALSE(std::filesystem::exists("Skins")); // starts all the same without it
    std::vector<SkinCall> calls;
    bool windowExisted = false;
    // Records every skin call, and whether the main window already had a window handle at any of
    // them.
    SetSkinCallObserver([&](const SkinCall& call) {
        calls.push_back(call);
        windowExisted = windowExisted || (app.m_pMainWnd != nullptr && app.m_pMainWnd->m_hWnd);
    });
    HWND shown = nullptr;
    // A zero-delay timer fires only once an event loop runs, here the modal loop inside
    // InitInstance. It checks that the dialog is shown, then closes it so that InitInstance can
    // return.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(app.m_pMainWnd, nullptr);
        shown = app.m_pMainWnd->m_hWnd;
        EXPECT_TRUE(AfxWidgetFromHandle(shown)->isVisible());
        AfxWidgetFromHandle(shown)->close();
    });
    // InitInstance is expected to return false once the dialog has ended, so no application
    // message loop follows.
    EXPECT_FALSE(app.InitInstance());
    SetSkinCallObserver(nullptr);

    EXPECT_NE(shown, nullptr);
    // The dialog's window is destroyed, and the main-window pointer is reset to null.
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(windowExisted); // every call comes before the dialog's window
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].operation, SkinCall::Operation::Initialize);
    EXPECT_EQ(calls[0].instance, AfxGetModuleState()->m_hCurrentInstanceHandle);
    // The three reserved fields must all be zero.
    EXPECT_EQ(calls[0].reserved[0] | calls[0].reserved[1] | calls[0].reserved[2], 0u);
    EXPECT_EQ(calls[1].operation, SkinCall::Operation::LoadFile);
    EXPECT_EQ(calls[1].text, ".\\Skins\\ravora.smf");
    EXPECT_EQ(calls[2].operation, SkinCall::Operation::LoadFile);
    EXPECT_EQ(calls[2].text, ".\\Skins\\Daradu.smf");
    EXPECT_EQ(calls[3].operation, SkinCall::Operation::SetWindow);
    EXPECT_EQ(calls[3].window, nullptr);
    EXPECT_EQ(calls[3].text, "MainFrame");
    EXPECT_EQ(calls[4].operation, SkinCall::Operation::SetDialog);
    EXPECT_EQ(calls[4].text, "Dialog");
}

TEST_F(Lifetime, EscapeEndsTheDialogWithCancelAndAsksNothing) {
    const INT_PTR result =
        Run([&](HWND) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(Lifetime, TheCloseBoxEndsTheDialogWithCancel) {
    const INT_PTR result = Run([&](HWND handle) {
        AfxWidgetFromHandle(handle)->close();
        // close() only requests the end; events are pumped until the request shows, before the
        // lambda returns.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return AfxDialogEndRequested(handle); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(Lifetime, CommandAboutUsShowsTheAboutBox) {
    Run([&](HWND handle) {
        // The command is sent straight to the window, with a notification code of 0.
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_ABOUT_US), 0), 0);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text,
                  "                     Version 0.1\r\n More Infomation " COMDLG_WEB_ADDRESS);
        EXPECT_EQ(boxes.calls()[0].caption, "About us");
        EXPECT_EQ(boxes.calls()[0].type, MB_OK);
        EXPECT_EQ(boxes.calls()[0].owner, handle);
    });
}

TEST_F(Lifetime, F1ReachesTheApplicationsHelp) {
    Run([&](HWND) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_EQ(boxes.calls().size(), 1u);
        // The help box's caption is expected to be the test program's name.
        EXPECT_EQ(boxes.calls()[0].caption, "dialog_tests");
    });
}

TEST_F(Lifetime, AnOpenPortIsClosedWithTheDialogAndLateNoticesAreLost) {
    // Port 3 is linked to a pseudo terminal, so open() has a real device to watch.
    testsupport::Pty pty;
    ports.link(3, pty.devicePath());
    int threadsBefore = 0;
    HWND window = nullptr;
    {
        // A dialog object of its own in an inner scope, so that its destruction at the closing
        // brace can be seen in the thread count after it.
        ObservedDlg local;
        testsupport::RunModal(local, [&](HWND handle) {
            window = handle;
            // Counted before the port opens, so the watcher thread shows up as one more.
            threadsBefore = Threads();
            local.m_port.port_number = 3;
            local.m_port.line_settings.BaudRate = 19200;
            local.m_port.line_settings.ByteSize = 8;
            ASSERT_TRUE(local.m_port.open());
            local.m_port.notify_window = handle;
            EXPECT_EQ(Threads(), threadsBefore + 1); // the watcher
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_FALSE(IsWindow(window));
        EXPECT_NE(local.m_port.port_handle.load(),
                  INVALID_HANDLE_VALUE); // the dialog object closes it

        // The watcher tells a window that is gone of these bytes: nothing reads them.
        const auto waiting = [&] {
            DWORD errors = 0;
            COMSTAT status{};
            ClearCommError(local.m_port.port_handle, &errors, &status);
            return status.cbInQue;
        };
        // The receiver's state and write position are saved, to show afterwards that the unread
        // bytes never reached it.
        const auto receiverBefore = std::tuple(g_rxState, g_rxWritePos);
        const std::uint8_t bytes[] = {0xA5, 0x5A};
        ASSERT_TRUE(pty.write(bytes));
        // Waits until both bytes sit in the port's input queue, where they must stay unread.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return waiting() == 2; }));
        testsupport::PumpUntil([] { return false; }, 50ms); // a notice that came would be handled
        EXPECT_EQ(waiting(), 2u);
        // With no window left to handle a notice, the receiver is unchanged.
        EXPECT_EQ(std::tuple(g_rxState, g_rxWritePos), receiverBefore);
    }
    EXPECT_EQ(Threads(), threadsBefore); // the watcher has ended
}

} // namespace
