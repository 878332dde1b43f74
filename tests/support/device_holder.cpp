#include "device_holder.h"

#include "pipe.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace testsupport {

namespace {

// The user that an AnotherUser holder runs as, looked up before the fork.
struct OtherUser {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

OtherUser nobody() {
    OtherUser user;
    if (const passwd* entry = ::getpwnam("nobody")) {
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
    }
    return user;
}

// Makes the process run as `user` and stay one whose /proc entries belong to that user: a
// change of user makes a process undumpable, and /proc shows an undumpable one as root's.
bool becomeUser(const OtherUser& user) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 &&
           ::prctl(PR_SET_DUMPABLE, 1) == 0;
}

// Makes the device the controlling terminal of a new session, and gives a descriptor of
// /dev/tty in place of `device`, which is closed.
int holdThroughControllingTerminal(int device) {
    if (::setsid() < 0 || ::ioctl(device, TIOCSCTTY, 0) != 0) {
        return -1;
    }
    const int controlling = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    ::close(device);
    return controlling;
}

// The descriptor through which the process holds the device at `path`, or -1.
int openDevice(const char* path, HoldMode mode) {
    switch (mode) {
    case HoldMode::PathOnly:
        return ::open(path, O_PATH);
    case HoldMode::PathBesidePlain:
        return ::open(path, O_PATH) >= 0 ? ::open(path, O_RDWR | O_NOCTTY) : -1;
    case HoldMode::ControllingTerminal:
        return holdThroughControllingTerminal(::open(path, O_RDWR | O_NOCTTY));
    case HoldMode::Plain:
    case HoldMode::Exclusive:
    case HoldMode::MainThreadEnded:
    case HoldMode::AnotherUser:
        break;
    }
    return ::open(path, O_RDWR | O_NOCTTY);
}

bool takeDevice(int fd, HoldMode mode, const OtherUser& user) {
    switch (mode) {
    case HoldMode::Exclusive:
        return ::ioctl(fd, TIOCEXCL) == 0;
    case HoldMode::AnotherUser:
        return becomeUser(user);
    default:
        break;
    }
    return true;
}

// Waits for the release pipe to close; a byte 'f' on it first makes the process fork, the child
// holding on and the parent ending.
void holdUntilReleased() {
    for (;;) {
        char command;
        const ssize_t got = ::read(STDIN_FILENO, &command, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1 || command != 'f') {
            return;
        }
        const pid_t forked = ::fork();
        if (forked != 0) {
            ::_exit(forked > 0 ? 0 : 1);
        }
    }
}

// The child's whole life: only calls that are safe after a fork in a process with threads.
// Its standard input is the release pipe and its standard output the ready pipe; every other
// descriptor inherited from the test is closed, so that it holds nothing but the device.
[[noreturn]] void holdInChild(const char* path, HoldMode mode, const OtherUser& user) {
    ::close_range(3, ~0U, 0);
    if (mode == HoldMode::MainThreadEnded) {
        // A thread can't be started safely in a child forked from a process with threads: a
        // program of its own does it.
        ::execl(COMDLG_THREAD_HOLDER_PATH, COMDLG_THREAD_HOLDER_PATH, path, nullptr);
        ::_exit(127);
    }
    const int fd = openDevice(path, mode);
    const bool opened = fd >= 0 && takeDevice(fd, mode, user);
    const char ready = opened ? '1' : '0';
    [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, &ready, 1);
    holdUntilReleased();
    // The mode stays with the terminal while anyone else has it open: a careful program
    // clears it as it lets go, as the tool does.
    if (opened && mode == HoldMode::Exclusive) {
        ::ioctl(fd, TIOCNXCL);
    }
    ::_exit(0);
}

// Whether the main thread of process `pid` has ended: the process shows as a zombie while its
// other threads live on.
bool mainThreadEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string line{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    const auto nameEnd = line.rfind(") ");
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'Z';
}

bool waitForMainThreadEnd(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mainThreadEnded(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

DeviceHolder::DeviceHolder(const std::string& path, HoldMode mode) {
    const OtherUser user = nobody();
    Pipe releasePipe = MakePipe();
    Pipe readyPipe = MakePipe();
    child_ = ::fork();
    if (child_ == 0) {
        ::dup2(releasePipe.readEnd.get(), STDIN_FILENO);
        ::dup2(readyPipe.writeEnd.get(), STDOUT_FILENO);
        holdInChild(path.c_str(), mode, user);
    }
    // The child's ends: with the holders the only writers of the ready pipe, its end of file
    // tells that they have all ended.
    releasePipe.readEnd.reset();
    readyPipe.writeEnd.reset();
    release_ = std::move(releasePipe.writeEnd);
    gone_ = std::move(readyPipe.readEnd);
    char ready = '0';
    ssize_t got;
    do {
        got = child_ > 0 ? ::read(gone_.get(), &ready, 1) : 0;
    } while (got < 0 && errno == EINTR);
    if (got != 1 || ready != '1') {
        release();
        throw std::runtime_error("the holding process could not open " + path);
    }
    if (mode == HoldMode::MainThreadEnded && !waitForMainThreadEnd(child_)) {
        release();
        throw std::runtime_error("the holding process's main thread did not end");
    }
}

DeviceHolder::~DeviceHolder() {
    release();
}

namespace {

// Waits for process `pid`, a child of this one, to end; its exit status, or -1.
int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

void DeviceHolder::forkAndEnd() {
    const char command = 'f';
    if (child_ <= 0 || ::write(release_.get(), &command, 1) != 1 || reap(child_) != 0) {
        child_ = -1;
        throw std::runtime_error("the holding process did not fork");
    }
    child_ = -1; // the forked child is not this process's to wait for: gone_ tells its end
}

void DeviceHolder::release() {
    release_.reset();
    if (child_ > 0) {
        reap(child_);
        child_ = -1;
    }
    // Every holder keeps the ready pipe open until it ends, and with it the device.
    if (gone_) {
        char ignored;
        for (ssize_t got = 1; got != 0 && (got > 0 || errno == EINTR);) {
            got = ::read(gone_.get(), &ignored, 1);
        }
        gone_.reset();
    }
}

} // namespace testsupport
