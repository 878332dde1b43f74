// What tests need to watch the window system: message boxes answered without showing them,
// the counts of live device contexts and bitmaps, and the client area of a minimised window.
#pragma once

#include "afxtypes.h"

#include <functional>
#include <string>

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Routes every later message box to `answer`, which returns the button that closed it,
// instead of showing it; an empty function shows them again.
void AfxSetMessageBoxHook(std::function<int(const MessageBoxCall&)> answer);
// The number of device contexts that exist now.
int AfxLiveDeviceContexts();
// The number of bitmaps that exist now.
int AfxLiveBitmaps();
// Makes a minimised window report a client area of cx x cy from now on, as a platform that
// keeps one for the icon does; 0 x 0, the default, is none.
void AfxSetMinimisedClientSize(int cx, int cy);
