// The settings dialog's data exchange: the fifty steps with their ranges and prompts, ticks
// and the radio group out of range, and the sliders feeding the gains.

#include "dialog_fixture.h"

#include "afxqt.h"

#include <QLineEdit>
#include <QSlider>

#include <optional>

namespace {

const std::string kParsePrompt = "请输入一个正整数。";

std::string RangePrompt(int low, int high) {
    return "请输入一个 " + std::to_string(low) + " 至 " + std::to_string(high) + " 之间的整数。";
}

class Exchange : public DialogTest {
protected:
    void SetText(HWND handle, int id, const char* text) {
        SetWindowText(GetDlgItem(handle, id), text);
    }
    // Neutral values in their range, so that a reading exchange gets past them.
    void ValidNeutrals(HWND handle) {
        SetText(handle, IDC_GIMBAL_PITCH_NEUTRAL, "1500");
        SetText(handle, IDC_GIMBAL_ROLL_NEUTRAL, "1500");
    }
    bool Checked(HWND handle, int id) {
        return SendMessage(GetDlgItem(handle, id), BM_GETCHECK) == BST_CHECKED;
    }
};

TEST_F(Exchange, TheFirstReadingStopsAtThePitchNeutralBelowItsRange) {
    app.m_pMainWnd = &dialog;
    Run([&](HWND handle) {
        SetText(handle, IDC_GIMBAL_ROLL_NEUTRAL, "1500");
        SetText(handle, IDC_NAV_P, "5");
        SetText(handle, IDC_NAV_I, "6");
        EXPECT_FALSE(dialog.UpdateData(TRUE));

        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, RangePrompt(1020, 2020));
        EXPECT_EQ(boxes.calls()[0].caption, "dialog_tests"); // the application's name
        EXPECT_EQ(boxes.calls()[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.calls()[0].owner, handle);

        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_GIMBAL_PITCH_NEUTRAL));
        auto* box =
            static_cast<QLineEdit*>(testsupport::ControlWidget(handle, IDC_GIMBAL_PITCH_NEUTRAL));
        EXPECT_EQ(box->selectedText(), "0");
        // The steps after the failure are not read.
        EXPECT_EQ(dialog.m_gimbalRollNeutral, 0u);
        EXPECT_EQ(dialog.m_navP, 0u);
        EXPECT_EQ(dialog.m_navI, 0u);
    });
}

struct Case {
    const char* name;
    int box;
    UINT CComDlgDlg::*member;
    const char* text;
    UINT expected;      // the member after the exchange
    std::string prompt; // "" for none
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ExchangeCases : public Exchange, public ::testing::WithParamInterface<Case> {};

TEST_P(ExchangeCases, ReadsTheBoxAndPromptsAsTheStepSays) {
    const Case& c = GetParam();
    dialog.*c.member = 33;
    Run([&](HWND handle) {
        dialog.UpdateData(FALSE);
        ValidNeutrals(handle);
        SetText(handle, c.box, c.text);
        SetText(handle, IDC_NAV_I, "9"); // the last step: read only when nothing failed

        const BOOL ok = dialog.UpdateData(TRUE);
        EXPECT_EQ(ok, c.prompt.empty());
        EXPECT_EQ(dialog.*c.member, c.expected);
        if (c.prompt.empty()) {
            EXPECT_TRUE(boxes.calls().empty());
            EXPECT_EQ(dialog.m_navI, 9u);
        } else {
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].text, c.prompt);
            if (testsupport::ControlWidget(handle, c.box)->isVisible()) {
                EXPECT_EQ(GetFocus(), GetDlgItem(handle, c.box)); // Qt focuses no hidden box
            }
            EXPECT_EQ(dialog.m_navI, 0u);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ExchangeCases,
    ::testing::Values(
        Case{"GainAboveRange", 1077, &CComDlgDlg::m_rollRcGain, "150", 150, RangePrompt(0, 100)},
        Case{"TrailingLetters", 1077, &CComDlgDlg::m_rollRcGain, "12abc", 12, ""},
        Case{"LeadingBlanks", 1077, &CComDlgDlg::m_rollRcGain, "   42", 42, ""},
        Case{"Empty", 1077, &CComDlgDlg::m_rollRcGain, "", 33, kParsePrompt},
        Case{"Letter", 1077, &CComDlgDlg::m_rollRcGain, "x1", 33, kParsePrompt},
        Case{"MinusOneRanged", 1077, &CComDlgDlg::m_rollRcGain, "-1", 4294967295u,
             RangePrompt(0, 100)},
        Case{"MinusOneUnranged", 1100, &CComDlgDlg::m_navP, "-1", 4294967295u, ""},
        Case{"HiddenGain", 1041, &CComDlgDlg::m_ailGain, "101", 101, RangePrompt(0, 100)},
        Case{"Radius", 1055, &CComDlgDlg::m_circlingRadius, "100000", 100000, ""},
        Case{"NeutralAbove", 1099, &CComDlgDlg::m_gimbalPitchNeutral, "2021", 2021,
             RangePrompt(1020, 2020)},
        Case{"NeutralLowest", 1098, &CComDlgDlg::m_gimbalRollNeutral, "1020", 1020, ""},
        Case{"TooManyDigits", 1100, &CComDlgDlg::m_navP, "99999999999", 4294967295u, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(Exchange, AHiddenValueAboveItsRangeStopsEveryReadingBeforeTheVisibleOnes) {
    Run([&](HWND handle) {
        dialog.m_rollAux = 200; // as a reply can put there
        dialog.UpdateData(FALSE);
        ValidNeutrals(handle);
        SetText(handle, IDC_ROLL_P, "55");
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, RangePrompt(0, 100));
        EXPECT_EQ(dialog.m_rollP, 0u);
    });
}

TEST_F(Exchange, TickValuesOutsideZeroToTwoBecomeZero) {
    Run([&](HWND handle) {
        dialog.m_ailReverse = 5;
        dialog.m_rudReverse = -1;
        dialog.m_gimbalPitchReverse = 2;
        dialog.m_gimbalRollReverse = 1;
        dialog.UpdateData(FALSE);
        EXPECT_EQ(dialog.m_ailReverse, 0);
        EXPECT_EQ(dialog.m_rudReverse, 0);
        EXPECT_FALSE(Checked(handle, IDC_AIL_REVERSE));
        EXPECT_FALSE(Checked(handle, IDC_RUD_REVERSE));
        EXPECT_TRUE(Checked(handle, IDC_GIMBAL_PITCH_REVERSE)); // 2 shows ticked
        EXPECT_TRUE(Checked(handle, IDC_GIMBAL_ROLL_REVERSE));

        ValidNeutrals(handle);
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_gimbalPitchReverse, 1);
        EXPECT_EQ(dialog.m_gimbalRollReverse, 1);
    });
}

TEST_F(Exchange, TheRadioGroupShowsNoneForMinusOneAndAboveThree) {
    Run([&](HWND handle) {
        ValidNeutrals(handle);
        for (int direction : {-1, 4, 7}) {
            dialog.m_installDirection = direction;
            dialog.UpdateData(FALSE);
            for (int id : {1065, 1066, 1067, 1068}) {
                EXPECT_FALSE(Checked(handle, id)) << direction << " " << id;
            }
            ValidNeutrals(handle);
            EXPECT_TRUE(dialog.UpdateData(TRUE));
            EXPECT_EQ(dialog.m_installDirection, -1);
        }
        dialog.m_installDirection = 2;
        dialog.UpdateData(FALSE);
        EXPECT_TRUE(Checked(handle, IDC_INSTALL_BACK));
        SendMessage(GetDlgItem(handle, IDC_INSTALL_RIGHT), BM_CLICK);
        EXPECT_FALSE(Checked(handle, IDC_INSTALL_BACK));
        ValidNeutrals(handle);
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_installDirection, 1);
    });
}

TEST_F(Exchange, DraggingASliderCopiesAllFourPositionsAndRefillsTheDialog) {
    Run([&](HWND handle) {
        dialog.m_ailSlider.SetPos(10);
        dialog.m_eleSlider.SetPos(20);
        dialog.m_thrSlider.SetPos(30);
        dialog.m_rudSlider.SetPos(40);
        EXPECT_EQ(dialog.m_ailGain, 0u);         // a position set by code sends nothing
        SetText(handle, IDC_ROLL_RC_GAIN, "77"); // typed, not sent

        auto* rudder = static_cast<QSlider*>(testsupport::ControlWidget(handle, IDC_RUD_SLIDER));
        rudder->triggerAction(QAbstractSlider::SliderSingleStepAdd); // as the user moves it

        EXPECT_EQ(dialog.m_ailGain, 10u);
        EXPECT_EQ(dialog.m_eleGain, 20u);
        EXPECT_EQ(dialog.m_thrGain, 30u);
        EXPECT_EQ(dialog.m_rudGain, 41u);
        EXPECT_EQ(TextOf(GetDlgItem(handle, IDC_AIL_GAIN)), "10");
        EXPECT_EQ(TextOf(GetDlgItem(handle, IDC_RUD_GAIN)), "41");
        EXPECT_EQ(TextOf(GetDlgItem(handle, IDC_ROLL_RC_GAIN)), "0"); // refilled
    });
}

} // namespace
