/*
 * Draws text as stroked line paths from a small built-in set of glyphs, so lettering looks the
 * same without any system font. glyphPath builds each glyph in a 10-unit-high cell from helpers
 * that either start a stroke (polyline, arc, ring) or continue the current one (lineOn, arcOn),
 * and glyphWidth gives its advance. drawStrokeText centres a line by measuring it with
 * strokeTextWidth, then maps each glyph into place, strokes it with round caps and advances by
 * width plus gap. Characters without a case draw nothing but still take up width.
 */
#include "stroke_font.h"

#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <initializer_list>

namespace artwork {
namespace {

// Glyphs are drawn in a cell 10 units high, y growing downwards. Angles are Qt's: degrees,
// 0 at three o'clock, positive counter-clockwise on the page.
constexpr double kCellHeight = 10.0;
// In cell units, so it scales with the cap height: at 11 pixels the gap is 2.86 pixels.
constexpr double kLetterGap = 2.6;

// Needs at least one point; the first only moves the pen, starting a new stroke.
void polyline(QPainterPath& path, std::initializer_list<QPointF> points) {
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point) {
        path.lineTo(*point);
    }
}

// Has no moveTo, so it must follow a call that has already placed the pen.
void lineOn(QPainterPath& path, std::initializer_list<QPointF> points) {
    for (const QPointF& point : points) {
        path.lineTo(point);
    }
}

QRectF ellipseBox(QPointF centre, double rx, double ry) {
    return {centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry};
}

// An arc starting a new stroke.
void arc(QPainterPath& path, QPointF centre, double rx, double ry, double start, double sweep) {
    const QRectF box = ellipseBox(centre, rx, ry);
    // Moving to the arc's start keeps the new stroke from being joined to the previous one.
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
}

// An arc joined by a straight piece to where the stroke stands.
void arcOn(QPainterPath& path, QPointF centre, double rx, double ry, double start, double sweep) {
    // arcTo draws a straight piece from the pen to the arc's start; in 'D' both are (2.2, 0), so
    // no join shows.
    path.arcTo(ellipseBox(centre, rx, ry), start, sweep);
}

void ring(QPainterPath& path, QPointF centre, double rx, double ry) {
    // Adds a closed subpath of its own, unconnected to any stroke before it.
    path.addEllipse(centre, rx, ry);
}

double glyphWidth(char letter) {
    switch (letter) {
    case '1':
        return 4.0;
    case ' ':
        return 2.5;
    case 'C':
    case 'O':
    case 'Q':
        return 7.0;
    default:
        return 6.0;
    }
}

// Negative sweeps run clockwise on the page. For '2', the arc starts at 160 degrees and sweeps
// -195 over the top to -35 degrees, which is (5.46, 4.72), then runs down to (0, 10) and across to
// (6, 10).
QPainterPath glyphPath(char letter) {
    QPainterPath path;
    switch (letter) {
    case '1':
        polyline(path, {{0.5, 2.2}, {3.2, 0.0}, {3.2, 10.0}});
        break;
    case '2':
        arc(path, {3.0, 3.0}, 3.0, 3.0, 160.0, -195.0);
        lineOn(path, {{0.0, 10.0}, {6.0, 10.0}});
        break;
    case '3':
        arc(path, {3.0, 2.5}, 2.7, 2.5, 160.0, -250.0);
        arcOn(path, {3.0, 7.5}, 3.0, 2.5, 90.0, -250.0);
        break;
    case '4':
        polyline(path, {{4.6, 10.0}, {4.6, 0.0}, {0.0, 7.0}, {6.0, 7.0}});
        break;
    case '5':
        polyline(path, {{5.6, 0.0}, {0.9, 0.0}, {0.6, 4.7}});
        arcOn(path, {2.9, 7.0}, 3.1, 3.0, 130.0, -285.0);
        break;
    case '6':
        ring(path, {3.0, 7.0}, 3.0, 3.0);
        // Sweeps from 100 to 180 degrees, from (4.96, 0.11) down to (0, 7) on the ring's left
        // side, forming the hook of the 6.
        arc(path, {6.0, 7.0}, 6.0, 7.0, 100.0, 80.0);
        break;
    case '7':
        polyline(path, {{0.0, 0.0}, {6.0, 0.0}, {2.2, 10.0}});
        break;
    case '8':
        ring(path, {3.0, 2.4}, 2.6, 2.4);
        ring(path, {3.0, 7.4}, 3.0, 2.6);
        break;
    case 'A':
        polyline(path, {{0.0, 10.0}, {3.0, 0.0}, {6.0, 10.0}});
        polyline(path, {{1.1, 6.6}, {4.9, 6.6}});
        break;
    case 'C':
        arc(path, {3.6, 5.0}, 3.6, 5.0, 45.0, 270.0);
        break;
    case 'D':
        polyline(path, {{0.0, 10.0}, {0.0, 0.0}, {2.2, 0.0}});
        arcOn(path, {2.2, 5.0}, 3.8, 5.0, 90.0, -180.0);
        lineOn(path, {{0.0, 10.0}});
        break;
    case 'E':
        polyline(path, {{5.6, 0.0}, {0.0, 0.0}, {0.0, 10.0}, {5.6, 10.0}});
        polyline(path, {{0.0, 5.0}, {4.6, 5.0}});
        break;
    case 'H':
        polyline(path, {{0.0, 0.0}, {0.0, 10.0}});
        polyline(path, {{6.0, 0.0}, {6.0, 10.0}});
        polyline(path, {{0.0, 5.0}, {6.0, 5.0}});
        break;
    case 'O':
        ring(path, {3.5, 5.0}, 3.5, 5.0);
        break;
    case 'Q':
        ring(path, {3.5, 5.0}, 3.5, 5.0);
        // The tail ends at y 10.6, a little below the cell, and reaches the glyph's full width of
        // 7.
        polyline(path, {{4.4, 7.4}, {7.0, 10.6}});
        break;
    case 'T':
        polyline(path, {{0.0, 0.0}, {6.0, 0.0}});
        polyline(path, {{3.0, 0.0}, {3.0, 10.0}});
        break;
    case 'U':
        polyline(path, {{0.0, 0.0}, {0.0, 7.0}});
        arcOn(path, {3.0, 7.0}, 3.0, 3.0, 180.0, 180.0);
        lineOn(path, {{6.0, 0.0}});
        break;
    case 'X':
        polyline(path, {{0.0, 0.0}, {6.0, 10.0}});
        polyline(path, {{6.0, 0.0}, {0.0, 10.0}});
        break;
    case 'Y':
        polyline(path, {{0.0, 0.0}, {3.0, 5.0}, {6.0, 0.0}});
        polyline(path, {{3.0, 5.0}, {3.0, 10.0}});
        break;
    case '+':
        polyline(path, {{3.0, 2.0}, {3.0, 8.0}});
        polyline(path, {{0.0, 5.0}, {6.0, 5.0}});
        break;
    // Space and any character without a case give an empty path; drawStrokeText still advances
    // past it.
    default:
        break;
    }
    return path;
}

// Sums each advance and drops the trailing gap. For "QUAD X": 7+6+6+6+2.5+6 = 33.5, plus 6 gaps of
// 2.6 gives 49.1, less 2.6 is 46.5. Empty text returns 0 instead of -2.6.
double cellWidth(std::string_view text) {
    double width = 0.0;
    for (char letter : text) {
        width += glyphWidth(letter) + kLetterGap;
    }
    return text.empty() ? 0.0 : width - kLetterGap;
}

} // namespace

double strokeTextWidth(std::string_view text, double cap_height) {
    // For "QUAD X" at a cap height of 11: 46.5 x 1.1 = 51.15 pixels.
    return cellWidth(text) * cap_height / kCellHeight;
}

void drawStrokeText(QPainter& painter, std::string_view text, QPointF centre,
                    const Lettering& lettering) {
    const double scale = lettering.cap_height / kCellHeight;
    QPen pen(lettering.colour, lettering.pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    double x = centre.x() - strokeTextWidth(text, lettering.cap_height) / 2.0;
    // The cap height is centred on centre.y(). The frame name passes 183 - 5.5, so its letters
    // span 172 to the baseline at 183.
    const double top = centre.y() - lettering.cap_height / 2.0;
    for (char letter : text) {
        QTransform place;
        // Translate followed by scale maps a glyph point p to p * scale + (x, top), so cell units
        // land at the letter's pixel position.
        place.translate(x, top);
        place.scale(scale, scale);
        // The path is mapped before stroking, not drawn through a scaled painter, so the pen width
        // stays lettering.pen_width in pixels whatever the cap height.
        painter.strokePath(place.map(glyphPath(letter)), pen);
        x += (glyphWidth(letter) + kLetterGap) * scale;
    }
}

} // namespace artwork
