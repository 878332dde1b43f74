#include "comm.h"
#include "detail/comm_port.h"
#include "detail/device_users.h"
#include "detail/device_watch.h"
#include "detail/open_steps.h"
#include "detail/port_names.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32_detail;
using win32_testing::OpenStep;

namespace {

// The character device that `path` names; nothing, with the last error set, otherwise. Only a
// character device is opened at all: opening a FIFO or a file has effects of its own.
std::optional<struct stat> findDevice(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    if (!S_ISCHR(node.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    return node;
}

// Opens the terminal at `path`, which must still be the node `device`, for this opener alone,
// unless the watch saw a program open it after the look; -1 with the last error set otherwise.
int openTerminal(const std::string& path, const struct stat& device, DeviceWatch& watch) {
    RunOpenStep(OpenStep::OpenDevice);
    if (const auto stillOpen = watch.stillOpenSince(); stillOpen && *stillOpen > 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    // This open's own event is taken in at once, so that a later one is not merged into it.
    watch.catchUp();
    // The node that was looked into is the one that must be opened: a link changed meanwhile
    // leads to a device nobody looked at.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != device.st_dev ||
        opened.st_ino != device.st_ino) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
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
    RunOpenStep(OpenStep::TakeExclusiveMode);
    int alreadySet = 0;
    if (::ioctl(fd, TIOCGEXCL, &alreadySet) == 0 && alreadySet != 0) {
        return false;
    }
    return ::ioctl(fd, TIOCEXCL) == 0;
}

// Whether a program opened the device after the look and has it open still, besides this
// opener; without the watch the look is made again.
bool anotherHolderArrived(DeviceWatch& watch, dev_t device) {
    RunOpenStep(OpenStep::CheckForNewHolders);
    if (const auto stillOpen = watch.stillOpenSince()) {
        return *stillOpen > 1;
    }
    return OpenInAnotherProcess(device);
}

} // namespace

HANDLE CreateFileA(LPCSTR name, DWORD, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creation, DWORD, HANDLE templateFile) {
    if (shareMode != 0 || attributes != nullptr || creation != OPEN_EXISTING ||
        templateFile != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = DevicePathForPort(PortNumberFromName(name));
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const auto device = findDevice(path);
    if (!device) {
        return INVALID_HANDLE_VALUE;
    }
    // A device another program holds is not opened at all: opening it could change its line.
    // The look is slow, so it comes before the open; the watch, set first, tells of a program
    // that opens the device after the look.
    DeviceWatch watch(path);
    if (OpenInAnotherProcess(device->st_rdev)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = openTerminal(path, *device, watch);
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    // A cooked line echoes what arrives: the line is made quiet before anything slow is done.
    const auto port = std::make_shared<CommPort>(fd, takeExclusiveMode(fd));
    port->quietLine();
    if (anotherHolderArrived(watch, device->st_rdev)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE; // the port puts the line back as it lets go
    }
    if (!port->startEvents()) {
        SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    return AddHandle(port);
}
