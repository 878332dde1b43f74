// A second process that holds a device open with a plain open(), as a terminal program or a
// modem manager would: no lock, and no exclusive mode unless asked for.
#pragma once

#include "detail/unique_fd.h"

#include <string>
#include <sys/types.h>

namespace testsupport {

enum class HoldMode {
    Plain,           // open() alone
    Exclusive,       // open(), then the terminal's exclusive mode (TIOCEXCL), still with no lock;
                     // the mode is cleared again as the holder lets go
    MainThreadEnded, // open() alone, kept by a second thread after the process's main thread
                     // has ended: the descriptors show only under that thread in /proc
    AnotherUser,     // open() alone, then the process runs as the user nobody (which takes a
                     // holder started by root), as a program of another user's would
    PathOnly,        // open() with O_PATH alone: the node is reached, no terminal is opened
    PathBesidePlain, // an O_PATH descriptor, then a plain open() on a higher number
    ControllingTerminal, // a new session whose controlling terminal the device becomes; the
                         // process opens /dev/tty and closes the device, holding it through
                         // /dev/tty alone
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

    // Makes the holding process fork a child that keeps the device, and end itself, as a
    // program that goes to the background does; returns once it has ended. The device's node
    // sees no close: the child holds the same open file. Plain and Exclusive holders only.
    // Throws when the fork failed.
    void forkAndEnd();

    // The process that holds the device (the first one, until forkAndEnd).
    pid_t pid() const { return child_; }

    // Makes every process holding the device close it and end; returns once they have ended.
    // Nothing the second time.
    void release();

private:
    pid_t child_ = -1;
    win32_detail::UniqueFd release_; // the holders end when this, their only writer, is closed
    win32_detail::UniqueFd gone_;    // reads the end of the file once every holder has ended
};

} // namespace testsupport
