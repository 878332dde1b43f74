#include "device_holder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// The child's whole life: only calls that are safe after a fork in a process with threads.
// Its standard input is the release pipe and its standard output the ready pipe; every other
// descriptor inherited from the test is closed, so that it holds nothing but the device.
[[noreturn]] void holdInChild(const char* path, HoldMode mode) {
    ::close_range(3, ~0U, 0);
    if (mode == HoldMode::MainThreadEnded) {
        // A thread can't be started safely in a child forked from a process with threads: a
        // program of its own does it.
        ::execl(COMDLG_THREAD_HOLDER_PATH, COMDLG_THREAD_HOLDER_PATH, path, nullptr);
        ::_exit(127);
    }
    const int fd = ::open(path, O_RDWR | O_NOCTTY);
    const bool opened = fd >= 0 && (mode == HoldMode::Plain || ::ioctl(fd, TIOCEXCL) == 0);
    const char ready = opened ? '1' : '0';
    [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, &ready, 1);
    char ignored;
    while (::read(STDIN_FILENO, &ignored, 1) < 0 && errno == EINTR) {
    }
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
    int releasePipe[2];
    int readyPipe[2];
    if (::pipe2(releasePipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (::pipe2(readyPipe, O_CLOEXEC) != 0) {
        ::close(releasePipe[0]);
        ::close(releasePipe[1]);
        throw std::runtime_error("pipe failed");
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::dup2(releasePipe[0], STDIN_FILENO);
        ::dup2(readyPipe[1], STDOUT_FILENO);
        holdInChild(path.c_str(), mode);
    }
    ::close(releasePipe[0]);
    ::close(readyPipe[1]);
    releaseFd_ = releasePipe[1];
    char ready = '0';
    ssize_t got;
    do {
        got = child_ > 0 ? ::read(readyPipe[0], &ready, 1) : 0;
    } while (got < 0 && errno == EINTR);
    ::close(readyPipe[0]);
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

void DeviceHolder::release() {
    if (releaseFd_ >= 0) {
        ::close(releaseFd_);
        releaseFd_ = -1;
    }
    if (child_ > 0) {
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
}

} // namespace testsupport
