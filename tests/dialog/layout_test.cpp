// Template 102 as the dialog shows it: every visible control with its id, kind, caption and
// place in dialog units, the hidden ones hidden, and the lists with their entries in order.

#include "dialog_fixture.h"

#include "afxqt.h"
#include "afxres.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <ostream>

namespace {

// The kinds a widget is sorted into; KindOf gives each Qt widget class one of them, and Frame
// takes whatever matches no other case.
enum class Kind {
    Group,
    Label,
    Picture,
    Push,
    List,
    CentredBox,
    LeftBox,
    Tick,
    Radio,
    Slider,
    Frame
};

// The styles that the kinds leave open: automatic horizontal scrolling of a box, a tick box's
// caption on the left.
constexpr DWORD kScrolls = ES_AUTOHSCROLL;
constexpr DWORD kTextLeft = BS_LEFTTEXT;

// One expected control: what KindOf, GetDlgCtrlID, CaptionOf, the mapped geometry and OpenStyles
// must each give for a single widget. Matches compares them all at once, and static controls carry
// id -1.
struct Control {
    Kind kind;
    int id;
    std::string caption;
    int x, y, cx, cy; // dialog units; cx and cy -1 where the layout leaves the size open
    DWORD styles = 0; // of kScrolls and kTextLeft
};

// Streamed after each expected control that no widget matched, so the failure names it. The kind
// is printed as its enumerator number and the styles in hex, with std::dec restored so that later
// numbers print in decimal again.
std::ostream& operator<<(std::ostream& out, const Control& c) {
    return out << "kind " << static_cast<int>(c.kind) << " id " << c.id << " \"" << c.caption
               << "\" at " << c.x << "," << c.y << " " << c.cx << "x" << c.cy << " styles 0x"
               << std::hex << c.styles << std::dec;
}

// Those of the styles of control `id` in template 102 that its kind leaves open.
DWORD OpenStyles(int id, Kind kind) {
    // The mask comes from the kind: edit boxes may differ only in the scrolling bit and tick boxes
    // only in the left-caption bit. Every other kind masks everything out and always gives 0.
    DWORD mask = 0;
    if (kind == Kind::CentredBox || kind == Kind::LeftBox) {
        mask = kScrolls;
    } else if (kind == Kind::Tick) {
        mask = kTextLeft;
    }
    // The bits are read from the template's items rather than from the widget, so the test checks
    // what the template declares for the id.
    const DialogTemplate* dialog = AfxFindDialogTemplate(IDD_COMDLG_DIALOG);
    for (const DialogItemTemplate& item : dialog->items) {
        // Static items all share IDC_STATIC, so no single item belongs to that id. They, like ids
        // the template lacks, give 0, which is the default styles value of Control.
        if (item.id == id && id != IDC_STATIC) {
            return item.style & mask;
        }
    }
    return 0;
}

// Checked in order from group box to slider; a plain QWidget or any class not listed falls through
// to Frame. A QLabel counts as a Picture as soon as it holds a pixmap, whatever its text.
Kind KindOf(const QWidget* widget) {
    if (qobject_cast<const QGroupBox*>(widget)) {
        return Kind::Group;
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->pixmap().isNull() ? Kind::Label : Kind::Picture;
    }
    if (qobject_cast<const QPushButton*>(widget)) {
        return Kind::Push;
    }
    if (qobject_cast<const QComboBox*>(widget)) {
        return Kind::List;
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // Centred means the horizontal-centre bit is set, so left and right alignment both give
        // LeftBox.
        return edit->alignment() & Qt::AlignHCenter ? Kind::CentredBox : Kind::LeftBox;
    }
    if (qobject_cast<const QCheckBox*>(widget)) {
        return Kind::Tick;
    }
    if (qobject_cast<const QRadioButton*>(widget)) {
        return Kind::Radio;
    }
    if (qobject_cast<const QSlider*>(widget)) {
        return Kind::Slider;
    }
    return Kind::Frame;
}

// Group boxes give their title, every QAbstractButton (push, tick or radio) its text, and labels
// their text. Lists, edit boxes, sliders and frames give "", which is why their expected captions
// are empty.
std::string CaptionOf(const QWidget* widget) {
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title().toStdString();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text().toStdString();
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text().toStdString();
    }
    return "";
}

// The visible controls as the layout gives them.
std::vector<Control> VisibleLayout() {
    using K = Kind;
    // The fixed part of the layout, 42 entries. The five generated rows below add 36 more, for 78
    // in all, and that total is what the shown-widget count must equal. Order here does not affect
    // matching, since each entry is searched among all shown widgets.
    std::vector<Control> controls = {
        {K::Group, -1, "Port", 7, 3, 100, 44},
        {K::List, 1031, "", 13, 16, 36, 72},
        {K::List, 1032, "", 13, 30, 36, 92},
        {K::Push, 1, "Open", 50, 17, 55, 12},
        {K::Push, 1037, "Auto Connect", 50, 31, 55, 12},
        {K::Group, -1, "Read and Write", 112, 3, 70, 44},
        {K::Push, 1024, "Read All", 118, 17, 57, 12},
        {K::Push, 1017, "Save All", 118, 31, 57, 12},
        {K::Picture, -1, "", 213, 5, 43, 43},
        {K::Group, -1, "Install Setting", 7, 49, 134, 175},
        {K::Picture, -1, "", 13, 65, 123, 127},
        {K::Radio, 1065, "", 70, 118, 9, 9},
        {K::Radio, 1066, "", 84, 130, 9, 9},
        {K::Radio, 1067, "", 71, 141, 9, 9},
        {K::Radio, 1068, "", 57, 130, 9, 9},
        {K::Push, 1018, "Read", 31, 202, 40, 13},
        {K::Push, 1019, "Set", 75, 202, 40, 13},
        {K::Group, -1, "Mixer Type", 145, 49, 144, 175},
        {K::List, 1092, "", 156, 69, 44, 85},
        {K::Push, 1036, "Read", 203, 69, 34, 13},
        {K::Push, 1064, "Set", 239, 69, 34, 13},
        {K::Frame, 1093, "", 153, 90, 123, 127},
        {K::Group, -1, "Parameters Setting", 7, 227, 282, 123},
        {K::Push, 1034, "Read", 199, 318, 38, 20},
        {K::Push, 1035, "Set", 239, 318, 38, 20},
        {K::Group, -1, "", 7, 349, 282, 60},
        {K::Group, -1, "Gimbal Gain", 11, 358, 91, 31},
        {K::Label, -1, "Roll", 15, 376, 17, 8},
        {K::CentredBox, 1096, "", 35, 374, 20, 12, kScrolls},
        {K::Label, -1, "Pitch", 58, 376, 20, 8},
        {K::CentredBox, 1097, "", 80, 374, 20, 12, kScrolls},
        {K::Group, -1, "Gimbal Reverse", 104, 358, 80, 31},
        {K::Tick, 1095, "Roll", 111, 374, 30, 12, kTextLeft},
        {K::Tick, 1094, "Pitch", 148, 374, 30, 12, kTextLeft},
        {K::Group, -1, "Gimbal Neutral", 185, 358, 100, 31},
        {K::Label, -1, "Roll", 190, 376, 17, 8},
        {K::CentredBox, 1098, "", 210, 374, 22, 12, kScrolls},
        {K::Label, -1, "Pitch", 237, 376, 20, 8},
        {K::CentredBox, 1099, "", 259, 374, 22, 12, kScrolls},
        {K::Push, 1069, "Read", 199, 392, 38, 13},
        {K::Push, 1070, "Set", 239, 392, 38, 13},
        {K::LeftBox, 1027, "", 7, 412, 282, 12, 0}, // takes no text beyond its width
    };
    // The five rows of "Parameters Setting": label, frame, and each box with its label to its
    // left, the labels 2 units below the boxes.
    struct Row {
        const char* label;
        int labelX, labelY;
        int boxY;
        std::vector<std::pair<int, const char*>> boxes;
        // The untitled group box of a row sits at x 46 with height 25, at frameY with frameWidth.
        // The two-box rows use 149 instead of 231.
        int frameY, frameWidth;
    };
    // For example, "Roll:" gives a frame at (46,236) of 231 by 25 and its label at (20,248). It
    // also gives boxes 1077, 1079 and 1080 at y 246 and x 97, 172 and 247, each with a caption
    // label at y 248.
    const std::vector<Row> rows = {
        {"Roll:",
         20,
         248,
         246,
         {{1077, "RC Gain"}, {1079, "Control P"}, {1080, "Control I"}},
         236,
         231},
        {"Pitch:",
         20,
         269,
         267,
         {{1081, "RC Gain"}, {1083, "Control P"}, {1084, "Control I"}},
         257,
         231},
        {"Yaw:",
         20,
         290,
         289,
         {{1085, "RC Gain"}, {1087, "Control P"}, {1088, "Control I"}},
         279,
         231},
        {"Vertical:", 10, 311, 311, {{1089, "Control P"}, {1090, "Control I"}}, 301, 149},
        {"NAV:", 20, 332, 333, {{1100, "Control P"}, {1101, "Control I"}}, 323, 149},
    };
    // Columns are indexed by a box's place in its row; a row of two boxes uses only the first two,
    // so no index goes past 2.
    const int boxX[] = {97, 172, 247};
    const int labelX[] = {53, 129, 204};
    for (const Row& row : rows) {
        controls.push_back({Kind::Group, -1, "", 46, row.frameY, row.frameWidth, 25});
        // The row label gets -1 for both sizes, so Pixels clamps them to 0 and Matches checks only
        // its place.
        controls.push_back({Kind::Label, -1, row.label, row.labelX, row.labelY, -1, -1});
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            // Each box is followed by its caption label, whose y is the box's plus 2: for "Pitch:"
            // 267 + 2 gives 269.
            controls.push_back(
                {Kind::CentredBox, row.boxes[i].first, "", boxX[i], row.boxY, 20, 12, kScrolls});
            controls.push_back(
                {Kind::Label, -1, row.boxes[i].second, labelX[i], row.boxY + 2, 40, 8});
        }
    }
    return controls;
}

// Adds to DialogTest the comparison of one expected control with one live widget, using the
// fixture's dialog for the unit conversion.
class Layout : public DialogTest {
protected:
    // Goes from dialog units to pixels through the dialog's own MapDialogRect, so the expectations
    // follow whatever font the dialog uses. A size of -1 becomes 0, giving an empty rectangle
    // whose top-left alone is used.
    QRect Pixels(const Control& c) {
        RECT r{c.x, c.y, c.x + std::max(c.cx, 0), c.y + std::max(c.cy, 0)};
        dialog.MapDialogRect(&r);
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    // Kind, id, caption, top-left corner and open styles are compared first, and any mismatch
    // returns false so find_if moves on to the next widget. The id is read through the handle
    // layer, not from Qt.
    bool Matches(const Control& expected, const QWidget* widget) {
        const QRect want = Pixels(expected);
        const QRect got = widget->geometry();
        const HWND handle = AfxHandleFromWidget(widget);
        const int id = GetDlgCtrlID(handle);
        if (KindOf(widget) != expected.kind || id != expected.id ||
            CaptionOf(widget) != expected.caption || got.topLeft() != want.topLeft() ||
            OpenStyles(id, expected.kind) != expected.styles) {
            return false;
        }
        if (expected.cx < 0) {
            return true; // a row label: only its place is laid down
        }
        // A list's height is that of its dropped list, not of its field.
        return got.width() == want.width() &&
               (expected.kind == Kind::List || got.height() == want.height());
    }
};

TEST_F(Layout, TheWindowHasTheCaptionAndClientSizeOfTheTemplate) {
    Run([&](HWND handle) {
        QWidget* window = AfxWidgetFromHandle(handle);
        EXPECT_EQ(window->windowTitle().toStdString(), "ZORLAK-COPTER-SETTING V1.2");
        // The client area of 296 by 431 dialog units is mapped the same way as the controls, so
        // the size check holds for any dialog font.
        RECT client{0, 0, 296, 431};
        dialog.MapDialogRect(&client);
        EXPECT_EQ(window->size(), QSize(client.right, client.bottom));
        // The title bar must offer minimizing but not maximizing.
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable
    });
}

TEST_F(Layout, EveryVisibleControlIsWhereTheTemplatePutsIt) {
    Run([&](HWND handle) {
        std::vector<const QWidget*> shown;
        // Only direct children of the dialog's widget are collected. Hidden ones are left out
        // here; the hidden-controls test checks them.
        for (QObject* child : AfxWidgetFromHandle(handle)->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && !widget->isHidden()) {
                shown.push_back(widget);
            }
        }
        const std::vector<Control> expected = VisibleLayout();
        // Together with the erase below, the count makes the matching one to one. Each expected
        // control takes the first still unclaimed widget it matches, so two identical entries need
        // two widgets, and anything left over is reported as unexpected.
        EXPECT_EQ(shown.size(), expected.size());
        for (const Control& control : expected) {
            const auto found = std::find_if(shown.begin(), shown.end(),
                                            [&](const QWidget* w) { return Matches(control, w); });
            // On failure the unmatched control is printed through the operator<< above.
            EXPECT_NE(found, shown.end()) << control;
            if (found != shown.end()) {
                shown.erase(found);
            }
        }
        for (const QWidget* extra : shown) {
            ADD_FAILURE() << "unexpected " << extra->metaObject()->className() << " \""
                          << CaptionOf(extra) << "\"";
        }
    });
}

TEST_F(Layout, OpenIsTheDefaultButtonAndTheFocusStartsOnThePortList) {
    Run([&](HWND handle) {
        // Focus starts on the port list, 1031.
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_PORT_LIST));
        // The status box is no button, so Return pressed there is expected to reach the default
        // button, Open. Pressed on Read All it presses that button itself. The recorded commands,
        // in that order, show both.
        SetFocus(GetDlgItem(handle, IDC_STATUS));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        SetFocus(GetDlgItem(handle, IDC_READ_ALL));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.commands, (std::vector<UINT>{IDC_OPEN_CLOSE, IDC_READ_ALL}));
        EXPECT_FALSE(AfxDialogEndRequested(handle)); // Enter never ends the dialog
    });
}

TEST_F(Layout, TabVisitsTheVisibleTabStopsInTemplateOrder) {
    Run([&](HWND handle) {
        // Tab starts from the port list, where focus begins. The first stop is therefore 1032, and
        // the last, after wrapping, is 1031 again; hidden and static controls are never visited.
        // The parameter boxes 1077 to 1101 come before their Read and Set buttons 1034 and 1035,
        // as in the template.
        const std::vector<int> order = {1032, 1,    1037, 1024, 1017, 1018, 1019, 1092, 1036,
                                        1064, 1077, 1079, 1080, 1081, 1083, 1084, 1085, 1087,
                                        1088, 1089, 1090, 1100, 1101, 1034, 1035, 1096, 1097,
                                        1095, 1094, 1098, 1099, 1069, 1070, 1027, 1031};
        for (int id : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(GetFocus(), GetDlgItem(handle, id)) << "expected " << id;
        }
    });
}

TEST_F(Layout, TheFixedWingControlsAreThereButHidden) {
    Run([&](HWND handle) {
        struct Hidden {
            int id;
            Kind kind;
            const char* caption;
            DWORD styles = 0;
        };
        // Each hidden control must exist with its id, be hidden, and have the given kind, caption
        // and open styles. Captions are compared as UTF-8 byte strings.
        const std::vector<Hidden> hidden = {
            {1057, Kind::Slider, ""},
            {1058, Kind::Slider, ""},
            {1059, Kind::Slider, ""},
            {1060, Kind::Slider, ""},
            {1041, Kind::LeftBox, "", kScrolls},
            {1045, Kind::LeftBox, "", kScrolls},
            {1046, Kind::LeftBox, "", kScrolls},
            {1047, Kind::LeftBox, "", kScrolls},
            {1013, Kind::Push, "设置"},
            {1014, Kind::Push, "设置"},
            {1015, Kind::Push, "设置"},
            {1016, Kind::Push, "设置"},
            {1012, Kind::Push, "读取"},
            {1044, Kind::Tick, "副翼"},
            {1048, Kind::Tick, "升降"},
            {1049, Kind::Tick, "油门"},
            {1050, Kind::Tick, "方向"},
            {1020, Kind::Push, "读取"},
            {1021, Kind::Push, "设置"},
            {1051, Kind::List, ""},
            {1022, Kind::Push, "读取"},
            {1023, Kind::Push, "设置"},
            {1052, Kind::List, ""},
            {1053, Kind::List, ""},
            {1054, Kind::List, ""},
            {1028, Kind::Push, "读取"},
            {1026, Kind::Push, "设置"},
            {1025, Kind::Push, "陀螺初始化"},
            {1029, Kind::Push, "记录平飞姿态"},
            {1055, Kind::CentredBox, "", kScrolls},
            {1030, Kind::Push, "读取"},
            {1033, Kind::Push, "设置"},
            {1076, Kind::List, ""},
            {1038, Kind::Push, "读取"},
            {1039, Kind::Push, "设置"},
            {1042, Kind::CentredBox, "", kScrolls},
            {1040, Kind::Push, "读取"},
            {1056, Kind::Push, "设置"},
            {1061, Kind::CentredBox, "", kScrolls},
            {1062, Kind::Push, "读取"},
            {1063, Kind::Push, "设置"},
            {1043, Kind::List, ""},
            {1078, Kind::CentredBox, "", kScrolls},
            {1082, Kind::CentredBox, "", kScrolls},
            {1086, Kind::CentredBox, "", kScrolls},
            {1091, Kind::CentredBox, "", kScrolls},
            {2, Kind::Push, "退出"},
        };
        for (const Hidden& control : hidden) {
            const QWidget* widget = testsupport::ControlWidget(handle, control.id);
            // The test stops on the first id without a widget, since the lines below dereference
            // it.
            ASSERT_NE(widget, nullptr) << control.id;
            EXPECT_TRUE(widget->isHidden()) << control.id;
            EXPECT_EQ(KindOf(widget), control.kind) << control.id;
            EXPECT_EQ(CaptionOf(widget), control.caption) << control.id;
            EXPECT_EQ(OpenStyles(control.id, control.kind), control.styles) << control.id;
        }
        // The spare edit box is checked only for being there and hidden.
        const QWidget* spare = testsupport::ControlWidget(handle, IDC_SPARE_EDIT);
        ASSERT_NE(spare, nullptr);
        EXPECT_TRUE(spare->isHidden());

        std::vector<std::string> hiddenCaptions;
        // Hidden statics share id -1 and cannot be found by id, so their captions are gathered
        // from the dialog's direct children. Each listed caption need only appear at least once,
        // and repeated captions are allowed.
        for (QObject* child : AfxWidgetFromHandle(handle)->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && widget->isHidden() &&
                GetDlgCtrlID(AfxHandleFromWidget(widget)) == -1) {
                hiddenCaptions.push_back(CaptionOf(widget));
            }
        }
        for (const char* caption : {"增益", "舵面反向", "混控设置", "开关模式", "配置", "盘旋半径",
                                    "链接模式", "RC遥控最远飞行距离设置", "巡航速度设置", "副翼",
                                    "升降", "油门", "方向", "米", "km/h"}) {
            EXPECT_NE(std::find(hiddenCaptions.begin(), hiddenCaptions.end(), caption),
                      hiddenCaptions.end())
                << caption;
        }
    });
}

TEST_F(Layout, TheListsHoldTheirEntriesInOrderTheSortedOnesToo) {
    Run([&](HWND handle) {
        using Entries = std::vector<std::string>;
        // Three of the lists, 1052 to 1054, share these five entries.
        const Entries modes = {"Go Home", "Line", "Circle", "Path", "Null"};
        // Entries are compared in exactly the order given, not sorted: the baud rates run from
        // highest to lowest.
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1032)),
                  (Entries{"115200", "57600", "56000", "38400", "19200", "14400", "9600", "4800"}));
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1043)),
                  (Entries{"1.Arrow Front", "2.Arrow Right", "3.Arrow Back", "4.Arrow Left"}));
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1051)),
                  (Entries{"1.Normal", "2.Elevon", "3.V-Tail", "4.Normal(RUD NAV)",
                           "5.Elevon(RUD NAV)", "6.V-Tail(RUD NAV)"}));
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1052)), modes);
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1053)), modes);
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1054)), modes);
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1076)), (Entries{"RC", "RADIO"}));
        EXPECT_EQ(EntriesOf(GetDlgItem(handle, 1092)),
                  (Entries{"QUAD +", "QUAD X", "HEXA +", "HEXA X", "Y6", "OCTA +", "OCTA X"}));
    });
}

TEST_F(Layout, AValueBoxScrollsToTakeTypingPastItsWidthAndTheStatusBoxStopsThere) {
    Run([&](HWND handle) {
        // Twelve digits, asserted below to be wider than the box, so the box can only take them
        // all by scrolling sideways.
        const QString digits(12, QLatin1Char('7'));
        auto* box = static_cast<QLineEdit*>(testsupport::ControlWidget(handle, IDC_ROLL_RC_GAIN));
        ASSERT_GT(box->fontMetrics().horizontalAdvance(digits), box->width());
        SetFocus(GetDlgItem(handle, IDC_ROLL_RC_GAIN));
        // Selecting everything first makes the typed digits replace whatever the box held before.
        box->selectAll();
        QTest::keyClicks(box, digits);
        EXPECT_EQ(TextOf(GetDlgItem(handle, IDC_ROLL_RC_GAIN)), digits.toStdString());
        // Scrolled so that the cursor, behind the last digit, stays in sight: the box works its
        // scrolling out as it paints.
        EXPECT_EQ(box->cursorPosition(), digits.size());
        box->repaint();
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The cursor rectangle's centre lies inside the box only if the view scrolled to keep the
        // last digit in sight; its x is printed on failure.
        EXPECT_TRUE(box->rect().contains(cursor.center())) << cursor.x();

        auto* status = static_cast<QLineEdit*>(testsupport::ControlWidget(handle, IDC_STATUS));
        SetFocus(GetDlgItem(handle, IDC_STATUS));
        // The status box has no automatic scrolling (styles 0 in the layout), so typing is
        // expected to stop once its width is filled: some of the 200 characters go in, but not
        // all.
        QTest::keyClicks(status, QString(200, QLatin1Char('W')));
        const int typed = static_cast<int>(TextOf(GetDlgItem(handle, IDC_STATUS)).size());
        EXPECT_GT(typed, 0);
        EXPECT_LT(typed, 200);
    });
}

TEST_F(Layout, TheGimbalReverseBoxesHaveTheirCaptionsOnTheLeft) {
    Run([&](HWND handle) {
        // Whether the tick box's caption lies left of its box.
        const auto captionOnTheLeft = [&](int id) {
            auto* tick = static_cast<QCheckBox*>(testsupport::ControlWidget(handle, id));
            QStyleOptionButton option;
            option.initFrom(tick);
            option.text = tick->text();
            const QStyle* style = tick->style();
            // The caption is on the left when the contents sub-rectangle, which holds the text,
            // starts before the indicator. Both come from the widget's own style with an option
            // built from the widget.
            return style->subElementRect(QStyle::SE_CheckBoxContents, &option, tick).left() <
                   style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, tick).left();
        };
        EXPECT_TRUE(captionOnTheLeft(IDC_GIMBAL_ROLL_REVERSE));
        EXPECT_TRUE(captionOnTheLeft(IDC_GIMBAL_PITCH_REVERSE));
        // A tick box without the left-caption style, so the comparison is shown to come out false
        // as well.
        EXPECT_FALSE(captionOnTheLeft(IDC_AIL_REVERSE)); // a tick box as usual
    });
}

TEST_F(Layout, TextTypedIntoAnyListThatIsNoEntryLeavesItWithoutSelection) {
    Run([&](HWND handle) {
        // The port, baud and mixer lists; "zz" matches no entry in any of them, so each must
        // report no current selection, CB_ERR.
        for (int id : {1031, 1032, 1092}) {
            SetFocus(GetDlgItem(handle, id));
            QTest::keyClicks(QApplication::focusWidget(), "zz");
            EXPECT_EQ(SendMessage(GetDlgItem(handle, id), CB_GETCURSEL), CB_ERR) << id;
        }
    });
}

} // namespace
