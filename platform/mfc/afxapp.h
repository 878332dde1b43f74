// The application object and the framework's entry routine.
#pragma once

#include "afxmsg.h"
#include "afxtypes.h"

class CWnd;
class COccManager;

// The one application of the process. Constructing it registers it as the application whose
// InitInstance the entry routine calls.
class CWinApp : public CCmdTarget {
public:
    // `lpszAppName` nullptr: the application is named after the executable file, without its
    // extension.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The application's start; FALSE ends it without a message loop.
    virtual BOOL InitInstance();
    // The application's end; the process's exit status.
    virtual int ExitInstance();

    // Icon `nIDResource` of the program's resources; shared, never destroyed; nullptr when
    // there is none.
    HICON LoadIcon(UINT nIDResource) const;

    // The application's main window: the owner of the framework's prompts. Reset when that
    // window is destroyed.
    CWnd* m_pMainWnd = nullptr;
    // The application's name: the caption of the framework's prompts.
    LPCTSTR m_pszAppName;

    // The framework's help; the program supplies no help file.
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    char m_appName[256];
};

// The module's handles: its instance (for the skinning library) and its resources.
struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
};

// The application object; nullptr when none exists.
CWinApp* AfxGetApp();
// The application's name ("" when there is no application).
LPCTSTR AfxGetAppName();
AFX_MODULE_STATE* AfxGetModuleState();
// Lets dialogs host ActiveX controls; no control of ours is one, so it changes nothing here.
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);
// A modal message box captioned with the application's name and owned by its main window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);

// The framework's entry routine: starts the window system, calls the application's
// InitInstance once and, when that returns FALSE, destroys the main window if there still is
// one, runs ExitInstance and returns its result.
int AfxWinMain(int argc, char* argv[]);
