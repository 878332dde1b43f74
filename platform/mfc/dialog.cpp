/*
 * CDialog runs a modal dialog. It finds the template by ID, has DialogWindow build a window for it
 * under the parent's window, attaches itself to that window, and then hands control to
 * DialogWindow::RunModal. The message map sends WM_INITDIALOG to OnInitDialog and sends the OK and
 * Cancel commands to OnOK and OnCancel, which end the run through EndDialog. A command the window
 * does not take falls back to the application object.
 */
#include "afxapp.h"
#include "afxdlg.h"
#include "afxres.h"
#include "dialog_window.h"

#include <QCoreApplication>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    // The window is destroyed here only when the object still holds one.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    // A missing template fails the call, and so does a window that already exists, so one object
    // runs at most one dialog at a time.
    if (dialogTemplate == nullptr || m_hWnd != nullptr) {
        return -1;
    }
    mfcqt::DialogWindow* window = mfcqt::DialogWindow::Create(
        *dialogTemplate, m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
    if (window == nullptr) {
        return -1;
    }
    // Attaching before RunModal lets the WM_INITDIALOG that RunModal sends reach this object's
    // message map.
    window->Attach(this);
    return mfcqt::DialogWindow::RunModal(window->handle());
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    mfcqt::Window* window = mfcqt::FindWindow(m_hWnd);
    if (window == nullptr) {
        return;
    }
    const QRect pixels = window->dialog().MapDialogRect(
        lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    *lpRect = RECT{pixels.left(), pixels.top(), pixels.left() + pixels.width(),
                   pixels.top() + pixels.height()};
}

BOOL CDialog::OnInitDialog() {
    // Each list entry of the template is added, by its control ID, to that control as a combo-box
    // string before UpdateData(FALSE) pushes the member values into the controls.
    if (const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate)) {
        for (const DialogListEntry& entry : dialogTemplate->listData) {
            ::SendMessage(::GetDlgItem(m_hWnd, entry.id), CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(entry.text));
        }
    }
    UpdateData(FALSE);
    // RunModal reads a nonzero result as a request to focus the first tab stop.
    return TRUE;
}

void CDialog::OnOK() {
    // When validation fails, the dialog stays open.
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode) {
    if (CWnd::OnCmdMsg(nID, nCode)) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}
