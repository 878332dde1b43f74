#include "comm.h"
#include "detail/comm_port.h"
#include "detail/device_users.h"
#include "detail/device_watch.h"
#include "detail/open_steps.h"
#include "detail/port_names.h"
#include "detail/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// A node that keeps seeing opens and closes is refused after this many looks, not looked at
// for ever.
constexpr int kMostLooks = 4;

// Looks for holders again for as long as the watch tells of opens or closes since it last
// looked, `activity` being what it told last. The watch tells that something happened, the
// look tells who holds: true when a holder is found, or the node does not settle.
bool holderFoundAfter(bool activity, DeviceWatch& watch, dev_t device) {
    for (int looks = 0; activity; ++looks) {
        if (looks == kMostLooks || OpenInAnotherProcess(device)) {
            return true;
        }
        activity = watch.read() != NodeEvents::None;
    }
    return false;
}

// Opens the terminal at `path`, which must still be the node `device`, for this opener alone,
// unless a program opened it since the look; nothing, with the last error set, otherwise.
// `othersAtTheOpen` tells whether the watch saw more than this open's own event.
UniqueFd openTerminal(const std::string& path, const struct stat& device, DeviceWatch& watch,
                      bool& othersAtTheOpen) {
    RunOpenStep(OpenStep::OpenDevice);
    if (holderFoundAfter(watch.read() != NodeEvents::None, watch, device.st_rdev)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        SetLastErrorFromErrno(errno);
        return {};
    }
    // Taken in at once: a later open would merge into this open's own event.
    RunOpenStep(OpenStep::ReadWatchAtTheOpen);
    othersAtTheOpen = watch.read() != NodeEvents::OneOpen;
    // The node that was looked into is the one that must be opened: a link changed meanwhile
    // leads to a device nobody looked at.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != device.st_dev ||
        opened.st_ino != device.st_ino) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    if (!::isatty(fd.get())) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return fd;
}

// Whether a program opened the device after the look and holds it still, besides this opener:
// looked into again when the watch saw anything besides this open's own event; without the
// watch the look is made again anyway.
bool anotherHolderArrived(DeviceWatch& watch, dev_t device, bool othersAtTheOpen) {
    RunOpenStep(OpenStep::CheckForNewHolders);
    if (!watch.available()) {
        return OpenInAnotherProcess(device);
    }
    const bool sinceTheOpen = watch.read() != NodeEvents::None;
    return holderFoundAfter(sinceTheOpen || othersAtTheOpen, watch, device);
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
    // The look is slow, so it comes before the open; the watch, set first, tells of anything
    // that opens or closes the device after the look, and the look is made again then.
    DeviceWatch watch(path);
    if (OpenInAnotherProcess(device->st_rdev)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    bool othersAtTheOpen = false;
    UniqueFd fd = openTerminal(path, *device, watch, othersAtTheOpen);
    if (!fd) {
        return INVALID_HANDLE_VALUE;
    }
    // A cooked line echoes what arrives: the line is made quiet before anything slow is done.
    // The port owns the descriptor first, so whatever the steps after leave undone, it lets go
    // of the lock, the mode and the line as it goes.
    const auto port = std::make_shared<CommPort>(std::move(fd));
    port->takeExclusiveMode();
    port->quietLine();
    if (anotherHolderArrived(watch, device->st_rdev, othersAtTheOpen)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE; // the port puts the line back as it lets go
    }
    if (!port->startEvents()) {
        SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    return AddHandle(port);
}
