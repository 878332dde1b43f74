// The dialog after construction and after initialisation: the settings values, the
// selections, the sliders, the icon, the focus and timer 1.

#include "dialog_fixture.h"

#include "afxqt.h"

#include <QWidget>

namespace {

using Init = DialogTest;

// Every value box bound to a settings value.
const int kValueBoxes[] = {1041, 1045, 1047, 1046, 1055, 1042, 1061, 1077, 1078, 1079,
                           1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089,
                           1090, 1091, 1097, 1096, 1099, 1098, 1100, 1101};

// Checks the dialog before it has a window: all 28 UINT values and six ticks are zero, the
// mounting direction is -1, no control member has a window, the port has no handle or notify
// window, and the icon is already loaded.
TEST_F(Init, AfterConstructionEveryValueIsZeroButTheMountingDirection) {
    const UINT values[] = {dialog.m_ailGain,
                           dialog.m_eleGain,
                           dialog.m_rudGain,
                           dialog.m_thrGain,
                           dialog.m_circlingRadius,
                           dialog.m_maxDistance,
                           dialog.m_cruisingSpeed,
                           dialog.m_rollRcGain,
                           dialog.m_rollAux,
                           dialog.m_rollP,
                           dialog.m_rollI,
                           dialog.m_pitchRcGain,
                           dialog.m_pitchAux,
                           dialog.m_pitchP,
                           dialog.m_pitchI,
                           dialog.m_yawRcGain,
                           dialog.m_yawAux,
                           dialog.m_yawP,
                           dialog.m_yawI,
                           dialog.m_verticalP,
                           dialog.m_verticalI,
                           dialog.m_verticalAux,
                           dialog.m_gimbalPitchGain,
                           dialog.m_gimbalRollGain,
                           dialog.m_gimbalPitchNeutral,
                           dialog.m_gimbalRollNeutral,
                           dialog.m_navP,
                           dialog.m_navI};
    for (UINT value : values) {
        EXPECT_EQ(value, 0u);
    }
    for (int tick :
         {dialog.m_ailReverse, dialog.m_eleReverse, dialog.m_thrReverse, dialog.m_rudReverse,
          dialog.m_gimbalPitchReverse, dialog.m_gimbalRollReverse}) {
        EXPECT_EQ(tick, 0);
    }
    // -1 matches what a reading gives when no radio button in the group is checked.
    EXPECT_EQ(dialog.m_installDirection, -1);
    // Control members get their windows only during initialisation.
    EXPECT_EQ(dialog.m_mixerTypeList.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_spareEdit.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_port.port_handle.load(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(dialog.m_port.notify_window.load(), nullptr);
    EXPECT_NE(dialog.m_hIcon, nullptr); // icon 128
}

// Sets the sign-of-life count to 99 beforehand, so that initialisation's reset to 0 can be seen.
TEST_F(Init, InitialisationShowsTheDefaults) {
    dialog.m_signOfLifeCount = 99;
    Run([&](HWND handle) {
        // Every value box shows "0", the members written out by initialisation.
        for (int id : kValueBoxes) {
            EXPECT_EQ(TextOf(GetDlgItem(handle, id)), "0") << id;
        }
        // Initialisation sets the mounting direction to 0, so only the first button, 1065, is
        // checked.
        for (int id : {1065, 1066, 1067, 1068}) {
            EXPECT_EQ(SendMessage(GetDlgItem(handle, id), BM_GETCHECK),
                      id == 1065 ? BST_CHECKED : BST_UNCHECKED)
                << id;
        }
        for (int id : {1044, 1048, 1049, 1050, 1094, 1095}) {
            EXPECT_EQ(SendMessage(GetDlgItem(handle, id), BM_GETCHECK), BST_UNCHECKED) << id;
        }
        struct Selection {
            CComboBox& list;
            int index;
            const char* text;
        };
        // Baud index 4 is "19200", and each switch list starts at index 4, "Null". The window text
        // of each list must match its selected entry.
        const Selection selections[] = {
            {dialog.m_baudList, 4, "19200"},   {dialog.m_installList, 0, "1.Arrow Front"},
            {dialog.m_mixList, 0, "1.Normal"}, {dialog.m_switchList1, 4, "Null"},
            {dialog.m_switchList2, 4, "Null"}, {dialog.m_switchList3, 4, "Null"},
            {dialog.m_linkModeList, 0, "RC"},  {dialog.m_mixerTypeList, 0, "QUAD +"},
        };
        for (const Selection& s : selections) {
            EXPECT_EQ(s.list.GetCurSel(), s.index) << s.text;
            EXPECT_EQ(TextOf(s.list.m_hWnd), s.text);
        }
        // Each gain slider spans 0 to 100 and starts at 0, matching the gains' range in the
        // exchange.
        for (CSliderCtrl* slider :
             {&dialog.m_ailSlider, &dialog.m_eleSlider, &dialog.m_thrSlider, &dialog.m_rudSlider}) {
            EXPECT_EQ(slider->SendMessage(TBM_GETRANGEMIN), 0);
            EXPECT_EQ(slider->SendMessage(TBM_GETRANGEMAX), 100);
            EXPECT_EQ(slider->GetPos(), 0);
        }
        EXPECT_EQ(dialog.m_installDirection, 0);
        EXPECT_EQ(dialog.m_signOfLifeCount, 0u);
        EXPECT_EQ(TextOf(dialog.m_statusEdit.m_hWnd), "");
        EXPECT_FALSE(AfxWidgetFromHandle(handle)->windowIcon().isNull());
        // No message box appears during initialisation.
        EXPECT_TRUE(boxes.calls().empty());
    });
}

// Each member is compared with the control found by id in the running dialog, so a member bound to
// the wrong id fails.
TEST_F(Init, EveryControlMemberIsAttachedToItsControl) {
    Run([&](HWND handle) {
        const std::pair<CWnd*, int> members[] = {
            {&dialog.m_mixerTypeList, 1092}, {&dialog.m_linkModeList, 1076},
            {&dialog.m_thrSlider, 1059},     {&dialog.m_rudSlider, 1060},
            {&dialog.m_eleSlider, 1058},     {&dialog.m_ailSlider, 1057},
            {&dialog.m_switchList2, 1053},   {&dialog.m_switchList3, 1054},
            {&dialog.m_switchList1, 1052},   {&dialog.m_mixList, 1051},
            {&dialog.m_installList, 1043},   {&dialog.m_baudList, 1032},
            {&dialog.m_portList, 1031},      {&dialog.m_statusEdit, 1027},
            {&dialog.m_spareEdit, 1000},
        };
        for (const auto& [member, id] : members) {
            EXPECT_EQ(member->m_hWnd, GetDlgItem(handle, id)) << id;
        }
    });
    // Checked after Run returns: the member no longer holds the destroyed dialog's control.
    EXPECT_EQ(dialog.m_portList.m_hWnd, nullptr); // let go with the window
}

TEST_F(Init, TimerOneTicksEvery100msWhileTheDialogIsUp) {
    using namespace std::chrono_literals;
    constexpr std::size_t kPeriods = 10;
    Run([&](HWND) {
        // Pumps messages until at least eleven ticks have arrived, giving up after 5 seconds.
        ASSERT_TRUE(
            testsupport::PumpUntil([&] { return dialog.timerTicks.size() > kPeriods; }, 5s));
        // Every tick so far is timer 1.
        EXPECT_EQ(dialog.timerTicks, std::vector<UINT_PTR>(dialog.timerTicks.size(), 1));
        // Over ten periods, so that one tick served late or a little early does not decide;
        // a late tick does not put the later ones off.
        const auto span = dialog.timerTimes[kPeriods] - dialog.timerTimes[0];
        EXPECT_GE(span, kPeriods * 90ms);
        EXPECT_LT(span, kPeriods * 150ms);
    });
}

} // namespace
