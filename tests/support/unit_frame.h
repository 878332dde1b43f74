// The simulated unit's side of the frame format: its codes, how it builds a frame and how it
// finds frames in the bytes it receives. Written apart from the tool's own protocol code, so
// that a fault in one is not hidden by the same fault in the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// Frame: A5 5A, L, code, payload, checksum at offset L, AA at offset L + 1.
inline constexpr std::uint8_t kUnitHeader1 = 0xA5;
inline constexpr std::uint8_t kUnitHeader2 = 0x5A;
inline constexpr std::uint8_t kUnitTrailer = 0xAA;
inline constexpr std::size_t kUnitMinLength = 4;   // L of a frame with a code and no payload
inline constexpr std::size_t kUnitMaxLength = 255; // the largest length byte
inline constexpr std::size_t kUnitCodeOffset = 3;
inline constexpr std::size_t kUnitPayloadOffset = 4;

namespace unitcode {

// Read requests (no payload).
inline constexpr std::uint8_t kReadMaxDistance = 0x70;
inline constexpr std::uint8_t kReadInstall = 0x84;
inline constexpr std::uint8_t kReadGains = 0x94;
inline constexpr std::uint8_t kReadSwitch = 0x96;
inline constexpr std::uint8_t kReadCopterParameter = 0x99;
inline constexpr std::uint8_t kReadFrameType = 0x9B;
inline constexpr std::uint8_t kReadGimbal = 0x9D;
inline constexpr std::uint8_t kReadLinkMode = 0xB6;
inline constexpr std::uint8_t kReadRadiusSpeed = 0xBA;
inline constexpr std::uint8_t kReadReverse = 0xDA;
inline constexpr std::uint8_t kReadMix = 0xDC;

// Replies to them.
inline constexpr std::uint8_t kMaxDistanceReply = 0x70;
inline constexpr std::uint8_t kInstallReply = 0x85;
inline constexpr std::uint8_t kGainsReply = 0x95;
inline constexpr std::uint8_t kSwitchReply = 0x97;
inline constexpr std::uint8_t kCopterParameterReply = 0x99;
inline constexpr std::uint8_t kFrameTypeReply = 0x9B;
inline constexpr std::uint8_t kGimbalReply = 0x9D;
inline constexpr std::uint8_t kLinkModeReply = 0xB7;
inline constexpr std::uint8_t kRadiusSpeedReply = 0xBB;
inline constexpr std::uint8_t kReverseReply = 0xDB;
inline constexpr std::uint8_t kMixReply = 0xDD;

// Commands, each acknowledged.
inline constexpr std::uint8_t kSetMaxDistance = 0x71;
inline constexpr std::uint8_t kGyroInit = 0x82;
inline constexpr std::uint8_t kSetInstall = 0x83;
inline constexpr std::uint8_t kSave = 0x86;
inline constexpr std::uint8_t kRecordNeutral = 0x88;
inline constexpr std::uint8_t kSetAilGain = 0x8F;
inline constexpr std::uint8_t kSetEleGain = 0x91;
inline constexpr std::uint8_t kSetThrGain = 0x92;
inline constexpr std::uint8_t kSetRudGain = 0x93;
inline constexpr std::uint8_t kSetSwitch = 0x98;
inline constexpr std::uint8_t kSetCopterParameter = 0x9A;
inline constexpr std::uint8_t kSetFrameType = 0x9C;
inline constexpr std::uint8_t kSetGimbal = 0x9E;
inline constexpr std::uint8_t kSetCruisingSpeed = 0xB0;
inline constexpr std::uint8_t kSetCirclingRadius = 0xB2;
inline constexpr std::uint8_t kSetLinkMode = 0xB8;
inline constexpr std::uint8_t kSetReverse = 0xD0;
inline constexpr std::uint8_t kSetMix = 0xD1;

// Sent by the unit on its own.
inline constexpr std::uint8_t kAcknowledge = 0xFA;
inline constexpr std::uint8_t kStatus1 = 0xF1;
inline constexpr std::uint8_t kStatus2 = 0xF2;
inline constexpr std::uint8_t kStatus3 = 0xF3;

} // namespace unitcode

// A readable name of a code that the unit receives (request or command), or "unknown".
const char* unitRequestName(std::uint8_t code);

// The bytes as two hex digits each, separated by spaces ("A5 5A 04"), for messages.
std::string hexBytes(std::span<const std::uint8_t> bytes);

// The checksum of a frame whose bytes 0 to L - 1 are given: the sum of bytes 2 to L - 1.
std::uint8_t unitChecksum(std::span<const std::uint8_t> frame);

// The whole frame for a code and its payload (at most 251 bytes).
std::vector<std::uint8_t> buildUnitFrame(std::uint8_t code, std::span<const std::uint8_t> payload);

// A run of received bytes: a good frame, or bytes that belong to no good frame.
struct ParsedRun {
    bool accepted = false;
    std::vector<std::uint8_t> bytes;
};

// Finds frames in a byte stream that arrives in pieces of any size. After a bad start (a
// header without a frame behind it, a wrong checksum or trailer) it looks again from the
// byte after that start's 0xA5, so noise cannot swallow the frame that follows it.
class UnitFrameParser {
public:
    // Takes the next bytes; returns, in order, the good frames they complete and the runs
    // of bytes found to belong to no frame.
    std::vector<ParsedRun> feed(std::span<const std::uint8_t> bytes);
    // Bytes held back as the possible start of a frame.
    std::size_t pendingSize() const { return pending_.size(); }

private:
    enum class Candidate { NeedMore, Bad, Good };
    Candidate examine(std::size_t start) const;
    void flushRejected(std::vector<ParsedRun>& out);

    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> rejected_;
};

} // namespace testsupport
