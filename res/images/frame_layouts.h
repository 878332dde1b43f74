#pragma once

// Where the motors of each frame type sit, their numbers and the way they turn: the one
// table the frame-type diagrams are painted from. Index i of kFrameLayouts is entry i of the
// frame-type list, shown by bitmap 162 + i.

#include <array>
#include <span>
#include <string_view>

namespace artwork {

// Turning direction of a rotor as seen from above.
enum class Spin { CounterClockwise, Clockwise };

// Place of a motor on its arm: alone, or the upper or lower one of a coaxial pair.
enum class Tier { Single, Upper, Lower };

struct Motor {
    int number;
    double bearing; // degrees clockwise from the top of the picture to the motor's arm
    Spin spin;
    Tier tier;
};

struct FrameLayout {
    int bitmap;
    std::string_view name; // as the frame-type list shows it
    double front;          // bearing the unit's point faces
    double arm_length;     // pixels from the unit to a motor, in the frame's own plane
    double tilt;           // vertical scale of the frame's plane: 1 seen from straight above
    std::span<const Motor> motors;
};

namespace layout_rows {

constexpr Spin kCcw = Spin::CounterClockwise;
constexpr Spin kCw = Spin::Clockwise;
constexpr Tier kOne = Tier::Single;

inline constexpr std::array<Motor, 4> kQuadPlus{{
    {1, 0.0, kCcw, kOne},
    {2, 90.0, kCw, kOne},
    {3, 180.0, kCcw, kOne},
    {4, 270.0, kCw, kOne},
}};

inline constexpr std::array<Motor, 4> kQuadX{{
    {1, 45.0, kCcw, kOne},
    {2, 135.0, kCw, kOne},
    {3, 225.0, kCcw, kOne},
    {4, 315.0, kCw, kOne},
}};

inline constexpr std::array<Motor, 6> kHexaPlus{{
    {1, 0.0, kCcw, kOne},
    {2, 60.0, kCw, kOne},
    {3, 120.0, kCcw, kOne},
    {4, 180.0, kCw, kOne},
    {5, 240.0, kCcw, kOne},
    {6, 300.0, kCw, kOne},
}};

inline constexpr std::array<Motor, 6> kHexaX{{
    {1, 30.0, kCcw, kOne},
    {2, 90.0, kCw, kOne},
    {3, 150.0, kCcw, kOne},
    {4, 210.0, kCw, kOne},
    {5, 270.0, kCcw, kOne},
    {6, 330.0, kCw, kOne},
}};

// Seen at an angle with the unit's point to the right: the arm of 3 and 6 lies ahead of the
// point, the arm of 1 and 4 goes to the lower left and that of 2 and 5 to the upper left.
inline constexpr std::array<Motor, 6> kY6{{
    {1, 210.0, kCcw, Tier::Upper},
    {2, 330.0, kCcw, Tier::Upper},
    {3, 90.0, kCcw, Tier::Upper},
    {4, 210.0, kCw, Tier::Lower},
    {5, 330.0, kCw, Tier::Lower},
    {6, 90.0, kCw, Tier::Lower},
}};

inline constexpr std::array<Motor, 8> kOctaPlus{{
    {1, 0.0, kCcw, kOne},
    {2, 45.0, kCw, kOne},
    {3, 90.0, kCcw, kOne},
    {4, 135.0, kCw, kOne},
    {5, 180.0, kCcw, kOne},
    {6, 225.0, kCw, kOne},
    {7, 270.0, kCcw, kOne},
    {8, 315.0, kCw, kOne},
}};

inline constexpr std::array<Motor, 8> kOctaX{{
    {1, 22.5, kCcw, kOne},
    {2, 67.5, kCw, kOne},
    {3, 112.5, kCcw, kOne},
    {4, 157.5, kCw, kOne},
    {5, 202.5, kCcw, kOne},
    {6, 247.5, kCw, kOne},
    {7, 292.5, kCcw, kOne},
    {8, 337.5, kCw, kOne},
}};

} // namespace layout_rows

inline constexpr std::array<FrameLayout, 7> kFrameLayouts{{
    {162, "QUAD +", 0.0, 56.0, 1.0, layout_rows::kQuadPlus},
    {163, "QUAD X", 0.0, 60.0, 1.0, layout_rows::kQuadX},
    {164, "HEXA +", 0.0, 60.0, 1.0, layout_rows::kHexaPlus},
    {165, "HEXA X", 0.0, 60.0, 1.0, layout_rows::kHexaX},
    {166, "Y6", 90.0, 68.0, 0.75, layout_rows::kY6},
    {167, "OCTA +", 0.0, 63.0, 1.0, layout_rows::kOctaPlus},
    {168, "OCTA X", 0.0, 63.0, 1.0, layout_rows::kOctaX},
}};

} // namespace artwork
