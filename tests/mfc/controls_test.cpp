// The control classes: lists (sorted placing, typed text, selection and shown text), sliders
// (user moves notify, code does not), edit boxes and tick boxes.

#include "test_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ControlWidget;
using testsupport::RunModal;

using testsupport::TextOf;

// Reads the entries straight from the combo box widget, in display order, so the test sees what
// the list holds, including characters that the drawing leaves out.
std::vector<std::string> EntriesOf(HWND dialog, int id) {
    auto* combo = static_cast<QComboBox*>(ControlWidget(dialog, id));
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries.push_back(combo->itemText(i).toStdString());
    }
    return entries;
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_F(Controls, ListDataFillsTheListsASortedOnePlacingEntriesByText) {
    RunModal(dialog, [&](HWND handle) {
        // The unsorted list keeps the order the entries were added in ("one", "two", "three"), not
        // alphabetical order, which would put "three" before "two".
        EXPECT_EQ(EntriesOf(handle, IDC_SORTED),
                  (std::vector<std::string>{"Alpha", "beta", "gamma"}));
        EXPECT_EQ(EntriesOf(handle, IDC_LIST), (std::vector<std::string>{"one", "two", "three"}));
        // Filling selects nothing and shows nothing.
        EXPECT_EQ(dialog.m_list.GetCurSel(), CB_ERR);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "");
    });
}

TEST_F(Controls, SelectingShowsTheEntryAndANonEntryClearsBoth) {
    RunModal(dialog, [&](HWND) {
        EXPECT_EQ(dialog.m_list.SetCurSel(2), 2);
        EXPECT_EQ(dialog.m_list.GetCurSel(), 2);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "three");
        // Index 3 is one past the last of three entries; SetCurSel returns CB_ERR and clears the
        // selection and the shown text, just as -1 does after entry 0 was selected.
        EXPECT_EQ(dialog.m_list.SetCurSel(3), CB_ERR);
        EXPECT_EQ(dialog.m_list.GetCurSel(), CB_ERR);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "");
        dialog.m_list.SetCurSel(0);
        EXPECT_EQ(dialog.m_list.SetCurSel(-1), CB_ERR);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "");
        EXPECT_EQ(dialog.selectionChanges, 0); // only the user's choices notify
    });
}

TEST_F(Controls, AddingKeepsTheSelectionAndTheShownText) {
    RunModal(dialog, [&](HWND handle) {
        dialog.m_list.ResetContent();
        EXPECT_EQ(dialog.m_list.GetCount(), 0);
        // AddString into an empty list returns index 0 but selects nothing, so the shown text
        // stays empty until SetCurSel.
        EXPECT_EQ(dialog.m_list.AddString("COM1\r\n"), 0); // into the empty list
        EXPECT_EQ(dialog.m_list.GetCurSel(), CB_ERR);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "");
        dialog.m_list.SetCurSel(0);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "COM1\r\n"); // CR LF is part of the text

        const HWND sorted = GetDlgItem(handle, IDC_SORTED);
        SendMessage(sorted, CB_SETCURSEL, 1, 0); // "beta"
        // "aardvark" sorts first and takes index 0, which pushes "beta" from 1 to 2; the selection
        // follows its entry to 2, and the shown text stays "beta".
        EXPECT_EQ(SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("aardvark")), 0);
        EXPECT_EQ(SendMessage(sorted, CB_GETCURSEL), 2); // still "beta"
        EXPECT_EQ(TextOf(sorted), "beta");
    });
}

TEST_F(Controls, ResettingEmptiesTheShownTextEvenWhenTyped) {
    RunModal(dialog, [&](HWND handle) {
        SetFocus(dialog.m_list.m_hWnd);
        // The typed text lives only in the edit field, not in any entry, so the check shows that
        // ResetContent clears the field as well.
        QTest::keyClicks(QApplication::focusWidget(), "typed");
        dialog.m_list.ResetContent();
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "");
        EXPECT_EQ(dialog.m_list.GetCount(), 0);
        (void)handle;
    });
}

TEST_F(Controls, TypedTextSelectsOnlyAnEntryItMatches) {
    RunModal(dialog, [&](HWND) {
        dialog.m_list.SetCurSel(0);
        SetFocus(dialog.m_list.m_hWnd);
        QWidget* edit = QApplication::focusWidget();
        // End puts the cursor after "one", so "x" makes "onex", which matches no entry and clears
        // the selection; Backspace restores "one", which matches entry 0 and selects it again.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "x");
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "onex");
        EXPECT_EQ(dialog.m_list.GetCurSel(), CB_ERR);
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(dialog.m_list.GetCurSel(), 0);
    });
}

// Up and Down move from the entry that the list reports, however it came to report it.
TEST_F(Controls, ArrowKeysMoveFromTheReportedSelection) {
    // Each case prepares the list in code, checks the selection the list then reports, presses one
    // arrow key and expects the selection that follows from the reported one.
    const struct {
        const char* name;
        std::function<void(CComboBox&)> before;
        int reported;
        Qt::Key key;
        int selection;
    } cases[] = {
        {"filled into an empty list",
         [](CComboBox& list) {
             // Filling selects nothing, so the list reports CB_ERR, and Down from there lands on
             // entry 0.
             list.ResetContent();
             for (const char* entry : {"COM1\r\n", "COM2\r\n", "COM3\r\n"}) {
                 list.AddString(entry);
             }
         },
         CB_ERR, Qt::Key_Down, 0},
        {"selection cleared",
         [](CComboBox& list) {
             list.SetCurSel(2);
             list.SetCurSel(-1);
         },
         CB_ERR, Qt::Key_Down, 0},
        {"selected by code", [](CComboBox& list) { list.SetCurSel(1); }, 1, Qt::Key_Up, 0},
    };
    // Each case gets its own TestDlg, so the selection and the selectionChanges count of one case
    // do not carry into the next.
    for (const auto& c : cases) {
        TestDlg local;
        RunModal(local, [&](HWND) {
            c.before(local.m_list);
            ASSERT_EQ(local.m_list.GetCurSel(), c.reported) << c.name;
            SetFocus(local.m_list.m_hWnd);
            testsupport::PressKey(c.key);
            EXPECT_EQ(local.m_list.GetCurSel(), c.selection) << c.name;
            // Exactly one change: the arrow key is the user's move, while the code in before adds
            // none.
            EXPECT_EQ(local.selectionChanges, 1) << c.name;
        });
    }
}

TEST_F(Controls, TypingNeverCompletesAnEntry) {
    RunModal(dialog, [&](HWND handle) {
        for (int id : {IDC_LIST, IDC_SORTED}) {
            const HWND list = GetDlgItem(handle, id);
            SetFocus(list);
            QTest::keyClicks(QApplication::focusWidget(), "t"); // "two", "three" start so
            EXPECT_EQ(TextOf(list), "t") << id;
            EXPECT_EQ(SendMessage(list, CB_GETCURSEL), CB_ERR) << id;
            // With no completer on the combo box, nothing can extend "t" to "two" or "three", in
            // the unsorted list or the sorted one.
            EXPECT_EQ(static_cast<QComboBox*>(ControlWidget(handle, id))->completer(), nullptr);
        }
    });
}

TEST_F(Controls, AChoiceFromTheDroppedListNotifiesAndShowsTheEntry) {
    RunModal(dialog, [&](HWND) {
        auto* combo = static_cast<QComboBox*>(AfxWidgetFromHandle(dialog.m_list.m_hWnd));
        dialog.m_list.SetCurSel(1);
        SetFocus(dialog.m_list.m_hWnd);
        QTest::keyClicks(QApplication::focusWidget(), "zz"); // typed, no selection
        // Entry 1 was already selected before "zz" was typed; picking it again still notifies once
        // and replaces "zz" with "two".
        emit combo->activated(1); // the user picks "two" again from the dropped list
        EXPECT_EQ(dialog.selectionChanges, 1);
        EXPECT_EQ(dialog.m_list.GetCurSel(), 1);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "two");
    });
}

// The dropped list draws an entry with characters in it that would start a new line one line
// high, as the same text without them: at the end, as the port list's entries have CR LF, or
// inside. The closed list's field shows the port list's entries without them too.
TEST_F(Controls, AnEntryWithALineBreakDrawsAsItsTextOnOneLine) {
    const std::vector<std::string> withBreaks = {
        "COM1\r\n",         "CO\nM1", "CO\rM1", "CO\r\nM1",
        "CO\xE2\x80\xA8M1", // line separator
        "CO\xE2\x80\xA9M1", // paragraph separator
    };
    RunModal(dialog, [&](HWND) {
        auto* combo = static_cast<QComboBox*>(AfxWidgetFromHandle(dialog.m_list.m_hWnd));
        // After "one", "two" and "three", plain and other are 3 and 4, so rows from 5 on hold
        // withBreaks in order, and withBreaks[row - other - 1] names the entry of the row (row 5
        // gives "COM1\r\n").
        const int plain = dialog.m_list.AddString("COM1");
        const int other = dialog.m_list.AddString("COM2");
        for (const std::string& text : withBreaks) {
            dialog.m_list.AddString(text.c_str());
        }
        dialog.m_list.SetCurSel(0); // "one": the entries compared are all unselected

        combo->showPopup();
        ASSERT_TRUE(combo->view()->isVisible());
        const auto entry = [view = combo->view()](int row) {
            const QModelIndex index = view->model()->index(row, 0);
            // Grabs only the row's own rectangle from the viewport, so each image holds a single
            // entry's drawing.
            view->scrollTo(index); // the list shows only a few entries at a time
            return view->viewport()->grab(view->visualRect(index)).toImage();
        };
        // COM1 and COM2 must draw differently; otherwise the equal-image checks below would also
        // pass with blank rows.
        EXPECT_NE(entry(other), entry(plain)) << "the drawing shows no text";
        for (int row = other + 1; row < combo->count(); ++row) {
            // Row 0 ("one") sets the height of one line, so an entry drawn over two lines would be
            // taller.
            EXPECT_EQ(entry(row).height(), entry(0).height()) << withBreaks[row - other - 1];
            EXPECT_EQ(entry(row), entry(plain)) << withBreaks[row - other - 1];
        }
        combo->hidePopup();

        QWidget* field = combo->lineEdit();
        ASSERT_FALSE(field->hasFocus()) << "a blinking cursor would differ";
        dialog.m_list.SetCurSel(plain);
        const QImage plainField = field->grab().toImage();
        // other + 1 is the row of "COM1\r\n"; the closed field must look the same as it does for
        // plain "COM1".
        dialog.m_list.SetCurSel(other + 1);
        EXPECT_EQ(field->grab().toImage(), plainField);

        // Drawn without them, the entries still hold them.
        std::vector<std::string> entries = {"one", "two", "three", "COM1", "COM2"};
        entries.insert(entries.end(), withBreaks.begin(), withBreaks.end());
        EXPECT_EQ(EntriesOf(dialog.m_hWnd, IDC_LIST), entries);
        EXPECT_EQ(TextOf(dialog.m_list.m_hWnd), "COM1\r\n");
    });
}

TEST_F(Controls, AUserMoveOfASliderSendsHScrollAndACodeMoveDoesNot) {
    RunModal(dialog, [&](HWND) {
        EXPECT_EQ(SendMessage(dialog.m_slider.m_hWnd, TBM_GETRANGEMIN), 0);
        EXPECT_EQ(SendMessage(dialog.m_slider.m_hWnd, TBM_GETRANGEMAX), 100);
        // 40 is within the default range of 0 to 100; narrowing the range to 0–30 then pulls the
        // position to 30, and neither move by code is recorded in scrolls.
        dialog.m_slider.SetPos(40);
        dialog.m_slider.SetRange(0, 30);
        EXPECT_EQ(dialog.m_slider.GetPos(), 30); // held within the range
        EXPECT_TRUE(dialog.scrolls.empty());

        SetFocus(dialog.m_slider.m_hWnd);
        // Left from 30 gives one TB_LINEUP, reported from the slider's own handle at 29.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        ASSERT_EQ(dialog.scrolls.size(), 1u);
        EXPECT_EQ(dialog.scrolls[0].code, TB_LINEUP);
        EXPECT_EQ(dialog.scrolls[0].position, 29); // already moved when the handler reads it
        EXPECT_EQ(dialog.scrolls[0].from, dialog.m_slider.m_hWnd);
    });
}

TEST_F(Controls, ABoxWithoutAutomaticScrollingTakesNoTypingBeyondItsWidth) {
    RunModal(dialog, [&](HWND) {
        const std::string longText(200, 'W');
        dialog.m_status.SetWindowText(longText.c_str());
        auto* edit = static_cast<QLineEdit*>(AfxWidgetFromHandle(dialog.m_status.m_hWnd));
        EXPECT_EQ(edit->cursorPosition(), 0); // shown from its start
        EXPECT_EQ(TextOf(dialog.m_status.m_hWnd), longText);

        dialog.m_status.SetWindowText("");
        SetFocus(dialog.m_status.m_hWnd);
        // Typing 200 W's into the emptied box has to stop somewhere above none and below all 200.
        QTest::keyClicks(edit, QString(200, QLatin1Char('W')));
        const int typed = dialog.m_status.GetWindowTextLength();
        EXPECT_GT(typed, 0);
        EXPECT_LT(typed, 200);
    });
}

TEST_F(Controls, TextIsCopiedWholeOrCutAtACharacter) {
    RunModal(dialog, [&](HWND) {
        dialog.m_status.SetWindowText("宋体ab");
        // Each of the two CJK characters takes 3 UTF-8 bytes, and "ab" takes 2, for 8 in all.
        EXPECT_EQ(dialog.m_status.GetWindowTextLength(), 8); // UTF-8 bytes
        char text[5];
        // A 5-byte buffer leaves 4 bytes for text before the terminator: the first character's 3
        // bytes fit, and the second's do not, so 3 bytes are copied rather than part of a
        // character.
        EXPECT_EQ(dialog.m_status.GetWindowText(text, sizeof text), 3);
        EXPECT_STREQ(text, "宋");
    });
}

TEST_F(Controls, ATickBoxShowsAnyStateButUncheckedAsTicked) {
    RunModal(dialog, [&](HWND handle) {
        const HWND tick = GetDlgItem(handle, IDC_TICK);
        SendMessage(tick, BM_SETCHECK, BST_INDETERMINATE, 0);
        // BST_INDETERMINATE reads back as BST_CHECKED, and one click then unticks the box, just as
        // it would a ticked one.
        EXPECT_EQ(SendMessage(tick, BM_GETCHECK), BST_CHECKED);
        QTest::mouseClick(AfxWidgetFromHandle(tick), Qt::LeftButton);
        EXPECT_EQ(SendMessage(tick, BM_GETCHECK), BST_UNCHECKED);
    });
}

} // namespace
