/*
 * Builds the unit's outgoing frames, packs and unpacks the big-endian fields they carry, and
 * converts values between the dialog's list indices or units and the device codes. It also defines
 * the catalogue tables that the header declares extern, with linear lookups by code. BuildFrame
 * depends on Checksum, which sums from the length byte up to the end of the payload. The encoding
 * functions hold no state and can be called in any order.
 */
#include "protocol.h"

#include <algorithm>

namespace protocol {

// Starts at the length byte, so the two header bytes never count. For A5 5A 04 86 the sum is 0x04
// + 0x86 = 0x8A. When length is 2 or less the loop does not run and the result is 0.
std::uint8_t Checksum(const std::uint8_t* frame, std::size_t length) {
    std::uint8_t sum = 0;
    for (std::size_t i = kOffsetLength; i < length; ++i) {
        sum = static_cast<std::uint8_t>(sum + frame[i]); // the carry is dropped
    }
    return sum;
}

// L is 4 plus the payload size, and the frame fills indices 0 .. L+1. For the empty save command,
// L = 4 and the frame is A5 5A 04 86 8A AA, so the size returned is 6.
std::size_t BuildFrame(std::span<std::uint8_t> out, std::uint8_t code,
                       std::span<const std::uint8_t> payload) {
    const std::size_t length = kMinLength + payload.size();
    // Both limits are checked before any byte is written, so on failure `out` keeps its old
    // contents.
    if (length > kMaxLength || out.size() < length + 2) {
        return 0;
    }
    out[0] = kHeader0;
    out[1] = kHeader1;
    out[kOffsetLength] = static_cast<std::uint8_t>(length);
    out[kOffsetCode] = code;
    std::copy(payload.begin(), payload.end(), out.begin() + kOffsetPayload);
    // The checksum sits at index L, right after the last payload byte at L-1, and the trailer
    // follows it.
    out[length] = Checksum(out.data(), length);
    out[length + 1] = kTrailer;
    return length + 2;
}

// Most significant byte first. For example, 300 = 0x012C is written as 01 2C, and any bits above
// 16 are lost.
void PutU16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t GetU16(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 8) | at[1];
}

std::uint32_t GetU32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint8_t InstallToDevice(std::int32_t index) {
    // Widened so that the largest index cannot overflow; the remainder keeps the dividend's
    // sign, and only the low byte travels.
    return static_cast<std::uint8_t>((std::int64_t{index} + 2) % 4);
}

// This undoes InstallToDevice. Index 1 goes out as 3, and (3 + 2) % 4 brings it back to 1.
std::int32_t InstallFromDevice(std::uint8_t code) {
    return ((code & 0x03) + 2) % 4;
}

std::uint8_t SwitchModeToDevice(std::uint32_t index) {
    // The list order is Go Home, Line, Circle, Path, so index 1 (Line) is sent as 0x03.
    static constexpr std::array<std::uint8_t, 4> kCodes = {0x00, 0x03, 0x01, 0x02};
    return index < kCodes.size() ? kCodes[index] : kSwitchNull;
}

std::int32_t SwitchModeFromDevice(std::int32_t code) {
    switch (code) {
    case 0x00:
        return 0; // "Go Home"
    case 0x01:
    case 0x04:
        return 2; // "Circle"
    case 0x02:
        return 3; // "Path"
    case 0x03:
    case 0x05:
        return 1; // "Line"
    default:
        return kSwitchNullIndex;
    }
}

// Indices 0 to 2 pass through unchanged. Index 4 becomes (4 - 3) | 0x80 = 0x81.
std::uint8_t MixToDevice(std::uint8_t index) {
    if (index <= 2) {
        return index;
    }
    return static_cast<std::uint8_t>((index - 3) | 0x80);
}

std::int32_t MixFromDevice(std::uint8_t code) {
    // 0x81 reads back as 1 + 3 = 4. Bytes from 0x10 to 0x7F also take the low-nibble path.
    return code < 0x10 ? code : (code & 0x0F) + 3;
}

std::uint8_t ReverseFlagToDevice(std::int32_t flag) {
    // The outer cast drops the bits pushed above bit 7. A flag of 1 gives 0x10, and a flag of 0x10
    // gives 0x00.
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(flag) << 4);
}

ReverseFlags ReverseFromDevice(std::uint8_t bits) {
    return {bits & 0x01, (bits >> 1) & 0x01, (bits >> 2) & 0x01, (bits >> 3) & 0x01};
}

std::uint8_t SpeedKmhToDevice(std::uint32_t kmh) {
    // Each step in double precision; truncation toward zero, then the low byte.
    const double metresPerSecond = static_cast<double>(kmh) / 3.6 + 0.5;
    // Adding 0.5 before truncating rounds to the nearest whole number. 45 km/h gives 12.5 + 0.5 =
    // 13, and 40 km/h gives 11.61, which truncates to 11.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(metresPerSecond));
}

std::uint32_t SpeedDeviceToKmh(std::uint8_t metresPerSecond) {
    // Rounds to the nearest km/h, so 11 m/s gives 39.6 + 0.5, which truncates to 40 and restores
    // the 40 typed in.
    return static_cast<std::uint32_t>(static_cast<double>(metresPerSecond) * 3.6 + 0.5);
}

using enum CopterParam;

// Follows the enum's declaration order, which is also the order of kCopterParamMembers.
const std::array<CopterParam, kCopterParamCount> kCopterParamCommandOrder = {
    RollRcGain, RollAux, RollP, RollI,     PitchRcGain, PitchAux,    PitchP, PitchI, YawRcGain,
    YawAux,     YawP,    YawI,  VerticalP, VerticalI,   VerticalAux, NavP,   NavI,
};

// Differs from the command order. For example, payload byte 2 here holds PitchRcGain, and RollP
// follows PitchI.
const std::array<CopterParam, kCopterParamCount> kCopterParamReplyOrder = {
    RollRcGain, RollAux, PitchRcGain, PitchAux,  YawRcGain, YawAux,      PitchP, PitchI, RollP,
    RollI,      YawP,    YawI,        VerticalP, VerticalI, VerticalAux, NavP,   NavI,
};

// The read request and the reply of maximum distance share the code 0x70. Set-command slots left
// unlisted are zero-filled.
const std::array<SettingsGroup, 11> kSettingsGroups = {{
    {"maximum distance", kReadMaxDistance, kReplyMaxDistance, {kSetMaxDistance}},
    {"mounting direction", kReadInstall, kReplyInstall, {kSetInstall}},
    {"fixed-wing gains",
     kReadGains,
     kReplyGains,
     {kSetAilGain, kSetEleGain, kSetThrGain, kSetRudGain}},
    {"switch modes", kReadSwitch, kReplySwitch, {kSetSwitch}},
    {"copter parameters", kReadCopterParameter, kReplyCopterParameter, {kSetCopterParameter}},
    {"frame type", kReadCopterType, kReplyCopterType, {kSetCopterType}},
    {"gimbal", kReadGimbal, kReplyGimbal, {kSetGimbal}},
    {"link mode", kReadLinkMode, kReplyLinkMode, {kSetLinkMode}},
    {"circling radius and cruising speed",
     kReadRadiusSpeed,
     kReplyRadiusSpeed,
     {kSetCirclingRadius, kSetCruisingSpeed}},
    {"servo reverse", kReadReverse, kReplyReverse, {kSetReverse}},
    {"wing mixing", kReadMix, kReplyMix, {kSetMix}},
}};

const std::array<std::uint8_t, 11> kReadRequests = {
    kReadMaxDistance,     kReadInstall,    kReadGains,  kReadSwitch,
    kReadCopterParameter, kReadCopterType, kReadGimbal, kReadLinkMode,
    kReadRadiusSpeed,     kReadReverse,    kReadMix,
};

// The length is 4 plus the payload size. For example, the copter parameters give 4 + 17 = 21,
// which is a frame of 23 bytes.
const std::array<CommandInfo, 18> kCommands = {{
    {kSetMaxDistance, "Max Distance", 8},
    {kGyroInit, "Gyro Init", 4},
    {kSetInstall, "Install Setting", 5},
    {kSaveSetting, "Save Setting", 4},
    {kRecordNeutral, "Record Neutral Attitude", 4},
    {kSetAilGain, "AIL Gain", 5},
    {kSetEleGain, "ELE Gain", 5},
    {kSetThrGain, "THR Gain", 5},
    {kSetRudGain, "RUD Gain", 5},
    {kSetSwitch, "Switch", 7},
    {kSetCopterParameter, "Copter Parameter", 21},
    {kSetCopterType, "Copter Type", 5},
    {kSetGimbal, "Copter Pantilt Parameter", 12},
    {kSetCruisingSpeed, "Cruising Speed", 5},
    {kSetCirclingRadius, "Circling Radius", 6},
    {kSetLinkMode, "Link Mode", 5},
    {kSetReverse, "Reverse Setting", 8},
    {kSetMix, "Mix Setting", 5},
}};

// The radius-and-speed reply reads its radius at offsets 7 and 8, and the checksum comes after
// them, so L must be at least 9.
const std::array<ReplyInfo, 15> kReplies = {{
    {kReplyMaxDistance, "maximum distance", 8},
    {kReplyInstall, "mounting direction", 5},
    {kReplyGains, "fixed-wing gains", 8},
    {kReplySwitch, "switch modes", 7},
    {kReplyCopterParameter, "copter parameters", 21},
    {kReplyCopterType, "frame type", 5},
    {kReplyGimbal, "gimbal", 12},
    {kReplyLinkMode, "link mode", 5},
    {kReplyRadiusSpeed, "circling radius and cruising speed", 9},
    {kReplyReverse, "servo reverse", 5},
    {kReplyMix, "wing mixing", 5},
    {kAcknowledge, "acknowledgement", 5},
    {kStatus1, "status", 4},
    {kStatus2, "status", 4},
    {kStatus3, "status", 4},
}};

// Only codes in kCommands are found. A read-request code such as 0x84 returns nullptr.
const CommandInfo* FindCommand(std::uint8_t code) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [code](const CommandInfo& c) { return c.code == code; });
    return it == kCommands.end() ? nullptr : &*it;
}

const ReplyInfo* FindReply(std::uint8_t code) {
    const auto it = std::find_if(kReplies.begin(), kReplies.end(),
                                 [code](const ReplyInfo& r) { return r.code == code; });
    return it == kReplies.end() ? nullptr : &*it;
}

} // namespace protocol
