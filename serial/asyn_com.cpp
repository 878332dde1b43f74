#include "asyn_com.h"

#include <algorithm>
#include <string>

namespace {

// The count of a read that ReadFile left pending: no byte may land in the caller's buffer
// after read has returned, so a read still going on is waited for (the time-outs end it at
// once). 0 when it failed.
DWORD finish_pending_read(HANDLE port, OVERLAPPED* overlapped) {
    DWORD count_read = 0;
    if (GetOverlappedResult(port, overlapped, &count_read, FALSE)) {
        return count_read;
    }
    if (GetLastError() == ERROR_IO_INCOMPLETE &&
        GetOverlappedResult(port, overlapped, &count_read, TRUE)) {
        return count_read;
    }
    return 0;
}

} // namespace

_asyn_com::_asyn_com() : read_overlapped{}, write_overlapped{} {
    read_overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    write_overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

_asyn_com::~_asyn_com() {
    if (port_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(port_handle);
        port_handle = INVALID_HANDLE_VALUE;
    }
    CloseHandle(read_overlapped.hEvent);
    CloseHandle(write_overlapped.hEvent);
}

bool _asyn_com::open() {
    if (port_handle != INVALID_HANDLE_VALUE) {
        close();
    }
    const std::string name = "COM" + std::to_string(port_number);
    port_handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port_handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    SetupComm(port_handle, in_queue_size, out_queue_size);
    SetCommState(port_handle, &line_settings);
    SetCommTimeouts(port_handle, &timeouts);
    PurgeComm(port_handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    return true;
}

int _asyn_com::read(void* buffer, int length) {
    const HANDLE port = port_handle;
    // A length below 1 leaves no room even for the terminating zero.
    if (port == INVALID_HANDLE_VALUE || length < 1) {
        return 0;
    }
    auto* bytes = static_cast<BYTE*>(buffer);
    bytes[0] = 0;

    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(port, &errors, &status)) {
        return 0;
    }
    if (errors != 0) {
        // What came in with a line error is not to be trusted.
        PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR);
        return 0;
    }
    if (status.cbInQue == 0) {
        return 0;
    }
    const DWORD count = std::min(static_cast<DWORD>(length - 1), status.cbInQue);
    DWORD count_read = 0;
    if (!ReadFile(port, bytes, count, &count_read, &read_overlapped)) {
        count_read =
            GetLastError() == ERROR_IO_PENDING ? finish_pending_read(port, &read_overlapped) : 0;
    }
    bytes[count_read] = 0;
    return static_cast<int>(count_read);
}

void _asyn_com::write(const void* bytes, DWORD count) {
    const HANDLE port = port_handle;
    if (port == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD errors = 0;
    if (ClearCommError(port, &errors, nullptr) && errors != 0) {
        PurgeComm(port, PURGE_TXABORT | PURGE_TXCLEAR);
    }
    DWORD count_written = 0;
    if (!WriteFile(port, bytes, count, &count_written, &write_overlapped) &&
        GetLastError() == ERROR_IO_PENDING) {
        // The caller builds its next frame in the same buffer: this one leaves first.
        GetOverlappedResult(port, &write_overlapped, &count_written, TRUE);
    }
}
