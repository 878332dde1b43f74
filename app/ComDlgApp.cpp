#include "ComDlgApp.h"

#include "ComDlgDlg.h"
#include "skin.h"

BEGIN_MESSAGE_MAP(CComDlgApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CComDlgApp::CComDlgApp() = default;

BOOL CComDlgApp::InitInstance() {
    SkinInitialize(AfxGetModuleState()->m_hCurrentInstanceHandle, 0, 0, 0);
    SkinLoadFile(".\\Skins\\ravora.smf");
    SkinLoadFile(".\\Skins\\Daradu.smf");
    AfxEnableControlContainer(NULL);

    CComDlgDlg dlg(NULL);
    m_pMainWnd = &dlg;
    // The dialog's window is made by DoModal below: the handle skinned here is still null.
    SkinSetWindow(dlg.m_hWnd, "MainFrame");
    SkinSetDialog("Dialog");
    dlg.DoModal();
    if (m_pMainWnd == &dlg) {
        m_pMainWnd = NULL;
    }
    return FALSE;
}
