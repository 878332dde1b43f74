#pragma once

// Lettering drawn from strokes of our own, so that the pictures come out the same whatever
// fonts the building machine has. It knows the digits 1 to 8 and what the frame-type names
// are written with: A C D E H O Q T U X Y, "+", "6" and the space.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <string_view>

namespace artwork {

struct Lettering {
    double cap_height; // pixels
    double pen_width;  // pixels
    QColor colour;
};

// Width in pixels that drawStrokeText covers for the text.
double strokeTextWidth(std::string_view text, double cap_height);

// Draws the text centred on the point, horizontally and vertically.
void drawStrokeText(QPainter& painter, std::string_view text, QPointF centre,
                    const Lettering& lettering);

} // namespace artwork
