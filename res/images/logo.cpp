/*
 * Paints the 65 x 65 emblem: a shaded round badge with a white four-rotor frame seen from above.
 * paintLogo fixes the centre and draws the badge before the frame, so the frame covers it. Within
 * drawFrame the arms come first, then the rotors, then the hub, each layer covering the one
 * before. The result is converted to RGB888, which drops alpha, so anti-aliased edges end up
 * blended against kPaper rather than transparency.
 */
#include "artwork.h"
#include "palette.h"

#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace artwork {
namespace {

// A round badge with a four-rotor frame seen from above.
constexpr double kSize = 65.0;
// Half of 65 is 32.5, so a radius of 31 leaves a 1.5 pixel margin inside the picture's edge.
constexpr double kBadgeRadius = 31.0;
// Rotor hubs sit 17 from the centre on the diagonals, about 12.0 along each axis; a rotor's outer
// rim reaches 25, inside the inner ring at 28.
constexpr double kRotorDistance = 17.0;
constexpr double kRotorRadius = 8.0;

const QColor kBadgeLight(0x3d, 0x8b, 0xf0);
const QColor kBadgeDark(0x14, 0x4a, 0x9c);
const QColor kFigure(0xff, 0xff, 0xff);

void drawBadge(QPainter& painter, QPointF centre) {
    // The gradient's focus sits 8 left and 10 up of the centre with radius 49.6, so the badge is
    // lightest at the upper left and darkens toward the lower right.
    QRadialGradient shade(centre - QPointF(8, 10), kBadgeRadius * 1.6);
    shade.setColorAt(0.0, kBadgeLight);
    shade.setColorAt(1.0, kBadgeDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(centre, kBadgeRadius, kBadgeRadius);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, kBadgeRadius - 3.0, kBadgeRadius - 3.0);
}

void drawRotor(QPainter& painter, QPointF hub) {
    painter.setPen(QPen(kFigure, 1.6));
    // The translucent fill lets the badge's gradient show through the rotor discs.
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawEllipse(hub, kRotorRadius, kRotorRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFigure);
    painter.drawEllipse(hub, 2.0, 2.0);
}

void drawFrame(QPainter& painter, QPointF centre) {
    // Angles are used in pixel space with y growing down, so 45 points to the lower right and the
    // four cover each diagonal once.
    constexpr double diagonals[] = {45.0, 135.0, 225.0, 315.0};
    painter.setPen(QPen(kFigure, 3.0, Qt::SolidLine, Qt::RoundCap));
    for (double diagonal : diagonals) {
        const double angle = diagonal * std::numbers::pi / 180.0;
        // Arms stop at 17 - 8 = 9 from the centre, the rotor's inner rim, so no arm line shows
        // through the translucent rotor fill.
        painter.drawLine(centre, centre + QPointF(std::cos(angle), std::sin(angle)) *
                                              (kRotorDistance - kRotorRadius));
    }
    for (double diagonal : diagonals) {
        const double angle = diagonal * std::numbers::pi / 180.0;
        drawRotor(painter, centre + QPointF(std::cos(angle), std::sin(angle)) * kRotorDistance);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFigure);
    // The 11 x 11 rounded square covers the point where the four arms meet; the dark dot marks its
    // middle.
    painter.drawRoundedRect(QRectF(centre - QPointF(5.5, 5.5), QSizeF(11.0, 11.0)), 3.0, 3.0);
    painter.setBrush(kBadgeDark);
    painter.drawEllipse(centre, 2.2, 2.2);
}

} // namespace

QImage paintLogo() {
    QImage image(65, 65, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(kSize / 2.0, kSize / 2.0);
        drawBadge(painter, centre);
        drawFrame(painter, centre);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace artwork
