// Checks of what the pictures show, at the places where a fault in the painting would show:
// the colour of every motor, the way its arrow turns, the name under each diagram, the rings
// under the direction buttons, the arrows of the switch picture and the icon's transparency.

#include "diagram_geometry.h"
#include "frame_layouts.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

using namespace artwork;

constexpr QRgb kPaperRgb = 0xf7f9fb;
constexpr int kNameTop = 170; // below every motor

QImage loadPicture(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage loadBitmap(int id) {
    return loadPicture(QString(":/res/bitmap/%1.png").arg(id));
}

bool near(QRgb pixel, QRgb expected, int tolerance = 12) {
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

QRgb pixelAt(const QImage& image, double x, double y) {
    return image.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Pixels of the colour in a band of the rotor's plane around a motor, between two radii and
// two angles (degrees counter-clockwise from three o'clock, the plane squashed by the tilt).
int colouredInBand(const QImage& image, PicturePoint centre, double tilt, QRgb colour, double inner,
                   double outer, double from, double to) {
    int count = 0;
    for (double angle = from; angle <= to; angle += 1.0) {
        for (double radius = inner; radius <= outer; radius += 0.5) {
            const double x = centre.x + radius * std::cos(radians(angle));
            const double y = centre.y - radius * std::sin(radians(angle)) * tilt;
            count += near(pixelAt(image, x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

// Where the arm meets a motor, as an angle in the rotor's plane.
double mountAngle(const FrameLayout& frame, const Motor& motor) {
    const PicturePoint centre = motorCentre(frame, motor);
    const PicturePoint mount = motor.tier == Tier::Single
                                   ? PicturePoint{kDiagramCentreX, kDiagramCentreY}
                                   : armEnd(frame, motor.bearing);
    return std::atan2(-(mount.y - centre.y) / frame.tilt, mount.x - centre.x) * 180.0 /
           std::numbers::pi;
}

class Diagrams : public testing::TestWithParam<std::size_t> {
protected:
    const FrameLayout& frame() const { return kFrameLayouts[GetParam()]; }
    QImage image() const { return loadBitmap(frame().bitmap); }
};

TEST_P(Diagrams, FillEachMotorDiscWithTheColourOfItsTurning) {
    const QImage picture = image();
    for (const Motor& motor : frame().motors) {
        const PicturePoint centre = motorCentre(frame(), motor);
        // Inside the disc but clear of the number.
        for (const double angle : {45.0, 135.0, 225.0, 315.0}) {
            const double x = centre.x + 7.0 * std::cos(radians(angle));
            const double y = centre.y - 7.0 * std::sin(radians(angle)) * frame().tilt;
            EXPECT_TRUE(near(pixelAt(picture, x, y), spinRgb(motor.spin)))
                << "motor " << motor.number << " at " << angle
                << " degrees: " << QColor(pixelAt(picture, x, y)).name().toStdString();
        }
    }
}

// The arrow leaves a gap where the arm comes in and ends in a head beside the gap: on the
// clockwise side of it for a rotor turning counter-clockwise, and the other way round. Beyond
// the ring's own width only the head is coloured.
TEST_P(Diagrams, PutEachArrowHeadOnTheSideTheRotorTurnsTo) {
    const QImage picture = image();
    for (const Motor& motor : frame().motors) {
        const PicturePoint centre = motorCentre(frame(), motor);
        const double gap = mountAngle(frame(), motor);
        const QRgb colour = spinRgb(motor.spin);
        const double head_side = motor.spin == Spin::CounterClockwise ? -1.0 : 1.0;
        const auto beyond_ring = [&](double side) {
            const double from = gap + side * 20.0;
            const double to = gap + side * 60.0;
            return colouredInBand(picture, centre, frame().tilt, colour, kSpinArrowRadius + 2.0,
                                  kSpinArrowRadius + 4.5, std::min(from, to), std::max(from, to));
        };
        EXPECT_GT(beyond_ring(head_side), 3) << "motor " << motor.number;
        EXPECT_EQ(beyond_ring(-head_side), 0) << "motor " << motor.number;
    }
}

TEST_P(Diagrams, WriteTheNameCentredAtTheBottom) {
    const QImage picture = image();
    int left = picture.width();
    int right = -1;
    for (int y = kNameTop; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0) << "no lettering at the bottom";
    EXPECT_NEAR((left + right + 1) / 2.0, kDiagramCentreX, 2.0);
    // Every letter drawn: some 6 to 10 pixels for each.
    const int letters = static_cast<int>(frame().name.size());
    EXPECT_GE(right + 1 - left, 6 * letters);
    EXPECT_LE(right + 1 - left, 10 * letters);
}

INSTANTIATE_TEST_SUITE_P(FrameTypes, Diagrams, testing::Range<std::size_t>(0, kFrameLayouts.size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "Bitmap" + std::to_string(kFrameLayouts[info.param].bitmap);
                         });

// Where the dialog's direction buttons land on bitmap 159, in pixels, and the way each of the
// unit's pictures beside them points.
struct DirectionRing {
    const char* name;
    QPoint centre;
    QPoint outward;
};

constexpr std::array<DirectionRing, 4> kDirectionRings{{
    {"front", {92, 86}, {0, -1}},
    {"right", {113, 104}, {1, 0}},
    {"back", {94, 121}, {0, 1}},
    {"left", {73, 104}, {-1, 0}},
}};

TEST(InstallDirections, DrawARingUnderEachDirectionButton) {
    const QImage picture = loadBitmap(159);
    for (const DirectionRing& ring : kDirectionRings) {
        int drawn = 0;
        constexpr int kSamples = 24;
        for (int i = 0; i < kSamples; ++i) {
            const double angle = radians(360.0 * i / kSamples);
            const QRgb pixel = pixelAt(picture, ring.centre.x() + 0.5 + 6.0 * std::cos(angle),
                                       ring.centre.y() + 0.5 + 6.0 * std::sin(angle));
            drawn += near(pixel, kPaperRgb, 30) || near(pixel, qRgb(255, 255, 255), 30) ? 0 : 1;
        }
        EXPECT_GE(drawn, kSamples * 3 / 4) << ring.name;
    }
}

TEST(InstallDirections, DrawTheUnitOutwardOfEachRing) {
    const QImage picture = loadBitmap(159);
    for (const DirectionRing& ring : kDirectionRings) {
        for (const int distance : {16, 24, 32}) {
            const QPoint at = ring.centre + ring.outward * distance;
            EXPECT_LT(qGray(picture.pixel(at)), 90) << ring.name << " at " << distance;
        }
        // Nothing of the unit on the inner side of its ring.
        const QPoint inside = ring.centre - ring.outward * 10;
        EXPECT_GT(qGray(picture.pixel(inside)), 180) << ring.name;
    }
}

// Width of the drawn part of a row of bitmap 153.
int inkWidth(const QImage& picture, int row) {
    int width = 0;
    for (int x = 0; x < picture.width(); ++x) {
        width += near(picture.pixel(x, row), kPaperRgb, 40) ? 0 : 1;
    }
    return width;
}

// Rows 0 to 57 in thirds: an arrow up, a bar, an arrow down. An arrow is narrow at its tip
// and widest at the base of its head.
TEST(SwitchPositions, ShowAnUpArrowABarAndADownArrow) {
    const QImage picture = loadBitmap(153);
    const auto widest_row = [&](int from, int to) {
        int widest = from;
        for (int row = from; row < to; ++row) {
            widest = inkWidth(picture, row) > inkWidth(picture, widest) ? row : widest;
        }
        return widest;
    };
    const auto first_ink_row = [&](int from, int to, int step) {
        for (int row = from; row != to; row += step) {
            if (inkWidth(picture, row) > 0) {
                return row;
            }
        }
        return to;
    };

    const int up_tip = first_ink_row(0, 19, 1);
    const int up_base = widest_row(0, 19);
    EXPECT_LT(up_tip, up_base);
    EXPECT_LE(inkWidth(picture, up_tip), 4);
    EXPECT_GE(inkWidth(picture, up_base), 12);

    const int down_tip = first_ink_row(57, 38, -1);
    const int down_base = widest_row(39, 58);
    EXPECT_GT(down_tip, down_base);
    EXPECT_LE(inkWidth(picture, down_tip), 4);
    EXPECT_GE(inkWidth(picture, down_base), 12);

    EXPECT_GE(inkWidth(picture, 29), 12); // the bar
    EXPECT_EQ(inkWidth(picture, 21), 0);  // apart from both arrows
    EXPECT_EQ(inkWidth(picture, 36), 0);
}

TEST(Icon, IsABlueShapeOnATransparentGround) {
    const QImage icon = QImage(":/res/icon/128.png").convertToFormat(QImage::Format_ARGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47)}) {
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    int blue = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            blue += qAlpha(pixel) == 255 && qBlue(pixel) > qRed(pixel) + 60 &&
                            qBlue(pixel) > qGreen(pixel) + 20
                        ? 1
                        : 0;
        }
    }
    EXPECT_GE(blue, 48 * 48 / 6); // a sixth of the square at least
}

} // namespace
