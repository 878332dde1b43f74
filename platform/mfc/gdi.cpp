#include "afxgdi.h"
#include "afxtesting.h"
#include "afxwnd.h"
#include "dialog_window.h"
#include "gdi_qt.h"
#include "resources_qt.h"

#include <QWidget>

namespace {

int g_liveDeviceContexts = 0;

// Icons are drawn at the system's icon size, as the window system draws them.
constexpr int kIconSize = 32;

} // namespace

HDC__::HDC__() {
    ++g_liveDeviceContexts;
}

HDC__::~HDC__() {
    --g_liveDeviceContexts;
}

int AfxLiveDeviceContexts() {
    return g_liveDeviceContexts;
}

namespace mfcqt {

QPainter* PainterOf(HDC hDC) {
    return hDC != nullptr ? hDC->painter.get() : nullptr;
}

} // namespace mfcqt

int GetSystemMetrics(int nIndex) {
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? kIconSize : 0;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    QPainter* painter = mfcqt::PainterOf(hDC);
    if (painter == nullptr || hIcon == nullptr) {
        return FALSE;
    }
    painter->drawImage(QRect(x, y, kIconSize, kIconSize), hIcon->image);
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
    delete m_hDC;
}
