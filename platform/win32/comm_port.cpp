/*
 * Holds the state of one open serial port: the terminal descriptor, the line as found, the
 * exclusive mode, the time-outs, pending line errors and the single WaitCommEvent that may be
 * outstanding. Waits use an edge-triggered epoll set over the terminal and an eventfd:
 * gatherEvents turns epoll reports into EV_ flags in occurred_, and anything that must end a wait
 * (a new mask, a raised event, a close) writes the eventfd so a blocked epoll_wait returns. The
 * shared fields are guarded by mutex_, which is dropped only around epoll_wait. Line errors come
 * from test marks and from the kernel's interrupt counters, compared with a snapshot.
 */
#include "detail/comm_port.h"

#include "detail/event_object.h"
#include "detail/open_steps.h"
#include "detail/thread_stop.h"

#include <cerrno>
#include <linux/serial.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace win32_detail {

namespace {
// Tags kept in the epoll data to tell which descriptor reported.
constexpr std::uint32_t kTerminal = 0;
constexpr std::uint32_t kWake = 1;
constexpr DWORD kKnownEvents = EV_RXCHAR | EV_ERR;
} // namespace

CommPort::CommPort(UniqueFd fd) : fd_(std::move(fd)) {
    // The snapshot taken at open; a terminal without counters never reports counter errors.
    hasCounters_ = readCounters(counters_);
}

CommPort::~CommPort() {
    // A handle that only looked at the port leaves the line as it found it.
    if (!lineSetUp_) {
        foundLine_.putBack(fd());
    }
    // The exclusive mode belongs to the terminal, not to this descriptor: clear it, or the
    // next opener is refused.
    if (exclusive_) {
        ::ioctl(fd(), TIOCNXCL);
    }
}

void CommPort::takeExclusiveMode() {
    RunOpenStep(win32_testing::OpenStep::TakeExclusiveMode);
    // When another holder set the mode already, exclusive_ stays false, so the destructor does not
    // clear a mode this port did not set.
    int alreadySet = 0;
    if (::ioctl(fd(), TIOCGEXCL, &alreadySet) == 0 && alreadySet != 0) {
        return;
    }
    exclusive_ = ::ioctl(fd(), TIOCEXCL) == 0;
}

void CommPort::quietLine() {
    foundLine_.keepAndQuiet(fd());
}

bool CommPort::startEvents() {
    RunOpenStep(win32_testing::OpenStep::StartEvents);
    // On a failure here the caller reports errno as the failing call left it.
    epoll_ = UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    wake_ = UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!epoll_ || !wake_) {
        return false;
    }
    epoll_event terminal{};
    // Edge-triggered: the terminal reports when new input arrives, not for as long as unread bytes
    // wait, so data left unread does not keep waking waits.
    terminal.events = EPOLLIN | EPOLLET;
    terminal.data.u32 = kTerminal;
    epoll_event wake{};
    wake.events = EPOLLIN | EPOLLET;
    wake.data.u32 = kWake;
    return ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd(), &terminal) == 0 &&
           ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, wake_.get(), &wake) == 0;
}

// Wakes a blocked finishWait so it sees closed_ and aborts the wait instead of sleeping on a port
// that is going away.
void CommPort::closed() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    if (wait_.overlapped != nullptr) {
        wakeWaiter();
    }
}

COMMTIMEOUTS CommPort::timeouts() {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

void CommPort::setTimeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
}

BOOL CommPort::clearErrors(DWORD* errors, COMSTAT* status) {
    std::lock_guard lock(mutex_);
    if (status != nullptr) {
        int queued = 0;
        if (::ioctl(fd(), FIONREAD, &queued) != 0) {
            SetLastErrorFromErrno(errno);
            return FALSE;
        }
        status->cbInQue = static_cast<DWORD>(queued);
    }
    // Test marks and counter movement since the last call are merged and both cleared, so a second
    // call at once reports 0.
    const DWORD found = std::exchange(pendingErrors_, 0) | takeCounterErrors();
    if (errors != nullptr) {
        *errors = found;
    }
    return TRUE;
}

void CommPort::markLineError(DWORD errors) {
    std::lock_guard lock(mutex_);
    pendingErrors_ |= errors;
    raiseEvents(EV_ERR);
}

void CommPort::markArrival() {
    std::lock_guard lock(mutex_);
    raiseEvents(EV_RXCHAR);
}

// Called with the lock held.
void CommPort::raiseEvents(DWORD events) {
    // Events outside the mask are dropped, not kept for a later mask.
    occurred_ |= events & mask_;
    if (wait_.overlapped != nullptr) {
        wakeWaiter();
    }
}

BOOL CommPort::setMask(DWORD mask) {
    if ((mask & ~kKnownEvents) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(mutex_);
    mask_ = mask;
    occurred_ &= mask;
    // A pending wait notices the new generation in finishWait and ends with an event mask of 0,
    // even when the same mask is set again.
    ++maskGeneration_;
    if (wait_.overlapped != nullptr) {
        wakeWaiter();
    }
    return TRUE;
}

BOOL CommPort::startWait(DWORD* eventMask, OVERLAPPED* overlapped) {
    std::lock_guard lock(mutex_);
    // One wait at a time, and a mask of 0 gives nothing that could end one.
    if (eventMask == nullptr || overlapped == nullptr || mask_ == 0 ||
        wait_.overlapped != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ++waitsStarted_;
    waitStarted_.notify_all();
    wait_ = {overlapped, eventMask, maskGeneration_};
    // Cleared before any outcome is set, so a signal left by an earlier operation is not taken for
    // this one.
    ClearEvent(overlapped->hEvent);
    // Events that came with no wait in progress end this wait at once.
    if (const DWORD ready = takeEvents()) {
        completeWait(ready);
        return TRUE;
    }
    overlapped->Internal = ERROR_IO_PENDING;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

BOOL CommPort::finishWait(OVERLAPPED* overlapped, bool block) {
    std::unique_lock lock(mutex_);
    // Only the block of the current wait is taken; completeWait and abortWait clear wait_ when a
    // wait ends.
    if (wait_.overlapped != overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The first pass checks without polling and each later pass follows a gatherEvents; without
    // block one non-blocking poll is made before ERROR_IO_INCOMPLETE, with block the loop goes on
    // until a check ends the wait.
    for (bool polled = false;; polled = true) {
        if (closed_) {
            abortWait();
            SetLastError(ERROR_OPERATION_ABORTED);
            return FALSE;
        }
        if (maskGeneration_ != wait_.maskGeneration) {
            completeWait(0);
            return TRUE;
        }
        if (const DWORD ready = takeEvents()) {
            completeWait(ready);
            return TRUE;
        }
        if (polled && !block) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // Dropped so setMask, closed and the marks can run and write the eventfd while this thread
        // sits in epoll_wait.
        lock.unlock();
        gatherEvents(block);
        lock.lock();
    }
}

bool CommPort::waitForWaitsStarted(unsigned count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return waitStarted_.wait_for(lock, timeout, [&] { return waitsStarted_ >= count; });
}

// Called without the lock: the only place where a serial wait blocks.
void CommPort::gatherEvents(bool block) {
    // Two slots, one for each descriptor in the set.
    epoll_event events[2];
    int count = 0;
    if (block) {
        try {
            EnterBlockingWait(wake_.get());
            count = ::epoll_wait(epoll_.get(), events, 2, -1);
            LeaveBlockingWait();
        } catch (const ThreadStop&) {
            std::lock_guard lock(mutex_);
            abortWait();
            throw;
        }
    } else {
        count = ::epoll_wait(epoll_.get(), events, 2, 0);
    }
    std::lock_guard lock(mutex_);
    // A failed epoll_wait gives a negative count and records nothing; finishWait then checks
    // again.
    for (int i = 0; i < count; ++i) {
        recordEvent(events[i].data.u32, events[i].events);
    }
}

void CommPort::recordEvent(std::uint32_t source, std::uint32_t events) {
    if (source == kWake) {
        std::uint64_t wakes;
        // Reading resets the eventfd counter, so the next write makes a new edge.
        [[maybe_unused]] const ssize_t drained = ::read(wake_.get(), &wakes, sizeof wakes);
        return;
    }
    DWORD seen = 0;
    if ((events & EPOLLIN) != 0) {
        seen |= EV_RXCHAR;
    }
    // A hang-up is reported once (edge-triggered); to the watcher it is a line gone wrong.
    if ((events & (EPOLLERR | EPOLLHUP)) != 0 || countersMoved()) {
        seen |= EV_ERR;
    }
    occurred_ |= seen & mask_;
}

DWORD CommPort::takeEvents() {
    // Taken events are removed, so one occurrence ends one wait: occurred_ EV_RXCHAR | EV_ERR with
    // mask EV_ERR gives EV_ERR and keeps EV_RXCHAR.
    const DWORD ready = occurred_ & mask_;
    occurred_ &= ~ready;
    return ready;
}

void CommPort::completeWait(DWORD events) {
    *wait_.eventMask = events;
    wait_.overlapped->Internal = ERROR_SUCCESS;
    wait_.overlapped->InternalHigh = 0;
    SignalEvent(wait_.overlapped->hEvent);
    // Clearing wait_ lets a new wait start and makes finishWait refuse this block afterwards.
    wait_ = {};
}

void CommPort::abortWait() {
    // The block alone then tells GetOverlappedResult that the wait was aborted.
    wait_.overlapped->Internal = ERROR_OPERATION_ABORTED;
    wait_.overlapped->InternalHigh = 0;
    SignalEvent(wait_.overlapped->hEvent);
    wait_ = {};
}

void CommPort::wakeWaiter() {
    const std::uint64_t one = 1;
    // Adds 1 to the eventfd counter; writes made before the waiter drains it merge into one wake.
    [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
}

bool CommPort::readCounters(Counters& counters) const {
    serial_icounter_struct now{};
    // Fails when the terminal's driver keeps no interrupt counters.
    if (::ioctl(fd(), TIOCGICOUNT, &now) != 0) {
        return false;
    }
    // This order matches kFlags in takeCounterErrors: frame, parity, overrun, break, buffer
    // overrun.
    counters = {now.frame, now.parity, now.overrun, now.brk, now.buf_overrun};
    return true;
}

bool CommPort::countersMoved() const {
    Counters now;
    return hasCounters_ && readCounters(now) && now != counters_;
}

DWORD CommPort::takeCounterErrors() {
    Counters now;
    if (!hasCounters_ || !readCounters(now)) {
        return 0;
    }
    static constexpr DWORD kFlags[] = {CE_FRAME, CE_RXPARITY, CE_OVERRUN, CE_BREAK, CE_RXOVER};
    DWORD errors = 0;
    // Any counter that changed sets its flag, whatever the amount: frame going from 3 to 5 with
    // the others unchanged gives CE_FRAME alone.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] != counters_[i]) {
            errors |= kFlags[i];
        }
    }
    counters_ = now;
    return errors;
}

} // namespace win32_detail
