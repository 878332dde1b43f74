/*
 * Table-driven: kReplyRules pairs each read request with its reply code and a function that builds
 * the payload from one settings level. kCommandRules pairs each command with the least payload it
 * needs and a function that changes the store. unitReply, isUnitCommand and applyUnitCommand only
 * search these tables. Multi-byte values travel high byte first. Commands change store.working,
 * apart from Save, which copies working into saved, and Gyro Init and Record Neutral, which only
 * count.
 */
#include "unit_settings.h"

#include "unit_frame.h"

namespace testsupport {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Payload = std::span<const std::uint8_t>;

// The cast keeps the low eight bits after the shift: 1500 (0x05DC) gives 0x05 with shift 8 and
// 0xDC with shift 0.
std::uint8_t byteOf(std::uint32_t value, int shift) {
    return static_cast<std::uint8_t>(value >> shift);
}

// High byte first: 05 DC gives 1500.
std::uint16_t word16(Payload p, std::size_t at) {
    return static_cast<std::uint16_t>(p[at] << 8 | p[at + 1]);
}

std::uint32_t word32(Payload p, std::size_t at) {
    // Each byte is widened to 32 bits before shifting, so a high byte of 0x80 or more is not
    // shifted within a signed int.
    return std::uint32_t{p[at]} << 24 | std::uint32_t{p[at + 1]} << 16 |
           std::uint32_t{p[at + 2]} << 8 | std::uint32_t{p[at + 3]};
}

// Gimbal layout, shared by the command and the reply.
Bytes gimbalBytes(const GimbalSettings& g) {
    return {g.rollReverse,
            g.pitchReverse,
            g.rollGain,
            g.pitchGain,
            byteOf(g.rollNeutral, 8),
            byteOf(g.rollNeutral, 0),
            byteOf(g.pitchNeutral, 8),
            byteOf(g.pitchNeutral, 0)};
}

// The reply carries the copter parameters in an order of its own, unlike the command.
Bytes copterReplyBytes(const CopterParameters& c) {
    return {c.rollRcGain, c.rollAux,   c.pitchRcGain, c.pitchAux, c.yawRcGain, c.yawAux,
            c.pitchP,     c.pitchI,    c.rollP,       c.rollI,    c.yawP,      c.yawI,
            c.verticalP,  c.verticalI, c.verticalAux, c.navP,     c.navI};
}

std::uint8_t reverseBits(const ServoReverse& r) {
    // Bits 0 to 3 hold aileron, elevator, throttle and rudder, so all four set gives 0x0F; the
    // command uses bit 4 of four separate bytes instead.
    return static_cast<std::uint8_t>((r.aileron ? 1 : 0) | (r.elevator ? 2 : 0) |
                                     (r.throttle ? 4 : 0) | (r.rudder ? 8 : 0));
}

// Five bytes; the radius goes last, high byte first, so 100 metres gives 00 64.
Bytes radiusSpeedBytes(const UnitSettings& s) {
    // Offsets 5 and 6 carry nothing the tool reads.
    return {s.cruisingSpeed, 0, 0, byteOf(s.circlingRadius, 8), byteOf(s.circlingRadius, 0)};
}

// The captureless lambdas in the table convert to the plain function pointer payload.
struct ReplyRule {
    std::uint8_t request;
    std::uint8_t reply;
    Bytes (*payload)(const UnitSettings&);
};

const ReplyRule kReplyRules[] = {
    {unitcode::kReadMaxDistance, unitcode::kMaxDistanceReply,
     [](const UnitSettings& s) {
         // 1000 metres gives 00 00 03 E8.
         return Bytes{byteOf(s.maxDistance, 24), byteOf(s.maxDistance, 16),
                      byteOf(s.maxDistance, 8), byteOf(s.maxDistance, 0)};
     }},
    {unitcode::kReadInstall, unitcode::kInstallReply,
     [](const UnitSettings& s) { return Bytes{s.installDirection}; }},
    {unitcode::kReadGains, unitcode::kGainsReply,
     [](const UnitSettings& s) {
         return Bytes{s.gains.aileron, s.gains.elevator, s.gains.throttle, s.gains.rudder};
     }},
    {unitcode::kReadSwitch, unitcode::kSwitchReply,
     [](const UnitSettings& s) { return Bytes(s.switchModes.begin(), s.switchModes.end()); }},
    {unitcode::kReadCopterParameter, unitcode::kCopterParameterReply,
     [](const UnitSettings& s) { return copterReplyBytes(s.copter); }},
    {unitcode::kReadFrameType, unitcode::kFrameTypeReply,
     [](const UnitSettings& s) { return Bytes{s.frameType}; }},
    {unitcode::kReadGimbal, unitcode::kGimbalReply,
     [](const UnitSettings& s) { return gimbalBytes(s.gimbal); }},
    {unitcode::kReadLinkMode, unitcode::kLinkModeReply,
     [](const UnitSettings& s) { return Bytes{s.linkMode}; }},
    {unitcode::kReadRadiusSpeed, unitcode::kRadiusSpeedReply, radiusSpeedBytes},
    {unitcode::kReadReverse, unitcode::kReverseReply,
     [](const UnitSettings& s) { return Bytes{reverseBits(s.reverse)}; }},
    {unitcode::kReadMix, unitcode::kMixReply,
     [](const UnitSettings& s) { return Bytes{s.wingMixing}; }},
};

// The command carries the copter parameters in the order of the dialog's edit controls.
void applyCopterCommand(UnitStore& store, Payload p) {
    // applyUnitCommand has already checked for 17 bytes, so p[0] to p[16] exist; each byte goes to
    // the field at its index.
    CopterParameters& c = store.working.copter;
    std::uint8_t* const fields[] = {
        &c.rollRcGain, &c.rollAux,   &c.rollP,       &c.rollI,  &c.pitchRcGain, &c.pitchAux,
        &c.pitchP,     &c.pitchI,    &c.yawRcGain,   &c.yawAux, &c.yawP,        &c.yawI,
        &c.verticalP,  &c.verticalI, &c.verticalAux, &c.navP,   &c.navI};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = p[i];
    }
}

void applyGimbalCommand(UnitStore& store, Payload p) {
    GimbalSettings& g = store.working.gimbal;
    g.rollReverse = p[0];
    g.pitchReverse = p[1];
    g.rollGain = p[2];
    g.pitchGain = p[3];
    g.rollNeutral = word16(p, 4);
    g.pitchNeutral = word16(p, 6);
}

// Each flag travels in bit 4 of its byte.
void applyReverseCommand(UnitStore& store, Payload p) {
    ServoReverse& r = store.working.reverse;
    // Only bit 4 counts: 0x10 or 0x1F sets a flag, 0x0F clears it.
    r.aileron = (p[0] & 0x10) != 0;
    r.elevator = (p[1] & 0x10) != 0;
    r.throttle = (p[2] & 0x10) != 0;
    r.rudder = (p[3] & 0x10) != 0;
}

struct CommandRule {
    std::uint8_t code;
    // payloadSize is a minimum; longer payloads pass and their extra bytes are ignored.
    std::size_t payloadSize;
    void (*apply)(UnitStore&, Payload);
};

const CommandRule kCommandRules[] = {
    {unitcode::kSetMaxDistance, 4,
     [](UnitStore& s, Payload p) { s.working.maxDistance = word32(p, 0); }},
    {unitcode::kGyroInit, 0, [](UnitStore& s, Payload) { ++s.gyroInits; }},
    {unitcode::kSetInstall, 1, [](UnitStore& s, Payload p) { s.working.installDirection = p[0]; }},
    {unitcode::kSave, 0,
     [](UnitStore& s, Payload) {
         // Each save copies the whole working level and counts, even when nothing has changed
         // since the last one.
         s.saved = s.working;
         ++s.saves;
     }},
    {unitcode::kRecordNeutral, 0, [](UnitStore& s, Payload) { ++s.neutralRecords; }},
    {unitcode::kSetAilGain, 1, [](UnitStore& s, Payload p) { s.working.gains.aileron = p[0]; }},
    {unitcode::kSetEleGain, 1, [](UnitStore& s, Payload p) { s.working.gains.elevator = p[0]; }},
    {unitcode::kSetThrGain, 1, [](UnitStore& s, Payload p) { s.working.gains.throttle = p[0]; }},
    {unitcode::kSetRudGain, 1, [](UnitStore& s, Payload p) { s.working.gains.rudder = p[0]; }},
    {unitcode::kSetSwitch, 3,
     [](UnitStore& s, Payload p) {
         s.working.switchModes = {p[0], p[1], p[2]};
     }},
    {unitcode::kSetCopterParameter, 17, applyCopterCommand},
    {unitcode::kSetFrameType, 1, [](UnitStore& s, Payload p) { s.working.frameType = p[0]; }},
    {unitcode::kSetGimbal, 8, applyGimbalCommand},
    {unitcode::kSetCruisingSpeed, 1,
     [](UnitStore& s, Payload p) { s.working.cruisingSpeed = p[0]; }},
    {unitcode::kSetCirclingRadius, 2,
     [](UnitStore& s, Payload p) { s.working.circlingRadius = word16(p, 0); }},
    {unitcode::kSetLinkMode, 1, [](UnitStore& s, Payload p) { s.working.linkMode = p[0]; }},
    {unitcode::kSetReverse, 4, applyReverseCommand},
    {unitcode::kSetMix, 1, [](UnitStore& s, Payload p) { s.working.wingMixing = p[0]; }},
};

// Linear search; the returned pointer points into the static table, and nullptr means no command.
const CommandRule* findCommand(std::uint8_t code) {
    for (const CommandRule& rule : kCommandRules) {
        if (rule.code == code) {
            return &rule;
        }
    }
    return nullptr;
}

} // namespace

// Reads settings only; for 0x70, 0x99, 0x9B and 0x9D the reply code equals the request code.
std::optional<UnitMessage> unitReply(std::uint8_t request, const UnitSettings& settings) {
    for (const ReplyRule& rule : kReplyRules) {
        if (rule.request == request) {
            return UnitMessage{rule.reply, rule.payload(settings)};
        }
    }
    return std::nullopt;
}

bool isUnitCommand(std::uint8_t code) {
    return findCommand(code) != nullptr;
}

bool applyUnitCommand(UnitStore& store, std::uint8_t code, std::span<const std::uint8_t> payload) {
    const CommandRule* rule = findCommand(code);
    // The size check comes before apply, so no apply function reads beyond the payload, and a
    // rejected command leaves the store untouched.
    if (rule == nullptr || payload.size() < rule->payloadSize) {
        return false;
    }
    rule->apply(store, payload);
    return true;
}

} // namespace testsupport
