#include "base_com.h"

_base_com::_base_com()
    : port_handle(INVALID_HANDLE_VALUE), line_settings{}, in_queue_size(8192),
      out_queue_size(8192), timeouts{} {
    line_settings.DCBlength = sizeof(DCB);
    // A read returns at once with what has been received; a write ends within 5 s.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 5000;
}

_base_com::~_base_com() {
    if (port_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(port_handle);
        port_handle = INVALID_HANDLE_VALUE;
    }
}

void _base_com::close() {
    if (port_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(port_handle);
        port_handle = INVALID_HANDLE_VALUE;
    }
}
