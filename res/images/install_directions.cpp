#include "artwork.h"
#include "palette.h"
#include "unit_shape.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <array>
#include <cmath>
#include <numbers>

namespace artwork {
namespace {

// The dialog lays its four direction buttons over this picture; their rings must sit under
// the buttons. Both are placed in dialog units, at about 1.5 pixels per unit.
constexpr double kPixelsPerDialogUnit = 1.5;
constexpr double kPictureLeft = 13.0;
constexpr double kPictureTop = 65.0;
constexpr double kButtonSize = 9.0;

struct Direction {
    double bearing;  // degrees clockwise from the aeroplane's nose
    double button_x; // the button's top left corner, dialog units
    double button_y;
};

constexpr std::array<Direction, 4> kDirections{{
    {0.0, 70.0, 118.0},
    {90.0, 84.0, 130.0},
    {180.0, 71.0, 141.0},
    {270.0, 57.0, 130.0},
}};

constexpr double kRingRadius = 6.0;
constexpr double kRingPen = 2.0;
constexpr double kUnitWidth = 14.0;
constexpr double kUnitLength = 30.0;
constexpr double kUnitClearance = 2.0; // between the ring and the back of the unit

// The aeroplane's centre line runs midway between the left and right buttons.
constexpr double kAxisX = 93.0;

QPointF ringCentre(const Direction& direction) {
    const double middle = kButtonSize / 2.0;
    return {(direction.button_x + middle - kPictureLeft) * kPixelsPerDialogUnit,
            (direction.button_y + middle - kPictureTop) * kPixelsPerDialogUnit};
}

QPointF heading(double bearing) {
    const double radians = bearing * std::numbers::pi / 180.0;
    return {std::sin(radians), -std::cos(radians)};
}

// Half of the aeroplane's outline, right side, nose to tail, as offsets from the centre line.
QPainterPath aeroplaneOutline() {
    constexpr QPointF kRightHalf[] = {
        {0.0, 4.0},    {4.5, 8.0},    {8.5, 16.0},   {10.5, 28.0},  {10.5, 84.0}, {86.0, 95.0},
        {88.0, 98.0},  {88.0, 109.0}, {86.0, 111.0}, {10.5, 117.0}, {6.5, 160.0}, {35.0, 168.0},
        {37.0, 171.0}, {37.0, 177.0}, {35.0, 179.0}, {5.5, 180.0},  {3.5, 186.0}, {0.0, 186.0},
    };
    QPainterPath outline;
    outline.moveTo(kAxisX + kRightHalf[0].x(), kRightHalf[0].y());
    for (const QPointF& point : kRightHalf) {
        outline.lineTo(kAxisX + point.x(), point.y());
    }
    for (auto point = std::rbegin(kRightHalf); point != std::rend(kRightHalf); ++point) {
        outline.lineTo(kAxisX - point->x(), point->y());
    }
    outline.closeSubpath();
    return outline;
}

void drawDirection(QPainter& painter, const Direction& direction) {
    const QPointF ring = ringCentre(direction);
    const double reach = kRingRadius + kRingPen / 2.0 + kUnitClearance + kUnitLength / 2.0;
    drawUnit(painter, ring + heading(direction.bearing) * reach, direction.bearing,
             {kUnitWidth, kUnitLength, kUnitBody, kUnitEdge});
    painter.setPen(QPen(kAccent, kRingPen));
    painter.setBrush(Qt::white);
    painter.drawEllipse(ring, kRingRadius, kRingRadius);
}

} // namespace

QImage paintInstallDirections() {
    QImage image(185, 190, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kFrameGrey, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(0xe6, 0xec, 0xf2));
        painter.drawPath(aeroplaneOutline());
        for (const Direction& direction : kDirections) {
            drawDirection(painter, direction);
        }
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace artwork
