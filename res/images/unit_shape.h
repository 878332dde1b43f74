#pragma once

// The stabiliser unit as the pictures show it: a small box with a point at its front.

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace artwork {

struct UnitLook {
    double width;  // across the box
    double length; // from the back of the box to the tip of the point
    QColor body;
    QColor edge;
};

// Draws the unit centred on the point, its point facing the bearing (degrees clockwise from
// the top of the picture), its outline squashed vertically by the tilt.
void drawUnit(QPainter& painter, QPointF centre, double bearing, const UnitLook& look,
              double tilt = 1.0);

} // namespace artwork
