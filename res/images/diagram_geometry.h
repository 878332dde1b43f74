#pragma once

// Where the parts of a frame-type diagram land in its picture, and the colours that tell the
// turning directions apart. Shared by the painter and by the checks of the pictures.

#include "frame_layouts.h"

#include <cmath>
#include <numbers>

namespace artwork {

inline constexpr int kDiagramWidth = 185;
inline constexpr int kDiagramHeight = 190;

// The unit sits here; the band below the motors holds the frame type's name.
inline constexpr double kDiagramCentreX = 92.5;
inline constexpr double kDiagramCentreY = 84.0;
inline constexpr double kNameBaseline = 183.0;
inline constexpr double kNameCapHeight = 11.0;

inline constexpr double kMotorDiscRadius = 10.0;
inline constexpr double kSpinArrowRadius = 15.0;
// A coaxial pair stands this far above and below the end of its arm.
inline constexpr double kCoaxialOffset = 20.0;

inline constexpr unsigned kCounterClockwiseRgb = 0x1f6fd6;
inline constexpr unsigned kClockwiseRgb = 0xe0641f;

inline constexpr unsigned spinRgb(Spin spin) {
    return spin == Spin::CounterClockwise ? kCounterClockwiseRgb : kClockwiseRgb;
}

struct PicturePoint {
    double x;
    double y;
};

// Where an arm of the given bearing ends, the frame's plane squashed by its tilt.
inline PicturePoint armEnd(const FrameLayout& frame, double bearing) {
    const double radians = bearing * std::numbers::pi / 180.0;
    return {kDiagramCentreX + frame.arm_length * std::sin(radians),
            kDiagramCentreY - frame.arm_length * std::cos(radians) * frame.tilt};
}

inline PicturePoint motorCentre(const FrameLayout& frame, const Motor& motor) {
    PicturePoint point = armEnd(frame, motor.bearing);
    if (motor.tier == Tier::Upper) {
        point.y -= kCoaxialOffset;
    } else if (motor.tier == Tier::Lower) {
        point.y += kCoaxialOffset;
    }
    return point;
}

} // namespace artwork
