/*
 * Forwards the combo box and slider wrapper calls to the control's window as messages, which the
 * control classes answer; each call is one message, and its result is cast to int.
 */
#include "afxctrl.h"

int CComboBox::AddString(LPCTSTR lpszString) {
    return static_cast<int>(
        ::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::ResetContent() {
    ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0);
}

int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

int CComboBox::GetCurSel() const {
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBox::GetCount() const {
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0));
}

// The minimum goes first, and each message raises or lowers the other end, so SetRange(50, 10)
// ends at 10..10.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETRANGEMIN, FALSE, nMin);
    ::SendMessage(m_hWnd, TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}

void CSliderCtrl::SetPos(int nPos) {
    ::SendMessage(m_hWnd, TBM_SETPOS, TRUE, nPos);
}

int CSliderCtrl::GetPos() const {
    return static_cast<int>(::SendMessage(m_hWnd, TBM_GETPOS, 0, 0));
}
