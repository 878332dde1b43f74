/*
 * Maps the Win32 handle functions and CWnd's methods onto the layer's Window table. Each call
 * looks its handle up with FindWindow, so a stale or null handle gives 0, FALSE or nullptr instead
 * of failing. Messages go through mfcqt::Send, which runs the attached CWnd's WindowProc or else
 * the class's own handling. CWnd::WindowProc sends WM_COMMAND to OnCommand and other messages to
 * their message-map entry, and falls back to DefWindowProc, which is ClassProc. m_currentMsg holds
 * the message being handled so that Default can pass it on.
 */
#include "afxapp.h"
#include "afxtesting.h"
#include "afxwnd.h"
#include "dialog_window.h"
#include "message_box.h"

#include <QApplication>
#include <QWidget>

using mfcqt::FindWindow;
using mfcqt::Window;

// --- Handle functions ---------------------------------------------------------------------

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return mfcqt::Send(hWnd, message, wParam, lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return mfcqt::Send(hWnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hWnd) {
    return FindWindow(hWnd) != nullptr;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* window = FindWindow(hDlg);
    // Only a dialog's own handle has items; a control's handle, whose dialog() is another window,
    // gives nullptr.
    if (window == nullptr || &window->dialog() != window) {
        return nullptr;
    }
    Window* control = window->dialog().Control(nIDDlgItem);
    return control != nullptr ? control->handle() : nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    return window != nullptr ? window->id() : 0;
}

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString) {
    return static_cast<BOOL>(SendMessage(
        hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString != nullptr ? lpString : "")));
}

int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount) {
    // Cleared first so that a handle that names nothing, for which Send returns 0 without touching
    // the buffer, still leaves an empty string.
    if (lpString != nullptr && nMaxCount > 0) {
        lpString[0] = '\0';
    }
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd) {
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetFocus() {
    Window* window = mfcqt::FindWindowOfWidget(QApplication::focusWidget());
    return window != nullptr ? window->handle() : nullptr;
}

HWND SetFocus(HWND hWnd) {
    const HWND previous = GetFocus();
    if (Window* window = FindWindow(hWnd)) {
        // A control without a widget gets one made here.
        window->widget()->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    Window* window = FindWindow(hDlg);
    // Only a dialog can be ended; a control's handle gives FALSE.
    if (window == nullptr || &window->dialog() != window) {
        return FALSE;
    }
    window->dialog().RequestEnd(nResult);
    return TRUE;
}

CWnd* afx::WndFromHandle(HWND hWnd) {
    return CWnd::FromHandle(hWnd);
}

// --- CWnd -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // A CWnd attached to a window takes that window with it when it goes.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    return window != nullptr ? window->Wrapper() : nullptr;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    // Refused when another CWnd already handles the window, or when this CWnd already has a
    // handle.
    if (window == nullptr || window->attached() != nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    window->Attach(this);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    Window* window = FindWindow(m_hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    mfcqt::DialogWindow& dialog = window->dialog();
    if (window == &dialog) {
        // A dialog is destroyed as a whole; a control is taken out of its dialog.
        mfcqt::DialogWindow::Destroy(&dialog);
    } else {
        dialog.DestroyControl(window);
    }
    return TRUE;
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(std::string& rString) const {
    // One more than the length, for the terminator that WM_GETTEXT writes. For the text "abc": 3
    // gives a 4-byte buffer, 3 bytes are copied, and the string is cut back to 3.
    rString.assign(static_cast<std::size_t>(GetWindowTextLength()) + 1, '\0');
    rString.resize(
        static_cast<std::size_t>(GetWindowText(rString.data(), static_cast<int>(rString.size()))));
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC) {
    Window* window = FindWindow(m_hWnd);
    return window != nullptr ? window->SetTimer(nIDEvent, nElapse) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    Window* window = FindWindow(m_hWnd);
    return window != nullptr && window->KillTimer(nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return mfcqt::ShowMessageBox(m_hWnd, lpszText,
                                 lpszCaption != nullptr ? lpszCaption : AfxGetAppName(), nType);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

BOOL CWnd::IsIconic() const {
    Window* window = FindWindow(m_hWnd);
    return window != nullptr && window->widget()->isMinimized();
}

namespace {

// A minimised window has no client area left, only its icon, unless a test gives it one.
QSize g_minimisedClientSize(0, 0);

} // namespace

void AfxSetMinimisedClientSize(int cx, int cy) {
    g_minimisedClientSize = QSize(cx, cy);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    Window* window = FindWindow(m_hWnd);
    QSize size(0, 0);
    if (window != nullptr) {
        // A minimised window reports the size a test set, 0 by 0 unless one did.
        size = window->widget()->isMinimized() ? g_minimisedClientSize : window->widget()->size();
    }
    *lpRect = RECT{0, 0, size.width(), size.height()};
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Saved and put back afterwards, because a handler may send another message to this window;
    // without that, Default after the inner call would replay the inner message.
    const CurrentMessage outer = m_currentMsg;
    m_currentMsg = CurrentMessage{message, wParam, lParam};
    LRESULT result = 0;
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
    } else if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0)) {
        result = entry->pfnInvoke(this, wParam, lParam);
        handled = true;
    }
    if (!handled) {
        result = DefWindowProc(message, wParam, lParam);
    }
    m_currentMsg = outer;
    return result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the control's id and the high word its notification code, as Notify packs
    // them with MAKEWPARAM.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(m_hWnd);
    return window != nullptr ? window->ClassProc(message, wParam, lParam) : 0;
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CWnd*) {
    Default();
}

void CWnd::OnPaint() {
    Default();
}
