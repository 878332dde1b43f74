/*
 * Passes the serial-event calls to the CommPort behind a handle. SetCommMask and WaitCommEvent go
 * straight to the port, while GetOverlappedResult answers from the OVERLAPPED block itself when
 * its operation has already ended and asks the port only while a WaitCommEvent is pending. The
 * test hooks find the port by handle and return false when the handle is unknown or is not a port.
 */
#include "comm.h"
#include "detail/comm_port.h"
#include "win32_testing.h"

using namespace win32_detail;

BOOL SetCommMask(HANDLE port, DWORD mask) {
    const auto target = FindObject<CommPort>(port);
    return target ? target->setMask(mask) : FALSE;
}

BOOL WaitCommEvent(HANDLE port, LPDWORD eventMask, LPOVERLAPPED overlapped) {
    const auto target = FindObject<CommPort>(port);
    return target ? target->startWait(eventMask, overlapped) : FALSE;
}

BOOL GetOverlappedResult(HANDLE port, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
    if (overlapped == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Internal holds ERROR_IO_PENDING only while startWait has left a wait open; completeAtOnce,
    // completeWait and abortWait replace it with the outcome and put the count in InternalHigh.
    if (overlapped->Internal != ERROR_IO_PENDING) {
        // Ended already: reads and writes always have.
        if (transferred != nullptr) {
            *transferred = static_cast<DWORD>(overlapped->InternalHigh);
        }
        if (overlapped->Internal != ERROR_SUCCESS) {
            SetLastError(static_cast<DWORD>(overlapped->Internal));
            return FALSE;
        }
        return TRUE;
    }
    // A pending wait moves no bytes, so the count is 0 whether it finishes now or fails.
    if (transferred != nullptr) {
        *transferred = 0;
    }
    const auto target = FindObject<CommPort>(port);
    return target ? target->finishWait(overlapped, wait != FALSE) : FALSE;
}

bool win32_testing::WaitForCommWaits(HANDLE port, unsigned count,
                                     std::chrono::milliseconds timeout) {
    const auto target = std::dynamic_pointer_cast<CommPort>(FindHandle(port));
    return target && target->waitForWaitsStarted(count, timeout);
}

bool win32_testing::MarkArrival(HANDLE port) {
    const auto target = std::dynamic_pointer_cast<CommPort>(FindHandle(port));
    if (!target) {
        return false;
    }
    target->markArrival();
    return true;
}
