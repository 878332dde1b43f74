// What the Set commands do when they cannot send: a failed data exchange, a list without a
// selection, switch positions without "Null", and no open port.

#include "commands_fixture.h"

#include "protocol.h"

#include <QComboBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using SetRefusals = CommandTest;

const std::string kNeutralPrompt = "请输入一个 1020 至 2020 之间的整数。";

// The Set commands that read the boxes first.
const int kExchangingButtons[] = {
    IDC_SET_INSTALL,  IDC_SET_PARAMETERS,   IDC_SET_GIMBAL,   IDC_SET_AIL_GAIN,
    IDC_SET_ELE_GAIN, IDC_SET_THR_GAIN,     IDC_SET_RUD_GAIN, IDC_SET_REVERSE,
    IDC_SET_RADIUS,   IDC_SET_MAX_DISTANCE, IDC_SET_SPEED,
};

TEST_F(SetRefusals, AFailedExchangeRightAfterStartStopsAtItsPromptAndSendsNothing) {
    Run([&](HWND handle) {
        OpenPort();
        SetText(IDC_STATUS, "earlier text");
        SetText(IDC_AIL_GAIN, "70"); // a gain in range, before the failing box
        dialog.m_ailSlider.SetPos(20);
        for (int button : kExchangingButtons) {
            boxes.clear();
            Click(button);
            ASSERT_EQ(boxes.calls().size(), 1u) << button;
            EXPECT_EQ(boxes.calls()[0].text, kNeutralPrompt) << button;
            EXPECT_EQ(GetFocus(), GetDlgItem(handle, IDC_GIMBAL_PITCH_NEUTRAL)) << button;
        }
        // Stopped before the send: the box keeps its text and the slider stays.
        EXPECT_EQ(Status(), "earlier text");
        EXPECT_EQ(dialog.m_ailSlider.GetPos(), 20);
        FlushWithSave();
        EXPECT_EQ(ReceivedMessages(), std::vector<Bytes>{{protocol::kSaveSetting}});
    });
}

TEST_F(SetRefusals, AListWithoutASelectionSendsNothingAndSaysWhy) {
    struct Case {
        int list;
        std::function<void()> deselect;
        int button;
        const char* reason;
    };
    Run([&](HWND) {
        OpenPort();
        const Case cases[] = {
            {IDC_MIXER_TYPE_LIST, [&] { Type(IDC_MIXER_TYPE_LIST, "QUAD"); }, IDC_SET_MIXER_TYPE,
             "No frame type selected!"},
            // As a mixing reply whose code names no entry leaves it.
            {IDC_MIX_LIST, [&] { Select(IDC_MIX_LIST, 6); }, IDC_SET_MIX,
             "No wing mixing selected!"},
            {IDC_LINK_MODE_LIST, [&] { Type(IDC_LINK_MODE_LIST, "RADIO2"); }, IDC_SET_LINK_MODE,
             "No link mode selected!"},
        };
        for (const Case& c : cases) {
            c.deselect();
            ASSERT_EQ(SendMessage(GetDlgItem(dialog.m_hWnd, c.list), CB_GETCURSEL), CB_ERR);
            Click(c.button);
            EXPECT_EQ(Status(), c.reason);
        }
        // These commands read no box, so the neutral values of 0 raised no prompt.
        EXPECT_TRUE(boxes.calls().empty());
        FlushWithSave();
        EXPECT_EQ(ReceivedMessages(), std::vector<Bytes>{{protocol::kSaveSetting}});
    });
}

TEST_F(SetRefusals, SwitchPositionsWithoutNullAreRefusedWithoutASend) {
    Run([&](HWND) {
        OpenPort();
        Select(IDC_SWITCH_LIST1, 0); // "Go Home"
        Select(IDC_SWITCH_LIST2, 1); // "Line"
        Select(IDC_SWITCH_LIST3, 2); // "Circle"
        Click(IDC_SET_SWITCH);
        EXPECT_EQ(Status(), "One Mode Must be Null!");
        // The same mode twice is no Null either.
        Select(IDC_SWITCH_LIST3, 0);
        SetText(IDC_STATUS, "");
        Click(IDC_SET_SWITCH);
        EXPECT_EQ(Status(), "One Mode Must be Null!");
        FlushWithSave();
        EXPECT_EQ(ReceivedMessages(), std::vector<Bytes>{{protocol::kSaveSetting}});
        EXPECT_EQ(Status(), "One Mode Must be Null!"); // until something replaces it
        EXPECT_TRUE(boxes.calls().empty());            // said in the box alone
    });
}

// Every Set command, and the name of its row.
struct SetButton {
    const char* name;
    int id;
};

const SetButton kSetButtons[] = {
    {"mounting direction", IDC_SET_INSTALL},
    {"frame type", IDC_SET_MIXER_TYPE},
    {"parameters", IDC_SET_PARAMETERS},
    {"gimbal", IDC_SET_GIMBAL},
    {"aileron gain", IDC_SET_AIL_GAIN},
    {"elevator gain", IDC_SET_ELE_GAIN},
    {"throttle gain", IDC_SET_THR_GAIN},
    {"rudder gain", IDC_SET_RUD_GAIN},
    {"servo reverse", IDC_SET_REVERSE},
    {"wing mixing", IDC_SET_MIX},
    {"switch modes", IDC_SET_SWITCH},
    {"gyro initialisation", IDC_GYRO_INIT},
    {"level-flight attitude", IDC_RECORD_NEUTRAL},
    {"circling radius", IDC_SET_RADIUS},
    {"link mode", IDC_SET_LINK_MODE},
    {"maximum distance", IDC_SET_MAX_DISTANCE},
    {"cruising speed", IDC_SET_SPEED},
};

// What became of one command clicked with the port closed.
struct ClosedRun {
    std::string statusInItsWait = "(not seen)";
    Clock::duration took{};
    bool endedWithTheSave = false;
};

// Each command is clicked inside the wait of the one before it, so that all share one wait.
// Each one empties the box, waits its 1.5 s and then builds the save: g_txFrame is scribbled
// over after each command, so only a save of its own can stand there when the one outside it
// returns.
TEST_F(SetRefusals, WithThePortClosedEveryCommandEmptiesTheBoxWaitsAndBuildsItsSaveUnsent) {
    constexpr std::size_t n = std::size(kSetButtons);
    const BYTE save[] = {0xA5, 0x5A, 0x04, 0x86, 0x8A, 0xAA};
    std::vector<ClosedRun> runs(n);
    std::function<void(std::size_t)> clickRow = [&](std::size_t i) {
        if (i > 0) {
            runs[i - 1].statusInItsWait = Status();
        }
        SetText(IDC_STATUS, "earlier text");
        QTimer::singleShot(20ms, &timers, [&, i] {
            if (i + 1 < n) {
                clickRow(i + 1);
            } else {
                runs[i].statusInItsWait = Status();
            }
        });
        const Clock::time_point start = Clock::now();
        Click(kSetButtons[i].id);
        runs[i].took = Clock::now() - start;
        runs[i].endedWithTheSave = std::equal(std::begin(save), std::end(save), g_txFrame);
        std::fill(std::begin(g_txFrame), std::end(g_txFrame), BYTE{0});
    };
    Run([&](HWND) {
        ValidNeutrals();
        OpenPort();
        ClosePort();
        SetText(IDC_AIL_GAIN, "40");
        clickRow(0);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(runs[i].statusInItsWait, "") << kSetButtons[i].name;
            EXPECT_GE(runs[i].took, kLeastSaveDelay) << kSetButtons[i].name;
            EXPECT_TRUE(runs[i].endedWithTheSave) << kSetButtons[i].name;
        }
        EXPECT_EQ(dialog.m_ailSlider.GetPos(), 40); // the slider follows all the same
        EXPECT_TRUE(boxes.calls().empty());
        EXPECT_FALSE(unit.waitForFrames(1, 200ms));
    });
}

TEST(SwitchModeToDevice, MapsTheFourModesAndEveryOtherIndexToNull) {
    const std::pair<UINT, BYTE> cases[] = {
        {0, 0x00}, {1, 0x03}, {2, 0x01}, {3, 0x02}, {4, 0xFF}, {5, 0xFF}, {0xFFFFFFFF, 0xFF},
    };
    for (const auto& [index, code] : cases) {
        EXPECT_EQ(CComDlgDlg::SwitchModeToDevice(index), code) << index;
    }
}

} // namespace
