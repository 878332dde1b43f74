/*
 * Finds which frame type's diagram the dialog's diagram area shows. It grabs the area's current
 * pixels, loads each frame type's bitmap from the resources, and counts the pixels that differ
 * inside the area's one-pixel frame. The first diagram with no differences gives the answer.
 */
#include "area_pixels.h"

#include "dialog_testing.h"
#include "resource.h"

#include <QString>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kFrameTypes = 7;
constexpr int kFrameWidth = 1; // the black frame's pixels lie over the diagram's edge

} // namespace

QImage AreaPixels(HWND dialog) {
    QWidget* area = testsupport::ControlWidget(dialog, IDC_MIXER_DIAGRAM);
    return area->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage DiagramOf(int index) {
    return QImage(QStringLiteral(":/res/bitmap/%1.png").arg(IDB_MIXER_DIAGRAM + index))
        .convertToFormat(QImage::Format_RGB32);
}

int Mismatches(const QImage& area, const QImage& diagram) {
    // Stops one pixel short of the area's right and bottom edges, where the frame lies. For
    // example, an area 152 wide and a diagram 200 wide compare columns 1 to 150.
    const int right = std::min(area.width() - kFrameWidth, diagram.width());
    const int bottom = std::min(area.height() - kFrameWidth, diagram.height());
    int count = 0;
    for (int y = kFrameWidth; y < bottom; ++y) {
        for (int x = kFrameWidth; x < right; ++x) {
            count += area.pixel(x, y) != diagram.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

int ShownFrameType(HWND dialog) {
    const QImage area = AreaPixels(dialog);
    for (int index = 0; index < kFrameTypes; ++index) {
        if (Mismatches(area, DiagramOf(index)) == 0) {
            return index;
        }
    }
    return -1;
}
