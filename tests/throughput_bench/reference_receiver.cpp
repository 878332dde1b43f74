/*
 * Measures a minimal two-thread receive path. The constructor opens the device raw and registers
 * it edge-triggered in epoll, together with an eventfd used as a stop signal, then starts a thread
 * that blocks in epoll_wait. When the line wakes that thread with bytes queued, it posts a custom
 * Qt event, and event() reads those bytes on the object's thread and counts them. The destructor
 * signals the eventfd and joins the thread before closing any descriptor.
 */
#include "reference_receiver.h"

#include <QCoreApplication>
#include <QEvent>

#include <fcntl.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr auto kArrival = static_cast<QEvent::Type>(QEvent::User + 618);
constexpr std::uint32_t kLine = 0;
constexpr std::uint32_t kStop = 1;

} // namespace

ReferenceReceiver::ReferenceReceiver(const std::string& device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0 || epoll_ < 0 || stop_ < 0) {
        throw std::runtime_error("reference receiver: cannot open " + device);
    }
    termios raw{};
    ::tcgetattr(fd_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd_, TCSANOW, &raw);
    // Edge-triggered, so the waiter wakes once per new arrival instead of spinning while the bytes
    // wait for the UI thread's read.
    epoll_event line{EPOLLIN | EPOLLET, {.u32 = kLine}};
    epoll_event stop{EPOLLIN, {.u32 = kStop}};
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd_, &line);
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_, &stop);
    thread_ = std::thread([this] { wait(); });
}

ReferenceReceiver::~ReferenceReceiver() {
    const std::uint64_t one = 1;
    // Makes the eventfd readable so epoll_wait returns kStop; without it join would block forever.
    [[maybe_unused]] const ssize_t n = ::write(stop_, &one, sizeof one);
    thread_.join();
    ::close(stop_);
    ::close(epoll_);
    ::close(fd_);
}

std::chrono::nanoseconds ReferenceReceiver::waiterCpu() const {
    clockid_t clock{};
    timespec used{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0) {
        // Zero CPU time is reported if the thread's clock cannot be read.
        return {};
    }
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

void ReferenceReceiver::wait() {
    for (;;) {
        epoll_event ready{};
        // An infinite timeout; an interrupted or failed wait just loops.
        if (::epoll_wait(epoll_, &ready, 1, -1) != 1) {
            continue;
        }
        if (ready.data.u32 == kStop) {
            return;
        }
        int waiting = 0;
        if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
            QCoreApplication::postEvent(this, new QEvent(kArrival));
        }
    }
}

bool ReferenceReceiver::event(QEvent* e) {
    if (e->type() != kArrival) {
        return QObject::event(e);
    }
    unsigned char bytes[255];
    // One read of at most 255 bytes per event; any remainder is read only when a later arrival
    // posts another event.
    const ssize_t n = ::read(fd_, bytes, sizeof bytes);
    if (n > 0) {
        bytes_ += static_cast<std::size_t>(n);
    }
    return true;
}
