#include "comm.h"
#include "detail/comm_port.h"
#include "detail/device_users.h"
#include "detail/port_names.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32_detail;

namespace {

// Opens the terminal at `path` for this opener alone; -1 with the last error set otherwise.
int openTerminal(const std::string& path) {
    // Only a character device is opened at all: opening a FIFO or a file has effects of its own.
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    if (!S_ISCHR(node.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return fd;
}

// Sets the terminal's exclusive mode, which keeps out later openers that take no lock; true
// when this opener set it and so must clear it again. A mode found set is another holder's,
// left to it (only a privileged opener gets this far then).
bool takeExclusiveMode(int fd) {
    int alreadySet = 0;
    if (::ioctl(fd, TIOCGEXCL, &alreadySet) == 0 && alreadySet != 0) {
        return false;
    }
    return ::ioctl(fd, TIOCEXCL) == 0;
}

// Whether another process has the terminal open, whether or not it locked it.
bool heldElsewhere(int fd) {
    struct stat node {};
    return ::fstat(fd, &node) == 0 && OpenInAnotherProcess(node.st_rdev);
}

} // namespace

HANDLE CreateFileA(LPCSTR name, DWORD, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creation, DWORD, HANDLE templateFile) {
    if (shareMode != 0 || attributes != nullptr || creation != OPEN_EXISTING ||
        templateFile != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string device = DevicePathForPort(PortNumberFromName(name));
    if (device.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = openTerminal(device);
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    // The exclusive mode keeps out openers that don't take the lock; the lock keeps out
    // privileged ones too. Neither tells of a program that opened the device before: the look
    // through the other processes' descriptors does, and comes after the mode is set, so that
    // no program opens the device unseen in between.
    const auto port = std::make_shared<CommPort>(fd, takeExclusiveMode(fd));
    if (heldElsewhere(fd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (!port->startEvents()) {
        SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    return AddHandle(port);
}
