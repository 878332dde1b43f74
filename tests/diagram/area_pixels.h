// What the diagram area shows, compared with the diagrams of the program's resources.
#pragma once

#include "afxtypes.h"

#include <QImage>

// The pixels the diagram area of the dialog shows now, its black frame included.
QImage AreaPixels(HWND dialog);
// The diagram of frame type `index` as the program's resources hold it.
QImage DiagramOf(int index);
// How many pixels inside the area's frame differ from the diagram drawn at the area's top
// left corner, over the part of the diagram that the area shows.
int Mismatches(const QImage& area, const QImage& diagram);
// The area's frame type: the index whose diagram it shows, -1 for none.
int ShownFrameType(HWND dialog);
