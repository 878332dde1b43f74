// Windows: the handle functions of the window system, and CWnd, the object that handles a
// window's messages by its message map.
#pragma once

#include "afxmsg.h"
#include "afxtypes.h"

#include <string>

class CDataExchange;

namespace mfcqt {
struct WindowAccess;
}

// Runs the message through the window's procedure at once and returns its result; 0 when the
// window does not exist.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Same as SendMessage: the program's text is UTF-8.
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Whether the handle names a window that exists.
BOOL IsWindow(HWND hWnd);
// The child of the dialog with that control id; nullptr when there is none.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
// The control id of a dialog's child.
int GetDlgCtrlID(HWND hWnd);
// Replaces the window's text (a control's caption or contents).
BOOL SetWindowText(HWND hWnd, LPCTSTR lpString);
// Copies at most nMaxCount - 1 bytes of the window's text and a terminating zero; the count
// copied.
int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount);
// The length of the window's text in bytes.
int GetWindowTextLength(HWND hWnd);
// Gives the window the keyboard focus; the window that had it.
HWND SetFocus(HWND hWnd);
// The window that has the keyboard focus; nullptr when none of ours has it.
HWND GetFocus();
// Ends the modal run of the dialog with `nResult` once no handler of it is running.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// A window as the program sees it: its handle and the handlers of its message map. A CWnd
// that is attached to a window receives every message sent to that window.
class CWnd : public CCmdTarget {
public:
    CWnd();
    // Destroys the attached window, if there is one.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object that handles the window's messages: the attached CWnd, or one that the
    // window system keeps while the window lives. nullptr for no window.
    static CWnd* FromHandle(HWND hWnd);

    // Attaches this object to an existing window, which from now on sends it its messages.
    BOOL SubclassWindow(HWND hWnd);
    // Destroys the window (and its children).
    virtual BOOL DestroyWindow();

    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int nID) const;
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    // The window's whole text.
    void GetWindowText(std::string& rString) const;
    int GetWindowTextLength() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Moves the values between the controls and the members: FALSE fills the controls,
    // TRUE reads and checks them. FALSE when a check failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Sends WM_TIMER with nIDEvent every nElapse ms until killed or the window is destroyed.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // A modal message box owned by this window; the button that closed it.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);
    // Sets the window's big or small icon; the one it had.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    // Whether the window is minimised.
    BOOL IsIconic() const;
    // The client area: left and top 0, right and bottom its size in pixels (0 while the
    // window is minimised).
    void GetClientRect(LPRECT lpRect) const;

    // The window procedure: the message map first, then the window's default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Routes WM_COMMAND to the command handlers; FALSE when none took it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The default handling of the window's class.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now.
    LRESULT Default();
    // The exchange of values between the controls and the members; nothing by default.
    virtual void DoDataExchange(CDataExchange* pDX);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    friend struct mfcqt::WindowAccess;
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    CurrentMessage m_currentMsg{};
};
