// Numbers of the program's resources: the dialog template, its controls, the bitmaps and
// the icon, and the menu command that the dialog handles.
#pragma once

#include "afxtypes.h"

// The dialog template that every IDC_ number below belongs to.
inline constexpr UINT IDD_COMDLG_DIALOG = 102;
inline constexpr UINT IDR_MAINFRAME = 128; // the program's icon
inline constexpr UINT IDB_LOGO = 151;
inline constexpr UINT IDB_SWITCH_POSITIONS = 153;
// The seven frame-type diagrams take 162 to 168 (type 4, for example, is 166), so no other bitmap
// may use those numbers.
inline constexpr UINT IDB_INSTALL_DIRECTIONS = 159;
// The diagram of frame type i (0 to 6) is bitmap IDB_MIXER_DIAGRAM + i.
inline constexpr UINT IDB_MIXER_DIAGRAM = 162;

// Labels and frames that the code never looks up share this number, so it can't be used to find
// any one control.
inline constexpr int IDC_STATIC = -1;

// Port and reading and writing.
inline constexpr int IDC_OPEN_CLOSE = IDOK; // the default push button "Open" / "Close"
// Takes IDCANCEL, the command number that a standard dialog also gets from the Escape key, so this
// command can still arrive though the button is hidden.
inline constexpr int IDC_EXIT = IDCANCEL;   // hidden
// The numbers aren't grouped by section: every section draws from across 1000 to 1101. A new
// control's number has to be checked against the whole file.
inline constexpr int IDC_PORT_LIST = 1031;
inline constexpr int IDC_BAUD_LIST = 1032;
inline constexpr int IDC_AUTO_CONNECT = 1037;
inline constexpr int IDC_READ_ALL = 1024;
inline constexpr int IDC_SAVE_ALL = 1017;

// Mounting direction.
inline constexpr int IDC_INSTALL_FRONT = 1065; // first of the radio group 1065..1068
// Right, back and left follow front in that order, so the range 1065..1068 covers exactly the four
// radios. The unit's own direction codes run back, left, front, right instead, as the tests'
// kInstallShown table maps them.
inline constexpr int IDC_INSTALL_RIGHT = 1066;
inline constexpr int IDC_INSTALL_BACK = 1067;
inline constexpr int IDC_INSTALL_LEFT = 1068;
inline constexpr int IDC_READ_INSTALL = 1018;
inline constexpr int IDC_SET_INSTALL = 1019;
inline constexpr int IDC_INSTALL_LIST = 1043; // hidden

// Frame type.
inline constexpr int IDC_MIXER_TYPE_LIST = 1092;
inline constexpr int IDC_READ_MIXER_TYPE = 1036;
inline constexpr int IDC_SET_MIXER_TYPE = 1064;
inline constexpr int IDC_MIXER_DIAGRAM = 1093;

// Parameters.
inline constexpr int IDC_ROLL_RC_GAIN = 1077;
// Hidden, yet the cooked-line test still expects this box to show the unit's roll aux value after
// Read All. It also expects Set Parameters to send that value.
inline constexpr int IDC_ROLL_AUX = 1078; // hidden
inline constexpr int IDC_ROLL_P = 1079;
inline constexpr int IDC_ROLL_I = 1080;
inline constexpr int IDC_PITCH_RC_GAIN = 1081;
inline constexpr int IDC_PITCH_AUX = 1082; // hidden
inline constexpr int IDC_PITCH_P = 1083;
inline constexpr int IDC_PITCH_I = 1084;
inline constexpr int IDC_YAW_RC_GAIN = 1085;
inline constexpr int IDC_YAW_AUX = 1086; // hidden
inline constexpr int IDC_YAW_P = 1087;
inline constexpr int IDC_YAW_I = 1088;
inline constexpr int IDC_VERTICAL_P = 1089;
inline constexpr int IDC_VERTICAL_I = 1090;
// For vertical, aux comes after P and I, unlike roll, pitch and yaw. This matches the order of the
// parameter message in the tests.
inline constexpr int IDC_VERTICAL_AUX = 1091; // hidden
inline constexpr int IDC_NAV_P = 1100;
inline constexpr int IDC_NAV_I = 1101;
inline constexpr int IDC_READ_PARAMETERS = 1034;
inline constexpr int IDC_SET_PARAMETERS = 1035;

// Gimbal.
inline constexpr int IDC_GIMBAL_PITCH_REVERSE = 1094;
inline constexpr int IDC_GIMBAL_ROLL_REVERSE = 1095;
inline constexpr int IDC_GIMBAL_ROLL_GAIN = 1096;
inline constexpr int IDC_GIMBAL_PITCH_GAIN = 1097;
// The tests expect each neutral to travel as two bytes, high first. For example, 1500 goes out as
// 0x05 then 0xDC.
inline constexpr int IDC_GIMBAL_ROLL_NEUTRAL = 1098;
inline constexpr int IDC_GIMBAL_PITCH_NEUTRAL = 1099;
inline constexpr int IDC_READ_GIMBAL = 1069;
inline constexpr int IDC_SET_GIMBAL = 1070;

// The commands report into this text, such as "Read Pantilt Parameter Done!", and the tests wait
// for that text.
inline constexpr int IDC_STATUS = 1027;
inline constexpr int IDC_SPARE_EDIT = 1000; // hidden

// Fixed-wing groups, all hidden.
inline constexpr int IDC_AIL_SLIDER = 1057;
inline constexpr int IDC_ELE_SLIDER = 1058;
inline constexpr int IDC_THR_SLIDER = 1059;
inline constexpr int IDC_RUD_SLIDER = 1060;
inline constexpr int IDC_AIL_GAIN = 1041;
inline constexpr int IDC_ELE_GAIN = 1045;
inline constexpr int IDC_THR_GAIN = 1046;
inline constexpr int IDC_RUD_GAIN = 1047;
inline constexpr int IDC_READ_GAINS = 1012;
inline constexpr int IDC_SET_AIL_GAIN = 1013;
inline constexpr int IDC_SET_ELE_GAIN = 1014;
inline constexpr int IDC_SET_THR_GAIN = 1015;
inline constexpr int IDC_SET_RUD_GAIN = 1016;
inline constexpr int IDC_AIL_REVERSE = 1044;
inline constexpr int IDC_ELE_REVERSE = 1048;
inline constexpr int IDC_THR_REVERSE = 1049;
inline constexpr int IDC_RUD_REVERSE = 1050;
inline constexpr int IDC_READ_REVERSE = 1020;
inline constexpr int IDC_SET_REVERSE = 1021;
inline constexpr int IDC_MIX_LIST = 1051;
inline constexpr int IDC_READ_MIX = 1022;
inline constexpr int IDC_SET_MIX = 1023;
// Three lists, top to bottom, beside bitmap IDB_SWITCH_POSITIONS. That picture marks them in the
// same order with an up arrow, a bar and a down arrow.
inline constexpr int IDC_SWITCH_LIST1 = 1052;
inline constexpr int IDC_SWITCH_LIST2 = 1053;
inline constexpr int IDC_SWITCH_LIST3 = 1054;
inline constexpr int IDC_READ_SWITCH = 1028;
inline constexpr int IDC_SET_SWITCH = 1026;
inline constexpr int IDC_GYRO_INIT = 1025;
inline constexpr int IDC_RECORD_NEUTRAL = 1029;
inline constexpr int IDC_CIRCLING_RADIUS = 1055;
inline constexpr int IDC_READ_RADIUS_SPEED = 1030;
inline constexpr int IDC_SET_RADIUS = 1033;
inline constexpr int IDC_LINK_MODE_LIST = 1076;
inline constexpr int IDC_READ_LINK_MODE = 1038;
inline constexpr int IDC_SET_LINK_MODE = 1039;
inline constexpr int IDC_MAX_DISTANCE = 1042;
inline constexpr int IDC_READ_MAX_DISTANCE = 1040;
inline constexpr int IDC_SET_MAX_DISTANCE = 1056;
inline constexpr int IDC_CRUISING_SPEED = 1061;
inline constexpr int IDC_READ_SPEED = 1062;
inline constexpr int IDC_SET_SPEED = 1063;

// The "About us" item of the menu that the dialog does not attach.
inline constexpr UINT ID_ABOUT_US = 32779;
