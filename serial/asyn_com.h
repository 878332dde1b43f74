// A port opened for overlapped I/O, with one overlapped block for reads and one for writes.
#pragma once

#include "base_com.h"

class _asyn_com : public _base_com {
public:
    _asyn_com();

    // Closes the port first if it is open, then opens it and applies the queue sizes, line
    // settings and time-outs; true when it is open, whether or not the driver took them.
    bool open() override;
    ~_asyn_com() override;

    // Reads what waits in the input queue, at most length - 1 bytes, without blocking, and puts
    // a zero byte after them; gives the count read. 0 and the buffer untouched when no port is
    // open or the length is below 1; 0 with the waiting input thrown away when line errors were
    // pending.
    int read(void* buffer, int length);
    // Writes the bytes; returns once the driver has taken them (or the write time-out ran
    // out), so the caller's buffer is free again and frames leave in the order of the calls.
    // Nothing happens when no port is open; a failed write is not reported.
    void write(const void* bytes, DWORD count);

    OVERLAPPED read_overlapped;
    OVERLAPPED write_overlapped;
};
