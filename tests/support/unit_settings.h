// The simulated unit's settings store: every group the unit keeps, the reply it gives to each
// read request and how each command changes the store. Coded values are kept as the bytes the
// unit received, so a test sees exactly what the tool sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace testsupport {

struct CopterParameters {
    std::uint8_t rollRcGain = 50;
    std::uint8_t rollAux = 50;
    std::uint8_t rollP = 40;
    std::uint8_t rollI = 20;
    std::uint8_t pitchRcGain = 50;
    std::uint8_t pitchAux = 50;
    std::uint8_t pitchP = 40;
    std::uint8_t pitchI = 20;
    std::uint8_t yawRcGain = 50;
    std::uint8_t yawAux = 50;
    std::uint8_t yawP = 40;
    std::uint8_t yawI = 20;
    std::uint8_t verticalP = 40;
    std::uint8_t verticalI = 20;
    std::uint8_t verticalAux = 50;
    std::uint8_t navP = 50;
    std::uint8_t navI = 10;
    bool operator==(const CopterParameters&) const = default;
};

struct GimbalSettings {
    std::uint8_t rollReverse = 0; // 0 normal, 1 reversed, as received
    std::uint8_t pitchReverse = 0;
    std::uint8_t rollGain = 50;
    std::uint8_t pitchGain = 50;
    std::uint16_t rollNeutral = 1500;
    std::uint16_t pitchNeutral = 1500;
    bool operator==(const GimbalSettings&) const = default;
};

struct FixedWingGains {
    std::uint8_t aileron = 50;
    std::uint8_t elevator = 50;
    std::uint8_t throttle = 50;
    std::uint8_t rudder = 50;
    bool operator==(const FixedWingGains&) const = default;
};

struct ServoReverse {
    bool aileron = false;
    bool elevator = false;
    bool throttle = false;
    bool rudder = false;
    bool operator==(const ServoReverse&) const = default;
};

// One level of the store. The defaults are the unit's factory settings.
struct UnitSettings {
    std::uint32_t maxDistance = 1000;  // metres
    std::uint8_t installDirection = 2; // device code: 0 back, 1 left, 2 front, 3 right
    FixedWingGains gains;
    std::array<std::uint8_t, 3> switchModes = {0xFF, 0xFF, 0xFF}; // device codes, top to bottom
    CopterParameters copter;
    std::uint8_t frameType = 1; // 0 QUAD + ... 6 OCTA X
    GimbalSettings gimbal;
    std::uint8_t linkMode = 0;          // 0 RC, 1 RADIO
    std::uint16_t circlingRadius = 100; // metres
    std::uint8_t cruisingSpeed = 10;    // metres per second
    ServoReverse reverse;
    std::uint8_t wingMixing = 0; // device code: bits 3-0 type, bit 7 rudder navigation
    bool operator==(const UnitSettings&) const = default;
};

// Both levels: the working settings that commands change and replies report, and the saved
// settings that the save command copies them into; and the plain commands counted.
struct UnitStore {
    UnitSettings working;
    UnitSettings saved;
    std::size_t gyroInits = 0;
    std::size_t neutralRecords = 0;
    std::size_t saves = 0;
};

// A code with its payload, before framing.
struct UnitMessage {
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;
};

// The reply to the read request `request` from `settings`, with the least length that its
// layout needs; nullopt when `request` is no read request.
std::optional<UnitMessage> unitReply(std::uint8_t request, const UnitSettings& settings);

// Whether `code` is one of the commands that the unit acknowledges.
bool isUnitCommand(std::uint8_t code);

// Applies the command `code` to the store. False, with the store unchanged, when `code` is no
// command or the payload is shorter than its layout; bytes beyond the layout are ignored.
bool applyUnitCommand(UnitStore& store, std::uint8_t code, std::span<const std::uint8_t> payload);

} // namespace testsupport
