// A second process that holds a device open with a plain open(), as a terminal program or a
// modem manager would: no lock, and no exclusive mode unless asked for.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

enum class HoldMode {
    Plain,           // open() alone
    Exclusive,       // open(), then the terminal's exclusive mode (TIOCEXCL), still with no lock;
                     // the mode is cleared again as the holder lets go
    MainThreadEnded, // open() alone, kept by a second thread after the process's main thread
                     // has ended: the descriptors show only under that thread in /proc
};

class DeviceHolder {
public:
    // Starts a child process that opens `path` and keeps it open; returns once it holds it (and,
    // for MainThreadEnded, once its main thread is gone).
    // Throws when the child could not be started or could not open the device.
    explicit DeviceHolder(const std::string& path, HoldMode mode = HoldMode::Plain);
    // Lets go of the device, as release() does.
    ~DeviceHolder();
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;

    // Makes the child close the device and end; returns once it has ended. Nothing the second
    // time.
    void release();

private:
    pid_t child_ = -1;
    int releaseFd_ = -1; // the child ends when this, its only writer, is closed
};

} // namespace testsupport
