#include "artwork.h"
#include "palette.h"

#include <QPainter>
#include <QPolygonF>

namespace artwork {
namespace {

// One third of the picture for each of the three lists beside it: an arrow up for the top
// one, a bar for the middle one, an arrow down for the bottom one.
constexpr double kMiddleX = 11.0;
constexpr double kHeadHalfWidth = 7.5;
constexpr double kHeadLength = 8.0;
constexpr double kShaftHalfWidth = 2.5;
constexpr double kShaftLength = 7.0;

// An arrow whose tip is at the given height, pointing up (direction -1) or down (+1).
QPolygonF arrow(double tip_y, double direction) {
    const double base = tip_y - direction * kHeadLength;
    const double tail = base - direction * kShaftLength;
    return QPolygonF({
        {kMiddleX, tip_y},
        {kMiddleX + kHeadHalfWidth, base},
        {kMiddleX + kShaftHalfWidth, base},
        {kMiddleX + kShaftHalfWidth, tail},
        {kMiddleX - kShaftHalfWidth, tail},
        {kMiddleX - kShaftHalfWidth, base},
        {kMiddleX - kHeadHalfWidth, base},
    });
}

} // namespace

QImage paintSwitchPositions() {
    QImage image(22, 58, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        painter.drawPolygon(arrow(2.0, -1.0));
        painter.drawPolygon(arrow(56.0, 1.0));
        painter.setBrush(kInk);
        painter.drawRoundedRect(QRectF(3.0, 26.0, 16.0, 6.0), 2.0, 2.0);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace artwork
