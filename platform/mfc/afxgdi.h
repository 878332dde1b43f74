// Drawing: device contexts, the paint context of a window, icons and the system's sizes.
#pragma once

#include "afxtypes.h"

class CWnd;

// The width or height of an icon (SM_CXICON, SM_CYICON) in pixels; 0 for other metrics.
int GetSystemMetrics(int nIndex);
// Draws the icon at its system size with its top left corner at (x, y).
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

// A device context.
class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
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
