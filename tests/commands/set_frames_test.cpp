// Every Set command's frame for the example values of its group, and the save that follows
// each command after its 1.5 s wait. The rows of a group run one inside the other's wait, as
// clicks during a wait do, so that a whole group shares one wait.

#include "commands_fixture.h"

#include "protocol.h"

#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Each row is one click: its description, the changes made before the click, the button that is
// clicked, and the message the unit must receive for it.
struct Row {
    const char* what;
    std::function<void(CommandTest&)> setup; // the user's changes before the click
    int button;
    Bytes sent; // the code, then the payload
};

// Each group is one instance of the parametrised test. Its rows run in order on the same dialog,
// so a row starts from what the rows before it left.
struct Group {
    const char* name;
    bool exchange; // whether the commands read the boxes first (the neutrals must pass)
    std::vector<Row> rows;
    // Runs after every other check of the test, still inside Run; by default it does nothing.
    std::function<void(CommandTest&)> after = [](CommandTest&) {};
};

// Prints only the group's name, so a failure names the group rather than dumping the whole struct.
void PrintTo(const Group& group, std::ostream* out) {
    *out << group.name;
}

// Each row, in turn, with its text typed into a box and the button clicked.
Row TextRow(const char* what, int box, const char* text, int button, Bytes sent) {
    // The lambda captures box and text by value, so the row stays usable after this helper
    // returns; text points at a string literal.
    return {what, [=](CommandTest& t) { t.SetText(box, text); }, button, std::move(sent)};
}

Row SelectRow(const char* what, int list, int index, int button, Bytes sent) {
    return {what, [=](CommandTest& t) { t.Select(list, index); }, button, std::move(sent)};
}

// The km/h text is both the row's description and what is typed; the expected byte is metres per
// second. For example, 36 km/h is 10 m/s and 9 km/h is 2.5 m/s, expected as 3. 918 km/h is exactly
// 255 m/s. 920 km/h is 255.6 m/s; its rounded 256 does not fit a byte and is expected as 0.
Row SpeedRow(const char* kmh, std::uint8_t metresPerSecond) {
    return TextRow(kmh, IDC_CRUISING_SPEED, kmh, IDC_SET_SPEED,
                   {protocol::kSetCruisingSpeed, metresPerSecond});
}

Row SwitchRow(const char* what, std::function<void(CommandTest&)> lists, Bytes codes) {
    // The switch message is the code followed by the three positions' codes.
    Bytes sent{protocol::kSetSwitch};
    sent.insert(sent.end(), codes.begin(), codes.end());
    return {what, std::move(lists), IDC_SET_SWITCH, std::move(sent)};
}

// The slider is a pointer to member, so one helper serves all four gain sliders.
Row GainRow(const char* what, int box, const char* text, CSliderCtrl CComDlgDlg::*slider,
            int button, Bytes sent) {
    return {what,
            [=](CommandTest& t) {
                (t.Dialog().*slider).SetPos(50); // away from where the gain puts it
                t.SetText(box, text);
            },
            button, std::move(sent)};
}

struct ParameterText {
    int box;
    const char* text;
};

// Returns a callable, so it can be a row's setup on its own or be called at once inside a longer
// setup.
std::function<void(CommandTest&)> TypeParameters(std::vector<ParameterText> texts) {
    return [texts](CommandTest& t) {
        for (const ParameterText& p : texts) {
            t.SetText(p.box, p.text);
        }
    };
}

// What the status box shows once the unit has acknowledged each command.
std::string AcknowledgedText(std::uint8_t code) {
    // Keys are command codes, the first byte of a row's sent message. at() throws for a code
    // missing here, so a row without a listed text fails at once rather than waiting for a text
    // that never comes.
    static const std::map<std::uint8_t, std::string> kTexts = {
        {0x71, "Set Max Distance Done!"}, {0x82, "Gyro Init Done!"},
        {0x83, "Install Setting Done!"},  {0x88, "Record Neutral Attitude OK!"},
        {0x8F, "AIL Gain Set OK!"},       {0x91, "ELE Gain Set OK!"},
        {0x92, "THR Gain Set OK!"},       {0x93, "RUD Gain Set OK!"},
        {0x98, "Switch Set OK!"},         {0x9A, "Copter Parameter Set OK!"},
        {0x9C, "Copter Type Set OK!"},    {0x9E, "Copter Pantilt Parameter Set OK!"},
        {0xB0, "Cruising Speed Set OK!"}, {0xB2, "Circling Radius Set OK!"},
        {0xB8, "Link Mode Set OK!"},      {0xD0, "Reverse Setting Done!"},
        {0xD1, "Mix Setting Done!"},
    };
    return kTexts.at(code);
}

// The parameter is a Group from kGroups, so the suite runs once per group.
class SetFrames : public CommandTest, public ::testing::WithParamInterface<Group> {
protected:
    // Runs rows[i] and, inside its wait, the rows after it, each once the command before it
    // has been acknowledged; returns when all have ended. The time of the last click is left
    // in lastClick.
    void RunNested(const std::vector<Row>& rows, std::size_t i) {
        // The next row's changes wait until the row before has been acknowledged. This keeps each
        // setup from overlapping the exchange still in progress.
        if (i > 0) {
            EXPECT_TRUE(PumpUntilStatus(AcknowledgedText(rows[i - 1].sent[0])))
                << rows[i - 1].what << ": " << Status();
        }
        rows[i].setup(*this);
        if (i + 1 < rows.size()) {
            // A zero-delay timer fires when events are next pumped, which is inside the Click
            // below. The next row therefore runs within this row's wait, and the recursion nests
            // one level per row. rows is captured by reference, so it must outlive every nested
            // call; here it is the group's static row list.
            QTimer::singleShot(0, [this, &rows, i] { RunNested(rows, i + 1); });
        }
        // The outer Click returns only after the inner rows have run. Each nested call overwrites
        // lastClick before its own Click, so the value that remains is the time of the innermost,
        // latest click.
        lastClick = Clock::now();
        Click(rows[i].button);
    }

    Clock::time_point lastClick;
};

TEST_P(SetFrames, EachRowSendsItsFrameAndEveryCommandIsSavedAfterItsWait) {
    const Group& group = GetParam();
    const std::size_t n = group.rows.size();
    Run([&](HWND) {
        // Commands that read the boxes first stop at the neutral-value prompt unless the neutrals
        // are valid. The refusals tests show this.
        if (group.exchange) {
            ValidNeutrals();
        }
        OpenPort();
        RunNested(group.rows, 0);

        // The innermost command saves first, then each outer one as its wait resumes; the
        // first save's acknowledgement adds its note to the last command's text.
        const std::string lastText = AcknowledgedText(group.rows.back().sent[0]);
        EXPECT_TRUE(PumpUntilStatus(lastText + " ---- Save Setting Done")) << Status();
        // At least n saves must arrive, one per command. The exact count is checked further down.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return unit.saveCount() >= n; }));
        std::vector<testsupport::ReceivedFrame> frames = unit.received();
        // Read requests that a row's setup made are not the commands under test.
        std::erase_if(frames, [](const testsupport::ReceivedFrame& f) {
            // Read requests are filtered out, for instance the parameter read that the second
            // Parameters row clicks.
            return std::ranges::count(protocol::kReadRequests, f.code()) > 0;
        });
        // All n commands must come before any save, because every save follows a wait that
        // encloses every later click. This gives n commands followed by n saves.
        ASSERT_EQ(frames.size(), 2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            // Each frame's code and payload are joined back into the form of Row::sent for
            // comparison.
            Bytes message{frames[i].code()};
            message.insert(message.end(), frames[i].payload().begin(), frames[i].payload().end());
            EXPECT_EQ(message, group.rows[i].sent) << group.rows[i].what;
        }
        for (std::size_t i = n; i < 2 * n; ++i) {
            EXPECT_EQ(frames[i].code(), protocol::kSaveSetting);
            // Saves are measured from the latest click. The innermost save, the earliest one, must
            // still be at least the least save delay after that click.
            EXPECT_GE(frames[i].time - lastClick, kLeastSaveDelay);
        }
        EXPECT_EQ(unit.saveCount(), n);
        EXPECT_EQ(unit.saved(), unit.working());
        // The later saves' acknowledgements find the note and add none.
        ASSERT_TRUE(unit.waitForFramesSent(unit.receivedCount(), 5s)); // one answer each
        // The predicate is never true, so this simply pumps events for 200 ms to let the last
        // answers be handled.
        testsupport::PumpUntil([] { return false; }, 200ms);
        EXPECT_EQ(Status(), lastText + " ---- Save Setting Done");
        // gtest evaluates the streamed message only when the expectation fails, so calls()[0] is
        // read only when there is at least one call.
        EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
        group.after(*this);
    });
}

// Each row's expected bytes show the encoding, with multi-byte values high byte first. A circling
// radius of 300 is 0x01 0x2C, and 65536 keeps only its low 16 bits, 0x00 0x00. A maximum distance
// of 1000 is 0x00 0x00 0x03 0xE8. Group names are used as test-name suffixes, so they contain
// letters only.
const Group kGroups[] = {
    {"MountingDirection",
     true,
     {
         {"top",
          [](CommandTest& t) { t.ClickRadio(IDC_INSTALL_FRONT); },
          IDC_SET_INSTALL,
          {protocol::kSetInstall, 2}},
         {"right",
          [](CommandTest& t) { t.ClickRadio(IDC_INSTALL_RIGHT); },
          IDC_SET_INSTALL,
          {protocol::kSetInstall, 3}},
         {"bottom",
          [](CommandTest& t) { t.ClickRadio(IDC_INSTALL_BACK); },
          IDC_SET_INSTALL,
          {protocol::kSetInstall, 0}},
         {"left",
          [](CommandTest& t) { t.ClickRadio(IDC_INSTALL_LEFT); },
          IDC_SET_INSTALL,
          {protocol::kSetInstall, 1}},
     }},
    {"FrameType",
     false,
     {
         SelectRow("OCTA X", IDC_MIXER_TYPE_LIST, 6, IDC_SET_MIXER_TYPE,
                   {protocol::kSetCopterType, 6}),
         SelectRow("QUAD +", IDC_MIXER_TYPE_LIST, 0, IDC_SET_MIXER_TYPE,
                   {protocol::kSetCopterType, 0}),
     }},
    {"Parameters",
     true,
     {
         {"hidden values 0 before any reply; NAV 255 and 300",
          TypeParameters({{IDC_ROLL_RC_GAIN, "1"},
                          {IDC_ROLL_P, "3"},
                          {IDC_ROLL_I, "4"},
                          {IDC_PITCH_RC_GAIN, "5"},
                          {IDC_PITCH_P, "7"},
                          {IDC_PITCH_I, "8"},
                          {IDC_YAW_RC_GAIN, "9"},
                          {IDC_YAW_P, "11"},
                          {IDC_YAW_I, "12"},
                          {IDC_VERTICAL_P, "13"},
                          {IDC_VERTICAL_I, "14"},
                          {IDC_NAV_P, "255"},
                          {IDC_NAV_I, "300"}}),
          IDC_SET_PARAMETERS,
          {protocol::kSetCopterParameter, 1, 0, 3, 4, 5, 0, 7, 8, 9, 0, 11, 12, 13, 14, 0, 255,
           0x2C}},
         {"hidden values as the unit's reply left them; 0 and 100",
          [](CommandTest& t) {
              // The unit's hidden aux values are set here so that the read reply carries them. The
              // expected payload then has 2, 6, 10 and 15 in the aux slots.
              testsupport::UnitSettings settings = t.Unit().working();
              settings.copter.rollAux = 2;
              settings.copter.pitchAux = 6;
              settings.copter.yawAux = 10;
              settings.copter.verticalAux = 15;
              t.Unit().setWorking(settings);
              // This click sends a read request, which the erase_if in the test removes before the
              // frames are compared.
              t.Click(IDC_READ_PARAMETERS);
              // The reply refreshes every box; the user types after it.
              EXPECT_TRUE(t.PumpUntilStatus("Read Copter Parameter Done!"));
              TypeParameters({{IDC_ROLL_RC_GAIN, "100"},
                              {IDC_ROLL_P, "0"},
                              {IDC_ROLL_I, "100"},
                              {IDC_PITCH_RC_GAIN, "0"},
                              {IDC_PITCH_P, "100"},
                              {IDC_PITCH_I, "0"},
                              {IDC_YAW_RC_GAIN, "100"},
                              {IDC_YAW_P, "0"},
                              {IDC_YAW_I, "100"},
                              {IDC_VERTICAL_P, "0"},
                              {IDC_VERTICAL_I, "100"},
                              {IDC_NAV_P, "0"},
                              {IDC_NAV_I, "255"}})(t);
          },
          IDC_SET_PARAMETERS,
          {protocol::kSetCopterParameter, 100, 2, 0, 100, 0, 6, 100, 0, 100, 10, 0, 100, 0, 100, 15,
           0, 255}},
     }},
    {"Gimbal",
     true,
     {
         {"roll reversed, the ends of the ranges",
          [](CommandTest& t) {
              // The expected payload is the roll and pitch reverse flags, then the two gains, then
              // the two neutrals as 16-bit high-byte-first values. For example, 1020 is 0x03 0xFC,
              // 2020 is 0x07 0xE4, and 100 is 0x64.
              t.SetCheck(IDC_GIMBAL_ROLL_REVERSE, true);
              t.SetCheck(IDC_GIMBAL_PITCH_REVERSE, false);
              t.SetText(IDC_GIMBAL_ROLL_GAIN, "0");
              t.SetText(IDC_GIMBAL_PITCH_GAIN, "100");
              t.SetText(IDC_GIMBAL_ROLL_NEUTRAL, "1020");
              t.SetText(IDC_GIMBAL_PITCH_NEUTRAL, "2020");
          },
          IDC_SET_GIMBAL,
          {protocol::kSetGimbal, 0x01, 0x00, 0x00, 0x64, 0x03, 0xFC, 0x07, 0xE4}},
         {"pitch reversed, the middle",
          [](CommandTest& t) {
              // 1500 is 0x05 0xDC, and gains 50 and 60 are 0x32 and 0x3C.
              t.SetCheck(IDC_GIMBAL_ROLL_REVERSE, false);
              t.SetCheck(IDC_GIMBAL_PITCH_REVERSE, true);
              t.SetText(IDC_GIMBAL_ROLL_GAIN, "50");
              t.SetText(IDC_GIMBAL_PITCH_GAIN, "60");
              t.SetText(IDC_GIMBAL_ROLL_NEUTRAL, "1500");
              t.SetText(IDC_GIMBAL_PITCH_NEUTRAL, "1500");
          },
          IDC_SET_GIMBAL,
          {protocol::kSetGimbal, 0x00, 0x01, 0x32, 0x3C, 0x05, 0xDC, 0x05, 0xDC}},
     }},
    {"Gains",
     true,
     {
         GainRow("aileron 100", IDC_AIL_GAIN, "100", &CComDlgDlg::m_ailSlider, IDC_SET_AIL_GAIN,
                 {0x8F, 0x64}),
         GainRow("elevator 0", IDC_ELE_GAIN, "0", &CComDlgDlg::m_eleSlider, IDC_SET_ELE_GAIN,
                 {0x91, 0x00}),
         GainRow("throttle 100", IDC_THR_GAIN, "100", &CComDlgDlg::m_thrSlider, IDC_SET_THR_GAIN,
                 {0x92, 0x64}),
         GainRow("rudder 0", IDC_RUD_GAIN, "0", &CComDlgDlg::m_rudSlider, IDC_SET_RUD_GAIN,
                 {0x93, 0x00}),
     },
     [](CommandTest& t) {
         CComDlgDlg& d = t.Dialog();
         // Each slider was set to 50 before its click, so these positions come from the typed
         // gains.
         EXPECT_EQ(d.m_ailSlider.GetPos(), 100);
         EXPECT_EQ(d.m_eleSlider.GetPos(), 0);
         EXPECT_EQ(d.m_thrSlider.GetPos(), 100);
         EXPECT_EQ(d.m_rudSlider.GetPos(), 0);
         // All received frames are checked, saves included.
         for (const testsupport::ReceivedFrame& frame : t.Unit().received()) {
             EXPECT_NE(frame.code(), 0x90); // no command of the tool
         }
     }},
    {"ServoReverse",
     true,
     {
         {"all four",
          [](CommandTest& t) {
              // Each ticked box is sent as 0x10 and each clear box as 0x00.
              for (int box : {IDC_AIL_REVERSE, IDC_ELE_REVERSE, IDC_THR_REVERSE, IDC_RUD_REVERSE}) {
                  t.SetCheck(box, true);
              }
          },
          IDC_SET_REVERSE,
          {protocol::kSetReverse, 0x10, 0x10, 0x10, 0x10}},
         {"only the rudder",
          [](CommandTest& t) {
              // The rudder box is not touched here and stays ticked from the row before, so this
              // row depends on running after it.
              for (int box : {IDC_AIL_REVERSE, IDC_ELE_REVERSE, IDC_THR_REVERSE}) {
                  t.SetCheck(box, false);
              }
          },
          IDC_SET_REVERSE,
          {protocol::kSetReverse, 0x00, 0x00, 0x00, 0x10}},
     }},
    {"WingMixing",
     false,
     {
         SelectRow("1.Normal", IDC_MIX_LIST, 0, IDC_SET_MIX, {protocol::kSetMix, 0x00}),
         SelectRow("2.Elevon", IDC_MIX_LIST, 1, IDC_SET_MIX, {protocol::kSetMix, 0x01}),
         SelectRow("3.V-Tail", IDC_MIX_LIST, 2, IDC_SET_MIX, {protocol::kSetMix, 0x02}),
         SelectRow("4.Normal(RUD NAV)", IDC_MIX_LIST, 3, IDC_SET_MIX, {protocol::kSetMix, 0x80}),
         SelectRow("5.Elevon(RUD NAV)", IDC_MIX_LIST, 4, IDC_SET_MIX, {protocol::kSetMix, 0x81}),
         SelectRow("6.V-Tail(RUD NAV)", IDC_MIX_LIST, 5, IDC_SET_MIX, {protocol::kSetMix, 0x82}),
     }},
    {"SwitchModes",
     false,
     {
         SwitchRow("Null, Null, Null as at start", [](CommandTest&) {}, {0xFF, 0xFF, 0xFF}),
         SwitchRow("Null, Path, Circle",
                   [](CommandTest& t) {
                       // List index 4 maps to 0xFF (Null), 3 to 0x02 and 2 to 0x01. This is the
                       // same mapping that SwitchModeToDevice is tested for below.
                       t.Select(IDC_SWITCH_LIST1, 4);
                       t.Select(IDC_SWITCH_LIST2, 3);
                       t.Select(IDC_SWITCH_LIST3, 2);
                   },
                   {0xFF, 0x02, 0x01}),
         SwitchRow("Line, Null, Go Home",
                   [](CommandTest& t) {
                       t.Select(IDC_SWITCH_LIST1, 1);
                       t.Select(IDC_SWITCH_LIST2, 4);
                       t.Select(IDC_SWITCH_LIST3, 0);
                   },
                   {0x03, 0xFF, 0x00}),
         SwitchRow("Go Home, Line, typed text as Null",
                   [](CommandTest& t) {
                       t.Select(IDC_SWITCH_LIST1, 0);
                       t.Select(IDC_SWITCH_LIST2, 1);
                       // Typed text that is not a whole entry leaves no selection, as the refusal
                       // tests rely on. An index that names no mode is sent as 0xFF.
                       t.Type(IDC_SWITCH_LIST3, "Circ");
                   },
                   {0x00, 0x03, 0xFF}),
     }},
    {"GyroInitAndLevelAttitude",
     false,
     {
         {"gyro initialisation", [](CommandTest&) {}, IDC_GYRO_INIT, {protocol::kGyroInit}},
         {"level-flight attitude",
          [](CommandTest&) {},
          IDC_RECORD_NEUTRAL,
          {protocol::kRecordNeutral}},
     },
     [](CommandTest& t) {
         // Each command ran exactly once.
         EXPECT_EQ(t.Unit().gyroInitCount(), 1u);
         EXPECT_EQ(t.Unit().neutralRecordCount(), 1u);
     }},
    {"CirclingRadius",
     true,
     {
         TextRow("300", IDC_CIRCLING_RADIUS, "300", IDC_SET_RADIUS,
                 {protocol::kSetCirclingRadius, 0x01, 0x2C}),
         TextRow("65535", IDC_CIRCLING_RADIUS, "65535", IDC_SET_RADIUS,
                 {protocol::kSetCirclingRadius, 0xFF, 0xFF}),
         TextRow("65536", IDC_CIRCLING_RADIUS, "65536", IDC_SET_RADIUS,
                 {protocol::kSetCirclingRadius, 0x00, 0x00}),
     }},
    {"LinkMode",
     false,
     {
         SelectRow("RADIO", IDC_LINK_MODE_LIST, 1, IDC_SET_LINK_MODE, {protocol::kSetLinkMode, 1}),
         SelectRow("RC", IDC_LINK_MODE_LIST, 0, IDC_SET_LINK_MODE, {protocol::kSetLinkMode, 0}),
     }},
    {"MaxDistance",
     true,
     {
         TextRow("1000", IDC_MAX_DISTANCE, "1000", IDC_SET_MAX_DISTANCE,
                 {protocol::kSetMaxDistance, 0x00, 0x00, 0x03, 0xE8}),
         TextRow("4294967295", IDC_MAX_DISTANCE, "4294967295", IDC_SET_MAX_DISTANCE,
                 {protocol::kSetMaxDistance, 0xFF, 0xFF, 0xFF, 0xFF}),
     }},
    {"CruisingSpeed",
     true,
     {
         SpeedRow("0", 0),
         SpeedRow("1", 0),
         SpeedRow("2", 1),
         SpeedRow("9", 3), // exactly 2.5, rounded up
         SpeedRow("27", 8),
         SpeedRow("36", 10),
         SpeedRow("100", 28),
         SpeedRow("918", 255),
         SpeedRow("919", 255),
         SpeedRow("920", 0),
     }},
};

// The name lambda gives each instance its group's name.
INSTANTIATE_TEST_SUITE_P(Commands, SetFrames, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

using SaveWait = CommandTest;

// A gain command moves its slider before it waits, and its save follows 1.5 s after it.
TEST_F(SaveWait, FollowsTheCommandByItsTimeAndAGainsSliderHasMovedBeforeIt) {
    Run([&](HWND) {
        ValidNeutrals();
        OpenPort();
        KeepMessagesComing();
        // The slider starts at 10, away from the typed gain of 64, so that its move can be seen.
        SetText(IDC_ELE_GAIN, "64");
        dialog.m_eleSlider.SetPos(10);
        std::optional<int> sliderInTheWait;
        // Click does not return until the wait is over, so this timer fires during the wait. The
        // value it records shows whether the slider had already moved before the wait began.
        QTimer::singleShot(300ms, &timers, [&] { sliderInTheWait = dialog.m_eleSlider.GetPos(); });
        const Clock::time_point click = Clock::now();
        Click(IDC_SET_ELE_GAIN);
        EXPECT_EQ(sliderInTheWait, 64);

        // Waits up to 5 s for the save to arrive.
        ASSERT_TRUE(unit.waitForCode(protocol::kSaveSetting, 5s));
        const std::vector<testsupport::ReceivedFrame> frames = unit.received();
        // Only the gain command and its save may arrive, in that order.
        ASSERT_EQ(CodesOf(frames),
                  (std::vector<std::uint8_t>{protocol::kSetEleGain, protocol::kSaveSetting}));
        // The least from the click, which a late read on the unit's side cannot shorten.
        EXPECT_GE(frames[1].time - click, kLeastSaveDelay);
        // This bounds from above the gap between the command's arrival and the save's arrival.
        EXPECT_LT(frames[1].time - frames[0].time, LongestWait(kSaveWait));
    });
}

} // namespace
