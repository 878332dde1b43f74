/*
 * Keeps each thread's last error and sorts errno values into the few codes the layer reports.
 */
#include "detail/last_error.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
} // namespace

DWORD GetLastError() {
    return t_lastError;
}

namespace win32_detail {

void SetLastError(DWORD error) {
    t_lastError = error;
}

// A missing node, a refused or busy device, a bad descriptor, a bad argument, or a lack of memory
// or descriptors each get one code; any other errno becomes ERROR_GEN_FAILURE.
void SetLastErrorFromErrno(int errnum) {
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
    case ELOOP:
        SetLastError(ERROR_FILE_NOT_FOUND);
        break;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
        SetLastError(ERROR_ACCESS_DENIED);
        break;
    case EBADF:
        SetLastError(ERROR_INVALID_HANDLE);
        break;
    case EINVAL:
    case ENOTTY:
        SetLastError(ERROR_INVALID_PARAMETER);
        break;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        break;
    default:
        SetLastError(ERROR_GEN_FAILURE);
        break;
    }
}

} // namespace win32_detail
