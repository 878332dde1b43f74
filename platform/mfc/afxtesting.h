// What tests need to watch the window system: message boxes answered without showing them,
// and the counts of live device contexts and bitmaps.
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
