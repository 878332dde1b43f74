// Controls that the template hides get no Qt widget until something needs one, and answer
// meanwhile as their widget would. A dialog holds every control kind twice, once shown and once
// hidden; the same messages go to both twins and every answer, notification and, once made,
// the hidden twin's widget must match the shown twin's.

#include "afxres.h"
#include "dialog_testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Resource id under which the twin template is registered and by which TwinsDlg finds it.
constexpr UINT IDD_TWINS = 9003;

// The control kinds; the shown twin of kind k has id kShownBase + k, the hidden kHiddenBase + k.
enum Kind : int {
    kPush,
    kTick,
    kRadioA, // starts a radio group
    kRadioB,
    kGroupEnd, // a push button that ends the radio group
    kGroupBox,
    kLabel,
    kEdit,
    kList,
    kSortedList,
    kSlider,
    kMultiLineEdit,
    // The number of kinds, 12. It sizes the template and bounds every loop over kinds.
    kKindCount
};
// Worked example: the shown slider (kind 10) has id 110 and its hidden twin 210.
constexpr int kShownBase = 100;
constexpr int kHiddenBase = 200;
// In dialog units. A hidden twin shares the row of its shown twin and differs only in column.
constexpr short kHiddenX = 150; // the hidden twins lie to the right of the shown ones

// Builds one control of the template. Its row is 5 + 14 * kind dialog units, so the slider sits at
// y 145. The styles of the two twins differ only by WS_VISIBLE. Buttons A and B get no tab stop,
// and A opens the radio group with WS_GROUP while End, also WS_GROUP, closes it.
constexpr DialogItemTemplate Item(Kind kind, bool shown) {
    const DWORD visible = shown ? WS_CHILD | WS_VISIBLE : WS_CHILD;
    const short x = shown ? 5 : kHiddenX;
    const short y = static_cast<short>(5 + 14 * kind);
    const int id = (shown ? kShownBase : kHiddenBase) + kind;
    const DWORD tab = visible | WS_TABSTOP;
    switch (kind) {
    case kPush:
        return {WC_BUTTON, tab | BS_PUSHBUTTON, x, y, 50, 12, id, "Push"};
    case kTick:
        return {WC_BUTTON, tab | BS_AUTOCHECKBOX, x, y, 50, 12, id, "Tick"};
    case kRadioA:
        return {WC_BUTTON, visible | WS_GROUP | BS_AUTORADIOBUTTON, x, y, 50, 12, id, "A"};
    case kRadioB:
        return {WC_BUTTON, visible | BS_AUTORADIOBUTTON, x, y, 50, 12, id, "B"};
    case kGroupEnd:
        return {WC_BUTTON, tab | WS_GROUP | BS_PUSHBUTTON, x, y, 50, 12, id, "End"};
    case kGroupBox:
        return {WC_BUTTON, visible | BS_GROUPBOX, x, y, 50, 12, id, "Group"};
    case kLabel:
        return {WC_STATIC, visible | SS_LEFT, x, y, 50, 12, id, "Label"};
    case kEdit:
        return {WC_EDIT, tab | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL, x, y, 50, 12, id, "7"};
    case kList:
        return {WC_COMBOBOX, tab | WS_VSCROLL | CBS_DROPDOWN, x, y, 50, 60, id, ""};
    case kSortedList:
        return {WC_COMBOBOX, tab | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, x, y, 50, 60, id, ""};
    case kSlider:
        return {TRACKBAR_CLASS, tab | TBS_BOTH | TBS_NOTICKS, x, y, 50, 12, id, ""};
    // Among the kinds passed in, only kMultiLineEdit reaches this case.
    default:
        return {WC_EDIT, tab | WS_BORDER | WS_VSCROLL | ES_MULTILINE, x, y, 50, 12, id, "x"};
    }
}

// The shown twins first, then the hidden ones: each half has its own radio group.
constexpr std::array<DialogItemTemplate, 2 * kKindCount> MakeItems() {
    std::array<DialogItemTemplate, 2 * kKindCount> items{};
    // Index k holds the shown twin and kKindCount + k the hidden one. Items 0 to 11 are shown and
    // 12 to 23 hidden, the stacking order checked later.
    for (int k = 0; k < kKindCount; ++k) {
        items[k] = Item(static_cast<Kind>(k), true);
        items[kKindCount + k] = Item(static_cast<Kind>(k), false);
    }
    return items;
}

// Computed at compile time and used both by the template and by the stacking check.
constexpr auto kItems = MakeItems();

const DialogTemplate kTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    300,
    180,
    "Twins",
    9,
    "宋体",
    kItems,
    {},
};

// The comma expression runs the registration during static initialization, before any test builds
// a TwinsDlg. The bool exists only to have something to initialize.
const bool kRegistered = (AfxRegisterDialogTemplate(IDD_TWINS, &kTemplate), true);

// Records the commands that reach it: (kind, notification code) for each twin half.
class TwinsDlg : public CDialog {
public:
    TwinsDlg() : CDialog(IDD_TWINS) {}

    std::vector<std::pair<int, int>> shownCommands;
    std::vector<std::pair<int, int>> hiddenCommands;

    // Stores each command from a twin as (kind, notification code) in the list of its half and
    // returns TRUE so it goes no further. Other ids go to CDialog as usual. The test needs both
    // lists equal.
    BOOL OnCmdMsg(UINT nID, int nCode) override {
        const int id = static_cast<int>(nID);
        if (id >= kShownBase && id < kShownBase + kKindCount) {
            shownCommands.emplace_back(id - kShownBase, nCode);
            return TRUE;
        }
        if (id >= kHiddenBase && id < kHiddenBase + kKindCount) {
            hiddenCommands.emplace_back(id - kHiddenBase, nCode);
            return TRUE;
        }
        return CDialog::OnCmdMsg(nID, nCode);
    }
};

// One message to one kind; `text`, when set, is passed as the string in lParam.
struct Step {
    Kind kind;
    UINT message;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // When set, replaces lParam. The pointer must stay valid while the message is sent.
    const char* text = nullptr;
};

// What the program can read of a control through its messages.
struct Reading {
    // Every field is read from every control whatever its kind, so a message a kind does not
    // handle must still answer alike on both twins.
    std::string text;
    LRESULT textLength;
    LRESULT check;
    LRESULT selection;
    LRESULT count;
    LRESULT position;
    LRESULT rangeMin;
    LRESULT rangeMax;
    // Defaulted so that EXPECT_EQ compares two readings field by field.
    bool operator==(const Reading&) const = default;
};

Reading Read(HWND control) {
    // Room for 70000 characters, well above the 40000 of kLongText, so this buffer never cuts a
    // text a control holds.
    std::vector<char> text(70000);
    GetWindowText(control, text.data(), static_cast<int>(text.size()));
    return Reading{text.data(),
                   SendMessage(control, WM_GETTEXTLENGTH),
                   SendMessage(control, BM_GETCHECK),
                   SendMessage(control, CB_GETCURSEL),
                   SendMessage(control, CB_GETCOUNT),
                   SendMessage(control, TBM_GETPOS),
                   SendMessage(control, TBM_GETRANGEMIN),
                   SendMessage(control, TBM_GETRANGEMAX)};
}

bool HasWidget(HWND control) {
    // Scans every Qt widget for one bound to this handle. Top-level windows are skipped, so only a
    // control's own widget counts.
    const QList<QWidget*> widgets = QApplication::allWidgets();
    for (const QWidget* widget : widgets) {
        if (AfxHandleFromWidget(widget) == control && !widget->isWindow()) {
            return true;
        }
    }
    return false;
}

// What the user sees of a widget and what Qt keeps of it, as one comparable description.
std::vector<std::string> Describe(const QWidget* widget) {
    // Class, size and focus policy are kept for every widget. The branches below add the state of
    // whichever kind it is.
    std::vector<std::string> facts{
        widget->metaObject()->className(), std::to_string(widget->width()),
        std::to_string(widget->height()), std::to_string(widget->focusPolicy())};
    if (auto* box = qobject_cast<const QComboBox*>(widget)) {
        facts.push_back(std::to_string(box->currentIndex()));
        facts.push_back(std::to_string(box->maxVisibleItems()));
        for (int i = 0; i < box->count(); ++i) {
            facts.push_back(box->itemText(i).toStdString());
        }
        // An editable combo box keeps its text in its line edit, so the line edit is described
        // next by the QLineEdit branch.
        widget = box->lineEdit();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        facts.push_back(edit->text().toStdString());
        facts.push_back(std::to_string(edit->cursorPosition()));
        facts.push_back(std::to_string(edit->hasSelectedText()));
        facts.push_back(std::to_string(edit->isModified()));
    } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        facts.push_back(button->text().toStdString());
        facts.push_back(std::to_string(button->isChecked()));
    } else if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        facts.push_back(group->title().toStdString());
    } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
        facts.push_back(label->text().toStdString());
    } else if (auto* slider = qobject_cast<const QSlider*>(widget)) {
        facts.push_back(std::to_string(slider->minimum()));
        facts.push_back(std::to_string(slider->maximum()));
        facts.push_back(std::to_string(slider->value()));
        facts.push_back(std::to_string(slider->sliderPosition()));
    } else if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
        facts.push_back(text->toPlainText().toStdString());
    }
    return facts;
}

// Runs the dialog modally around `steps` once it is active. Unlike testsupport::RunModal it
// never asks for the dialog's widget, which would make the widgets of all its controls.
void RunUntouched(CDialog& dialog, const std::function<void(HWND)>& steps) {
    // Context object for the timer: the callback runs only while guard exists, which is while this
    // function is inside DoModal.
    QObject guard;
    // A zero timeout fires once DoModal's loop processes events. The callback waits for an active
    // window, runs the steps and ends the dialog with IDCANCEL so that DoModal returns.
    QTimer::singleShot(0, &guard, [&dialog, &steps] {
        testsupport::PumpUntil([] { return QApplication::activeWindow() != nullptr; });
        steps(dialog.m_hWnd);
        EndDialog(dialog.m_hWnd, IDCANCEL);
    });
    dialog.DoModal();
}

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

const std::string kLongText(40000, 'W'); // longer than an edit field holds

// Each case drives one kind and its twin through edge values on purpose. These include a selection
// index 7 past the three entries, a slider position below its minimum, a maximum set below the
// minimum, sort keys differing only in case, and a duplicate entry.
const std::vector<Case> kCases = {
    {"push",
     {{kPush, WM_SETTEXT, 0, 0, "Renamed"},
      {kPush, BM_SETCHECK, BST_CHECKED},
      {kPush, BM_CLICK},
      {kPush, BM_CLICK}}},
    {"tick",
     {{kTick, BM_SETCHECK, BST_INDETERMINATE},
      {kTick, BM_CLICK},
      {kTick, BM_CLICK},
      {kTick, BM_SETCHECK, BST_UNCHECKED},
      {kTick, BM_CLICK},
      {kTick, WM_SETTEXT, 0, 0, "Ticked"}}},
    {"radio",
     {{kRadioB, BM_CLICK},
      {kRadioA, BM_CLICK},
      {kRadioA, BM_CLICK},
      {kRadioB, BM_SETCHECK, BST_CHECKED},
      {kRadioB, BM_CLICK},
      {kGroupEnd, BM_CLICK}}},
    {"group box and label",
     {{kGroupBox, WM_SETTEXT, 0, 0, "Title"}, {kLabel, WM_SETTEXT, 0, 0, "Two\r\nlines"}}},
    {"edit",
     {{kEdit, WM_SETTEXT, 0, 0, "42"},
      {kEdit, WM_SETTEXT, 0, 0, kLongText.c_str()},
      {kEdit, WM_SETTEXT, 0, 0, "a\r\nb\tc"},
      {kEdit, WM_SETTEXT, 0, 0, ""}}},
    {"list",
     {{kList, CB_ADDSTRING, 0, 0, "two"},
      {kList, CB_ADDSTRING, 0, 0, "one"},
      {kList, WM_SETTEXT, 0, 0, "one"},
      {kList, CB_ADDSTRING, 0, 0, "zero"},
      {kList, CB_SETCURSEL, 0},
      {kList, CB_SETCURSEL, 7},
      {kList, WM_SETTEXT, 0, 0, "ONE"},
      {kList, WM_SETTEXT, 0, 0, kLongText.c_str()},
      {kList, CB_SETCURSEL, 2},
      {kList, CB_RESETCONTENT},
      {kList, WM_SETTEXT, 0, 0, "kept"},
      {kList, CB_ADDSTRING, 0, 0, "first"},
      {kList, CB_ADDSTRING, 0, 0, "first"},
      {kList, WM_SETTEXT, 0, 0, "first"}}},
    {"sorted list",
     {{kSortedList, CB_ADDSTRING, 0, 0, "beta"},
      {kSortedList, CB_ADDSTRING, 0, 0, "Alpha"},
      {kSortedList, CB_SETCURSEL, 1},
      {kSortedList, CB_ADDSTRING, 0, 0, "alpha2"},
      {kSortedList, CB_ADDSTRING, 0, 0, "Aardvark"},
      {kSortedList, CB_ADDSTRING, 0, 0, "zulu"},
      {kSortedList, WM_SETTEXT, 0, 0, "zulu"},
      {kSortedList, CB_ADDSTRING, 0, 0, "ALPHA"},
      {kSortedList, CB_SETCURSEL, static_cast<WPARAM>(-1)}}}, // Qt's current entry stays
    {"slider",
     {{kSlider, TBM_SETRANGEMIN, 0, 10},
      {kSlider, TBM_SETPOS, TRUE, 5},
      {kSlider, TBM_SETRANGEMAX, 0, 8},
      {kSlider, TBM_SETPOS, TRUE, 50},
      {kSlider, TBM_SETRANGEMIN, 0, -5},
      {kSlider, TBM_SETRANGEMAX, 0, 200},
      {kSlider, TBM_SETPOS, TRUE, 150},
      {kSlider, TBM_SETRANGEMAX, 0, 120}}},
    {"multi-line edit", {{kMultiLineEdit, WM_SETTEXT, 0, 0, "one\r\ntwo"}}},
};

class HiddenControls : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    CWinApp app;
    TwinsDlg dialog;
};

TEST_P(HiddenControls, AnswerAsTheirShownTwinsAndTheirWidgetsMatchOnceMade) {
    RunUntouched(dialog, [&](HWND handle) {
        for (const Step& step : GetParam().steps) {
            const HWND shown = GetDlgItem(handle, kShownBase + step.kind);
            const HWND hidden = GetDlgItem(handle, kHiddenBase + step.kind);
            // The string pointer, when there is one, replaces lParam for both sends.
            const LPARAM lParam =
                step.text != nullptr ? reinterpret_cast<LPARAM>(step.text) : step.lParam;
            // Both twins get the same message and must return the same result.
            EXPECT_EQ(SendMessage(shown, step.message, step.wParam, lParam),
                      SendMessage(hidden, step.message, step.wParam, lParam))
                << "message " << step.message << " to kind " << step.kind;
            // Every kind is read after each step, not only the one sent to, so side effects on
            // other controls must match too. One such effect is a radio click turning its partner
            // off.
            for (int k = 0; k < kKindCount; ++k) {
                if (k == kMultiLineEdit) {
                    continue; // its text is read from its widget, which reading would make
                }
                EXPECT_EQ(Read(GetDlgItem(handle, kShownBase + k)),
                          Read(GetDlgItem(handle, kHiddenBase + k)))
                    << "kind " << k << " after message " << step.message;
            }
        }
        // The notifications each half sent to the dialog must be the same and in the same order.
        EXPECT_EQ(dialog.shownCommands, dialog.hiddenCommands);

        for (int k = 0; k < kKindCount; ++k) {
            // Asking for the widgets makes those of the hidden twins. Each must then look like its
            // shown twin while staying hidden.
            const QWidget* shown = testsupport::ControlWidget(handle, kShownBase + k);
            const QWidget* hidden = testsupport::ControlWidget(handle, kHiddenBase + k);
            EXPECT_EQ(Describe(shown), Describe(hidden)) << "kind " << k;
            EXPECT_FALSE(shown->isHidden());
            EXPECT_TRUE(hidden->isHidden());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HiddenControls, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so
                             // "multi-line edit" becomes "multi_line_edit".
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' || c == '-' ? '_' : c;
                             }
                             return name;
                         });

class HiddenWidgets : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    CWinApp app;
    TwinsDlg dialog;
};

TEST_F(HiddenWidgets, AreMadeOnlyWhenNeededWhereAndInTheOrderTheTemplateSays) {
    RunUntouched(dialog, [&](HWND handle) {
        for (int k = 0; k < kKindCount; ++k) {
            // Right after the dialog appears, only the shown twins have widgets.
            EXPECT_TRUE(HasWidget(GetDlgItem(handle, kShownBase + k))) << "kind " << k;
            EXPECT_FALSE(HasWidget(GetDlgItem(handle, kHiddenBase + k))) << "kind " << k;
        }
        // Changing hidden controls through messages and window text must not make their widgets
        // either.
        SendMessage(GetDlgItem(handle, kHiddenBase + kList), CB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>("entry"));
        SetWindowText(GetDlgItem(handle, kHiddenBase + kEdit), "12");
        EXPECT_FALSE(HasWidget(GetDlgItem(handle, kHiddenBase + kList)));
        EXPECT_FALSE(HasWidget(GetDlgItem(handle, kHiddenBase + kEdit)));

        // One from the middle first, then all the others with the dialog's widget.
        const QWidget* slider = testsupport::ControlWidget(handle, kHiddenBase + kSlider);
        // Only the hidden slider's widget has been asked for here, and it now exists.
        EXPECT_TRUE(HasWidget(GetDlgItem(handle, kHiddenBase + kSlider)));
        // The hidden slider's template rectangle in dialog units runs from (150, 145) to (200,
        // 157). MapDialogRect turns it into pixels with the dialog's font, and the widget's
        // geometry must equal the result.
        RECT place{kHiddenX, 5 + 14 * kSlider, kHiddenX + 50, 5 + 14 * kSlider + 12};
        dialog.MapDialogRect(&place);
        EXPECT_EQ(slider->geometry(),
                  QRect(place.left, place.top, place.right - place.left, place.bottom - place.top));

        // Getting the dialog's widget here makes the rest. Its children must stack in template
        // order, 100 to 111 then 200 to 211, even though the hidden slider was made before the
        // others.
        std::vector<int> stacking;
        for (const QObject* child : AfxWidgetFromHandle(handle)->children()) {
            if (const auto* widget = qobject_cast<const QWidget*>(child)) {
                stacking.push_back(GetDlgCtrlID(AfxHandleFromWidget(widget)));
            }
        }
        std::vector<int> templateOrder;
        for (const DialogItemTemplate& item : kItems) {
            templateOrder.push_back(item.id);
        }
        EXPECT_EQ(stacking, templateOrder);
    });
}

TEST_F(HiddenWidgets, AreLeftOutOfTheFirstFocusAndGoWithTheirControl) {
    RunUntouched(dialog, [&](HWND handle) {
        // The hidden push button also has a tab stop, yet the first focus goes to the shown one.
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, kShownBase + kPush));
        CWnd hiddenEdit;
        ASSERT_TRUE(hiddenEdit.SubclassWindow(GetDlgItem(handle, kHiddenBase + kEdit)));
        EXPECT_TRUE(hiddenEdit.DestroyWindow()); // never made: nothing to destroy but the window
        EXPECT_FALSE(IsWindow(GetDlgItem(handle, kHiddenBase + kEdit)));
        CWnd hiddenTick;
        ASSERT_TRUE(hiddenTick.SubclassWindow(GetDlgItem(handle, kHiddenBase + kTick)));
        // Asking for the widget makes it, so DestroyWindow has a widget to remove. The QPointer
        // turns null once that widget is deleted.
        QWidget* tick = AfxWidgetFromHandle(hiddenTick.m_hWnd);
        const QPointer<QWidget> watch(tick);
        EXPECT_TRUE(hiddenTick.DestroyWindow());
        EXPECT_TRUE(watch.isNull());
    });
}

} // namespace
