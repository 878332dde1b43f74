// The tool on a line that starts cooked, as a real adapter's does, against a unit whose
// settings are bytes that a cooked line changes, drops or echoes: Read All must show each value
// exactly, and each group's Set must carry the same bytes back, with nothing echoed to the unit.

#include "commands_fixture.h"
#include "control_byte_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::UnitSettings;
namespace unitcode = testsupport::unitcode;

// Bytes a cooked line acts on: interrupt, end of file, LF, CR, XON, XOFF, kill line, suspend,
// quit; and bytes above 127 and the frame's own markers.
constexpr std::array<std::uint8_t, 12> kBytesACookedLineActsOn = {
    0x03, 0x04, 0x0A, 0x0D, 0x11, 0x13, 0x15, 0x1A, 0x1C, 0xA5, 0x5A, 0xAA};

// The requests of Read All, in its order.
constexpr std::array<std::uint8_t, 4> kReadAllRequests = {
    unitcode::kReadInstall, unitcode::kReadFrameType, unitcode::kReadCopterParameter,
    unitcode::kReadGimbal};

// Whether the payloads and checksums of the unit's replies to Read All carry every byte that a
// cooked line acts on, some checksum being one of them: the settings that the test starts from
// must keep them.
testing::AssertionResult RepliesCarryWhatACookedLineActsOn(const UnitSettings& s) {
    std::set<std::uint8_t> carried;
    bool actedOnChecksum = false;
    for (std::uint8_t request : kReadAllRequests) {
        const auto reply = testsupport::unitReply(request, s);
        const Bytes frame = testsupport::buildUnitFrame(reply->code, reply->payload);
        const std::uint8_t checksum = frame[frame.size() - 2];
        carried.insert(reply->payload.begin(), reply->payload.end());
        carried.insert(checksum);
        actedOnChecksum =
            actedOnChecksum || std::ranges::count(kBytesACookedLineActsOn, checksum) > 0;
    }
    for (std::uint8_t byte : kBytesACookedLineActsOn) {
        if (!carried.contains(byte)) {
            return testing::AssertionFailure() << "no reply carries byte " << int{byte};
        }
    }
    if (!actedOnChecksum) {
        return testing::AssertionFailure() << "no reply's checksum is one of those bytes";
    }
    return testing::AssertionSuccess();
}

// A value box and the number it must show.
struct ShownNumber {
    int box;
    std::uint32_t value;
};

std::vector<ShownNumber> NumbersOf(const UnitSettings& s) {
    const auto& c = s.copter;
    const auto& g = s.gimbal;
    return {{IDC_ROLL_RC_GAIN, c.rollRcGain},
            {IDC_ROLL_AUX, c.rollAux},
            {IDC_ROLL_P, c.rollP},
            {IDC_ROLL_I, c.rollI},
            {IDC_PITCH_RC_GAIN, c.pitchRcGain},
            {IDC_PITCH_AUX, c.pitchAux},
            {IDC_PITCH_P, c.pitchP},
            {IDC_PITCH_I, c.pitchI},
            {IDC_YAW_RC_GAIN, c.yawRcGain},
            {IDC_YAW_AUX, c.yawAux},
            {IDC_YAW_P, c.yawP},
            {IDC_YAW_I, c.yawI},
            {IDC_VERTICAL_P, c.verticalP},
            {IDC_VERTICAL_I, c.verticalI},
            {IDC_VERTICAL_AUX, c.verticalAux},
            {IDC_NAV_P, c.navP},
            {IDC_NAV_I, c.navI},
            {IDC_GIMBAL_ROLL_GAIN, g.rollGain},
            {IDC_GIMBAL_PITCH_GAIN, g.pitchGain},
            {IDC_GIMBAL_ROLL_NEUTRAL, g.rollNeutral},
            {IDC_GIMBAL_PITCH_NEUTRAL, g.pitchNeutral}};
}

// A group's Set button and the message, code and payload, that must reach the unit.
struct GroupSet {
    int button;
    Bytes message;
};

std::uint8_t High(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}
std::uint8_t Low(std::uint16_t value) {
    return static_cast<std::uint8_t>(value);
}

std::vector<GroupSet> SetsOf(const UnitSettings& s) {
    const auto& c = s.copter;
    const auto& g = s.gimbal;
    return {
        {IDC_SET_INSTALL, {unitcode::kSetInstall, s.installDirection}},
        {IDC_SET_MIXER_TYPE, {unitcode::kSetFrameType, s.frameType}},
        // The command's order: roll, pitch and yaw each RC gain, aux, P, I; then vertical and
        // navigation.
        {IDC_SET_PARAMETERS,
         {unitcode::kSetCopterParameter, c.rollRcGain, c.rollAux, c.rollP, c.rollI, c.pitchRcGain,
          c.pitchAux, c.pitchP, c.pitchI, c.yawRcGain, c.yawAux, c.yawP, c.yawI, c.verticalP,
          c.verticalI, c.verticalAux, c.navP, c.navI}},
        {IDC_SET_GIMBAL,
         {unitcode::kSetGimbal, g.rollReverse, g.pitchReverse, g.rollGain, g.pitchGain,
          High(g.rollNeutral), Low(g.rollNeutral), High(g.pitchNeutral), Low(g.pitchNeutral)}},
    };
}

class CookedLine : public CommandTest {
protected:
    void ExpectShown(const UnitSettings& s) {
        for (const ShownNumber& number : NumbersOf(s)) {
            EXPECT_EQ(TextOfControl(dialog, number.box), std::to_string(number.value))
                << "box " << number.box;
        }
        for (const InstallShown& install : kInstallShown) {
            EXPECT_EQ(Ticked(dialog, install.radio),
                      install.radio == kInstallShown[s.installDirection].radio)
                << "radio " << install.radio;
        }
        EXPECT_EQ(Selected(dialog.m_installList), kInstallShown[s.installDirection].listEntry);
        EXPECT_EQ(Selected(dialog.m_mixerTypeList), kFrameTypes[s.frameType]);
        EXPECT_EQ(Ticked(dialog, IDC_GIMBAL_ROLL_REVERSE), s.gimbal.rollReverse == 1);
        EXPECT_EQ(Ticked(dialog, IDC_GIMBAL_PITCH_REVERSE), s.gimbal.pitchReverse == 1);
    }

    // The unit's whole record: these messages as good frames, and no other bytes.
    void ExpectUnitReceivedOnly(const std::vector<Bytes>& messages) {
        EXPECT_EQ(ReceivedMessages(), messages);
        for (const testsupport::RejectedBytes& run : unit.rejected()) {
            ADD_FAILURE() << "bytes of no frame reached the unit: "
                          << testing::PrintToString(run.bytes);
        }
    }
};

TEST_F(CookedLine, ReadAllShowsEveryByteExactlyAndEachSetSendsTheSameBytesBack) {
    const UnitSettings start = testsupport::controlByteSettings();
    ASSERT_TRUE(RepliesCarryWhatACookedLineActsOn(start));
    unit.setWorking(start);
    unit.setSaved(start);
    Run([&](HWND) {
        OpenPort();
        Click(IDC_READ_ALL);
        const bool readAllDone = PumpUntilStatus("Read Pantilt Parameter Done!");
        std::vector<Bytes> expected;
        for (std::uint8_t request : kReadAllRequests) {
            expected.push_back({request});
        }
        ExpectUnitReceivedOnly(expected);
        ASSERT_TRUE(readAllDone) << Status();
        ExpectShown(start);

        for (const GroupSet& set : SetsOf(start)) {
            Click(set.button);
            expected.push_back(set.message);
            expected.push_back({unitcode::kSave});
        }
        EXPECT_TRUE(unit.waitForFrames(expected.size(), 5s));
        EXPECT_TRUE(PumpUntilStatus("Copter Pantilt Parameter Set OK! ---- Save Setting Done"))
            << Status();
        ExpectUnitReceivedOnly(expected);
        EXPECT_EQ(unit.working(), start);
        EXPECT_TRUE(boxes.calls().empty());
    });
}

} // namespace
