// Data exchange of the layer: the "%u" reading of a value box, the checks and prompts of the
// reading direction, and where a failure leaves the focus, the selection and the members.

#include "test_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testsupport::RunModal;

// One case of the table: the text put in the IDC_FREE box and the number that UpdateData(TRUE)
// must leave in m_free, or nothing when the read must fail with a prompt.
struct Reading {
    const char* name;
    std::string text;
    std::optional<UINT> value; // nothing: the parse prompt
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.name;
}

class Reads : public ::testing::TestWithParam<Reading> {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_P(Reads, TheBoxTextAsAnUnsignedNumber) {
    const Reading& reading = GetParam();
    RunModal(dialog, [&](HWND handle) {
        // 55 is a marker. If the read fails, m_free must still hold it, which shows the member is
        // written only when the text parses.
        dialog.m_free = 55;
        SetWindowText(GetDlgItem(handle, IDC_FREE), reading.text.c_str());
        const BOOL ok = dialog.UpdateData(TRUE);
        if (reading.value) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(dialog.m_free, *reading.value);
            EXPECT_TRUE(boxes.calls().empty());
        } else {
            // A failed read returns FALSE, leaves the member as it was and shows exactly one
            // prompt.
            EXPECT_FALSE(ok);
            EXPECT_EQ(dialog.m_free, 55u); // keeps its earlier value
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].text, "Enter a positive integer.");
        }
    });
}

// Worked examples for the table: "-1" wraps to 2^32 - 1 = 4294967295, and "-4294967295" wraps to
// 1. Anything above 4294967295 stays at 4294967295 rather than wrapping. Blanks, a sign and
// leading zeros are accepted, and trailing letters are ignored. With 62 blanks the digit is the
// 63rd character and is read. With 63 blanks the 63 characters read are all blank, so the prompt
// appears.
INSTANTIATE_TEST_SUITE_P(
    Texts, Reads,
    ::testing::Values(Reading{"Number", "150", 150}, Reading{"TrailingLetters", "12abc", 12},
                      Reading{"LeadingBlanks", " \t 8", 8}, Reading{"Plus", "+7", 7},
                      Reading{"LeadingZeros", "007", 7}, Reading{"MinusOne", "-1", 4294967295u},
                      Reading{"MinusLargest", "-4294967295", 1},
                      Reading{"Largest", "4294967295", 4294967295u},
                      // More than 32 bits hold: the largest number, which a range refuses.
                      Reading{"OneAboveLargest", "4294967296", 4294967295u},
                      Reading{"ThirtyDigits", "123456789012345678901234567890", 4294967295u},
                      Reading{"MinusTooLarge", "-99999999999", 4294967295u},
                      // Only the first 63 characters are read.
                      Reading{"DigitAt63", std::string(62, ' ') + "9", 9},
                      Reading{"DigitAt64", std::string(63, ' ') + "9", std::nullopt},
                      Reading{"Empty", "", std::nullopt}, Reading{"Letters", "abc", std::nullopt},
                      Reading{"SignAlone", "+", std::nullopt},
                      Reading{"BlankAfterSign", "- 5", std::nullopt},
                      Reading{"WideDigit", "０", std::nullopt}),
    [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

class Exchange : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_F(Exchange, FillingWritesEveryMemberAndNeverChecks) {
    RunModal(dialog, [&](HWND handle) {
        dialog.m_number = 250; // outside its range: shown as it is
        dialog.m_free = 4294967295u;
        // Writing to the controls succeeds and shows no box, even for 250, which is outside the 0
        // to 100 range that reading enforces in the next test.
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        char text[32];
        GetWindowText(GetDlgItem(handle, IDC_NUMBER), text, sizeof text);
        EXPECT_STREQ(text, "250");
        GetWindowText(GetDlgItem(handle, IDC_FREE), text, sizeof text);
        EXPECT_STREQ(text, "4294967295");
        EXPECT_TRUE(boxes.calls().empty());
    });
}

TEST_F(Exchange, ARangeFailureKeepsTheNumberPromptsAndStopsThere) {
    RunModal(dialog, [&](HWND handle) {
        // The prompt must be owned by the dialog, as checked below. The pointer is cleared at the
        // end so the application does not keep pointing at the fixture's dialog.
        app.m_pMainWnd = &dialog;
        dialog.m_free = 9;
        SetWindowText(GetDlgItem(handle, IDC_NUMBER), "150");
        SetWindowText(GetDlgItem(handle, IDC_FREE), "33");
        // Focus starts on IDC_FREE so that the later check shows the failure moved it to
        // IDC_NUMBER.
        SetFocus(GetDlgItem(handle, IDC_FREE));

        // Members are read in order. m_number gets 150, its range check fails, and the exchange
        // stops before IDC_FREE.
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_number, 150u); // the out-of-range number was read
        EXPECT_EQ(dialog.m_free, 9u);     // after the failure: not read
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, "Enter an integer between 0 and 100.");
        EXPECT_EQ(boxes.calls()[0].caption, "mfc_tests");
        EXPECT_EQ(boxes.calls()[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.calls()[0].owner, handle);

        // The failing box has the focus with its whole text selected.
        EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_NUMBER));
        auto* edit = static_cast<QLineEdit*>(testsupport::ControlWidget(handle, IDC_NUMBER));
        EXPECT_EQ(edit->selectedText(), "150");
        app.m_pMainWnd = nullptr;
    });
}

TEST_F(Exchange, ControlsAreAttachedOnceAndStayAttached) {
    RunModal(dialog, [&](HWND handle) {
        const HWND list = GetDlgItem(handle, IDC_LIST);
        // m_list is already bound to its control once the dialog runs, and CWnd::FromHandle yields
        // the member itself rather than another wrapper.
        EXPECT_EQ(dialog.m_list.m_hWnd, list);
        EXPECT_EQ(CWnd::FromHandle(list), &dialog.m_list);
        // Exchanges in both directions must neither attach the control again nor detach it.
        dialog.UpdateData(TRUE);
        dialog.UpdateData(FALSE);
        EXPECT_EQ(dialog.m_list.m_hWnd, list);
    });
}

TEST_F(Exchange, AnAttachedMemberDestroysItsControlWhenItGoes) {
    RunModal(dialog, [&](HWND handle) {
        const HWND slider = GetDlgItem(handle, IDC_SLIDER);
        {
            // A second wrapper on the number box. Leaving this scope destroys it and the control
            // with it, while other controls such as the slider remain.
            CEdit extra;
            extra.SubclassWindow(GetDlgItem(handle, IDC_NUMBER));
        }
        EXPECT_EQ(GetDlgItem(handle, IDC_NUMBER), nullptr);
        EXPECT_TRUE(IsWindow(slider));
    });
}

} // namespace
