#include "detail/device_watch.h"

#include "detail/open_steps.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace win32_detail {

DeviceWatch::DeviceWatch(const std::string& path) {
    if (TakeWatchFailure()) {
        return;
    }
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

DeviceWatch::~DeviceWatch() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<unsigned> DeviceWatch::stillOpenSince() {
    catchUp();
    if (fd_ < 0 || lost_) {
        return std::nullopt;
    }
    return stillOpen_;
}

void DeviceWatch::catchUp() {
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    while (fd_ >= 0 && !lost_) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) {
            lost_ = length < 0 && errno != EAGAIN;
            return;
        }
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(length);) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            offset += sizeof event + event.len;
            if ((event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_UNMOUNT)) != 0) {
                lost_ = true;
            } else if ((event.mask & IN_OPEN) != 0) {
                ++stillOpen_;
            } else if ((event.mask & IN_CLOSE) != 0 && stillOpen_ > 0) {
                --stillOpen_;
            }
        }
    }
}

} // namespace win32_detail
