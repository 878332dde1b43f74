// Images of the program's resources, found by number among the Qt resources.
#pragma once

#include "afxtypes.h"

#include <QImage>
#include <QPixmap>

// An image rather than a pixmap: icons live to the end of the process, past the window system.
struct HICON__ {
    QImage image;
};

namespace mfcqt {

// Bitmap `id` (":/res/bitmap/<id>.png"); a null pixmap when there is none.
QPixmap LoadBitmapResource(UINT id);
// Icon `id` (":/res/icon/<id>.png"), loaded once and kept for the life of the process;
// nullptr when there is none.
HICON LoadIconResource(UINT id);

} // namespace mfcqt
