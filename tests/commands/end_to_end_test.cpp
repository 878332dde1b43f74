// The whole tool driven as a user drives it, against the simulated unit: Auto Connect (which
// reads everything), a change in each visible group with the mouse and the keyboard, each
// group's "Set", and then the unit's saved settings against what the dialog shows.

#include "commands_fixture.h"

#include "afxqt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::UnitSettings;

// The unit's settings of the four visible groups as the dialog shows them, read from the
// controls: the radio that is on, the shown frame type, the boxes' texts and the ticks. The
// other groups are taken from `rest`.
UnitSettings Shown(CommandTest& t, UnitSettings rest) {
    CComDlgDlg& d = t.Dialog();
    const auto number = [&](int id) {
        return static_cast<std::uint32_t>(std::stoul(TextOfControl(d, id)));
    };
    const auto byte = [&](int id) { return static_cast<std::uint8_t>(number(id)); };

    for (std::size_t code = 0; code < kInstallShown.size(); ++code) {
        if (Ticked(d, kInstallShown[code].radio)) {
            rest.installDirection = static_cast<std::uint8_t>(code);
        }
    }
    const std::string frameType = Selected(d.m_mixerTypeList);
    for (std::size_t i = 0; i < kFrameTypes.size(); ++i) {
        if (frameType == kFrameTypes[i]) {
            rest.frameType = static_cast<std::uint8_t>(i);
        }
    }
    auto& c = rest.copter;
    c = {byte(IDC_ROLL_RC_GAIN),  byte(IDC_ROLL_AUX),   byte(IDC_ROLL_P),       byte(IDC_ROLL_I),
         byte(IDC_PITCH_RC_GAIN), byte(IDC_PITCH_AUX),  byte(IDC_PITCH_P),      byte(IDC_PITCH_I),
         byte(IDC_YAW_RC_GAIN),   byte(IDC_YAW_AUX),    byte(IDC_YAW_P),        byte(IDC_YAW_I),
         byte(IDC_VERTICAL_P),    byte(IDC_VERTICAL_I), byte(IDC_VERTICAL_AUX), byte(IDC_NAV_P),
         byte(IDC_NAV_I)};
    auto& g = rest.gimbal;
    g.rollReverse = Ticked(d, IDC_GIMBAL_ROLL_REVERSE) ? 1 : 0;
    g.pitchReverse = Ticked(d, IDC_GIMBAL_PITCH_REVERSE) ? 1 : 0;
    g.rollGain = byte(IDC_GIMBAL_ROLL_GAIN);
    g.pitchGain = byte(IDC_GIMBAL_PITCH_GAIN);
    g.rollNeutral = static_cast<std::uint16_t>(number(IDC_GIMBAL_ROLL_NEUTRAL));
    g.pitchNeutral = static_cast<std::uint16_t>(number(IDC_GIMBAL_PITCH_NEUTRAL));
    return rest;
}

// A store in which every value of the visible groups differs from the dialog's start values
// and from its neighbours.
UnitSettings UnitAtStart() {
    UnitSettings s;
    s.installDirection = 3; // right
    s.frameType = 4;        // Y6
    s.copter = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 130, 140};
    s.gimbal = {.rollReverse = 1,
                .pitchReverse = 0,
                .rollGain = 45,
                .pitchGain = 55,
                .rollNeutral = 1480,
                .pitchNeutral = 1520};
    return s;
}

class EndToEnd : public CommandTest {
protected:
    QWidget* Widget(int id) { return testsupport::ControlWidget(dialog.m_hWnd, id); }
    void MouseClick(int id) { QTest::mouseClick(Widget(id), Qt::LeftButton); }
    // Replaces a box's text as the user does: click into it, select all, type.
    void TypeInto(int id, const char* text) {
        MouseClick(id);
        QTest::keyClick(Widget(id), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Widget(id), text);
    }
};

TEST_F(EndToEnd, WhatTheDialogShowsAfterEachGroupIsSetIsWhatTheUnitSaved) {
    const UnitSettings start = UnitAtStart();
    unit.setWorking(start);
    unit.setSaved(start);
    unit.startStatus(testsupport::StatusSchedule{.period = 200ms});
    Run([&](HWND) {
        MouseClick(IDC_AUTO_CONNECT);
        ASSERT_TRUE(g_portOpen);
        ASSERT_TRUE(PumpUntilStatus("Read Pantilt Parameter Done!")) << Status();
        EXPECT_EQ(Shown(*this, start), start);

        // Mounting direction: left.
        MouseClick(IDC_INSTALL_LEFT);
        MouseClick(IDC_SET_INSTALL);
        // Frame type: a click into the list, then one entry down from "Y6" by the arrow key.
        QLineEdit* frameTypeText = static_cast<QComboBox*>(Widget(IDC_MIXER_TYPE_LIST))->lineEdit();
        QTest::mouseClick(frameTypeText, Qt::LeftButton);
        QTest::keyClick(frameTypeText, Qt::Key_Down);
        ASSERT_EQ(Selected(dialog.m_mixerTypeList), "OCTA +");
        MouseClick(IDC_SET_MIXER_TYPE);
        // Parameters: Roll P.
        TypeInto(IDC_ROLL_P, "77");
        MouseClick(IDC_SET_PARAMETERS);
        // Gimbal: pitch reversed and a new pitch neutral value.
        MouseClick(IDC_GIMBAL_PITCH_REVERSE);
        TypeInto(IDC_GIMBAL_PITCH_NEUTRAL, "1600");
        MouseClick(IDC_SET_GIMBAL);

        EXPECT_TRUE(PumpUntilStatus("Copter Pantilt Parameter Set OK! ---- Save Setting Done"))
            << Status();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return unit.saveCount() == 4; }));
        EXPECT_TRUE(boxes.calls().empty());

        const UnitSettings saved = unit.saved();
        EXPECT_EQ(saved, unit.working());
        EXPECT_EQ(Shown(*this, saved), saved);
        // Each change reached the unit.
        EXPECT_EQ(saved.installDirection, 1);
        EXPECT_EQ(saved.frameType, 5); // "OCTA +"
        EXPECT_EQ(saved.copter.rollP, 77);
        EXPECT_EQ(saved.gimbal.pitchReverse, 1);
        EXPECT_EQ(saved.gimbal.pitchNeutral, 1600);
    });
}

} // namespace
