#include "afxapp.h"
#include "afxwnd.h"
#include "message_box.h"
#include "resources_qt.h"
#include "window.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

CWinApp* g_currentApp = nullptr;

// Stands for the module: its address is the module's instance handle.
const char g_moduleAnchor = 0;

// The executable's file name without its extension.
std::string ExecutableName() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.stem().string();
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(m_appName) {
    const std::string name = lpszAppName != nullptr ? lpszAppName : ExecutableName();
    const std::size_t length = std::min(name.size(), sizeof m_appName - 1);
    std::memcpy(m_appName, name.data(), length);
    m_appName[length] = '\0';
    g_currentApp = this;
}

CWinApp::~CWinApp() {
    if (g_currentApp == this) {
        g_currentApp = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return mfcqt::LoadIconResource(nIDResource);
}

void CWinApp::OnHelp() {
    AfxMessageBox("No help is available for this program.", MB_OK | MB_ICONINFORMATION);
}

CWinApp* AfxGetApp() {
    return g_currentApp;
}

LPCTSTR AfxGetAppName() {
    return g_currentApp != nullptr ? g_currentApp->m_pszAppName : "";
}

AFX_MODULE_STATE* AfxGetModuleState() {
    static AFX_MODULE_STATE state{reinterpret_cast<HINSTANCE>(const_cast<char*>(&g_moduleAnchor)),
                                  reinterpret_cast<HINSTANCE>(const_cast<char*>(&g_moduleAnchor))};
    return &state;
}

void AfxEnableControlContainer(COccManager*) {}

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
    CWinApp* app = AfxGetApp();
    const HWND owner =
        app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
    return mfcqt::ShowMessageBox(owner, lpszText, AfxGetAppName(), nType);
}

int AfxWinMain(int argc, char* argv[]) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return -1;
    }
    // The program reads no command line: Qt gets the program's name alone, so that no option
    // of Qt's own (a style, a style sheet file, the layout direction) changes the tool.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qtArgc, qtArgv);
    mfcqt::UseClassicLook();
    // The framework has no message loop of its own: the application's life lies in what
    // InitInstance runs (here the modal dialog), whatever it returns.
    app->InitInstance();
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr) {
        app->m_pMainWnd->DestroyWindow();
    }
    return app->ExitInstance();
}
