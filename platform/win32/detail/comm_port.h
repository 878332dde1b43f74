// An open serial port: its terminal descriptor and the state of its event wait.
#pragma once

#include "comm.h"
#include "detail/found_line.h"
#include "detail/handle_table.h"
#include "detail/unique_fd.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace win32_detail {

// Events are watched with an edge-triggered epoll set holding the terminal and an eventfd:
// each arrival of bytes wakes a wait, however long the bytes then stay unread, and a line that
// hangs up wakes it once and never again. An arrival may wake a second wait now and then (epoll
// reports again a wake that came while it collected, such as the wake of a change of the line
// settings): never before its bytes can be read, and never over and over. The eventfd wakes a
// wait when the mask changes, the handle is closed or a stop is asked for.
class CommPort final : public KernelObject {
public:
    // Takes the open, locked terminal.
    explicit CommPort(UniqueFd fd);
    ~CommPort() override;
    CommPort(const CommPort&) = delete;
    CommPort& operator=(const CommPort&) = delete;

    // Sets the terminal's exclusive mode, which keeps out later openers that take no lock. A
    // mode found set is another holder's (only a privileged opener gets this far then): it is
    // left to that holder, and the port clears only a mode of its own as it lets go.
    void takeExclusiveMode();
    // Keeps the line as found and makes it quiet until SetCommState sets it up.
    void quietLine();
    // SetCommState has set the line up: it stays so when the handle is closed.
    void lineSetUp() { lineSetUp_ = true; }
    // Sets up the event wait; false (errno set) when the system has no room for it.
    bool startEvents();
    void closed() override;

    int fd() const { return fd_.get(); }
    COMMTIMEOUTS timeouts();
    void setTimeouts(const COMMTIMEOUTS& timeouts);

    BOOL clearErrors(DWORD* errors, COMSTAT* status);
    void markLineError(DWORD errors);
    void markArrival();

    BOOL setMask(DWORD mask);
    BOOL startWait(DWORD* eventMask, OVERLAPPED* overlapped);
    BOOL finishWait(OVERLAPPED* overlapped, bool block);
    bool waitForWaitsStarted(unsigned count, std::chrono::milliseconds timeout);

private:
    // The driver's error counters: frame, parity, overrun, break, buffer overrun.
    using Counters = std::array<int, 5>;

    struct PendingWait {
        OVERLAPPED* overlapped = nullptr;
        DWORD* eventMask = nullptr;
        std::uint64_t maskGeneration = 0;
    };

    void raiseEvents(DWORD events);
    void gatherEvents(bool block);
    void recordEvent(std::uint32_t source, std::uint32_t events);
    DWORD takeEvents();
    void completeWait(DWORD events);
    void abortWait();
    void wakeWaiter();
    bool readCounters(Counters& counters) const;
    bool countersMoved() const;
    DWORD takeCounterErrors();

    const UniqueFd fd_;
    bool exclusive_ = false; // this port set the exclusive mode
    FoundLine foundLine_;
    std::atomic<bool> lineSetUp_{false};
    UniqueFd epoll_;
    UniqueFd wake_;

    std::mutex mutex_;
    std::condition_variable waitStarted_;
    COMMTIMEOUTS timeouts_{MAXDWORD, 0, 0, 0, 0};
    DWORD mask_ = 0;
    std::uint64_t maskGeneration_ = 0;
    DWORD occurred_ = 0;
    DWORD pendingErrors_ = 0;
    bool hasCounters_ = false;
    Counters counters_{};
    bool closed_ = false;
    PendingWait wait_;
    unsigned waitsStarted_ = 0;
};

} // namespace win32_detail
