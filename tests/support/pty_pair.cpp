#include "pty_pair.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

void closeIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// A master whose device side nobody holds polls as hung up at once, over and over: it is
// looked at again after this rest instead.
constexpr auto kHungUpRest = std::chrono::milliseconds(2);

// Rests while nobody holds the device side; false when the deadline has passed.
bool restWhileHungUp(std::chrono::steady_clock::time_point deadline) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
        return false;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kHungUpRest, deadline - now));
    return true;
}

} // namespace

Pty::Pty(LineStart start) {
    char name[256] = {};
    int device = -1;
    if (::openpty(&master_, &device, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    devicePath_ = name;
    // The settings stay with the terminal after its device side is closed.
    if (start == LineStart::Raw) {
        termios tio{};
        ::tcgetattr(device, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(device, TCSANOW, &tio);
    }
    ::close(device);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty() {
    closeIfOpen(master_);
}

bool Pty::write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd pfd{master_, POLLOUT, 0};
            if (::poll(&pfd, 1, 100) > 0 && (pfd.revents & POLLOUT) == 0) {
                std::this_thread::sleep_for(kHungUpRest); // a hang-up is no room
            }
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> Pty::read(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (bytes.size() < count) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, remainingMs(deadline)) <= 0) {
            break;
        }
        std::uint8_t chunk[512];
        const ssize_t n = (pfd.revents & POLLIN) != 0
                              ? ::read(master_, chunk, std::min(sizeof chunk, count - bytes.size()))
                              : -1;
        if (n > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        } else if ((pfd.revents & POLLNVAL) != 0 || !restWhileHungUp(deadline)) {
            break;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> Pty::drain() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[512];
    ssize_t n;
    while ((n = ::read(master_, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

bool Pty::closeMaster() {
    // A device descriptor keeps the pair's number, and so its path, from going to a pair made
    // meanwhile, by a test running beside this one; the node itself goes with the master. It
    // does not open while the tool's open holds the line exclusively, and then that open keeps
    // the number instead.
    if (master_ >= 0) {
        reserved_ = win32_detail::UniqueFd(
            ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        closeIfOpen(master_);
    }
    return static_cast<bool>(reserved_);
}

bool Pty::deviceHeld() const {
    // The master polls as hung up while no descriptor of its device side is open.
    pollfd pfd{master_, 0, 0};
    return master_ >= 0 && ::poll(&pfd, 1, 0) == 0;
}

PortDirectory::PortDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/comdlg-ports-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    if (const char* old = std::getenv("COMDLG_PORTS")) {
        hadPrevious_ = true;
        previous_ = old;
    }
    ::setenv("COMDLG_PORTS", path_.c_str(), 1);
}

PortDirectory::~PortDirectory() {
    for (int number : std::vector<int>(numbers_)) {
        unlink(number);
    }
    ::rmdir(path_.c_str());
    if (hadPrevious_) {
        ::setenv("COMDLG_PORTS", previous_.c_str(), 1);
    } else {
        ::unsetenv("COMDLG_PORTS");
    }
}

void PortDirectory::link(int number, const std::string& target) {
    unlink(number);
    const std::string name = path_ + "/com" + std::to_string(number);
    if (::symlink(target.c_str(), name.c_str()) != 0) {
        throw std::runtime_error("symlink failed: " + name);
    }
    numbers_.push_back(number);
}

void PortDirectory::unlink(int number) {
    const auto it = std::find(numbers_.begin(), numbers_.end(), number);
    if (it == numbers_.end()) {
        return;
    }
    numbers_.erase(it);
    ::unlink((path_ + "/com" + std::to_string(number)).c_str());
}

} // namespace testsupport
