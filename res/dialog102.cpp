// Dialog template 102: the settings dialog, every control in template order, and the entries
// of its lists. The fixed-wing groups lie in the template without the visible style; they are
// laid out over the multirotor groups and never shown.

#include "afxres.h"
#include "resource.h"

#include <array>

namespace {

// A control created visible when the dialog opens; kHidden ones are created too, but without
// WS_VISIBLE.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// Without WS_VISIBLE a control is created but not drawn.
constexpr DWORD kHidden = WS_CHILD;

// Left, top, width and height of one control, in dialog units as dialog templates lay them out.
struct Place {
    short x;
    short y;
    short cx;
    short cy;
};

// The one place that builds an item; every helper below passes its class, style and ID through
// here. image names a bitmap resource for SS_BITMAP statics and stays 0 for every other control.
constexpr DialogItemTemplate Item(const char* windowClass, DWORD style, Place at, int id,
                                  const char* caption, UINT image = 0) {
    // The field order here must follow DialogItemTemplate's declared order, since it is
    // aggregate-initialised.
    return DialogItemTemplate{windowClass, style, at.x, at.y, at.cx, at.cy, id, caption, image};
}

// Group boxes are BS_GROUPBOX buttons with IDC_STATIC, so no code addresses one by its ID; shown
// lets the fixed-wing groups pass kHidden.
constexpr DialogItemTemplate Group(const char* caption, Place at, DWORD shown = kShown) {
    // BS_GROUPBOX only draws a captioned frame and takes no clicks.
    return Item(WC_BUTTON, shown | BS_GROUPBOX, at, IDC_STATIC, caption);
}
// An uncaptioned group box, drawn as a plain border round one parameter row or the whole gimbal
// block.
constexpr DialogItemTemplate Frame(Place at) {
    return Group("", at);
}
// Left-aligned text with IDC_STATIC; the hidden fixed-wing rows pass kHidden for their captions.
constexpr DialogItemTemplate Label(const char* caption, Place at, DWORD shown = kShown) {
    return Item(WC_STATIC, shown | SS_LEFT, at, IDC_STATIC, caption);
}
// A static that shows bitmap image; extra is SS_REALSIZEIMAGE for the logo and the switch picture
// and 0 for the mounting-direction picture.
constexpr DialogItemTemplate Picture(UINT image, Place at, DWORD extra, DWORD shown = kShown) {
    return Item(WC_STATIC, shown | SS_BITMAP | extra, at, IDC_STATIC, "", image);
}
// Every push button takes a tab stop; extra carries BS_DEFPUSHBUTTON for Open, the only default
// button, and WS_GROUP for the Read that follows the radios.
constexpr DialogItemTemplate Push(int id, const char* caption, Place at, DWORD shown = kShown,
                                  DWORD extra = 0) {
    return Item(WC_BUTTON, shown | WS_TABSTOP | BS_PUSHBUTTON | extra, at, id, caption);
}
// Value boxes are centred unless align says otherwise: the hidden fixed-wing gain boxes pass
// ES_LEFT. ES_AUTOHSCROLL lets a value run past the box's width, which the status line does not
// take.
constexpr DialogItemTemplate ValueBox(int id, Place at, DWORD shown = kShown,
                                      DWORD align = ES_CENTER) {
    return Item(WC_EDIT, shown | WS_BORDER | WS_TABSTOP | align | ES_AUTOHSCROLL, at, id, "");
}
// CBS_DROPDOWN gives each list an edit field as well as its drop-down; cy is the height with the
// list open, so 72 or 92 far exceeds the closed box. extra is CBS_SORT for the hidden mounting and
// mixing lists.
constexpr DialogItemTemplate List(int id, Place at, DWORD shown = kShown, DWORD extra = 0) {
    return Item(WC_COMBOBOX, shown | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | extra, at, id, "");
}
// Auto check boxes toggle themselves on a click; extra is BS_LEFTTEXT for the two gimbal reverse
// ticks, which puts their caption left of the box.
constexpr DialogItemTemplate Tick(int id, const char* caption, Place at, DWORD shown = kShown,
                                  DWORD extra = 0) {
    return Item(WC_BUTTON, shown | WS_TABSTOP | BS_AUTOCHECKBOX | extra, at, id, caption);
}
// Radios are always shown and have no caption or tab stop; the picture beneath them gives their
// meaning. extra is WS_GROUP only on the front radio, which opens the group of four.
constexpr DialogItemTemplate Radio(int id, Place at, DWORD extra = 0) {
    // BS_AUTORADIOBUTTON clears the other radios of its group when one is clicked.
    return Item(WC_BUTTON, kShown | BS_AUTORADIOBUTTON | extra, at, id, "");
}
// Sliders have no shown argument and are always hidden, as every one belongs to the fixed-wing
// gain rows.
constexpr DialogItemTemplate Slider(int id, Place at) {
    // kHidden is fixed here, so no slider can be made visible through this helper.
    return Item(TRACKBAR_CLASS, kHidden | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, at, id, "");
}

// Template order sets the tab order and the radio group: a group runs from one WS_GROUP control to
// the next, so the four install radios form one. The hidden groups reuse the visible ones' places:
// the hidden gain group at {7, 49, 134, 90} lies inside Install Setting at {7, 49, 134, 175}, and
// the switch group at {145, 49, 144, 60} inside Mixer Type at {145, 49, 144, 175}.
const auto kItems = std::to_array<DialogItemTemplate>({
    // Port, reading and writing, logo.
    Group("Port", {7, 3, 100, 44}),
    List(IDC_PORT_LIST, {13, 16, 36, 72}),
    List(IDC_BAUD_LIST, {13, 30, 36, 92}),
    Push(IDC_OPEN_CLOSE, "Open", {50, 17, 55, 12}, kShown, BS_DEFPUSHBUTTON),
    Push(IDC_AUTO_CONNECT, "Auto Connect", {50, 31, 55, 12}),
    Group("Read and Write", {112, 3, 70, 44}),
    Push(IDC_READ_ALL, "Read All", {118, 17, 57, 12}),
    Push(IDC_SAVE_ALL, "Save All", {118, 31, 57, 12}),
    Picture(IDB_LOGO, {213, 5, 43, 43}, SS_REALSIZEIMAGE),

    // Mounting direction: the radio buttons lie on the rings of the picture.
    Group("Install Setting", {7, 49, 134, 175}),
    Picture(IDB_INSTALL_DIRECTIONS, {13, 65, 123, 127}, 0),
    Radio(IDC_INSTALL_FRONT, {70, 118, 9, 9}, WS_GROUP),
    Radio(IDC_INSTALL_RIGHT, {84, 130, 9, 9}),
    Radio(IDC_INSTALL_BACK, {71, 141, 9, 9}),
    Radio(IDC_INSTALL_LEFT, {57, 130, 9, 9}),
    Push(IDC_READ_INSTALL, "Read", {31, 202, 40, 13}, kShown, WS_GROUP), // ends the radio group
    Push(IDC_SET_INSTALL, "Set", {75, 202, 40, 13}),

    // Frame type and its diagram.
    Group("Mixer Type", {145, 49, 144, 175}),
    List(IDC_MIXER_TYPE_LIST, {156, 69, 44, 85}),
    Push(IDC_READ_MIXER_TYPE, "Read", {203, 69, 34, 13}),
    Push(IDC_SET_MIXER_TYPE, "Set", {239, 69, 34, 13}),
    Item(WC_STATIC, kShown | SS_BLACKFRAME, {153, 90, 123, 127}, IDC_MIXER_DIAGRAM, ""),

    // Parameters: five rows, each in a frame of its own.
    Group("Parameters Setting", {7, 227, 282, 123}),
    Frame({46, 236, 231, 25}),
    Label("Roll:", {20, 248, 24, 8}),
    Label("RC Gain", {53, 248, 40, 8}),
    ValueBox(IDC_ROLL_RC_GAIN, {97, 246, 20, 12}),
    Label("Control P", {129, 248, 40, 8}),
    ValueBox(IDC_ROLL_P, {172, 246, 20, 12}),
    Label("Control I", {204, 248, 40, 8}),
    ValueBox(IDC_ROLL_I, {247, 246, 20, 12}),
    Frame({46, 257, 231, 25}),
    Label("Pitch:", {20, 269, 24, 8}),
    Label("RC Gain", {53, 269, 40, 8}),
    ValueBox(IDC_PITCH_RC_GAIN, {97, 267, 20, 12}),
    Label("Control P", {129, 269, 40, 8}),
    ValueBox(IDC_PITCH_P, {172, 267, 20, 12}),
    Label("Control I", {204, 269, 40, 8}),
    ValueBox(IDC_PITCH_I, {247, 267, 20, 12}),
    Frame({46, 279, 231, 25}),
    Label("Yaw:", {20, 290, 24, 8}),
    Label("RC Gain", {53, 291, 40, 8}),
    ValueBox(IDC_YAW_RC_GAIN, {97, 289, 20, 12}),
    Label("Control P", {129, 291, 40, 8}),
    ValueBox(IDC_YAW_P, {172, 289, 20, 12}),
    Label("Control I", {204, 291, 40, 8}),
    ValueBox(IDC_YAW_I, {247, 289, 20, 12}),
    Frame({46, 301, 149, 25}),
    Label("Vertical:", {10, 311, 34, 8}),
    Label("Control P", {53, 313, 40, 8}),
    ValueBox(IDC_VERTICAL_P, {97, 311, 20, 12}),
    Label("Control I", {129, 313, 40, 8}),
    ValueBox(IDC_VERTICAL_I, {172, 311, 20, 12}),
    Frame({46, 323, 149, 25}),
    Label("NAV:", {20, 332, 24, 8}),
    Label("Control P", {53, 335, 40, 8}),
    ValueBox(IDC_NAV_P, {97, 333, 20, 12}),
    Label("Control I", {129, 335, 40, 8}),
    ValueBox(IDC_NAV_I, {172, 333, 20, 12}),
    Push(IDC_READ_PARAMETERS, "Read", {199, 318, 38, 20}),
    Push(IDC_SET_PARAMETERS, "Set", {239, 318, 38, 20}),

    // Gimbal.
    Frame({7, 349, 282, 60}),
    Group("Gimbal Gain", {11, 358, 91, 31}),
    Label("Roll", {15, 376, 17, 8}),
    ValueBox(IDC_GIMBAL_ROLL_GAIN, {35, 374, 20, 12}),
    Label("Pitch", {58, 376, 20, 8}),
    ValueBox(IDC_GIMBAL_PITCH_GAIN, {80, 374, 20, 12}),
    Group("Gimbal Reverse", {104, 358, 80, 31}),
    Tick(IDC_GIMBAL_ROLL_REVERSE, "Roll", {111, 374, 30, 12}, kShown, BS_LEFTTEXT),
    Tick(IDC_GIMBAL_PITCH_REVERSE, "Pitch", {148, 374, 30, 12}, kShown, BS_LEFTTEXT),
    Group("Gimbal Neutral", {185, 358, 100, 31}),
    Label("Roll", {190, 376, 17, 8}),
    ValueBox(IDC_GIMBAL_ROLL_NEUTRAL, {210, 374, 22, 12}),
    Label("Pitch", {237, 376, 20, 8}),
    ValueBox(IDC_GIMBAL_PITCH_NEUTRAL, {259, 374, 22, 12}),
    Push(IDC_READ_GIMBAL, "Read", {199, 392, 38, 13}),
    Push(IDC_SET_GIMBAL, "Set", {239, 392, 38, 13}),

    // The status line: typing is taken, but not beyond its width.
    Item(WC_EDIT, kShown | WS_BORDER | WS_TABSTOP | ES_LEFT, {7, 412, 282, 12}, IDC_STATUS, ""),

    // Hidden: fixed-wing gains, a slider, a box and a button per channel.
    Group("增益", {7, 49, 134, 90}, kHidden),
    Label("副翼", {12, 63, 18, 8}, kHidden),
    Slider(IDC_AIL_SLIDER, {32, 61, 50, 12}),
    ValueBox(IDC_AIL_GAIN, {84, 61, 20, 12}, kHidden, ES_LEFT),
    Push(IDC_SET_AIL_GAIN, "设置", {108, 61, 28, 12}, kHidden),
    Label("升降", {12, 78, 18, 8}, kHidden),
    Slider(IDC_ELE_SLIDER, {32, 76, 50, 12}),
    ValueBox(IDC_ELE_GAIN, {84, 76, 20, 12}, kHidden, ES_LEFT),
    Push(IDC_SET_ELE_GAIN, "设置", {108, 76, 28, 12}, kHidden),
    Label("油门", {12, 93, 18, 8}, kHidden),
    Slider(IDC_THR_SLIDER, {32, 91, 50, 12}),
    ValueBox(IDC_THR_GAIN, {84, 91, 20, 12}, kHidden, ES_LEFT),
    Push(IDC_SET_THR_GAIN, "设置", {108, 91, 28, 12}, kHidden),
    Label("方向", {12, 108, 18, 8}, kHidden),
    Slider(IDC_RUD_SLIDER, {32, 106, 50, 12}),
    ValueBox(IDC_RUD_GAIN, {84, 106, 20, 12}, kHidden, ES_LEFT),
    Push(IDC_SET_RUD_GAIN, "设置", {108, 106, 28, 12}, kHidden),
    Push(IDC_READ_GAINS, "读取", {108, 121, 28, 12}, kHidden),

    // Hidden: servo reverse.
    Group("舵面反向", {7, 141, 134, 40}, kHidden),
    Tick(IDC_AIL_REVERSE, "副翼", {12, 153, 28, 10}, kHidden),
    Tick(IDC_ELE_REVERSE, "升降", {42, 153, 28, 10}, kHidden),
    Tick(IDC_THR_REVERSE, "油门", {72, 153, 28, 10}, kHidden),
    Tick(IDC_RUD_REVERSE, "方向", {102, 153, 28, 10}, kHidden),
    Push(IDC_READ_REVERSE, "读取", {40, 166, 28, 12}, kHidden),
    Push(IDC_SET_REVERSE, "设置", {74, 166, 28, 12}, kHidden),

    // Hidden: wing mixing.
    Group("混控设置", {7, 183, 134, 40}, kHidden),
    List(IDC_MIX_LIST, {12, 196, 70, 80}, kHidden, CBS_SORT),
    Push(IDC_READ_MIX, "读取", {85, 196, 25, 12}, kHidden),
    Push(IDC_SET_MIX, "设置", {112, 196, 25, 12}, kHidden),

    // Hidden: the three positions of the mode switch, top to bottom.
    Group("开关模式", {145, 49, 144, 60}, kHidden),
    Picture(IDB_SWITCH_POSITIONS, {150, 60, 15, 39}, SS_REALSIZEIMAGE, kHidden),
    List(IDC_SWITCH_LIST1, {168, 60, 60, 70}, kHidden),
    List(IDC_SWITCH_LIST2, {168, 74, 60, 70}, kHidden),
    List(IDC_SWITCH_LIST3, {168, 88, 60, 70}, kHidden),
    Push(IDC_READ_SWITCH, "读取", {232, 60, 25, 12}, kHidden),
    Push(IDC_SET_SWITCH, "设置", {259, 60, 25, 12}, kHidden),

    // Hidden: gyro initialisation and the level-flight attitude.
    Group("配置", {145, 111, 144, 28}, kHidden),
    Push(IDC_GYRO_INIT, "陀螺初始化", {150, 122, 64, 12}, kHidden),
    Push(IDC_RECORD_NEUTRAL, "记录平飞姿态", {218, 122, 66, 12}, kHidden),

    // Hidden: circling radius, link mode, maximum distance and cruising speed.
    Group("盘旋半径", {145, 141, 144, 28}, kHidden),
    ValueBox(IDC_CIRCLING_RADIUS, {150, 152, 40, 12}, kHidden),
    Label("米", {192, 154, 10, 8}, kHidden),
    Push(IDC_READ_RADIUS_SPEED, "读取", {232, 152, 25, 12}, kHidden),
    Push(IDC_SET_RADIUS, "设置", {259, 152, 25, 12}, kHidden),
    Group("链接模式", {145, 171, 144, 28}, kHidden),
    List(IDC_LINK_MODE_LIST, {150, 182, 60, 40}, kHidden),
    Push(IDC_READ_LINK_MODE, "读取", {232, 182, 25, 12}, kHidden),
    Push(IDC_SET_LINK_MODE, "设置", {259, 182, 25, 12}, kHidden),
    Group("RC遥控最远飞行距离设置", {7, 227, 140, 28}, kHidden),
    ValueBox(IDC_MAX_DISTANCE, {12, 238, 40, 12}, kHidden),
    Label("米", {54, 240, 10, 8}, kHidden),
    Push(IDC_READ_MAX_DISTANCE, "读取", {85, 238, 25, 12}, kHidden),
    Push(IDC_SET_MAX_DISTANCE, "设置", {112, 238, 25, 12}, kHidden),
    Group("巡航速度设置", {150, 227, 139, 28}, kHidden),
    ValueBox(IDC_CRUISING_SPEED, {155, 238, 40, 12}, kHidden),
    Label("km/h", {197, 240, 20, 8}, kHidden),
    Push(IDC_READ_SPEED, "读取", {232, 238, 25, 12}, kHidden),
    Push(IDC_SET_SPEED, "设置", {259, 238, 25, 12}, kHidden),

    // Hidden without a group: the mounting-direction list, the hidden value of four
    // parameter rows (at their row's end), the exit button and a spare multi-line edit.
    List(IDC_INSTALL_LIST, {156, 160, 80, 60}, kHidden, CBS_SORT),
    ValueBox(IDC_ROLL_AUX, {279, 246, 9, 12}, kHidden),
    ValueBox(IDC_PITCH_AUX, {279, 267, 9, 12}, kHidden),
    ValueBox(IDC_YAW_AUX, {279, 289, 9, 12}, kHidden),
    ValueBox(IDC_VERTICAL_AUX, {247, 311, 20, 12}, kHidden),
    Push(IDC_EXIT, "退出", {239, 296, 38, 16}, kHidden),
    Item(WC_EDIT, kHidden | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
         {182, 8, 28, 36}, IDC_SPARE_EDIT, ""),
});

// Each entry pairs a list's ID with one string, a list's entries written together in order; the
// baud rates run from 115200 down to 4800. The mounting and mixing lists sort, and their "1." to
// "6." prefixes keep the sorted order equal to the written one. The three switch lists share the
// same five choices.
const auto kListData = std::to_array<DialogListEntry>({
    {IDC_BAUD_LIST, "115200"},
    {IDC_BAUD_LIST, "57600"},
    {IDC_BAUD_LIST, "56000"},
    {IDC_BAUD_LIST, "38400"},
    {IDC_BAUD_LIST, "19200"},
    {IDC_BAUD_LIST, "14400"},
    {IDC_BAUD_LIST, "9600"},
    {IDC_BAUD_LIST, "4800"},
    {IDC_INSTALL_LIST, "1.Arrow Front"},
    {IDC_INSTALL_LIST, "2.Arrow Right"},
    {IDC_INSTALL_LIST, "3.Arrow Back"},
    {IDC_INSTALL_LIST, "4.Arrow Left"},
    {IDC_MIX_LIST, "1.Normal"},
    {IDC_MIX_LIST, "2.Elevon"},
    {IDC_MIX_LIST, "3.V-Tail"},
    {IDC_MIX_LIST, "4.Normal(RUD NAV)"},
    {IDC_MIX_LIST, "5.Elevon(RUD NAV)"},
    {IDC_MIX_LIST, "6.V-Tail(RUD NAV)"},
    {IDC_SWITCH_LIST1, "Go Home"},
    {IDC_SWITCH_LIST1, "Line"},
    {IDC_SWITCH_LIST1, "Circle"},
    {IDC_SWITCH_LIST1, "Path"},
    {IDC_SWITCH_LIST1, "Null"},
    {IDC_SWITCH_LIST2, "Go Home"},
    {IDC_SWITCH_LIST2, "Line"},
    {IDC_SWITCH_LIST2, "Circle"},
    {IDC_SWITCH_LIST2, "Path"},
    {IDC_SWITCH_LIST2, "Null"},
    {IDC_SWITCH_LIST3, "Go Home"},
    {IDC_SWITCH_LIST3, "Line"},
    {IDC_SWITCH_LIST3, "Circle"},
    {IDC_SWITCH_LIST3, "Path"},
    {IDC_SWITCH_LIST3, "Null"},
    {IDC_LINK_MODE_LIST, "RC"},
    {IDC_LINK_MODE_LIST, "RADIO"},
    {IDC_MIXER_TYPE_LIST, "QUAD +"},
    {IDC_MIXER_TYPE_LIST, "QUAD X"},
    {IDC_MIXER_TYPE_LIST, "HEXA +"},
    {IDC_MIXER_TYPE_LIST, "HEXA X"},
    {IDC_MIXER_TYPE_LIST, "Y6"},
    {IDC_MIXER_TYPE_LIST, "OCTA +"},
    {IDC_MIXER_TYPE_LIST, "OCTA X"},
});

// 296 by 431 dialog units leave a margin of 7 round the content: the widest rows span x 7 to 289
// (7 + 282), and the status line ends at y 424 (412 + 12). DS_SETFONT makes the 9 and the face
// name after it the dialog's font.
const DialogTemplate kDialog = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
    WS_EX_APPWINDOW,
    296,
    431,
    "ZORLAK-COPTER-SETTING V1.2",
    9,
    "宋体",
    kItems,
    kListData,
};

// The comma expression calls AfxRegisterDialogTemplate during static initialisation and still
// yields a bool to initialise kRegistered with, so the template is registered before main runs.
const bool kRegistered = (AfxRegisterDialogTemplate(IDD_COMDLG_DIALOG, &kDialog), true);

} // namespace
