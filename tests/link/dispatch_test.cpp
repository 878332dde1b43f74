// What each good frame does to the dialog: the values and selections a reply sets, whether
// it refreshes the boxes, its status text; the acknowledgement texts and the save note; the
// sign of life; and frames too short for their layout, which change nothing.

#include "area_pixels.h"
#include "link_fixture.h"

#include "protocol.h"
#include "receiver.h"

#include <ostream>

namespace {

using testsupport::buildUnitFrame;

// The status text put in the box before a frame arrives; finding it still there afterwards shows
// the frame wrote no status.
constexpr const char* kBefore = "before";
// Put into m_rollRcGain without a refresh: a reply that refreshes shows it in box 1077.
constexpr UINT kUnshownValue = 42;

class Dispatch : public LinkTest {
protected:
    // Hands the frame to the dialog through the receiver, byte by byte.
    void Feed(const Bytes& frame) {
        for (std::uint8_t b : frame) {
            RxByteStep(dialog, b);
        }
    }
};

// A frame as the unit would send it, made with the same helper as RequestFrame, so the dialog's
// receiver takes it as coming from the line.
Bytes Reply(std::uint8_t code, const Bytes& payload = {}) {
    return buildUnitFrame(code, payload);
}

// --- Replies ------------------------------------------------------------------------------

struct ReplyCase {
    // Used both as the printed parameter and, through the suite's name generator, as the test's
    // name suffix, so it must be a valid test-name identifier.
    std::string name;
    Bytes frame;
    const char* status; // nullptr: the status box keeps its text
    bool refreshes;     // the boxes show the settings values afterwards
    // The case's own checks, run on the dialog after the common ones.
    std::function<void(const CComDlgDlg&)> check;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class Replies : public Dispatch, public testing::WithParamInterface<ReplyCase> {};

// Common checks for every reply: the status box, and box IDC_ROLL_RC_GAIN as the witness of a
// refresh. Example: an install reply refreshes, so the box shows "42"; a switch reply does not, so
// it still shows "0".
TEST_P(Replies, SetTheirValuesAndReportThemselves) {
    const ReplyCase& c = GetParam();
    Run([&](HWND) {
        SetStatus(kBefore);
        dialog.m_rollRcGain = kUnshownValue;
        Feed(c.frame);
        EXPECT_EQ(Status(), c.status != nullptr ? c.status : kBefore);
        // The expected text follows the value after the frame rather than 42, because the copter
        // parameters reply overwrites it and refreshes, so that case expects "1".
        EXPECT_EQ(TextOfControl(dialog, IDC_ROLL_RC_GAIN),
                  c.refreshes ? std::to_string(dialog.m_rollRcGain) : "0");
        EXPECT_EQ(dialog.m_signOfLifeCount, 0u); // only status frames count
        c.check(dialog);
    });
}

// Checks the install index, the list's selected text, and that `radio` is the only radio ticked
// across the IDs from IDC_INSTALL_FRONT to IDC_INSTALL_LEFT, which the loop takes to be
// consecutive.
auto InstallIs(int index, const char* entry, int radio) {
    return [=](const CComDlgDlg& d) {
        EXPECT_EQ(d.m_installDirection, index);
        EXPECT_EQ(Selected(d.m_installList), entry);
        for (int id = IDC_INSTALL_FRONT; id <= IDC_INSTALL_LEFT; ++id) {
            // Streaming the id names the failing radio in the message.
            EXPECT_EQ(Ticked(d, id), id == radio) << id;
        }
    };
}

// Checks the selected text of the three switch lists. The cases show several bytes giving one
// entry: 0x03 and 0x05 both select "Line" in the middle list, and 0xFF, 0x06 and 0xFE all select
// "Null" in the bottom one.
auto SwitchesAre(const char* top, const char* middle, const char* bottom) {
    return [=](const CComDlgDlg& d) {
        EXPECT_EQ(Selected(d.m_switchList1), top);
        EXPECT_EQ(Selected(d.m_switchList2), middle);
        EXPECT_EQ(Selected(d.m_switchList3), bottom);
    };
}

// Cases: 0x81 selects "5.Elevon(RUD NAV)", 0x03 and 0x10 both select "4.Normal(RUD NAV)", and 0x06
// leaves no entry selected.
auto MixIs(const char* entry) {
    return [=](const CComDlgDlg& d) { EXPECT_EQ(Selected(d.m_mixList), entry); };
}

// Checks speed and radius in members and boxes. Speed is payload byte 0 times 3.6: 10 gives 36,
// 255 gives 918, and 14 gives 50 for 50.4. Radius is bytes 3 and 4, high byte first: 0x01F4 is
// 500, 0xFFFF is 65535; the 0xEE bytes at 1 and 2 show in neither.
auto SpeedAndRadiusAre(UINT kmh, UINT metres) {
    return [=](const CComDlgDlg& d) {
        EXPECT_EQ(d.m_cruisingSpeed, kmh);
        EXPECT_EQ(d.m_circlingRadius, metres);
        EXPECT_EQ(TextOfControl(d, IDC_CRUISING_SPEED), std::to_string(kmh));
        EXPECT_EQ(TextOfControl(d, IDC_CIRCLING_RADIUS), std::to_string(metres));
    };
}

void CopterParametersInReplyOrder(const CComDlgDlg& d) {
    const UINT values[] = {
        d.m_rollRcGain, d.m_rollAux,   d.m_pitchRcGain, d.m_pitchAux, d.m_yawRcGain, d.m_yawAux,
        d.m_pitchP,     d.m_pitchI,    d.m_rollP,       d.m_rollI,    d.m_yawP,      d.m_yawI,
        d.m_verticalP,  d.m_verticalI, d.m_verticalAux, d.m_navP,     d.m_navI};
    for (UINT k = 0; k < std::size(values); ++k) {
        EXPECT_EQ(values[k], k + 1) << "offset " << k + 4;
    }
    EXPECT_EQ(TextOfControl(d, IDC_ROLL_P), "9");
    EXPECT_EQ(TextOfControl(d, IDC_NAV_I), "17");
}

// The four reverse flags, aileron, elevator, throttle, rudder, in their values and boxes.
auto ReverseIs(int aileron, int elevator, int throttle, int rudder) {
    // Cases: 0x09 reverses aileron and rudder, 0x02 only elevator, and 0xF4 only throttle, so its
    // high four bits set no flag.
    return [=](const CComDlgDlg& d) {
        EXPECT_EQ(d.m_ailReverse, aileron);
        EXPECT_EQ(d.m_eleReverse, elevator);
        EXPECT_EQ(d.m_thrReverse, throttle);
        EXPECT_EQ(d.m_rudReverse, rudder);
        // A box is ticked only for a flag value of exactly 1.
        EXPECT_EQ(Ticked(d, IDC_AIL_REVERSE), aileron == 1);
        EXPECT_EQ(Ticked(d, IDC_ELE_REVERSE), elevator == 1);
        EXPECT_EQ(Ticked(d, IDC_THR_REVERSE), throttle == 1);
        EXPECT_EQ(Ticked(d, IDC_RUD_REVERSE), rudder == 1);
    };
}

// Four payload bytes, high byte first: 00 01 86 A0 is 100000, and 0x12345678 comes through whole,
// so no byte is dropped or swapped.
auto MaxDistanceIs(UINT metres) {
    return [=](const CComDlgDlg& d) {
        EXPECT_EQ(d.m_maxDistance, metres);
        EXPECT_EQ(TextOfControl(d, IDC_MAX_DISTANCE), std::to_string(metres));
    };
}

void FrameTypeHexaX(const CComDlgDlg& d) {
    // Byte 3 selects "HEXA X" in the list and the diagram shows frame type 3.
    EXPECT_EQ(Selected(d.m_mixerTypeList), "HEXA X");
    EXPECT_EQ(ShownFrameType(d.m_hWnd), 3);
}

// A gain above 100 lands in its value and box; its slider stops at the end of its range.
void GainsWithOneAbove100(const CComDlgDlg& d) {
    EXPECT_EQ(d.m_ailGain, 10u);
    EXPECT_EQ(d.m_eleGain, 200u);
    EXPECT_EQ(d.m_thrGain, 30u);
    EXPECT_EQ(d.m_rudGain, 40u);
    EXPECT_EQ(TextOfControl(d, IDC_ELE_GAIN), "200");
    EXPECT_EQ(d.m_ailSlider.GetPos(), 10);
    // Gain 200 puts the elevator slider at 100, the end of its range, while the member and box
    // keep 200.
    EXPECT_EQ(d.m_eleSlider.GetPos(), 100);
    EXPECT_EQ(d.m_thrSlider.GetPos(), 30);
    EXPECT_EQ(d.m_rudSlider.GetPos(), 40);
}

// A reverse byte of 3 lands in its value and is then cleared by the refresh.
void GimbalWithPitchReverse3(const CComDlgDlg& d) {
    EXPECT_EQ(d.m_gimbalRollReverse, 1);
    EXPECT_EQ(d.m_gimbalPitchReverse, 0);
    EXPECT_TRUE(Ticked(d, IDC_GIMBAL_ROLL_REVERSE));
    EXPECT_FALSE(Ticked(d, IDC_GIMBAL_PITCH_REVERSE));
    EXPECT_EQ(d.m_gimbalRollGain, 50u);
    EXPECT_EQ(d.m_gimbalPitchGain, 60u);
    // Neutrals are two bytes each, high byte first: 0x05DC is 1500 and 0x05F0 is 1520.
    EXPECT_EQ(d.m_gimbalRollNeutral, 1500u);
    EXPECT_EQ(d.m_gimbalPitchNeutral, 1520u);
    EXPECT_EQ(TextOfControl(d, IDC_GIMBAL_PITCH_NEUTRAL), "1520");
}

auto LinkModeIs(const char* entry) {
    // Byte 1 selects "RADIO"; byte 2 leaves nothing selected.
    return [=](const CComDlgDlg& d) { EXPECT_EQ(Selected(d.m_linkModeList), entry); };
}

// For cases whose whole effect is covered by the common checks.
void Nothing(const CComDlgDlg&) {}

// The last two cases change nothing: code 0x42 has no handler, and a copter-parameters frame of 16
// payload bytes is one short of its 17. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    EveryReply, Replies,
    testing::Values(
        ReplyCase{"CopterParameters",
                  Reply(0x99, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}),
                  "Read Copter Parameter Done!", true, CopterParametersInReplyOrder},
        ReplyCase{"InstallByte2IsFront", Reply(0x85, {2}), "Read Install Setting Done!", true,
                  InstallIs(0, "1.Arrow Front", IDC_INSTALL_FRONT)},
        ReplyCase{"InstallByte0IsBack", Reply(0x85, {0}), "Read Install Setting Done!", true,
                  InstallIs(2, "3.Arrow Back", IDC_INSTALL_BACK)},
        ReplyCase{"InstallByte6ActsAs2", Reply(0x85, {6}), "Read Install Setting Done!", true,
                  InstallIs(0, "1.Arrow Front", IDC_INSTALL_FRONT)},
        ReplyCase{"Switch00_03_FF", Reply(0x97, {0x00, 0x03, 0xFF}), "Read Switch Setting Done!",
                  false, SwitchesAre("Go Home", "Line", "Null")},
        ReplyCase{"Switch04_05_06", Reply(0x97, {0x04, 0x05, 0x06}), "Read Switch Setting Done!",
                  false, SwitchesAre("Circle", "Line", "Null")},
        ReplyCase{"Switch01_02_FE", Reply(0x97, {0x01, 0x02, 0xFE}), "Read Switch Setting Done!",
                  false, SwitchesAre("Circle", "Path", "Null")},
        ReplyCase{"Mix81", Reply(0xDD, {0x81}), "Read Mix Setting Done!", false,
                  MixIs("5.Elevon(RUD NAV)")},
        ReplyCase{"Mix03", Reply(0xDD, {0x03}), "Read Mix Setting Done!", false,
                  MixIs("4.Normal(RUD NAV)")},
        ReplyCase{"Mix10", Reply(0xDD, {0x10}), "Read Mix Setting Done!", false,
                  MixIs("4.Normal(RUD NAV)")},
        ReplyCase{"Mix06SelectsNothing", Reply(0xDD, {0x06}), "Read Mix Setting Done!", false,
                  MixIs("(none)")},
        ReplyCase{"Reverse09", Reply(0xDB, {0x09}), "Read Reverse Setting Done!", true,
                  ReverseIs(1, 0, 0, 1)},
        ReplyCase{"Reverse02OnlyElevator", Reply(0xDB, {0x02}), "Read Reverse Setting Done!", true,
                  ReverseIs(0, 1, 0, 0)},
        ReplyCase{"Reverse04OnlyThrottle", Reply(0xDB, {0xF4}), "Read Reverse Setting Done!", true,
                  ReverseIs(0, 0, 1, 0)},
        ReplyCase{"RadiusSpeed10And01F4", Reply(0xBB, {10, 0xEE, 0xEE, 0x01, 0xF4}),
                  "Read Circling Radius And Cruising Speed Done!", true,
                  SpeedAndRadiusAre(36, 500)},
        ReplyCase{"RadiusSpeed255", Reply(0xBB, {255, 0, 0, 0, 0}),
                  "Read Circling Radius And Cruising Speed Done!", true, SpeedAndRadiusAre(918, 0)},
        ReplyCase{"RadiusSpeed14", Reply(0xBB, {14, 0, 0, 0xFF, 0xFF}),
                  "Read Circling Radius And Cruising Speed Done!", true,
                  SpeedAndRadiusAre(50, 65535)},
        ReplyCase{"MaxDistance000186A0", Reply(0x70, {0x00, 0x01, 0x86, 0xA0}),
                  "Read Max Distance Done!", true, MaxDistanceIs(100000)},
        ReplyCase{"MaxDistance12345678", Reply(0x70, {0x12, 0x34, 0x56, 0x78}),
                  "Read Max Distance Done!", true, MaxDistanceIs(0x12345678)},
        ReplyCase{"FrameType3", Reply(0x9B, {3}), "Read Copter Type Setting Done!", false,
                  FrameTypeHexaX},
        ReplyCase{"Gains", Reply(0x95, {10, 200, 30, 40}), "Read Gain Value Done!", true,
                  GainsWithOneAbove100},
        ReplyCase{"Gimbal", Reply(0x9D, {1, 3, 50, 60, 0x05, 0xDC, 0x05, 0xF0}),
                  "Read Pantilt Parameter Done!", true, GimbalWithPitchReverse3},
        ReplyCase{"LinkMode1", Reply(0xB7, {1}), "Read Link Mode Setting Done!", false,
                  LinkModeIs("RADIO")},
        ReplyCase{"LinkMode2SelectsNothing", Reply(0xB7, {2}), "Read Link Mode Setting Done!",
                  false, LinkModeIs("(none)")},
        ReplyCase{"UnknownCode", Reply(0x42, {1, 2, 3, 4}), nullptr, false, Nothing},
        ReplyCase{"CopterParametersOneShort", Reply(0x99, Bytes(16, 7)), nullptr, false, Nothing}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// Single tests that share the Dispatch fixture.
class Signs : public Dispatch {};

TEST_F(Signs, AFrameTypeThatNamesNoEntryLeavesTheDiagramAsItWas) {
    Run([&](HWND handle) {
        // Frame type 5 is shown first so the test can tell whether the diagram kept it.
        Feed(Reply(protocol::kReplyCopterType, {5}));
        EXPECT_EQ(ShownFrameType(handle), 5);
        // 7 selects no list entry, yet the diagram still shows 5 and the status text is still set.
        Feed(Reply(protocol::kReplyCopterType, {7}));
        EXPECT_EQ(Selected(dialog.m_mixerTypeList), "(none)");
        EXPECT_EQ(ShownFrameType(handle), 5);
        EXPECT_EQ(Status(), "Read Copter Type Setting Done!");
    });
}

TEST_F(Signs, EachStatusFrameCountsAndLeavesTheStatusBox) {
    Run([&](HWND) {
        SetStatus(kBefore);
        // Three status frames, each counted once, none of them touching the status box.
        Feed(Reply(0xF1));
        Feed(Reply(0xF2));
        Feed(Reply(0xF3, {0x55, 0x66})); // the payload is not read
        EXPECT_EQ(dialog.m_signOfLifeCount, 3u);
        EXPECT_EQ(Status(), kBefore);
    });
}

// Every reply one byte shorter than its layout needs is left alone; at its least length it is
// handled. What the short frame would have read lies in the buffer from an earlier frame.
TEST_F(Signs, AFrameShorterThanItsLayoutChangesNothing) {
    // L is the frame offset just past the last payload byte: payload starts at offset 4, so the
    // copter parameters' 17 bytes give 21.
    struct LeastLength {
        std::uint8_t code;
        std::size_t length; // L
    };
    // Status frames have no payload to miss.
    const LeastLength replies[] = {
        {0x70, 8},  {0x85, 5}, {0x95, 8}, {0x97, 7}, {0x99, 21}, {0x9B, 5},
        {0x9D, 12}, {0xB7, 5}, {0xBB, 9}, {0xDB, 5}, {0xDD, 5},  {0xFA, 5},
    };
    Run([&](HWND) {
        for (const LeastLength& reply : replies) {
            // Code 0x42 has no handler, so this frame only leaves its bytes in the receive buffer
            // where the short frame's missing byte would be read.
            Feed(Reply(0x42, Bytes(30, protocol::kSetMaxDistance))); // stale, behind the short one
            // Reset on each turn, after the stale frame, since the handled frame of the turn
            // before changed the status.
            SetStatus(kBefore);
            // A payload of L-5 bytes is one short, so the status must keep its marker.
            Feed(Reply(reply.code, Bytes(reply.length - 5, protocol::kSetMaxDistance)));
            EXPECT_EQ(Status(), kBefore) << int{reply.code};
            // A payload of L-4 bytes reaches L; the changed status shows the frame was handled.
            Feed(Reply(reply.code, Bytes(reply.length - 4, protocol::kSetMaxDistance)));
            EXPECT_NE(Status(), kBefore) << int{reply.code};
        }
    });
}

// The read requests that no reply shares a code with, and the codes either side of the status
// frames', coming from the unit with a payload long enough for any layout.
TEST_F(Signs, RequestCodesAndTheStatusCodesNeighboursChangeNothing) {
    const std::uint8_t codes[] = {0x84, 0x94, 0x96, 0xB6, 0xBA, 0xDA, 0xDC, 0xF0, 0xF4};
    Run([&](HWND) {
        SetStatus(kBefore);
        dialog.m_rollRcGain = kUnshownValue;
        for (std::uint8_t code : codes) {
            // Seventeen payload bytes, the size of the longest layout, so no code is turned away
            // for being short.
            Feed(Reply(code, Bytes(17, 1)));
            EXPECT_EQ(Status(), kBefore) << int{code};
        }
        EXPECT_EQ(dialog.m_signOfLifeCount, 0u);
        EXPECT_EQ(TextOfControl(dialog, IDC_ROLL_RC_GAIN), "0"); // no refresh
        // The selections the dialog starts with, still in place after all nine frames.
        EXPECT_EQ(Selected(dialog.m_linkModeList), "RC");
        EXPECT_EQ(Selected(dialog.m_mixList), "1.Normal");
        EXPECT_EQ(Selected(dialog.m_switchList1), "Null");
        EXPECT_EQ(dialog.m_rollRcGain, kUnshownValue);
    });
}

// --- Acknowledgements -----------------------------------------------------------------------

struct AckCase {
    std::uint8_t code;
    const char* text;
};

// Prints the code in hex, as the codes are written in this file.
void PrintTo(const AckCase& c, std::ostream* os) {
    *os << std::hex << int{c.code};
}

class Acknowledgements : public Dispatch, public testing::WithParamInterface<AckCase> {};

// The acknowledgement's one payload byte names the acknowledged command; its text replaces
// whatever the box showed.
TEST_P(Acknowledgements, ReplaceTheStatusTextByTheCommandsText) {
    Run([&](HWND) {
        SetStatus(kBefore);
        Feed(Reply(protocol::kAcknowledge, {GetParam().code}));
        EXPECT_EQ(Status(), GetParam().text);
    });
}

// Each command code with its fixed text; the save code is left to SaveNote, since it appends
// rather than replaces.
INSTANTIATE_TEST_SUITE_P(
    EveryCommandButTheSave, Acknowledgements,
    testing::Values(AckCase{0x71, "Set Max Distance Done!"}, AckCase{0x82, "Gyro Init Done!"},
                    AckCase{0x83, "Install Setting Done!"},
                    AckCase{0x88, "Record Neutral Attitude OK!"}, AckCase{0x8F, "AIL Gain Set OK!"},
                    AckCase{0x91, "ELE Gain Set OK!"}, AckCase{0x92, "THR Gain Set OK!"},
                    AckCase{0x93, "RUD Gain Set OK!"}, AckCase{0x98, "Switch Set OK!"},
                    AckCase{0x9A, "Copter Parameter Set OK!"}, AckCase{0x9C, "Copter Type Set OK!"},
                    AckCase{0x9E, "Copter Pantilt Parameter Set OK!"},
                    AckCase{0xB0, "Cruising Speed Set OK!"},
                    AckCase{0xB2, "Circling Radius Set OK!"}, AckCase{0xB8, "Link Mode Set OK!"},
                    AckCase{0xD0, "Reverse Setting Done!"}, AckCase{0xD1, "Mix Setting Done!"}));

struct SaveNoteCase {
    std::string name;
    std::string shown;
    std::string after;
};

void PrintTo(const SaveNoteCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveNote : public Dispatch, public testing::WithParamInterface<SaveNoteCase> {};

// The note " ---- Save Setting Done" is appended unless the box already holds four dashes
// anywhere: "typed---- by the user" stays as it is, "a --- b" with three gets the note, and an
// empty box becomes the note with its leading space.
TEST_P(SaveNote, IsAddedOnceToWhatTheBoxShows) {
    Run([&](HWND) {
        SetStatus(GetParam().shown.c_str());
        Feed(Reply(protocol::kAcknowledge, {protocol::kSaveSetting}));
        EXPECT_EQ(Status(), GetParam().after);
    });
}

INSTANTIATE_TEST_SUITE_P(
    SaveAcknowledgement, SaveNote,
    testing::Values(SaveNoteCase{"EmptyBox", "", " ---- Save Setting Done"},
                    SaveNoteCase{"AfterAReply", "Read Install Setting Done!",
                                 "Read Install Setting Done! ---- Save Setting Done"},
                    SaveNoteCase{"SecondSave", "Copter Type Set OK! ---- Save Setting Done",
                                 "Copter Type Set OK! ---- Save Setting Done"},
                    SaveNoteCase{"TypedDashes", "typed---- by the user", "typed---- by the user"},
                    SaveNoteCase{"ThreeDashesAreNoMark", "a --- b",
                                 "a --- b ---- Save Setting Done"}),
    [](const testing::TestParamInfo<SaveNoteCase>& info) { return info.param.name; });

// The set command's acknowledgement replaces the text, the first save appends the note, and the
// second finds its four dashes and adds nothing.
TEST_F(Signs, ASetCommandsTextThenTwoSavesReadsTheTextAndOneNote) {
    Run([&](HWND) {
        SetStatus("");
        Feed(Reply(protocol::kAcknowledge, {protocol::kSetCopterType}));
        Feed(Reply(protocol::kAcknowledge, {protocol::kSaveSetting}));
        Feed(Reply(protocol::kAcknowledge, {protocol::kSaveSetting}));
        EXPECT_EQ(Status(), "Copter Type Set OK! ---- Save Setting Done");
    });
}

// Read codes and 0x00 have no acknowledgement text, so the box keeps its marker.
TEST_F(Signs, AcknowledgementsOfOtherCodesChangeNothing) {
    Run([&](HWND) {
        SetStatus(kBefore);
        Feed(Reply(protocol::kAcknowledge, {protocol::kReadCopterParameter}));
        Feed(Reply(protocol::kAcknowledge, {protocol::kReadInstall}));
        Feed(Reply(protocol::kAcknowledge, {0x00}));
        EXPECT_EQ(Status(), kBefore);
    });
}

} // namespace
