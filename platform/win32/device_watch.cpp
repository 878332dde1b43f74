#include "detail/device_watch.h"

#include "detail/open_steps.h"
#include "win32_testing.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace win32_detail {

namespace {

// Closing an inotify instance that has held a watch waits for the kernel, some milliseconds;
// removing a watch from an instance that stays open takes microseconds. So the process keeps
// one instance for its opens to use in turn; an open that finds it in use makes its own.
// The instance is the process's that made it: a child forked from it shares the instance and its
// queue, so that one process's reads would take the other's events.
struct KeptInstance {
    std::mutex inUse;
    std::atomic<int> fd{-1}; // written under inUse
    pid_t maker = 0;         // the process that made fd; under inUse
    ~KeptInstance() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

KeptInstance& keptInstance() {
    static KeptInstance kept;
    return kept;
}

int newInstance() {
    return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

// Reads and drops whatever waits on the instance.
void drain(int instance) {
    alignas(inotify_event) char buffer[4096];
    while (::read(instance, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

DeviceWatch::DeviceWatch(const std::string& path) {
    if (TakeWatchFailure()) {
        return;
    }
    KeptInstance& kept = keptInstance();
    keptInstance_ = std::unique_lock(kept.inUse, std::try_to_lock);
    if (keptInstance_.owns_lock()) {
        if (kept.fd >= 0 && kept.maker != ::getpid()) {
            // A forked child lets go of its copy of the parent's instance, which the parent keeps.
            ::close(kept.fd);
            kept.fd = -1;
        }
        if (kept.fd < 0) {
            kept.fd = newInstance();
            kept.maker = ::getpid();
        }
        instance_ = kept.fd;
    } else {
        instance_ = newInstance();
    }
    if (instance_ >= 0) {
        watch_ = ::inotify_add_watch(instance_, path.c_str(), IN_OPEN | IN_CLOSE);
    }
}

DeviceWatch::~DeviceWatch() {
    if (instance_ < 0) {
        return;
    }
    if (watch_ >= 0) {
        ::inotify_rm_watch(instance_, watch_);
    }
    if (keptInstance_.owns_lock()) {
        drain(instance_); // the next user reads only events of its own
    } else {
        ::close(instance_);
    }
}

NodeEvents DeviceWatch::read() {
    if (!available()) {
        return NodeEvents::None;
    }
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool opened = false;
    bool other = false;
    for (;;) {
        const ssize_t length = ::read(instance_, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno != EAGAIN) {
                lost_ = other = true;
            }
            break;
        }
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(length);) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            offset += sizeof event + event.len;
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                other = true;
            } else if (event.wd != watch_) {
                continue; // left by an earlier watch on the kept instance
            } else if ((event.mask & (IN_IGNORED | IN_UNMOUNT)) != 0) {
                lost_ = other = true;
            } else if ((event.mask & IN_OPEN) != 0 && !opened) {
                opened = true;
            } else {
                other = true;
            }
        }
    }
    if (other) {
        return NodeEvents::Other;
    }
    return opened ? NodeEvents::OneOpen : NodeEvents::None;
}

} // namespace win32_detail

std::size_t win32_testing::KeptDescriptors() {
    return win32_detail::keptInstance().fd >= 0 ? 1 : 0;
}
