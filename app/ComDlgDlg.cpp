// The settings dialog's construction, message map, cancel path and About box.

#include "ComDlgDlg.h"

#include "resource.h"

// The entries in the order of the dialog's map table; the number of each is its place there.
BEGIN_MESSAGE_MAP(CComDlgDlg, CDialog)
ON_WM_PAINT()                                                          // 1
ON_WM_QUERYDRAGICON()                                                  // 2
ON_BN_CLICKED(IDC_OPEN_CLOSE, &CComDlgDlg::OnOpenClose)                // 3
ON_WM_TIMER()                                                          // 4
ON_COMMAND(ID_ABOUT_US, &CComDlgDlg::OnAbout)                          // 5
ON_BN_CLICKED(IDC_SAVE_ALL, &CComDlgDlg::OnSaveAll)                    // 6
ON_BN_CLICKED(IDC_READ_GAINS, &CComDlgDlg::OnReadGains)                // 7
ON_BN_CLICKED(IDC_READ_INSTALL, &CComDlgDlg::OnReadInstall)            // 12
ON_BN_CLICKED(IDC_READ_REVERSE, &CComDlgDlg::OnReadReverse)            // 14
ON_BN_CLICKED(IDC_READ_MIX, &CComDlgDlg::OnReadMix)                    // 16
ON_BN_CLICKED(IDC_READ_SWITCH, &CComDlgDlg::OnReadSwitch)              // 18
ON_WM_HSCROLL()                                                        // 22
ON_BN_CLICKED(IDC_READ_ALL, &CComDlgDlg::OnReadAll)                    // 23
ON_BN_CLICKED(IDC_READ_RADIUS_SPEED, &CComDlgDlg::OnReadRadiusSpeed)   // 25
ON_BN_CLICKED(IDC_AUTO_CONNECT, &CComDlgDlg::OnAutoConnect)            // 26
ON_BN_CLICKED(IDC_READ_LINK_MODE, &CComDlgDlg::OnReadLinkMode)         // 27
ON_BN_CLICKED(IDC_READ_MAX_DISTANCE, &CComDlgDlg::OnReadMaxDistance)   // 29
ON_BN_CLICKED(IDC_READ_SPEED, &CComDlgDlg::OnReadSpeed)                // 31
ON_BN_CLICKED(IDC_READ_PARAMETERS, &CComDlgDlg::OnReadParameters)      // 33
ON_BN_CLICKED(IDC_READ_MIXER_TYPE, &CComDlgDlg::OnReadMixerType)       // 35
ON_CBN_SELCHANGE(IDC_MIXER_TYPE_LIST, &CComDlgDlg::OnMixerTypeChanged) // 37
ON_BN_CLICKED(IDC_READ_GIMBAL, &CComDlgDlg::OnReadGimbal)              // 38
ON_MESSAGE(WM_COM_RECEIVE, &CComDlgDlg::OnComReceive)                  // 40
END_MESSAGE_MAP()

CComDlgDlg::CComDlgDlg(CWnd* pParent) : CDialog(IDD_COMDLG_DIALOG, pParent) {
    // The icon is loaded once here, before any window exists, so that OnInitDialog can set it as
    // both the large and the small icon, and so that OnPaint and OnQueryDragIcon can use it while
    // the dialog is minimised.
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

// Escape and the close box end the modal loop just as the base class would. g_portOpen is left as
// it is, and the port is closed only when m_port is destroyed with the dialog.
void CComDlgDlg::OnCancel() {
    CDialog::OnCancel();
}

void CComDlgDlg::OnAbout() {
    // COMDLG_WEB_ADDRESS is joined to the text by adjacent-literal concatenation, so it must
    // expand to a string literal. The leading blanks only push the version line toward the middle
    // of the box.
    MessageBox("                     Version 0.1\r\n More Infomation " COMDLG_WEB_ADDRESS,
               "About us", MB_OK);
}
