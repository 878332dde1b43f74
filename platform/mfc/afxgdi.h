// Drawing: device contexts, the paint context of a window, the context of a control's client
// area, memory contexts, bitmaps of the program's resources, icons and the system's sizes.
#pragma once

#include "afxtypes.h"

class CBitmap;
class CWnd;

// The width or height of an icon (SM_CXICON, SM_CYICON) in pixels; 0 for other metrics.
int GetSystemMetrics(int nIndex);
// Draws the icon at its system size with its top left corner at (x, y).
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

// A device context. Deleted with the object if it is still there.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

    // Makes this a memory context that can be copied into `pDC` (nullptr: the screen); FALSE
    // when this object already holds a context.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the context this object holds; FALSE when it holds none.
    BOOL DeleteDC();
    // Puts the bitmap into this memory context, which then gives its pixels; the bitmap put in
    // before (nullptr for none).
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Copies nWidth x nHeight pixels from (xSrc, ySrc) of the memory context pSrcDC to (x, y)
    // of this window context, replacing what is there (dwRop SRCCOPY, the only operation),
    // clipped to the window's client area. FALSE when nothing could be copied.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);

private:
    CBitmap* m_pSelectedBitmap = nullptr;
};

// The paint context of a window: begins painting when made, ends it when destroyed. Drawing
// reaches the window only while the window system is painting it.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

private:
    HWND m_hWnd;
};

// The context of a window's client area, taken when made and released when destroyed. It can
// be drawn into at any time: drawing goes to the window's backing image, which the window's
// paint shows, and reaches nothing for a window that keeps no such image.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
};

// A bitmap. Deleted with the object if it is still there.
class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    HBITMAP m_hObject = nullptr;

    // Loads bitmap `nIDResource` of the program's resources; FALSE (and no bitmap) when there
    // is none or this object already holds one.
    BOOL LoadBitmap(UINT nIDResource);
    // Stores the bitmap's BITMAP at lpObject when nCount bytes hold it; the bytes stored, 0 for
    // no bitmap or too little room.
    int GetObject(int nCount, LPVOID lpObject) const;
    // Deletes the bitmap this object holds; FALSE when it holds none.
    BOOL DeleteObject();
};
