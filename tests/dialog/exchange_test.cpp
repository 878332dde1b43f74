// The settings dialog's data exchange: the fifty steps with their ranges and prompts, ticks
// and the radio group out of range, and the sliders feeding the gains.

#include "dialog_fixture.h"

#include "afxqt.h"

#include <QLineEdit>
#include <QSlider>

#include <optional>
#include <string>

namespace {

// The prompt shown when a box's text does not start with a number, as in the Empty and Letter
// cases below.
const std::string kParsePrompt = "请输入一个正整数。";

// The prompt shown when a value is read but lies outside its range. It carries both bounds, so
// each ranged box's message can be told apart, for example 0 and 100 for gains and 1020 and 2020
// for the neutrals.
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
    // Only BST_CHECKED counts, so an indeterminate box reads as unticked.
    bool Checked(HWND handle, int id) {
        return SendMessage(GetDlgItem(handle, id), BM_GETCHECK) == BST_CHECKED;
    }
};

// The pitch neutral keeps the 0 it had from construction, which is below 1020, so the reading
// stops there before the roll neutral or the NAV boxes are read.
TEST_F(Exchange, TheFirstReadingStopsAtThePitchNeutralBelowItsRange) {
    app.m_pMainWnd = &dialog;
    Run([&](HWND handle) {
        SetText(handle, IDC_GIMBAL_ROLL_NEUTRAL, "1500");
        SetText(handle, IDC_NAV_P, "5");
        SetText(handle, IDC_NAV_I, "6");
        EXPECT_FALSE(dialog.UpdateData(TRUE));

        // Exactly one message box is expected: the exchange stops at its first failure and does
        // not go on to prompt for later boxes.
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, RangePrompt(1020, 2020));
        EXPECT_EQ(boxes.calls()[0].caption, "dialog_tests"); // the application's name
        EXPECT_EQ(boxes.calls()[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.calls()[0].owner, handle);

        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_GIMBAL_PITCH_NEUTRAL));
        auto* box =
            static_cast<QLineEdit*>(testsupport::ControlWidget(handle, IDC_GIMBAL_PITCH_NEUTRAL));
        // The failing box's text is selected, ready to be typed over. It shows the 0 that
        // initialisation wrote into it.
        EXPECT_EQ(box->selectedText(), "0");
        // The steps after the failure are not read.
        EXPECT_EQ(dialog.m_gimbalRollNeutral, 0u);
        EXPECT_EQ(dialog.m_navP, 0u);
        EXPECT_EQ(dialog.m_navI, 0u);
    });
}

// One box's text and what the exchange makes of it. A value out of range is still stored before
// the prompt: GainAboveRange leaves 150 in the member. Text that does not parse leaves the member
// as it was: Empty keeps 33.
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
    // A nonzero starting value, so that a parse failure that leaves the member alone can be told
    // apart from one that writes 0.
    dialog.*c.member = 33;
    Run([&](HWND handle) {
        // Writes every member into its box first, so that every other box holds text that parses
        // and lies within its range.
        dialog.UpdateData(FALSE);
        ValidNeutrals(handle);
        SetText(handle, c.box, c.text);
        SetText(handle, IDC_NAV_I, "9"); // the last step: read only when nothing failed

        const BOOL ok = dialog.UpdateData(TRUE);
        // The exchange succeeds exactly when the case expects no prompt.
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

// Reading stops at the first non-digit: "12abc" gives 12 and "   42" gives 42, with no prompt.
// "-1" wraps to 4294967295, which the ranged gain refuses while the unranged NAV P accepts it.
// "99999999999" saturates at 4294967295 without a prompt.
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

// Every box with a range check, in the order of the exchange.
struct RangedBox {
    int box;
    UINT CComDlgDlg::*member;
    UINT low, high;
};

// The ids are not in ascending order here. 1047 comes before 1046, 1097 before 1096 and 1099
// before 1098, and the pairs test relies on this order.
const RangedBox kRangedBoxes[] = {
    {1041, &CComDlgDlg::m_ailGain, 0, 100},
    {1045, &CComDlgDlg::m_eleGain, 0, 100},
    {1047, &CComDlgDlg::m_rudGain, 0, 100},
    {1046, &CComDlgDlg::m_thrGain, 0, 100},
    {1077, &CComDlgDlg::m_rollRcGain, 0, 100},
    {1078, &CComDlgDlg::m_rollAux, 0, 100},
    {1079, &CComDlgDlg::m_rollP, 0, 100},
    {1080, &CComDlgDlg::m_rollI, 0, 100},
    {1081, &CComDlgDlg::m_pitchRcGain, 0, 100},
    {1082, &CComDlgDlg::m_pitchAux, 0, 100},
    {1083, &CComDlgDlg::m_pitchP, 0, 100},
    {1084, &CComDlgDlg::m_pitchI, 0, 100},
    {1085, &CComDlgDlg::m_yawRcGain, 0, 100},
    {1086, &CComDlgDlg::m_yawAux, 0, 100},
    {1087, &CComDlgDlg::m_yawP, 0, 100},
    {1088, &CComDlgDlg::m_yawI, 0, 100},
    {1089, &CComDlgDlg::m_verticalP, 0, 100},
    {1090, &CComDlgDlg::m_verticalI, 0, 100},
    {1091, &CComDlgDlg::m_verticalAux, 0, 100},
    {1097, &CComDlgDlg::m_gimbalPitchGain, 0, 100},
    {1096, &CComDlgDlg::m_gimbalRollGain, 0, 100},
    {1099, &CComDlgDlg::m_gimbalPitchNeutral, 1020, 2020},
    {1098, &CComDlgDlg::m_gimbalRollNeutral, 1020, 2020},
};

class RangedExchange : public Exchange {
protected:
    // Every ranged box in the middle of its range and read once, NAV I read as 0; then NAV I,
    // the last step, shows 9, so that it is read only by an exchange that nothing stopped.
    void AllInRange(HWND handle) {
        // Sets each box to the middle of its range: (0 + 100) / 2 is 50 and (1020 + 2020) / 2 is
        // 1520.
        for (const RangedBox& r : kRangedBoxes) {
            SetText(handle, r.box, std::to_string((r.low + r.high) / 2).c_str());
        }
        SetText(handle, IDC_NAV_I, "0");
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        SetText(handle, IDC_NAV_I, "9");
        // Forgets any boxes from this setup, so each try counts only its own prompts.
        boxes.clear();
    }
    // What a reading exchange that stopped at `r`'s box shows and leaves.
    void ExpectStoppedAt(HWND handle, const RangedBox& r) {
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text,
                  RangePrompt(static_cast<int>(r.low), static_cast<int>(r.high)));
        if (testsupport::ControlWidget(handle, r.box)->isVisible()) {
            EXPECT_EQ(GetFocus(), GetDlgItem(handle, r.box)); // Qt focuses no hidden box
        }
        // Still the 0 read by AllInRange, because the stopped exchange never reached NAV I.
        EXPECT_EQ(dialog.m_navI, 0u);
    }
};

TEST_F(RangedExchange, EveryRangedBoxTakesTheEndsOfItsRangeAndRefusesJustBeyondThem) {
    Run([&](HWND handle) {
        for (const RangedBox& r : kRangedBoxes) {
            struct Try {
                std::string text;
                UINT read;
                bool passes;
            };
            // For a range starting at 0, r.low - 1 wraps in unsigned arithmetic to 4294967295.
            // That is what "-1" reads as, so the expected value and the box text agree.
            const Try tries[] = {
                {std::to_string(r.low), r.low, true},
                {std::to_string(r.high), r.high, true},
                {std::to_string(r.high + 1), r.high + 1, false},
                // Below 0 is "-1", read as 4294967295.
                {r.low == 0 ? "-1" : std::to_string(r.low - 1), r.low - 1, false},
            };
            for (const Try& t : tries) {
                SCOPED_TRACE(std::to_string(r.box) + " \"" + t.text + "\"");
                // Resets every box on each try, so a failing try leaves nothing out of range for
                // the next one.
                AllInRange(handle);
                SetText(handle, r.box, t.text.c_str());
                EXPECT_EQ(dialog.UpdateData(TRUE), t.passes);
                // The member holds the read value even when the range check refuses it.
                EXPECT_EQ(dialog.*r.member, t.read);
                if (t.passes) {
                    EXPECT_TRUE(boxes.calls().empty());
                    EXPECT_EQ(dialog.m_navI, 9u);
                } else {
                    ExpectStoppedAt(handle, r);
                }
            }
        }
    });
}

// Where the exchange's order differs from the ids', the box that comes first in the exchange
// is the one that stops it: its value is read, the other's is not.
TEST_F(RangedExchange, OfTwoFailingBoxesTheOneEarlierInTheExchangeStopsIt) {
    struct Pair {
        RangedBox first, second;
    };
    // The indices select the three places where exchange order and id order differ.
    const Pair pairs[] = {
        {kRangedBoxes[2], kRangedBoxes[3]},   // rudder 1047 before throttle 1046
        {kRangedBoxes[19], kRangedBoxes[20]}, // gimbal pitch gain 1097 before roll gain 1096
        {kRangedBoxes[21], kRangedBoxes[22]}, // gimbal pitch neutral 1099 before roll 1098
    };
    Run([&](HWND handle) {
        for (const Pair& p : pairs) {
            SCOPED_TRACE(p.first.box);
            AllInRange(handle);
            // The second box's value before the run, 50 from AllInRange. It should survive because
            // its step is never reached.
            const UINT secondBefore = dialog.*p.second.member;
            // The two boxes get different wrong values, so a stored value shows which box was
            // read. For the first pair, rudder 1047 gets 101 and throttle 1046 gets 102.
            SetText(handle, p.first.box, std::to_string(p.first.high + 1).c_str());
            SetText(handle, p.second.box, std::to_string(p.second.high + 2).c_str());
            EXPECT_FALSE(dialog.UpdateData(TRUE));
            EXPECT_EQ(dialog.*p.first.member, p.first.high + 1);
            EXPECT_EQ(dialog.*p.second.member, secondBefore);
            ExpectStoppedAt(handle, p.first);
        }
    });
}

// Roll aux, 1078, comes before roll P, 1079, in the exchange. A 200 written into the aux box
// therefore stops the reading before the typed 55 is read, and m_rollP keeps 0.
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

// Writing clamps any value outside 0 to 2 to 0 and unticks its box. A value of 2 shows ticked and
// reads back as 1.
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

        // Writing put the members' 0 neutrals into their boxes, which would fail the reading's
        // range check, so they are set back into range first.
        ValidNeutrals(handle);
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_gimbalPitchReverse, 1);
        EXPECT_EQ(dialog.m_gimbalRollReverse, 1);
    });
}

TEST_F(Exchange, TheRadioGroupShowsNoneForMinusOneAndAboveThree) {
    Run([&](HWND handle) {
        ValidNeutrals(handle);
        // -1, 4 and 7 leave all four radio buttons unchecked, and each reads back as -1.
        for (int direction : {-1, 4, 7}) {
            dialog.m_installDirection = direction;
            dialog.UpdateData(FALSE);
            for (int id : {1065, 1066, 1067, 1068}) {
                EXPECT_FALSE(Checked(handle, id)) << direction << " " << id;
            }
            // Sets the neutrals again before every reading, whatever the previous writing put into
            // their boxes.
            ValidNeutrals(handle);
            EXPECT_TRUE(dialog.UpdateData(TRUE));
            EXPECT_EQ(dialog.m_installDirection, -1);
        }
        dialog.m_installDirection = 2;
        dialog.UpdateData(FALSE);
        EXPECT_TRUE(Checked(handle, IDC_INSTALL_BACK));
        // Clicking another button in the group clears the old choice, and the group then reads as
        // index 1.
        SendMessage(GetDlgItem(handle, IDC_INSTALL_RIGHT), BM_CLICK);
        EXPECT_FALSE(Checked(handle, IDC_INSTALL_BACK));
        ValidNeutrals(handle);
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_installDirection, 1);
    });
}

TEST_F(Exchange, DraggingASliderCopiesAllFourPositionsAndRefillsTheDialog) {
    Run([&](HWND handle) {
        // Positions set by code send no notification, so the gains stay 0 until a slider is moved
        // as the user would move it.
        dialog.m_ailSlider.SetPos(10);
        dialog.m_eleSlider.SetPos(20);
        dialog.m_thrSlider.SetPos(30);
        dialog.m_rudSlider.SetPos(40);
        EXPECT_EQ(dialog.m_ailGain, 0u);         // a position set by code sends nothing
        SetText(handle, IDC_ROLL_RC_GAIN, "77"); // typed, not sent

        auto* rudder = static_cast<QSlider*>(testsupport::ControlWidget(handle, IDC_RUD_SLIDER));
        // One single step moves the rudder from 40 to 41. The handler then copies all four
        // positions into the gains and writes every member back into its box, so the typed 77,
        // which was never read, becomes the member's 0.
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
