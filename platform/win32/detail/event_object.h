// Signalling the event of an overlapped block from inside the layer.
#pragma once

#include "handles.h"

namespace win32_detail {

// Signals the event, if the handle names one; the last error stays as it is.
void SignalEvent(HANDLE event);
// Resets the event, if the handle names one; the last error stays as it is.
void ClearEvent(HANDLE event);

} // namespace win32_detail
