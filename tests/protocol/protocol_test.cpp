/*
 * Checks the protocol's frame builder, command and reply catalogues and value conversions against
 * fixed byte vectors. Build turns a code and payload into the exact bytes of a frame, and the
 * parameterised cases compare whole frames. The U16 and U32 helpers supply big-endian payload
 * bytes. The remaining tests pin the framing arithmetic, catalogue lengths, parameter orders and
 * each field conversion, including what happens at range ends and with unknown codes.
 */
#include "protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace protocol;

// Only the first size bytes are kept, so a refused frame, which reports size 0, comes back as an
// empty vector.
Bytes Build(std::uint8_t code, const Bytes& payload) {
    std::array<std::uint8_t, kMaxFrameSize> buffer{};
    const std::size_t size = BuildFrame(buffer, code, payload);
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

Bytes U16(std::uint32_t value) {
    Bytes b(2);
    PutU16(b.data(), value);
    return b;
}

Bytes U32(std::uint32_t value) {
    Bytes b(4);
    PutU32(b.data(), value);
    return b;
}

struct FrameCase {
    std::string name;
    std::uint8_t code;
    Bytes payload;
    Bytes expected;
};

// Lets GoogleTest name a failing case by its name instead of dumping its bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes one FrameCase per instance; the lambda at the end of the instantiation uses each case's
// name as the test name, so names must be unique identifiers.
class FrameVectors : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameVectors, BuildsExactBytes) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(Build(c.code, c.payload), c.expected);
}

// Each frame is built from the dialog-side values through the conversions, so a fault in a
// conversion shows here as well as one in the framing.
INSTANTIATE_TEST_SUITE_P(
    KnownFrames, FrameVectors,
    testing::Values(
        FrameCase{"Save", kSaveSetting, {}, {0xA5, 0x5A, 0x04, 0x86, 0x8A, 0xAA}},
        FrameCase{
            "ReadCopterParameter", kReadCopterParameter, {}, {0xA5, 0x5A, 0x04, 0x99, 0x9D, 0xAA}},
        FrameCase{"ReadInstall", kReadInstall, {}, {0xA5, 0x5A, 0x04, 0x84, 0x88, 0xAA}},
        FrameCase{
            "CopterTypeHexaX", kSetCopterType, {3}, {0xA5, 0x5A, 0x05, 0x9C, 0x03, 0xA4, 0xAA}},
        FrameCase{"MaxDistance1000",
                  kSetMaxDistance,
                  U32(1000),
                  {0xA5, 0x5A, 0x08, 0x71, 0x00, 0x00, 0x03, 0xE8, 0x64, 0xAA}},
        FrameCase{"CirclingRadius100",
                  kSetCirclingRadius,
                  U16(100),
                  {0xA5, 0x5A, 0x06, 0xB2, 0x00, 0x64, 0x1C, 0xAA}},
        FrameCase{"SwitchGoHomeLineNull",
                  kSetSwitch,
                  {SwitchModeToDevice(0), SwitchModeToDevice(1), SwitchModeToDevice(4)},
                  {0xA5, 0x5A, 0x07, 0x98, 0x00, 0x03, 0xFF, 0xA1, 0xAA}},
        FrameCase{"MixElevonRudNav",
                  kSetMix,
                  {MixToDevice(4)},
                  {0xA5, 0x5A, 0x05, 0xD1, 0x81, 0x57, 0xAA}},
        FrameCase{"ReverseAileronAndRudder",
                  kSetReverse,
                  {ReverseFlagToDevice(1), ReverseFlagToDevice(0), ReverseFlagToDevice(0),
                   ReverseFlagToDevice(1)},
                  {0xA5, 0x5A, 0x08, 0xD0, 0x10, 0x00, 0x00, 0x10, 0xF8, 0xAA}},
        FrameCase{
            "Gimbal",
            kSetGimbal,
            {0, 1, 50, 60, U16(1500)[0], U16(1500)[1], U16(1500)[0], U16(1500)[1]},
            {0xA5, 0x5A, 0x0C, 0x9E, 0x00, 0x01, 0x32, 0x3C, 0x05, 0xDC, 0x05, 0xDC, 0xDB, 0xAA}},
        FrameCase{"AcknowledgeCopterType",
                  kAcknowledge,
                  {kSetCopterType},
                  {0xA5, 0x5A, 0x05, 0xFA, 0x9C, 0x9B, 0xAA}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// Each frame is the two header bytes, a length byte of payload size plus 4, the code, the payload,
// a checksum and 0xAA, so 17 payload bytes give length 21 (0x15) and 23 bytes in all. The checksum
// leaves out the two header bytes: 0xFF + 0xFF + 0xFF = 765, which is 0xFD modulo 256.
TEST(Frame, ChecksumDropsTheCarry) {
    // 0x15 + 0x9A + 17 * 0x64 = 1875, which is 0x53 modulo 256.
    const Bytes frame = Build(kSetCopterParameter, Bytes(17, 100));
    ASSERT_EQ(frame.size(), kLongestCommand);
    EXPECT_EQ(frame[21], 0x53);
    EXPECT_EQ(Checksum(Bytes{0xA5, 0x5A, 0xFF, 0xFF, 0xFF}.data(), 5), 0xFD);
}

// With the payload bytes 1..17 a shifted or missing byte would be visible, unlike an all-equal
// payload.
TEST(Frame, LongestCommandIsBuiltInFull) {
    Bytes payload(17);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<std::uint8_t>(i + 1);
    }
    const Bytes frame = Build(kSetCopterParameter, payload);
    ASSERT_EQ(frame.size(), 23u);
    EXPECT_EQ(frame[0], 0xA5);
    EXPECT_EQ(frame[1], 0x5A);
    EXPECT_EQ(frame[2], 21);
    EXPECT_EQ(frame[3], 0x9A);
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 21), payload);
    EXPECT_EQ(frame[21], Checksum(frame.data(), 21));
    EXPECT_EQ(frame[22], 0xAA);
    // The catalogue length is the frame's length byte, and the frame is two bytes longer.
    EXPECT_EQ(FindCommand(kSetCopterParameter)->length + 2u, frame.size());
}

// A read request has no payload, so the checksum is just the length plus the code, 4 + code.
TEST(Frame, EveryReadRequestIsSixBytes) {
    for (std::uint8_t code : kReadRequests) {
        SCOPED_TRACE(code);
        const Bytes frame = Build(code, {});
        EXPECT_EQ(frame,
                  (Bytes{0xA5, 0x5A, 0x04, code, static_cast<std::uint8_t>(4 + code), 0xAA}));
    }
}

// A one-byte payload needs 7 bytes, so the 6-byte buffer is refused and left all zero. A 251-byte
// payload gives a length byte of 255 and a 257-byte frame; 252 would need a length of 256, which
// no byte can hold, so it is refused.
TEST(Frame, RefusesWhatDoesNotFit) {
    std::array<std::uint8_t, 6> small{};
    EXPECT_EQ(BuildFrame(small, kSetInstall, Bytes{1}), 0u);
    EXPECT_EQ(small, (std::array<std::uint8_t, 6>{}));
    std::array<std::uint8_t, 300> large{};
    EXPECT_EQ(BuildFrame(large, 0x01, Bytes(251, 0)), kMaxFrameSize);
    EXPECT_EQ(BuildFrame(large, 0x01, Bytes(252, 0)), 0u);
}

// The table lists all 18 commands, and the size check makes sure none is missing or extra.
TEST(Catalogue, EveryCommandHasTheLengthOfTheProtocol) {
    const std::pair<std::uint8_t, std::uint8_t> lengths[] = {
        {0x71, 8},  {0x82, 4}, {0x83, 5}, {0x86, 4}, {0x88, 4},  {0x8F, 5},
        {0x91, 5},  {0x92, 5}, {0x93, 5}, {0x98, 7}, {0x9A, 21}, {0x9C, 5},
        {0x9E, 12}, {0xB0, 5}, {0xB2, 6}, {0xB8, 5}, {0xD0, 8},  {0xD1, 5},
    };
    ASSERT_EQ(kCommands.size(), std::size(lengths));
    for (const auto& [code, length] : lengths) {
        const CommandInfo* command = FindCommand(code);
        ASSERT_NE(command, nullptr) << int{code};
        EXPECT_EQ(int{command->length}, int{length}) << int{code};
    }
    EXPECT_EQ(FindCommand(0x90), nullptr); // the aileron gain is 0x8F, never 0x90
    // Read requests are frames without a payload and have no entry in the command catalogue.
    EXPECT_EQ(FindCommand(kReadCopterParameter), nullptr);
}

// A reply's length is a minimum, not an exact value.
TEST(Catalogue, EveryMessageOfTheUnitHasTheLeastLengthOfTheProtocol) {
    const std::pair<std::uint8_t, std::uint8_t> leastLengths[] = {
        {0x70, 8}, {0x85, 5}, {0x95, 8}, {0x97, 7}, {0x99, 21}, {0x9B, 5}, {0x9D, 12}, {0xB7, 5},
        {0xBB, 9}, {0xDB, 5}, {0xDD, 5}, {0xFA, 5}, {0xF1, 4},  {0xF2, 4}, {0xF3, 4},
    };
    ASSERT_EQ(kReplies.size(), std::size(leastLengths));
    for (const auto& [code, length] : leastLengths) {
        const ReplyInfo* reply = FindReply(code);
        ASSERT_NE(reply, nullptr) << int{code};
        EXPECT_EQ(int{reply->leastLength}, int{length}) << int{code};
    }
}

// Each group's reply uses its read request's code or the next one up. A zero in setCommands is an
// empty slot and is skipped.
TEST(Catalogue, GroupsPairRequestsWithReplies) {
    for (const SettingsGroup& g : kSettingsGroups) {
        SCOPED_TRACE(g.name);
        const bool sameCode = g.reply == g.readRequest;
        const bool nextCode = g.reply == g.readRequest + 1;
        EXPECT_TRUE(sameCode || nextCode);
        EXPECT_NE(FindReply(g.reply), nullptr);
        for (std::uint8_t command : g.setCommands) {
            if (command != 0) {
                EXPECT_NE(FindCommand(command), nullptr);
            }
        }
    }
    // 0x86 is the save command, which has no reply entry.
    EXPECT_EQ(FindReply(0x86), nullptr);
}

// Commands and replies carry the same parameters in different byte orders, so a setting must be
// mapped through the order that matches the direction.
TEST(Layout, CopterParameterOrdersDifferWhereTheyShould) {
    // Agree at payload bytes 0, 1, 6, 7 and 10..16; differ at 2..5, 8 and 9.
    for (std::size_t k = 0; k < kCopterParamCount; ++k) {
        const bool differs = (k >= 2 && k <= 5) || k == 8 || k == 9;
        EXPECT_EQ(kCopterParamCommandOrder[k] != kCopterParamReplyOrder[k], differs) << k;
    }
    using enum CopterParam;
    EXPECT_EQ(kCopterParamReplyOrder[2], PitchRcGain);
    EXPECT_EQ(kCopterParamReplyOrder[8], RollP);
    EXPECT_EQ(kCopterParamCommandOrder[2], RollP);
    EXPECT_EQ(kCopterParamCommandOrder[8], YawRcGain);
}

// Values are cut to the field's width: 65536 needs bit 16 and becomes 0x0000 in two bytes.
TEST(Values, MultiByteValuesAreBigEndianAndCut) {
    EXPECT_EQ(U16(300), (Bytes{0x01, 0x2C}));
    EXPECT_EQ(U16(65536), (Bytes{0x00, 0x00}));
    EXPECT_EQ(U32(4294967295u), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GetU32(Bytes{0x00, 0x01, 0x86, 0xA0}.data()), 100000u);
    EXPECT_EQ(GetU16(Bytes{0x01, 0xF4}.data()), 500u);
}

TEST(Values, MountingDirectionBothWays) {
    // Index and code differ in the bit of value 2, so 0 maps to 2 and 1 maps to 3. Only the two
    // low bits are used both ways: -1 gives code 1, and 0xFF reads as 3.
    const std::array<std::uint8_t, 4> codes = {2, 3, 0, 1};
    for (std::int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(InstallToDevice(index), codes[static_cast<std::size_t>(index)]);
        EXPECT_EQ(InstallFromDevice(InstallToDevice(index)), index);
    }
    EXPECT_EQ(InstallToDevice(-1), 1);
    EXPECT_EQ(InstallFromDevice(6), InstallFromDevice(2)); // two low bits only
    EXPECT_EQ(InstallFromDevice(0xFF), InstallFromDevice(3));
}

TEST(Values, SwitchModeBothWaysWithTheReplyExtras) {
    for (std::uint32_t index = 0; index < 5; ++index) {
        EXPECT_EQ(SwitchModeFromDevice(SwitchModeToDevice(index)), static_cast<int>(index));
    }
    // Any index the list doesn't hold, including the all-ones no-selection value, is sent as
    // kSwitchNull.
    EXPECT_EQ(SwitchModeToDevice(0xFFFFFFFFu), kSwitchNull); // no selection
    EXPECT_EQ(SwitchModeToDevice(5), kSwitchNull);
    EXPECT_EQ(SwitchModeFromDevice(0x04), 2); // "Circle"
    EXPECT_EQ(SwitchModeFromDevice(0x05), 1); // "Line"
    for (int code = 0x06; code <= 0xFF; ++code) {
        EXPECT_EQ(SwitchModeFromDevice(code), kSwitchNullIndex) << code;
    }
}

TEST(Values, WingMixingBothWays) {
    // Indexes 3..5 are 0..2 with bit 0x80 set. From the device, a byte below 0x10 is its own
    // index, and any other byte gives its low nibble plus 3: 0x81 gives 4, 0x8F gives 18.
    const std::array<std::uint8_t, 6> codes = {0x00, 0x01, 0x02, 0x80, 0x81, 0x82};
    for (std::uint8_t index = 0; index < 6; ++index) {
        EXPECT_EQ(MixToDevice(index), codes[index]);
        EXPECT_EQ(MixFromDevice(codes[index]), index);
    }
    EXPECT_EQ(MixFromDevice(0x03), 3); // below 0x10: the byte itself
    EXPECT_EQ(MixFromDevice(0x06), 6); // names no entry
    EXPECT_EQ(MixFromDevice(0x10), 3); // low nibble plus 3
    EXPECT_EQ(MixFromDevice(0xF2), 5);
    EXPECT_EQ(MixFromDevice(0x8F), 18); // names no entry
}

TEST(Values, ServoReverseEncodings) {
    // A reversed servo is sent as 0x10. Read back, bits 0..3 are the aileron, elevator, throttle
    // and rudder flags, so 0x09 sets the first and the last; 0xF6 has low nibble 0110, so two
    // flags are set.
    EXPECT_EQ(ReverseFlagToDevice(0), 0x00);
    EXPECT_EQ(ReverseFlagToDevice(1), 0x10);
    const ReverseFlags flags = ReverseFromDevice(0x09);
    EXPECT_EQ(flags.aileron, 1);
    EXPECT_EQ(flags.elevator, 0);
    EXPECT_EQ(flags.throttle, 0);
    EXPECT_EQ(flags.rudder, 1);
    const ReverseFlags high = ReverseFromDevice(0xF6); // bits 7..4 are not read
    EXPECT_EQ(high.aileron + high.elevator + high.throttle + high.rudder, 2);
}

TEST(Values, CruisingSpeedConversions) {
    // The pairs fit km/h divided by 3.6, rounded and cut to a byte: 100 / 3.6 = 27.8 gives 28, and
    // 920 / 3.6 = 255.6 rounds to 256, which wraps to 0.
    const std::array<std::pair<std::uint32_t, std::uint8_t>, 11> toDevice = {{
        {0, 0},
        {1, 0},
        {2, 1},
        {9, 3},
        {27, 8},
        {36, 10},
        {100, 28},
        {918, 255},
        {919, 255},
        {920, 0},
        {4294967295u, static_cast<std::uint8_t>(1193046471)},
    }};
    for (auto [kmh, byte] : toDevice) {
        EXPECT_EQ(SpeedKmhToDevice(kmh), byte) << kmh;
    }
    // The other way multiplies by 3.6 and rounds: 14 gives 50.4, so 50, and 255 gives 918.
    const std::array<std::pair<std::uint8_t, std::uint32_t>, 6> fromDevice = {{
        {0, 0},
        {1, 4},
        {5, 18},
        {10, 36},
        {14, 50},
        {255, 918},
    }};
    for (auto [byte, kmh] : fromDevice) {
        EXPECT_EQ(SpeedDeviceToKmh(byte), kmh) << int{byte};
    }
}

} // namespace
