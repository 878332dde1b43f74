// Device contexts on Qt: a painter on the surface being drawn, counted while alive.
#pragma once

#include "afxtypes.h"

#include <QPainter>

#include <memory>

struct HDC__ {
    HDC__();
    ~HDC__();
    HDC__(const HDC__&) = delete;
    HDC__& operator=(const HDC__&) = delete;

    std::unique_ptr<QPainter> painter; // nullptr: drawing goes nowhere
};

namespace mfcqt {

// The painter of a device context; nullptr when drawing goes nowhere.
QPainter* PainterOf(HDC hDC);

} // namespace mfcqt
