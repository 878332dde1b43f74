// The motor table that the diagrams are painted from says what the frame-type table says:
// names and bitmaps in list order, motor counts, numbering clockwise from the front, the
// place of the first motor, the turning directions and the coaxial pairs of the Y6.

#include "frame_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using artwork::FrameLayout;
using artwork::kFrameLayouts;
using artwork::Motor;
using artwork::Spin;
using artwork::Tier;

constexpr double kTolerance = 1e-9;

// Degrees clockwise from the way the unit's point faces, in [0, 360).
double fromFront(const FrameLayout& frame, const Motor& motor) {
    const double turn = std::fmod(motor.bearing - frame.front, 360.0);
    return turn < 0.0 ? turn + 360.0 : turn;
}

const Motor& motorNumbered(const FrameLayout& frame, int number) {
    const auto found = std::find_if(frame.motors.begin(), frame.motors.end(),
                                    [number](const Motor& m) { return m.number == number; });
    EXPECT_NE(found, frame.motors.end()) << frame.name << " has no motor " << number;
    return found != frame.motors.end() ? *found : frame.motors.front();
}

TEST(FrameLayouts, FollowTheFrameTypeList) {
    constexpr std::string_view names[] = {"QUAD +", "QUAD X", "HEXA +", "HEXA X",
                                          "Y6",     "OCTA +", "OCTA X"};
    ASSERT_EQ(kFrameLayouts.size(), std::size(names));
    for (std::size_t index = 0; index < kFrameLayouts.size(); ++index) {
        EXPECT_EQ(kFrameLayouts[index].name, names[index]);
        EXPECT_EQ(kFrameLayouts[index].bitmap, 162 + static_cast<int>(index));
    }
}

// A frame with one motor on each arm, the arms evenly spread.
struct FlatFrame {
    std::size_t index;
    int motors;
    double first_from_front; // where motor 1 sits, degrees clockwise from the front
};

void PrintTo(const FlatFrame& c, std::ostream* os) {
    *os << kFrameLayouts[c.index].name;
}

class FlatFrames : public testing::TestWithParam<FlatFrame> {};

TEST_P(FlatFrames, HaveTheFrontAtTheTopAndOneMotorPerArm) {
    const FrameLayout& frame = kFrameLayouts[GetParam().index];
    EXPECT_EQ(frame.front, 0.0);
    EXPECT_EQ(frame.tilt, 1.0);
    EXPECT_GT(frame.arm_length, 0.0);
    ASSERT_EQ(static_cast<int>(frame.motors.size()), GetParam().motors);
    for (const Motor& motor : frame.motors) {
        EXPECT_EQ(motor.tier, Tier::Single) << "motor " << motor.number;
    }
}

TEST_P(FlatFrames, NumberTheMotorsClockwiseFromTheFront) {
    const FlatFrame& c = GetParam();
    const FrameLayout& frame = kFrameLayouts[c.index];
    const double spacing = 360.0 / c.motors;
    for (int number = 1; number <= c.motors; ++number) {
        const double expected = c.first_from_front + (number - 1) * spacing;
        EXPECT_NEAR(fromFront(frame, motorNumbered(frame, number)), expected, kTolerance)
            << "motor " << number;
    }
}

TEST_P(FlatFrames, TurnOddMotorsCounterClockwiseAndEvenOnesClockwise) {
    const FrameLayout& frame = kFrameLayouts[GetParam().index];
    for (const Motor& motor : frame.motors) {
        const Spin expected = motor.number % 2 == 1 ? Spin::CounterClockwise : Spin::Clockwise;
        EXPECT_EQ(motor.spin, expected) << "motor " << motor.number;
    }
}

// "+" frames have motor 1 straight ahead; "X" frames split the front between the first and
// the last motor.
INSTANTIATE_TEST_SUITE_P(FrameTypes, FlatFrames,
                         testing::Values(FlatFrame{0, 4, 0.0}, FlatFrame{1, 4, 45.0},
                                         FlatFrame{2, 6, 0.0}, FlatFrame{3, 6, 30.0},
                                         FlatFrame{5, 8, 0.0}, FlatFrame{6, 8, 22.5}),
                         [](const testing::TestParamInfo<FlatFrame>& info) {
                             std::string name(kFrameLayouts[info.param.index].name);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), '+', 'P');
                             return name;
                         });

const FrameLayout& y6() {
    return kFrameLayouts[4];
}

TEST(Y6Layout, StacksAnUpperOverALowerMotorOnEachOfThreeArms) {
    const FrameLayout& frame = y6();
    ASSERT_EQ(frame.motors.size(), 6u);
    for (int upper = 1; upper <= 3; ++upper) {
        const Motor& top = motorNumbered(frame, upper);
        const Motor& bottom = motorNumbered(frame, upper + 3);
        EXPECT_EQ(top.tier, Tier::Upper) << "motor " << upper;
        EXPECT_EQ(bottom.tier, Tier::Lower) << "motor " << upper + 3;
        EXPECT_EQ(top.bearing, bottom.bearing) << "motors " << upper << " and " << upper + 3;
        EXPECT_EQ(top.spin, Spin::CounterClockwise) << "motor " << upper;
        EXPECT_EQ(bottom.spin, Spin::Clockwise) << "motor " << upper + 3;
    }
}

TEST(Y6Layout, PointsTheUnitAtTheArmOfThreeAndSixWithTheOthersToTheLeft) {
    const FrameLayout& frame = y6();
    EXPECT_LT(frame.tilt, 1.0); // seen at an angle
    EXPECT_NEAR(fromFront(frame, motorNumbered(frame, 3)), 0.0, kTolerance);
    // The arms are 120 degrees apart and numbered clockwise like every other frame.
    EXPECT_NEAR(fromFront(frame, motorNumbered(frame, 1)), 120.0, kTolerance);
    EXPECT_NEAR(fromFront(frame, motorNumbered(frame, 2)), 240.0, kTolerance);
    // In the picture: the point faces right, one arm leads to the lower left, one to the
    // upper left.
    EXPECT_EQ(frame.front, 90.0);
    const double lower_left = motorNumbered(frame, 1).bearing;
    const double upper_left = motorNumbered(frame, 2).bearing;
    EXPECT_GT(lower_left, 180.0);
    EXPECT_LT(lower_left, 270.0);
    EXPECT_GT(upper_left, 270.0);
    EXPECT_LT(upper_left, 360.0);
}

TEST(FrameLayouts, NumberEveryMotorOnceFromOne) {
    for (const FrameLayout& frame : kFrameLayouts) {
        std::vector<int> numbers;
        for (const Motor& motor : frame.motors) {
            numbers.push_back(motor.number);
        }
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << frame.name;
        }
    }
}

} // namespace
