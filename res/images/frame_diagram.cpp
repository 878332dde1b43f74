#include "artwork.h"
#include "diagram_geometry.h"
#include "palette.h"
#include "stroke_font.h"
#include "unit_shape.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace artwork {
namespace {

constexpr double kArmWidth = 4.0;
constexpr double kMastWidth = 3.0;
constexpr double kArrowPen = 2.2;
constexpr double kArrowGap = 80.0; // degrees left open where the arm comes in
constexpr double kArrowHeadLength = 7.0;
constexpr double kArrowHeadHalfWidth = 4.5;
constexpr double kDigitCapHeight = 9.0;
constexpr double kDigitMargin = 6.5; // disc height the number leaves free

QPointF toPoint(PicturePoint point) {
    return {point.x, point.y};
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A point on a circle round the origin at a Qt angle (counter-clockwise from three o'clock,
// y growing down).
QPointF onCircle(double radius, double angle) {
    return {radius * std::cos(radians(angle)), -radius * std::sin(radians(angle))};
}

// The direction of a step as a Qt angle, measured in the frame's own plane.
double planeAngle(QPointF step, double tilt) {
    return std::atan2(-step.y() / tilt, step.x()) * 180.0 / std::numbers::pi;
}

// The point a motor hangs from: the unit for a lone motor, the end of the arm for a pair.
QPointF mountOf(const FrameLayout& frame, const Motor& motor) {
    if (motor.tier == Tier::Single) {
        return {kDiagramCentreX, kDiagramCentreY};
    }
    return toPoint(armEnd(frame, motor.bearing));
}

void drawArms(QPainter& painter, const FrameLayout& frame) {
    const QPointF centre(kDiagramCentreX, kDiagramCentreY);
    painter.setPen(QPen(kFrameGrey, kArmWidth, Qt::SolidLine, Qt::RoundCap));
    for (const Motor& motor : frame.motors) {
        if (motor.tier != Tier::Lower) { // a pair shares its arm
            painter.drawLine(centre, toPoint(armEnd(frame, motor.bearing)));
        }
    }
    painter.setPen(QPen(kFrameGrey, kMastWidth, Qt::SolidLine, Qt::RoundCap));
    for (const Motor& motor : frame.motors) {
        if (motor.tier != Tier::Single) {
            painter.drawLine(toPoint(armEnd(frame, motor.bearing)),
                             toPoint(motorCentre(frame, motor)));
        }
    }
}

// The circular arrow round a motor's centre, open toward its mount and ending in a head that
// points the way the rotor turns. Drawn in the rotor's plane: the painter is already placed.
void drawSpinArrow(QPainter& painter, double gap_angle, Spin spin, const QColor& colour) {
    const double turn = spin == Spin::CounterClockwise ? 1.0 : -1.0;
    const double start = gap_angle + turn * kArrowGap / 2.0;
    const double sweep = turn * (360.0 - kArrowGap);
    const double end = start + sweep;

    QPainterPath arc;
    const QRectF box(-kSpinArrowRadius, -kSpinArrowRadius, 2 * kSpinArrowRadius,
                     2 * kSpinArrowRadius);
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, sweep);
    painter.strokePath(arc, QPen(colour, kArrowPen, Qt::SolidLine, Qt::FlatCap));

    const double head_turn = turn * kArrowHeadLength / kSpinArrowRadius * 180.0 / std::numbers::pi;
    const QPointF tip = onCircle(kSpinArrowRadius, end + head_turn);
    const QPointF outer = onCircle(kSpinArrowRadius + kArrowHeadHalfWidth, end);
    const QPointF inner = onCircle(kSpinArrowRadius - kArrowHeadHalfWidth, end);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({tip, outer, inner}));
}

// A rotor lies flat in the frame's plane, so a tilted frame shows it as an ellipse; its number
// stays upright.
void drawMotor(QPainter& painter, const FrameLayout& frame, const Motor& motor) {
    const QPointF centre = toPoint(motorCentre(frame, motor));
    const QColor colour = QColor::fromRgb(spinRgb(motor.spin));
    painter.save();
    painter.translate(centre);
    painter.scale(1.0, frame.tilt);
    drawSpinArrow(painter, planeAngle(mountOf(frame, motor) - centre, frame.tilt), motor.spin,
                  colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(0.0, 0.0), kMotorDiscRadius, kMotorDiscRadius);
    painter.restore();
    // A squashed disc leaves less room above and below the number.
    const double cap_height =
        std::min(kDigitCapHeight, 2.0 * kMotorDiscRadius * frame.tilt - kDigitMargin);
    drawStrokeText(painter, std::to_string(motor.number), centre, {cap_height, 1.7, Qt::white});
}

} // namespace

QImage paintFrameDiagram(const FrameLayout& frame) {
    QImage image(kDiagramWidth, kDiagramHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawArms(painter, frame);
        drawUnit(painter, {kDiagramCentreX, kDiagramCentreY}, frame.front,
                 {15.0, 24.0, kUnitBody, kUnitEdge}, frame.tilt);
        for (const Motor& motor : frame.motors) {
            drawMotor(painter, frame, motor);
        }
        drawStrokeText(painter, frame.name, {kDiagramCentreX, kNameBaseline - kNameCapHeight / 2},
                       {kNameCapHeight, 1.8, kInk});
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace artwork
