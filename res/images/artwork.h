#pragma once

// The tool's pictures, each painted from nothing but this source.

#include "frame_layouts.h"

#include <QImage>

namespace artwork {

// Icon 128: 48 x 48, with alpha.
QImage paintIcon();

// Bitmap 151: the tool's emblem, 65 x 65.
QImage paintLogo();

// Bitmap 153: up arrow, bar and down arrow beside the three mode lists, 22 x 58.
QImage paintSwitchPositions();

// Bitmap 159: the four mounting directions of the unit in an aeroplane, 185 x 190.
QImage paintInstallDirections();

// Bitmaps 162 to 168: the diagram of one frame type, 185 x 190.
QImage paintFrameDiagram(const FrameLayout& frame);

} // namespace artwork
