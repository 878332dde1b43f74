// Device contexts and bitmaps on Qt, each counted while alive.
#pragma once

#include "afxtypes.h"

#include <QImage>
#include <QPainter>

#include <memory>

struct HDC__ {
    HDC__();
    ~HDC__();
    HDC__(const HDC__&) = delete;
    HDC__& operator=(const HDC__&) = delete;

    std::unique_ptr<QPainter> painter; // a paint context's painter; nullptr: none
    HWND window = nullptr;             // a client-area context: its window's backing image
    bool memory = false;               // a memory context
    QImage selected;                   // a memory context: the pixels of its selected bitmap
};

struct HBITMAP__ {
    explicit HBITMAP__(QImage pixels);
    ~HBITMAP__();
    HBITMAP__(const HBITMAP__&) = delete;
    HBITMAP__& operator=(const HBITMAP__&) = delete;

    QImage image;
};

namespace mfcqt {

// The painter of a device context; nullptr when drawing goes nowhere.
QPainter* PainterOf(HDC hDC);

} // namespace mfcqt
