// Sending and waiting against the simulated unit: the read buttons' requests, Save All, Read
// All's four requests at their pace, and the waits: at least one message, across the tick
// count's wrap, clicks nested inside them, the keyboard at rest, and the close box.

#include "link_fixture.h"

#include "afxqt.h"
#include "protocol.h"
#include "win32.h"
#include "win32_testing.h"
#include "winmsg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

using namespace std::chrono_literals;
using testsupport::UnitOptions;
using testsupport::UnitSettings;

using Send = LinkTest;

// Pairs a control id with the one request code its click is expected to send, so the frame the
// unit receives can be compared with RequestFrame built from that code.
struct ReadButton {
    int id;
    std::uint8_t request;
};

// Every read button and the request it sends; 1030 and 1062 send the same one.
constexpr ReadButton kReadButtons[] = {
    {IDC_READ_INSTALL, 0x84}, {IDC_READ_MIXER_TYPE, 0x9B}, {IDC_READ_PARAMETERS, 0x99},
    {IDC_READ_GIMBAL, 0x9D},  {IDC_READ_GAINS, 0x94},      {IDC_READ_REVERSE, 0xDA},
    {IDC_READ_MIX, 0xDC},     {IDC_READ_SWITCH, 0x96},     {IDC_READ_RADIUS_SPEED, 0xBA},
    {IDC_READ_SPEED, 0xBA},   {IDC_READ_LINK_MODE, 0xB6},  {IDC_READ_MAX_DISTANCE, 0x70},
};

TEST_F(Send, EachReadButtonSendsItsSixByteRequestAndEmptiesTheStatusBox) {
    // The unit stays silent, so no reply can write into the status box between a click and its
    // check, and the unit's received list holds only the requests.
    auto& unit = AddUnit(1, UnitOptions{.silent = true});
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        for (const ReadButton& button : kReadButtons) {
            // Setting "x" before each click makes the empty box prove that this click cleared it,
            // not an earlier one.
            SetStatus("x");
            Click(button.id);
            EXPECT_EQ(Status(), "") << button.id;
        }
        // Frames are compared by position: received[i] must equal the request of kReadButtons[i].
        // A missing, extra or reordered request fails at its own index, and the shared code is
        // checked once for each of the two buttons.
        ASSERT_TRUE(unit.waitForFrames(std::size(kReadButtons), 5s));
        const auto received = unit.received();
        ASSERT_EQ(received.size(), std::size(kReadButtons));
        for (std::size_t i = 0; i < received.size(); ++i) {
            EXPECT_EQ(received[i].bytes, RequestFrame(kReadButtons[i].request))
                << kReadButtons[i].id;
        }
    });
}

TEST_F(Send, WithNoPortOpenReadsOnlyEmptyTheBoxAndSaveAllDoesNothing) {
    auto& unit = AddUnit(1);
    Run([&](HWND) {
        // No port is open here, so each click can act only on the status box.
        SetStatus("x");
        Click(IDC_READ_GIMBAL);
        EXPECT_EQ(Status(), "");
        SetStatus("kept");
        Click(IDC_SAVE_ALL);
        EXPECT_EQ(Status(), "kept");
        Click(IDC_READ_ALL);
        EXPECT_EQ(Status(), "");

        // Had anything gone out, it would have come before this request.
        ASSERT_TRUE(OpenShownPort());
        Click(IDC_READ_LINK_MODE);
        ASSERT_TRUE(unit.waitForFrames(1, 5s));
        // One code, and only 0xB6, means that Read Gimbal, Save All and Read All, clicked while
        // the port was closed, left nothing queued to go out once it opened.
        EXPECT_EQ(CodesOf(unit.received()), std::vector<std::uint8_t>{0xB6});
    });
}

TEST_F(Send, SaveAllSendsTheSaveAndLeavesTheStatusTextForItsNote) {
    auto& unit = AddUnit(1);
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        // A finished-read message is put in the box first, so the test can see that Save All adds
        // its note after the existing text: the expected final text is this message followed by "
        // ---- Save Setting Done".
        SetStatus("Read Install Setting Done!");
        Click(IDC_SAVE_ALL);
        EXPECT_EQ(Status(), "Read Install Setting Done!");
        const auto save = unit.waitForCode(0x86, 5s);
        // waitForCode yields an empty result on timeout, so it is asserted before save->bytes is
        // read.
        ASSERT_TRUE(save);
        EXPECT_EQ(save->bytes, RequestFrame(0x86));
        EXPECT_TRUE(PumpUntilStatus("Read Install Setting Done! ---- Save Setting Done"));
        // Exactly one save counted means the click sent the save once, not once per wait or retry.
        EXPECT_EQ(unit.saveCount(), 1u);
    });
}

// Values unlike the dialog's zeros and unlike each other.
UnitSettings DistinctSettings() {
    UnitSettings s;
    s.installDirection = 3; // right
    s.frameType = 3;        // HEXA X
    // Of these 17 values, the boxes checked in ExpectDistinctSettingsShown show indices 0, 2–4,
    // 6–8, 10–13, 15 and 16, for example 61 as the roll RC gain and 17 as the nav I; indices 1, 5,
    // 9 and 14 are not checked there.
    s.copter = {61, 2, 33, 24, 65, 6, 37, 28, 69, 10, 41, 32, 43, 34, 15, 76, 17};
    // The first two values are expected as the reverse ticks (0 for roll, unticked; 1 for pitch,
    // ticked), then the roll and pitch gains, then the two neutrals.
    s.gimbal = {0, 1, 55, 66, 1480, 1530};
    return s;
}

// What the dialog shows after the four replies of Read All to DistinctSettings.
void ExpectDistinctSettingsShown(const CComDlgDlg& d) {
    EXPECT_TRUE(Ticked(d, IDC_INSTALL_RIGHT));
    EXPECT_EQ(Selected(d.m_mixerTypeList), "HEXA X");
    const std::pair<int, const char*> boxes[] = {
        {IDC_ROLL_RC_GAIN, "61"},
        {IDC_ROLL_P, "33"},
        {IDC_ROLL_I, "24"},
        {IDC_PITCH_RC_GAIN, "65"},
        {IDC_PITCH_P, "37"},
        {IDC_PITCH_I, "28"},
        {IDC_YAW_RC_GAIN, "69"},
        {IDC_YAW_P, "41"},
        {IDC_YAW_I, "32"},
        {IDC_VERTICAL_P, "43"},
        {IDC_VERTICAL_I, "34"},
        {IDC_NAV_P, "76"},
        {IDC_NAV_I, "17"},
        {IDC_GIMBAL_ROLL_GAIN, "55"},
        {IDC_GIMBAL_PITCH_GAIN, "66"},
        {IDC_GIMBAL_ROLL_NEUTRAL, "1480"},
        {IDC_GIMBAL_PITCH_NEUTRAL, "1530"},
    };
    // The id goes into the failure message so that a wrong value names its box.
    for (const auto& [id, text] : boxes) {
        EXPECT_EQ(TextOfControl(d, id), text) << id;
    }
    EXPECT_FALSE(Ticked(d, IDC_GIMBAL_ROLL_REVERSE));
    EXPECT_TRUE(Ticked(d, IDC_GIMBAL_PITCH_REVERSE));
}

TEST_F(Send, ReadAllSendsFourRequestsInOrder100msApart) {
    constexpr auto kSpacing = 100ms;
    auto& unit = AddUnit(1);
    unit.setWorking(DistinctSettings());
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        KeepMessagesComing();
        // start and returned bracket the click, and Click comes back only after Read All has sent
        // its requests and waited, so the difference measures Read All's whole run.
        const auto start = Clock::now();
        Click(IDC_READ_ALL);
        const auto returned = Clock::now();
        ASSERT_TRUE(unit.waitForFrames(4, 5s));
        const auto received = unit.received();
        ASSERT_EQ(CodesOf(received), (std::vector<std::uint8_t>{0x84, 0x9B, 0x99, 0x9D}));
        // The least times count from the click, so that a late read on the unit's side cannot
        // shorten them; the most lie between arrivals, with room left for such a late read.
        for (std::size_t i = 0; i < received.size(); ++i) {
            // With 100 ms spacing, request i may arrive no earlier than i shortest waits after the
            // click: the first at once, the fourth (i = 3) after at least three.
            EXPECT_GE(received[i].time - start, ShortestWait(kSpacing) * static_cast<int>(i)) << i;
        }
        for (std::size_t i = 1; i < received.size(); ++i) {
            EXPECT_LT(received[i].time - received[i - 1].time, LongestWait(kSpacing)) << i;
        }
        // And it returns one spacing after the last request.
        EXPECT_GE(returned - start, ShortestWait(kSpacing) * 4);
        // Measured from the fourth arrival, the return must come within one longest wait, so Read
        // All adds no more than one spacing after its last request.
        EXPECT_LT(returned - received[3].time, LongestWait(kSpacing));
        // The box ends with the last reply handled.
        EXPECT_TRUE(PumpUntilStatus("Read Pantilt Parameter Done!"));
        ExpectDistinctSettingsShown(dialog);
    });
}

TEST_F(Send, AWaitOfZeroMsStillHandlesAMessage) {
    Run([&](HWND handle) {
        SetStatus("x");
        PostMessageA(handle, WM_COMMAND, MAKEWPARAM(IDC_READ_INSTALL, BN_CLICKED), 0);
        // The click is posted, not sent, so it runs only if a zero-length wait still dispatches at
        // least one message; the empty box proves that it did.
        dialog.PumpMessages(0);
        EXPECT_EQ(Status(), "");
    });
}

TEST_F(Send, AWaitBegunJustBeforeTheTickCountWrapsLastsItsFullTime) {
    Run([&](HWND) {
        // The offset puts the tick count 50 below its 32-bit maximum, so the 300 ms wait crosses
        // the wrap about 50 ms in; before can then only be just under 0xFFFFFFFF, and after a
        // small number.
        win32_testing::SetTickCountOffset(0xFFFFFFFFu - 50u - GetTickCount());
        const DWORD before = GetTickCount();
        const auto start = Clock::now();
        dialog.PumpMessages(300);
        const auto waited = Clock::now() - start;
        const DWORD after = GetTickCount();
        // The offset is cleared before the checks, so the rest of this test and later tests see
        // the real tick count again.
        win32_testing::SetTickCountOffset(0);
        EXPECT_GT(before, 0xFFFFFF00u);
        EXPECT_LT(after, 1000u); // the count wrapped during the wait
        EXPECT_GE(waited, 299ms);
    });
}

TEST_F(Send, AClickDuringTheSaveDelayRunsNestedAndTheSaveFollowsIt) {
    auto& unit = AddUnit(1);
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        // The click lands while SaveAfterSet is waiting, so Read All's four requests and their own
        // waits run nested inside that wait; the save still goes out fifth and no sooner than
        // about 1.5 s after the start.
        ClickDuring(IDC_READ_ALL, 200ms);
        const auto start = Clock::now();
        dialog.SaveAfterSet();
        EXPECT_GE(Clock::now() - start, 1499ms);
        ASSERT_TRUE(unit.waitForFrames(5, 5s));
        const auto received = unit.received();
        EXPECT_EQ(CodesOf(received), (std::vector<std::uint8_t>{0x84, 0x9B, 0x99, 0x9D, 0x86}));
        EXPECT_GE(received[4].time - start, 1499ms);
    });
}

TEST_F(Send, ClosingThePortDuringTheSaveDelayLeavesTheSaveUnsent) {
    auto& unit = AddUnit(1);
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        // Clicking Open/Close during the delay closes the port. After reopening, 0x84 is the only
        // frame the unit has seen, so no save reached it.
        ClickDuring(IDC_OPEN_CLOSE, 200ms);
        dialog.SaveAfterSet();
        EXPECT_FALSE(g_portOpen);

        ASSERT_TRUE(OpenShownPort());
        Click(IDC_READ_INSTALL);
        ASSERT_TRUE(unit.waitForFrames(1, 5s));
        EXPECT_EQ(CodesOf(unit.received()), std::vector<std::uint8_t>{0x84});
    });
}

TEST_F(Send, EscAndEnterDuringAWaitNeitherEndTheDialogNorPressOpen) {
    AddUnit(1);
    Run([&](HWND handle) {
        SetFocus(dialog.m_portList.m_hWnd);
        // The timer fires inside the 300 ms wait, with the port list focused; Escape must not end
        // the dialog, and Return must not press Open.
        QTimer::singleShot(50ms, &timers, [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        dialog.PumpMessages(300);
        EXPECT_FALSE(AfxDialogEndRequested(handle));
        EXPECT_FALSE(g_portOpen);
        // The button still reads "Open", so the port was not toggled open and closed again within
        // the wait.
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Open");

        // Outside a wait the same key presses Open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(g_portOpen);
    });
}

TEST_F(Send, TheCloseBoxDuringAWaitEndsTheDialogOnlyAfterTheSaveWasSent) {
    auto& unit = AddUnit(1);
    const INT_PTR result = Run([&](HWND handle) {
        ASSERT_TRUE(OpenShownPort());
        // The close box is used 200 ms into the save delay; the end of the dialog is requested,
        // but the window lives on until SaveAfterSet returns.
        QTimer::singleShot(200ms, &timers, [handle] { AfxWidgetFromHandle(handle)->close(); });
        dialog.SaveAfterSet();
        EXPECT_TRUE(AfxDialogEndRequested(handle));
        EXPECT_TRUE(IsWindow(handle));
    });
    // IDCANCEL is what the close box ends the dialog with. The save is checked after Run, since
    // the unit keeps the frames it received once the dialog is gone.
    EXPECT_EQ(result, IDCANCEL);
    const auto save = unit.waitForCode(0x86, 5s);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->bytes, RequestFrame(0x86));
}

} // namespace
