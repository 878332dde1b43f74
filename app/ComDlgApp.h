// The application: applies the skin, runs the settings dialog modally and ends with it.
#pragma once

#include "afxwin.h"

class CComDlgApp : public CWinApp {
public:
    CComDlgApp();

    // Skins the program, runs the settings dialog and returns FALSE, so that the application
    // ends when the dialog does.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

// The one application object.
extern CComDlgApp g_app;
