/*
 * Device contexts and bitmaps are implemented over Qt painters and images. Counters track how many
 * HDC__ and HBITMAP__ objects are alive and are readable through two functions. CPaintDC gets a
 * painter only while a dialog's Paint runs. CClientDC records its window, and BitBlt copies a
 * memory context's selected bitmap into that window's backing image and then schedules a repaint
 * of the copied rect. CBitmap loads an image resource into an HBITMAP__ that it owns until
 * DeleteObject.
 */
#include "afxgdi.h"
#include "afxtesting.h"
#include "afxwnd.h"
#include "dialog_window.h"
#include "gdi_qt.h"
#include "resources_qt.h"

#include <QRect>
#include <QWidget>

#include <cstring>
#include <utility>

namespace {

// Each constructor increments its counter and each destructor decrements it, so a nonzero value
// means that many objects are alive.
int g_liveDeviceContexts = 0;
int g_liveBitmaps = 0;

// Icons are drawn at the system's icon size, as the window system draws them.
constexpr int kIconSize = 32;

} // namespace

HDC__::HDC__() {
    ++g_liveDeviceContexts;
}

HDC__::~HDC__() {
    --g_liveDeviceContexts;
}

HBITMAP__::HBITMAP__(QImage pixels) : image(std::move(pixels)) {
    ++g_liveBitmaps;
}

HBITMAP__::~HBITMAP__() {
    --g_liveBitmaps;
}

int AfxLiveDeviceContexts() {
    return g_liveDeviceContexts;
}

int AfxLiveBitmaps() {
    return g_liveBitmaps;
}

namespace mfcqt {

QPainter* PainterOf(HDC hDC) {
    return hDC != nullptr ? hDC->painter.get() : nullptr;
}

} // namespace mfcqt

int GetSystemMetrics(int nIndex) {
    // Only the icon width and height are known; every other index gives 0.
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? kIconSize : 0;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    QPainter* painter = mfcqt::PainterOf(hDC);
    if (painter == nullptr || hIcon == nullptr) {
        return FALSE;
    }
    // The image is scaled to 32 by 32 whatever its own size.
    painter->drawImage(QRect(x, y, kIconSize, kIconSize), hIcon->image);
    return TRUE;
}

// --- Device contexts --------------------------------------------------------------------------

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    // A context that already exists is not replaced, and the source context argument is ignored.
    if (m_hDC != nullptr) {
        return FALSE;
    }
    m_hDC = new HDC__;
    m_hDC->memory = true;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) {
        return FALSE;
    }
    delete m_hDC;
    m_hDC = nullptr;
    // The selected bitmap is forgotten but not freed; the CBitmap still owns its HBITMAP__.
    m_pSelectedBitmap = nullptr;
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    // Only a memory context that has a loaded bitmap can select it.
    if (m_hDC == nullptr || !m_hDC->memory || pBitmap == nullptr || pBitmap->m_hObject == nullptr) {
        return nullptr;
    }
    m_hDC->selected = pBitmap->m_hObject->image; // shares the pixels, copies none
    // The previously selected bitmap is returned, or nullptr the first time.
    return std::exchange(m_pSelectedBitmap, pBitmap);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    // Only SRCCOPY is supported; any other raster operation returns FALSE.
    if (dwRop != SRCCOPY || m_hDC == nullptr || pSrcDC == nullptr || pSrcDC->m_hDC == nullptr ||
        pSrcDC->m_hDC->selected.isNull()) {
        return FALSE;
    }
    // The target is the window that a CClientDC recorded; a context without a window whose backing
    // image can be found fails.
    mfcqt::Window* window = mfcqt::FindWindow(m_hDC->window);
    QImage* backing = window != nullptr ? window->BackingImage() : nullptr;
    if (backing == nullptr) {
        return FALSE;
    }
    // The backing image is the client area's size, so the copy is clipped to the area.
    const QRect target(x, y, nWidth, nHeight);
    {
        QPainter painter(backing);
        // Source mode replaces the target pixels, alpha included, instead of blending over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target.topLeft(), pSrcDC->m_hDC->selected,
                          QRect(xSrc, ySrc, nWidth, nHeight));
    }
    // Only the copied rect is scheduled for repaint.
    window->widget()->update(target);
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
    m_hDC = new HDC__;
    mfcqt::Window* window = mfcqt::FindWindow(m_hWnd);
    // Qt lets a widget be painted only while it is being painted.
    if (window != nullptr && &window->dialog() == window && window->dialog().painting()) {
        m_hDC->painter = std::make_unique<QPainter>(window->widget());
    }
}

CPaintDC::~CPaintDC() {
    DeleteDC();
}

CClientDC::CClientDC(CWnd* pWnd) {
    m_hDC = new HDC__;
    m_hDC->window = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
}

CClientDC::~CClientDC() {
    DeleteDC();
}

// --- Bitmaps ----------------------------------------------------------------------------------

CBitmap::~CBitmap() {
    DeleteObject();
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    // A bitmap that is already loaded is not replaced.
    if (m_hObject != nullptr) {
        return FALSE;
    }
    QImage pixels = mfcqt::LoadBitmapResource(nIDResource);
    if (pixels.isNull()) {
        return FALSE;
    }
    m_hObject = new HBITMAP__(std::move(pixels));
    return TRUE;
}

int CBitmap::GetObject(int nCount, LPVOID lpObject) const {
    // The buffer must hold a whole BITMAP; the first two members are set from the image's width
    // and height.
    if (m_hObject == nullptr || lpObject == nullptr || nCount < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    const BITMAP info{m_hObject->image.width(), m_hObject->image.height()};
    std::memcpy(lpObject, &info, sizeof info);
    return static_cast<int>(sizeof info);
}

BOOL CBitmap::DeleteObject() {
    if (m_hObject == nullptr) {
        return FALSE;
    }
    // A memory context that selected this bitmap keeps its own QImage of the pixels, which stays
    // valid after this delete.
    delete m_hObject;
    m_hObject = nullptr;
    return TRUE;
}
