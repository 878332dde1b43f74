/*
 * Builds the unit's outline as a five-point path pointing up around the origin, then maps it
 * through one transform and draws it with the look's body and edge colours. The painter's pen and
 * brush are saved and restored around the drawing.
 */
#include "unit_shape.h"

#include <QPainterPath>
#include <QPen>
#include <QTransform>

namespace artwork {

void drawUnit(QPainter& painter, QPointF centre, double bearing, const UnitLook& look,
              double tilt) {
    // Drawn pointing up around the origin, then turned and placed.
    const double half_width = look.width / 2.0;
    const double half_length = look.length / 2.0;
    // The point takes 0.45 of the width from the front. With width 10 and length 20, the shoulders
    // sit at y = -10 + 4.5 = -5.5.
    const double shoulder = -half_length + look.width * 0.45;
    QPainterPath outline;
    outline.moveTo(0.0, -half_length);
    outline.lineTo(half_width, shoulder);
    outline.lineTo(half_width, half_length);
    outline.lineTo(-half_width, half_length);
    outline.lineTo(-half_width, shoulder);
    outline.closeSubpath();

    // QTransform applies its steps to the points in reverse order: the outline is turned first,
    // then squashed vertically by the tilt, then moved to the centre.
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(1.0, tilt);
    place.rotate(bearing);

    painter.save();
    painter.setPen(QPen(look.edge, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(look.body);
    painter.drawPath(place.map(outline));
    painter.restore();
}

} // namespace artwork
