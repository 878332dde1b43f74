// The common part of the port objects: the port's number, handle, line settings, queue sizes
// and time-outs, and closing the port.
#pragma once

#include "win32.h"

#include <atomic>

class _base_com {
public:
    _base_com();
    _base_com(const _base_com&) = delete;
    _base_com& operator=(const _base_com&) = delete;

    // Opens port "COM" + port_number with the line settings; true when it is open.
    virtual bool open() = 0;
    virtual ~_base_com();
    // Closes the port if it is open.
    virtual void close();

    // Set by the owner before every open.
    int port_number = 0;
    // The open port, or INVALID_HANDLE_VALUE. Atomic: the watcher thread reads it while this
    // thread opens and closes.
    std::atomic<HANDLE> port_handle;
    // The owner sets BaudRate, ByteSize, Parity and StopBits before opening.
    DCB line_settings;
    DWORD in_queue_size;
    DWORD out_queue_size;
    COMMTIMEOUTS timeouts;
};
