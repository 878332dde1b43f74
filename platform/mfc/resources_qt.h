// Images of the program's resources, found by number among the Qt resources.
#pragma once

#include "afxtypes.h"

#include <QImage>

// An image rather than a pixmap: icons live to the end of the process, past the window system.
struct HICON__ {
    QImage image;
};

namespace mfcqt {

// Bitmap `id` (":/res/bitmap/<id>.png"), read afresh; a null image when there is none.
QImage LoadBitmapResource(UINT id);
// Icon `id` (":/res/icon/<id>.png"), loaded once and kept for the life of the process;
// nullptr when there is none.
HICON LoadIconResource(UINT id);

} // namespace mfcqt
