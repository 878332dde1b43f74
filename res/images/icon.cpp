#include "artwork.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace artwork {
namespace {

// A paper aeroplane flying to the upper right: two wing sheets meeting at the fold, and the
// keel showing below the fold.
const QPointF kNose(44.5, 4.0);
const QPointF kLeftTip(3.5, 21.5);
const QPointF kFold(19.5, 28.5);
const QPointF kLowerTip(27.0, 44.5);
const QPointF kKeelFoot(18.5, 39.0);
const QPointF kKeelTop(29.0, 19.5);

const QColor kOuterSheet(0x6c, 0xb4, 0xff);
const QColor kInnerSheet(0x2a, 0x7d, 0xe8);
const QColor kKeel(0x17, 0x4f, 0xa6);
const QColor kEdge(0x10, 0x3a, 0x80);

void drawSheet(QPainter& painter, const QPolygonF& sheet, const QColor& fill) {
    painter.setBrush(fill);
    painter.drawPolygon(sheet);
}

} // namespace

QImage paintIcon() {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kEdge, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawSheet(painter, QPolygonF({kFold, kKeelTop, kKeelFoot}), kKeel);
        drawSheet(painter, QPolygonF({kNose, kLeftTip, kFold}), kOuterSheet);
        drawSheet(painter, QPolygonF({kNose, kFold, kLowerTip}), kInnerSheet);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace artwork
