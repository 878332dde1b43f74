// Setting the calling thread's last error from inside the layer.
#pragma once

#include "winerror.h"

namespace win32_detail {

// Records `error` as the calling thread's last error.
void SetLastError(DWORD error);
// Records the error that stands for the POSIX `errnum`.
void SetLastErrorFromErrno(int errnum);

} // namespace win32_detail
