#pragma once

// Colours the pictures share, so that they look of one piece beside each other.

#include <QColor>

namespace artwork {

inline const QColor kPaper(0xf7, 0xf9, 0xfb);     // background of the bitmaps
inline const QColor kInk(0x2b, 0x33, 0x3d);       // lettering and outlines
inline const QColor kFrameGrey(0x8c, 0x95, 0xa0); // arms and the aeroplane's outline
inline const QColor kUnitBody(0x3a, 0x44, 0x52);
inline const QColor kUnitEdge(0x1e, 0x24, 0x2c);
inline const QColor kAccent(0x1f, 0x6f, 0xd6); // the blue of the icon and the emblem

} // namespace artwork
