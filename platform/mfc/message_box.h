// The one way the layer shows a modal message box, so that tests can answer in its place.
#pragma once

#include "afxtypes.h"

namespace mfcqt {

// Shows a modal box with the text, caption and type (MB_OK with an optional icon), owned by
// `owner`, and returns the button that closed it.
int ShowMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

} // namespace mfcqt
