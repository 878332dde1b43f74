#include "detail/device_watch.h"

#include "detail/open_steps.h"
#include "win32_testing.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace win32_detail {

namespace {

// Closing an inotify instance that has held a watch waits for the kernel, which costs more than
// the watch itself and more again on a busy machine; removing a watch from an instance that
// stays open does not wait. So the process keeps one instance for its opens to use in turn; an
// open that finds it in use makes its own. The instance is the process's that made it. A child
// forked from it would share the instance and its queue, so that one process's reads would take the
// other's events; and once the child has closed what it inherited, the number may name a file of
// the child's own.
struct KeptInstance {
    std::mutex inUse;
    std::atomic<int> fd{-1}; // written under inUse
    pid_t maker = 0;         // the process that made fd; under inUse

    KeptInstance();
    ~KeptInstance() {
        if (madeHere()) {
            ::close(fd);
        }
    }

    // Whether there is an instance and this process made it. A child made without the fork
    // handlers (a bare clone) has the parent's number, which may name a file of its own by now.
    bool madeHere() const { return fd >= 0 && maker == ::getpid(); }
};

KeptInstance& keptInstance() {
    static KeptInstance kept;
    return kept;
}

// Runs in a child as fork returns there, before anything else of the child's: the number still
// names the parent's instance, so the child's copy is closed, and the child starts with an
// unlocked place for an instance of its own whichever thread of the parent was using it.
void letGoInChild() {
    KeptInstance& kept = keptInstance();
    const int inherited = kept.fd.exchange(-1);
    if (inherited >= 0) {
        ::close(inherited);
    }
    new (&kept.inUse) std::mutex; // the thread that held it does not run here
}

KeptInstance::KeptInstance() {
    ::pthread_atfork(nullptr, nullptr, letGoInChild);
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
        if (!kept.madeHere()) { // a number of the parent's is forgotten, not closed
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
    return win32_detail::keptInstance().madeHere() ? 1 : 0;
}
