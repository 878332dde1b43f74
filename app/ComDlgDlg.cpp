// The settings dialog's construction, message map, cancel path and About box.

#include "ComDlgDlg.h"

#include "resource.h"

// The entries in the order of the dialog's map table; the number of each is its place there.
BEGIN_MESSAGE_MAP(CComDlgDlg, CDialog)
ON_WM_PAINT()                                                          // 1
ON_WM_QUERYDRAGICON()                                                  // 2
ON_WM_TIMER()                                                          // 4
ON_COMMAND(ID_ABOUT_US, &CComDlgDlg::OnAbout)                          // 5
ON_BN_CLICKED(IDC_SAVE_ALL, &CComDlgDlg::OnSaveAll)                    // 6
ON_WM_HSCROLL()                                                        // 22
ON_CBN_SELCHANGE(IDC_MIXER_TYPE_LIST, &CComDlgDlg::OnMixerTypeChanged) // 37
END_MESSAGE_MAP()

CComDlgDlg::CComDlgDlg(CWnd* pParent) : CDialog(IDD_COMDLG_DIALOG, pParent) {
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

void CComDlgDlg::OnCancel() {
    CDialog::OnCancel();
}

void CComDlgDlg::OnAbout() {
    MessageBox("                     Version 0.1\r\n More Infomation " COMDLG_WEB_ADDRESS,
               "About us", MB_OK);
}
