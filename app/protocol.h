// The unit's frame protocol: frame layout, checksum, codes, value encodings and the catalogue
// of every message in both directions. Every sender and the receive side take their bytes
// from here, so the protocol lives in one place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace protocol {

// Frame: A5 5A, L, code, payload (L - 4 bytes), checksum, AA; L + 2 bytes in all.
inline constexpr std::uint8_t kHeader0 = 0xA5;
inline constexpr std::uint8_t kHeader1 = 0x5A;
inline constexpr std::uint8_t kTrailer = 0xAA;
inline constexpr std::size_t kOffsetLength = 2;
inline constexpr std::size_t kOffsetCode = 3;
inline constexpr std::size_t kOffsetPayload = 4;
inline constexpr std::size_t kMinLength = 4;       // L of a frame with a code and no payload
inline constexpr std::size_t kMaxLength = 255;     // largest L the length byte can hold
inline constexpr std::size_t kMaxFrameSize = 257;  // L + 2 for L = 255
inline constexpr std::size_t kLongestCommand = 23; // the copter-parameter command 0x9A

// Read requests (no payload).
inline constexpr std::uint8_t kReadMaxDistance = 0x70;
inline constexpr std::uint8_t kReadInstall = 0x84;
inline constexpr std::uint8_t kReadGains = 0x94;
inline constexpr std::uint8_t kReadSwitch = 0x96;
inline constexpr std::uint8_t kReadCopterParameter = 0x99;
inline constexpr std::uint8_t kReadCopterType = 0x9B;
inline constexpr std::uint8_t kReadGimbal = 0x9D;
inline constexpr std::uint8_t kReadLinkMode = 0xB6;
inline constexpr std::uint8_t kReadRadiusSpeed = 0xBA;
inline constexpr std::uint8_t kReadReverse = 0xDA;
inline constexpr std::uint8_t kReadMix = 0xDC;

// Commands; each is acknowledged by kAcknowledge echoing its code.
inline constexpr std::uint8_t kSetMaxDistance = 0x71;
inline constexpr std::uint8_t kGyroInit = 0x82;
inline constexpr std::uint8_t kSetInstall = 0x83;
inline constexpr std::uint8_t kSaveSetting = 0x86;
inline constexpr std::uint8_t kRecordNeutral = 0x88;
inline constexpr std::uint8_t kSetAilGain = 0x8F;
inline constexpr std::uint8_t kSetEleGain = 0x91;
inline constexpr std::uint8_t kSetThrGain = 0x92;
inline constexpr std::uint8_t kSetRudGain = 0x93;
inline constexpr std::uint8_t kSetSwitch = 0x98;
inline constexpr std::uint8_t kSetCopterParameter = 0x9A;
inline constexpr std::uint8_t kSetCopterType = 0x9C;
inline constexpr std::uint8_t kSetGimbal = 0x9E;
inline constexpr std::uint8_t kSetCruisingSpeed = 0xB0;
inline constexpr std::uint8_t kSetCirclingRadius = 0xB2;
inline constexpr std::uint8_t kSetLinkMode = 0xB8;
inline constexpr std::uint8_t kSetReverse = 0xD0;
inline constexpr std::uint8_t kSetMix = 0xD1;

// Replies of the unit.
inline constexpr std::uint8_t kReplyMaxDistance = 0x70;
inline constexpr std::uint8_t kReplyInstall = 0x85;
inline constexpr std::uint8_t kReplyGains = 0x95;
inline constexpr std::uint8_t kReplySwitch = 0x97;
inline constexpr std::uint8_t kReplyCopterParameter = 0x99;
inline constexpr std::uint8_t kReplyCopterType = 0x9B;
inline constexpr std::uint8_t kReplyGimbal = 0x9D;
inline constexpr std::uint8_t kReplyLinkMode = 0xB7;
inline constexpr std::uint8_t kReplyRadiusSpeed = 0xBB;
inline constexpr std::uint8_t kReplyReverse = 0xDB;
inline constexpr std::uint8_t kReplyMix = 0xDD;
inline constexpr std::uint8_t kAcknowledge = 0xFA;
inline constexpr std::uint8_t kStatus1 = 0xF1;
inline constexpr std::uint8_t kStatus2 = 0xF2;
inline constexpr std::uint8_t kStatus3 = 0xF3;

// --- Frames -------------------------------------------------------------------------------

// Sum modulo 256 of bytes 2 .. L-1 of a frame whose length byte is `length` (0 for L <= 2).
std::uint8_t Checksum(const std::uint8_t* frame, std::size_t length);

// Writes the frame of `code` with `payload` into `out` from byte 0 and returns its size
// (L + 2). Returns 0 and writes nothing when the frame would not fit in `out` or L > 255.
std::size_t BuildFrame(std::span<std::uint8_t> out, std::uint8_t code,
                       std::span<const std::uint8_t> payload);

// --- Multi-byte values: most significant byte first, cut to the field's width -------------

void PutU16(std::uint8_t* at, std::uint32_t value);
void PutU32(std::uint8_t* at, std::uint32_t value);
std::uint32_t GetU16(const std::uint8_t* at);
std::uint32_t GetU32(const std::uint8_t* at);

// --- Value codes --------------------------------------------------------------------------

// Mounting direction: list index 0 front, 1 right, 2 back, 3 left. The device code is
// (index + 2) mod 4 by signed remainder, cut to a byte (index -1 gives 1).
std::uint8_t InstallToDevice(std::int32_t index);
// Reply byte to list index: only the two low bits count.
std::int32_t InstallFromDevice(std::uint8_t code);

// Switch modes: list index 0 "Go Home", 1 "Line", 2 "Circle", 3 "Path", 4 "Null".
inline constexpr std::uint8_t kSwitchNull = 0xFF;
inline constexpr std::int32_t kSwitchNullIndex = 4;
// Any index but 0..3 (-1 arrives as 0xFFFFFFFF) is "Null".
std::uint8_t SwitchModeToDevice(std::uint32_t index);
// Replies also use 4 for "Circle" and 5 for "Line"; every other byte reads as "Null".
std::int32_t SwitchModeFromDevice(std::int32_t code);

// Wing mixing: list index 0..5 to 0x00, 0x01, 0x02, 0x80, 0x81, 0x82 (8-bit arithmetic on the
// index's low byte, as the command is defined).
std::uint8_t MixToDevice(std::uint8_t index);
// Reply byte to list index: below 0x10 the byte itself, else its low nibble plus 3.
std::int32_t MixFromDevice(std::uint8_t code);

// Fixed-wing servo reverse: one command byte per flag, shifted left by four (0x00 / 0x10).
std::uint8_t ReverseFlagToDevice(std::int32_t flag);
// Reply byte: bit 0 aileron, 1 elevator, 2 throttle, 3 rudder.
struct ReverseFlags {
    std::int32_t aileron, elevator, throttle, rudder;
};
ReverseFlags ReverseFromDevice(std::uint8_t bits);

// Cruising speed: km/h in the dialog, whole metres per second on the line.
std::uint8_t SpeedKmhToDevice(std::uint32_t kmh);
std::uint32_t SpeedDeviceToKmh(std::uint8_t metresPerSecond);

// --- Layouts ------------------------------------------------------------------------------

// The seventeen copter parameters. The command 0x9A and the reply 0x99 carry them in
// different orders; both orders are kept, each named for its direction.
enum class CopterParam : std::uint8_t {
    RollRcGain,
    RollAux,
    RollP,
    RollI,
    PitchRcGain,
    PitchAux,
    PitchP,
    PitchI,
    YawRcGain,
    YawAux,
    YawP,
    YawI,
    VerticalP,
    VerticalI,
    VerticalAux,
    NavP,
    NavI,
};
inline constexpr std::size_t kCopterParamCount = 17;
// Payload byte k (offset 4 + k) of the command 0x9A.
extern const std::array<CopterParam, kCopterParamCount> kCopterParamCommandOrder;
// Payload byte k (offset 4 + k) of the reply 0x99.
extern const std::array<CopterParam, kCopterParamCount> kCopterParamReplyOrder;

// Gimbal payload of the command 0x9E and the reply 0x9D (same layout), as frame offsets.
inline constexpr std::size_t kGimbalRollReverseOffset = 4;
inline constexpr std::size_t kGimbalPitchReverseOffset = 5;
inline constexpr std::size_t kGimbalRollGainOffset = 6;
inline constexpr std::size_t kGimbalPitchGainOffset = 7;
inline constexpr std::size_t kGimbalRollNeutralOffset = 8;   // 16 bits
inline constexpr std::size_t kGimbalPitchNeutralOffset = 10; // 16 bits
inline constexpr std::size_t kGimbalPayloadSize = 8;

// Radius-and-speed reply 0xBB: speed byte at 4, radius (16 bits) at 7; 5 and 6 are not read.
inline constexpr std::size_t kRadiusSpeedSpeedOffset = 4;
inline constexpr std::size_t kRadiusSpeedRadiusOffset = 7;

// --- Catalogue ----------------------------------------------------------------------------

struct SettingsGroup {
    std::string_view name;
    std::uint8_t readRequest;
    std::uint8_t reply;
    std::array<std::uint8_t, 4> setCommands; // unused slots are 0
};
extern const std::array<SettingsGroup, 11> kSettingsGroups;

// The eleven read-request codes, each sent as a 6-byte frame.
extern const std::array<std::uint8_t, 11> kReadRequests;

struct CommandInfo {
    std::uint8_t code;
    std::string_view name;
    std::uint8_t length; // L
};
// The eighteen commands the tool sends, in code order; the acknowledgement echoes these.
extern const std::array<CommandInfo, 18> kCommands;
const CommandInfo* FindCommand(std::uint8_t code);

struct ReplyInfo {
    std::uint8_t code;
    std::string_view name;
    std::uint8_t leastLength; // the smallest L whose frame holds every offset the tool reads
};
// Every message the unit sends that the tool reads: the eleven replies, the acknowledgement
// and the three status frames.
extern const std::array<ReplyInfo, 15> kReplies;
const ReplyInfo* FindReply(std::uint8_t code);

} // namespace protocol
