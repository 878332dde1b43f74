// The dialog's keyboard interface: Tab order, Enter on the default or the focused push button,
// Esc and the close box as IDCANCEL, F1 as ID_HELP, arrows within a radio group.

#include "test_dialog.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::ControlWidget;
using testsupport::RunModal;

// Sends a press and release to whichever widget has the focus now, as a user's key would arrive.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_F(Keyboard, FocusStartsOnTheFirstTabStop) {
    RunModal(dialog, [&](HWND handle) { EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_NUMBER)); });
}

TEST_F(Keyboard, TabVisitsTheTabStopsInTemplateOrderSkippingHiddenOnes) {
    RunModal(dialog, [&](HWND handle) {
        // The radio buttons have no tab stop; 800 and the cancel button are hidden.
        const std::vector<int> order = {IDC_FREE,   IDOK,     IDC_OTHER,  IDC_TICK,   IDC_AFTER,
                                        IDC_SORTED, IDC_LIST, IDC_SLIDER, IDC_STATUS, IDC_NUMBER};
        // Starting from IDC_NUMBER, ten Tabs visit each stop once and wrap back to IDC_NUMBER.
        // Shift+Tab then steps back to the last stop, IDC_STATUS.
        for (int id : order) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(GetFocus(), GetDlgItem(handle, id)) << "expected " << id;
        }
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_STATUS));
    });
}

TEST_F(Keyboard, EnterPressesTheDefaultButtonUnlessAPushButtonHasTheFocus) {
    RunModal(dialog, [&](HWND handle) {
        Press(Qt::Key_Return); // focus in a value box
        // The Return from the value box reaches the dialog as the default button's command.
        EXPECT_EQ(dialog.commands, std::vector<UINT>{IDOK});
        SetFocus(GetDlgItem(handle, IDC_TICK));
        Press(Qt::Key_Enter); // a tick box is no push button
        SetFocus(GetDlgItem(handle, IDC_OTHER));
        Press(Qt::Key_Return);
        // Only a focused push button turns Enter into its own command. From the tick box, Enter
        // still gives IDOK.
        EXPECT_EQ(dialog.commands, (std::vector<UINT>{IDOK, IDOK, IDC_OTHER}));
        // None of the three presses asks the dialog to end.
        EXPECT_FALSE(AfxDialogEndRequested(handle));
    });
}

TEST_F(Keyboard, EscapeEndsTheDialogWithCancel) {
    const INT_PTR result = RunModal(dialog, [&](HWND handle) {
        Press(Qt::Key_Escape);
        // The end is requested at once, inside the callback. DoModal then returns IDCANCEL, and
        // the cancel handler has run exactly once.
        EXPECT_TRUE(AfxDialogEndRequested(handle));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(Keyboard, TheCloseBoxEndsTheDialogWithCancel) {
    const INT_PTR result = RunModal(dialog, [&](HWND handle) {
        // Closing the top-level widget takes effect through the event loop, so the test pumps
        // events until the end request shows up.
        AfxWidgetFromHandle(handle)->close();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return AfxDialogEndRequested(handle); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(Keyboard, F1AsksTheApplicationForHelp) {
    RunModal(dialog, [&](HWND) {
        // Plain F1 shows one box, captioned with the application's name.
        Press(Qt::Key_F1);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].caption, "mfc_tests");
        Press(Qt::Key_F1, Qt::ShiftModifier); // with a modifier it is no help request
        EXPECT_EQ(boxes.calls().size(), 1u);
    });
}

TEST_F(Keyboard, ArrowsMoveWithinTheRadioGroupAndSelect) {
    RunModal(dialog, [&](HWND handle) {
        // Clicking the second of the four radio buttons, IDC_RADIO_A to IDC_RADIO_A + 3, also
        // gives it the focus.
        QTest::mouseClick(ControlWidget(handle, IDC_RADIO_A + 1), Qt::LeftButton);
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_RADIO_A + 1));
        // Each Right moves the focus to the next button of the group, and the check follows the
        // focus, as the checks at the end show.
        Press(Qt::Key_Right);
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_RADIO_A + 2));
        Press(Qt::Key_Right);
        Press(Qt::Key_Right); // the group wraps round, it does not run into button 500
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_RADIO_A));
        EXPECT_EQ(SendMessage(GetDlgItem(handle, IDC_RADIO_A), BM_GETCHECK), BST_CHECKED);
        EXPECT_EQ(SendMessage(GetDlgItem(handle, IDC_RADIO_A + 1), BM_GETCHECK), BST_UNCHECKED);
    });
}

TEST_F(Keyboard, ClickingARadioButtonTurnsTheOthersOfItsGroupOff) {
    RunModal(dialog, [&](HWND handle) {
        // Clicking the same button a second time leaves it checked, so after the three clicks only
        // IDC_RADIO_A + 1 is on.
        for (int id : {IDC_RADIO_A + 3, IDC_RADIO_A + 1, IDC_RADIO_A + 1}) {
            QTest::mouseClick(ControlWidget(handle, id), Qt::LeftButton);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(SendMessage(GetDlgItem(handle, IDC_RADIO_A + i), BM_GETCHECK),
                      i == 1 ? BST_CHECKED : BST_UNCHECKED);
        }
    });
}

} // namespace
