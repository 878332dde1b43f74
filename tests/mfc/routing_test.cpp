// Messages reach the handlers of the window's map, then its base class's, then the
// application's; dialogs run modally, end with their end code and are built from templates.

#include "test_dialog.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::RunModal;

class Routing : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_F(Routing, ModalRunInitialisesOnceAndReturnsTheEndCode) {
    // The handle is kept so it can be checked after the modal run has returned.
    HWND seen = nullptr;
    const INT_PTR result = RunModal(dialog, [&](HWND handle) {
        seen = handle;
        EXPECT_TRUE(IsWindow(handle));
        EXPECT_EQ(dialog.initCount, 1);
        // The end code given here is what RunModal returns.
        dialog.EndDialog(77);
    });
    EXPECT_EQ(result, 77);
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen)); // destroyed by the modal run
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The attached list control's handle is cleared as well, so its object doesn't outlive the
    // window.
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr); // controls let go with it
}

TEST_F(Routing, ModalRunWithoutTemplateReturnsMinusOne) {
    // No template is registered under 4711, so the dialog can't be created.
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(Routing, CommandsGoToTheMapThenTheBaseMapThenTheApplication) {
    RunModal(dialog, [&](HWND handle) {
        // IDC_OTHER has a BN_CLICKED entry in the dialog's own map.
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(IDC_OTHER, BN_CLICKED), 0);
        EXPECT_EQ(dialog.commands, std::vector<UINT>{IDC_OTHER});

        // Not in the dialog's map: the application's help.
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), 0), 0);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].caption, "mfc_tests"); // the executable's name

        // IDCANCEL is the dialog base's: the virtual OnCancel ends the dialog.
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // The base's IDCANCEL handler calls the overridden OnCancel, which counts the call.
        EXPECT_EQ(dialog.cancels, 1);
        EXPECT_TRUE(AfxDialogEndRequested(handle));
    });
    // Neither ID_HELP nor IDCANCEL went through OnOther, so the list holds only the one click.
    EXPECT_EQ(dialog.commands, std::vector<UINT>{IDC_OTHER});
}

TEST_F(Routing, ANotificationCodeMustMatchItsEntry) {
    RunModal(dialog, [&](HWND handle) {
        // The map entry for IDC_OTHER is for BN_CLICKED, so the same id with another notification
        // code finds no handler.
        SendMessage(handle, WM_COMMAND, MAKEWPARAM(IDC_OTHER, CBN_SELCHANGE), 0);
        EXPECT_TRUE(dialog.commands.empty());
    });
}

TEST_F(Routing, TimerMessagesComeUntilTheTimerIsKilled) {
    RunModal(dialog, [&](HWND) {
        dialog.SetTimer(1, 10, nullptr);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return dialog.timerTicks >= 3; }));
        dialog.KillTimer(1);
        const int ticks = dialog.timerTicks;
        // The condition is never true, so the pump runs the full 60 ms, six periods of the stopped
        // timer.
        testsupport::PumpUntil([] { return false; }, std::chrono::milliseconds(60));
        EXPECT_EQ(dialog.timerTicks, ticks);
    });
}

TEST_F(Routing, APaintOfTheDialogReachesItsMapAndReleasesItsContext) {
    RunModal(dialog, [&](HWND handle) {
        const int before = dialog.paints;
        // Grabbing the widget makes it paint, which calls OnPaint through the map.
        AfxWidgetFromHandle(handle)->grab();
        EXPECT_GT(dialog.paints, before);
        EXPECT_EQ(AfxLiveDeviceContexts(), 0);
    });
}

TEST_F(Routing, MessageBoxesGoThroughOneFunction) {
    RunModal(dialog, [&](HWND handle) {
        EXPECT_EQ(dialog.MessageBox("text\r\nmore", "caption", MB_OK), IDOK);
        app.m_pMainWnd = &dialog;
        // AfxMessageBox has no owner argument; it takes the main window as owner and the
        // executable's name as caption.
        EXPECT_EQ(AfxMessageBox("prompt", MB_OK | MB_ICONEXCLAMATION), IDOK);
        // The main-window pointer is cleared again before the dialog's window goes.
        app.m_pMainWnd = nullptr;
        ASSERT_EQ(boxes.calls().size(), 2u);
        EXPECT_EQ(boxes.calls()[0].owner, handle);
        EXPECT_EQ(boxes.calls()[0].text, "text\r\nmore");
        EXPECT_EQ(boxes.calls()[0].caption, "caption");
        EXPECT_EQ(boxes.calls()[0].type, MB_OK);
        EXPECT_EQ(boxes.calls()[1].owner, handle);
        EXPECT_EQ(boxes.calls()[1].caption, "mfc_tests");
        EXPECT_EQ(boxes.calls()[1].type, MB_OK | MB_ICONEXCLAMATION);
    });
}

TEST_F(Routing, TheMainWindowReferenceGoesWithItsWindow) {
    app.m_pMainWnd = &dialog;
    RunModal(dialog, [&](HWND) { EXPECT_EQ(app.m_pMainWnd, &dialog); });
    // The main-window pointer is cleared when the dialog's window is destroyed.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(Routing, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
    RunModal(dialog, [&](HWND handle) {
        // A dialog unit is a quarter of the base width and an eighth of the base height, so
        // mapping 4 x 8 units gives the base units themselves.
        RECT units{0, 0, 4, 8};
        dialog.MapDialogRect(&units);
        // Base units: the average letter width and the height of the font.
        EXPECT_GE(units.right, 5);
        EXPECT_GE(units.bottom, 12);

        // IDC_NUMBER's template rectangle, x 45 and y 15 with size 30 x 12.
        RECT box{45, 15, 75, 27};
        dialog.MapDialogRect(&box);
        const QRect placed = testsupport::ControlWidget(handle, IDC_NUMBER)->geometry();
        EXPECT_EQ(placed, QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));

        // The dialog's template size.
        RECT client{0, 0, 200, 150};
        dialog.MapDialogRect(&client);
        RECT actual{};
        dialog.GetClientRect(&actual);
        EXPECT_EQ(actual.right, client.right);
        EXPECT_EQ(actual.bottom, client.bottom);
    });
}

TEST_F(Routing, HiddenControlsStayHidden) {
    RunModal(dialog, [&](HWND handle) {
        // IDC_HIDDEN and IDCANCEL have no WS_VISIBLE in the template; IDC_NUMBER has it.
        EXPECT_TRUE(testsupport::ControlWidget(handle, IDC_HIDDEN)->isHidden());
        EXPECT_TRUE(testsupport::ControlWidget(handle, IDCANCEL)->isHidden());
        EXPECT_TRUE(testsupport::ControlWidget(handle, IDC_NUMBER)->isVisible());
    });
}

} // namespace
