// Lists from the keyboard: a dropped list keeps Enter and Esc to itself, and Up and Down move
// from the entry that the list reports as selected, also after text was typed into it.

#include "link_fixture.h"

#include "afxqt.h"

#include <QApplication>
#include <QTest>

#include <ostream>

namespace {

using testsupport::PressKey;

// Replaces the list's shown text by typing, as the user does.
void TypeInto(HWND list, const char* text) {
    SetFocus(list);
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
}

struct DroppedCase {
    std::string name;
    int list;
    const char* typed; // nullptr: the entry that initialisation selected
    Qt::Key key;       // pressed in the dropped list after Down
    int selection;     // then reported
    std::string shown;
};

void PrintTo(const DroppedCase& c, std::ostream* os) {
    *os << c.name;
}

class DroppedList : public LinkTest, public testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedList, KeepsEnterAndEscAndGivesThemBackWhenClosed) {
    const DroppedCase& c = GetParam();
    AddSilentLine(3); // what Open opens
    const INT_PTR result = Run([&](HWND handle) {
        const HWND list = GetDlgItem(handle, c.list);
        if (c.typed != nullptr) {
            TypeInto(list, c.typed);
        }
        SetFocus(list);
        PressKey(Qt::Key_F4);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        PressKey(Qt::Key_Down);
        PressKey(c.key);

        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL), c.selection);
        EXPECT_EQ(TextOf(list), c.shown);
        EXPECT_FALSE(g_portOpen); // Enter pressed nothing
        EXPECT_FALSE(AfxDialogEndRequested(handle));

        // Closed again, the list leaves Enter to the dialog: Open, at the chosen rate.
        EXPECT_EQ(GetFocus(), list);
        PressKey(Qt::Key_Return);
        EXPECT_TRUE(g_portOpen);
        const DWORD rates[] = {115200, 57600, 56000, 38400, 19200, 14400, 9600, 4800};
        EXPECT_EQ(dialog.m_port.line_settings.BaudRate, rates[dialog.m_baudList.GetCurSel()]);
    });
    EXPECT_EQ(result, testsupport::kEndedByTest);
}

INSTANTIATE_TEST_SUITE_P(
    BaudAndFrameType, DroppedList,
    testing::Values(
        // Initialisation selects "19200", index 4.
        DroppedCase{"BaudEnterTakesTheNextEntry", IDC_BAUD_LIST, nullptr, Qt::Key_Return, 5,
                    "14400"},
        DroppedCase{"BaudEscKeepsTheEntry", IDC_BAUD_LIST, nullptr, Qt::Key_Escape, 4, "19200"},
        // Typed text that names an entry selects it; the dropped list starts there.
        DroppedCase{"TypedFrameTypeEnterTakesTheNextEntry", IDC_MIXER_TYPE_LIST, "HEXA X",
                    Qt::Key_Return, 4, "Y6"},
        DroppedCase{"TypedFrameTypeEscKeepsTheTypedEntry", IDC_MIXER_TYPE_LIST, "HEXA X",
                    Qt::Key_Escape, 3, "HEXA X"}),
    [](const testing::TestParamInfo<DroppedCase>& info) { return info.param.name; });

struct MoveCase {
    std::string name;
    const char* typed;
    int reported; // the selection after typing
    Qt::Key key;
    int selection; // after the key
    std::string shown;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class ListMove : public LinkTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(ListMove, StartsFromTheReportedSelection) {
    const MoveCase& c = GetParam();
    Run([&](HWND) {
        const HWND list = dialog.m_mixerTypeList.m_hWnd;
        dialog.m_mixerTypeList.SetCurSel(1); // "QUAD X": where the list was before the typing
        TypeInto(list, c.typed);
        ASSERT_EQ(dialog.m_mixerTypeList.GetCurSel(), c.reported);
        PressKey(c.key);
        EXPECT_EQ(dialog.m_mixerTypeList.GetCurSel(), c.selection);
        EXPECT_EQ(TextOf(list), c.shown);
    });
}

INSTANTIATE_TEST_SUITE_P(
    FrameType, ListMove,
    testing::Values(MoveCase{"DownAfterAnEntry", "HEXA X", 3, Qt::Key_Down, 4, "Y6"},
                    MoveCase{"UpAfterAnEntry", "HEXA X", 3, Qt::Key_Up, 2, "HEXA +"},
                    MoveCase{"DownAfterNoEntryTakesTheFirst", "HEXA", CB_ERR, Qt::Key_Down, 0,
                             "QUAD +"}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

} // namespace
