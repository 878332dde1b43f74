/*
 * Carries out serial reads, writes, queue purges, time-out settings and error queries on the
 * terminal descriptor of the CommPort behind a handle. The descriptor is non-blocking, so a read
 * takes only what waits, and a write loops, sleeping in poll until the terminal takes more bytes
 * or the deadline from the port's time-outs passes. Reads and writes end inside their calls: a
 * block passed with one is filled in and its event signalled before return, so GetOverlappedResult
 * later finds it finished.
 */
#include "comm.h"
#include "detail/comm_port.h"
#include "detail/event_object.h"
#include "win32_testing.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace win32_detail;

namespace {

using Clock = std::chrono::steady_clock;

// Reads and writes end within their calls: the block records the outcome and its event is
// signalled at once.
void completeAtOnce(OVERLAPPED* overlapped, DWORD error, DWORD count) {
    // Without a block the outcome is given only by the return value and the last error.
    if (overlapped == nullptr) {
        return;
    }
    // Any value but ERROR_IO_PENDING tells GetOverlappedResult that the operation has ended.
    overlapped->Internal = error;
    overlapped->InternalHigh = count;
    SignalEvent(overlapped->hEvent);
}

// The deadline is taken once per WriteFile, before the first byte, and shared by every poll the
// write makes: multiplier 2 and constant 100 for 50 bytes give now plus 200 ms. The product is
// formed in 64 bits, so a large multiplier times count does not wrap.
std::optional<Clock::time_point> writeDeadline(const COMMTIMEOUTS& timeouts, DWORD count) {
    if (timeouts.WriteTotalTimeoutMultiplier == 0 && timeouts.WriteTotalTimeoutConstant == 0) {
        return std::nullopt;
    }
    const auto total =
        std::chrono::milliseconds(std::uint64_t{timeouts.WriteTotalTimeoutMultiplier} * count +
                                  timeouts.WriteTotalTimeoutConstant);
    return Clock::now() + total;
}

// Waits until the terminal takes more bytes; false when the deadline has passed first.
bool waitWritable(int fd, const std::optional<Clock::time_point>& deadline) {
    // -1 makes poll wait until the terminal is writable, however long that takes.
    int timeout = -1;
    if (deadline) {
        // Rounded up, so 0.4 ms left still polls for 1 ms; left <= 0 means the deadline passed
        // between two writes.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        timeout = static_cast<int>(left);
    }
    pollfd writable{fd, POLLOUT, 0};
    // poll gives 0 only when its time-out runs out; any other result lets the caller try the write
    // again.
    return ::poll(&writable, 1, timeout) != 0;
}

} // namespace

// The queue sizes are ignored; only whether the handle names a port counts.
BOOL SetupComm(HANDLE port, DWORD, DWORD) {
    return FindObject<CommPort>(port) ? TRUE : FALSE;
}

BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts) {
    const auto target = FindObject<CommPort>(port);
    if (!target) {
        return FALSE;
    }
    // Only the read mode that returns at once with what has arrived is taken, because ReadFile
    // never blocks; any other read setting could not be honoured.
    if (timeouts == nullptr || timeouts->ReadIntervalTimeout != MAXDWORD ||
        timeouts->ReadTotalTimeoutMultiplier != 0 || timeouts->ReadTotalTimeoutConstant != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    target->setTimeouts(*timeouts);
    return TRUE;
}

BOOL PurgeComm(HANDLE port, DWORD flags) {
    const auto target = FindObject<CommPort>(port);
    if (!target) {
        return FALSE;
    }
    // The abort flags are accepted but do nothing, since no read or write is ever left in
    // progress; bits outside these four are refused.
    constexpr DWORD kAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
    if ((flags & ~kAll) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool output = (flags & PURGE_TXCLEAR) != 0;
    const bool input = (flags & PURGE_RXCLEAR) != 0;
    if (!output && !input) {
        return TRUE;
    }
    // PURGE_TXCLEAR together with PURGE_RXCLEAR flushes both queues in one TCIOFLUSH.
    const int queues = output && input ? TCIOFLUSH : output ? TCOFLUSH : TCIFLUSH;
    if (::tcflush(target->fd(), queues) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL ClearCommError(HANDLE port, LPDWORD errors, COMSTAT* status) {
    const auto target = FindObject<CommPort>(port);
    return target ? target->clearErrors(errors, status) : FALSE;
}

BOOL ReadFile(HANDLE port, LPVOID buffer, DWORD count, LPDWORD countRead, LPOVERLAPPED overlapped) {
    if (countRead != nullptr) {
        *countRead = 0;
    }
    const auto target = FindObject<CommPort>(port);
    if (!target) {
        return FALSE;
    }
    ssize_t got = 0;
    // A count of 0 skips the read and reports success with 0 bytes.
    if (count > 0) {
        // Retried when a signal interrupts it; the descriptor is non-blocking, so this never waits
        // for data.
        do {
            got = ::read(target->fd(), buffer, count);
        } while (got < 0 && errno == EINTR);
    }
    // EAGAIN means nothing was waiting, which is success with 0 bytes rather than an error.
    if (got < 0 && errno != EAGAIN) {
        SetLastErrorFromErrno(errno);
        completeAtOnce(overlapped, GetLastError(), 0);
        return FALSE;
    }
    const DWORD taken = got > 0 ? static_cast<DWORD>(got) : 0;
    if (countRead != nullptr) {
        *countRead = taken;
    }
    completeAtOnce(overlapped, ERROR_SUCCESS, taken);
    return TRUE;
}

BOOL WriteFile(HANDLE port, LPCVOID bytes, DWORD count, LPDWORD countWritten,
               LPOVERLAPPED overlapped) {
    if (countWritten != nullptr) {
        *countWritten = 0;
    }
    const auto target = FindObject<CommPort>(port);
    if (!target) {
        return FALSE;
    }
    // The time-outs are read once, so a SetCommTimeouts made during this write does not move its
    // deadline.
    const auto deadline = writeDeadline(target->timeouts(), count);
    const auto* data = static_cast<const char*>(bytes);
    DWORD done = 0;
    int failure = 0;
    // Partial writes advance done: 100 bytes taken as 60 and then 40 need two passes.
    while (done < count && failure == 0) {
        const ssize_t put = ::write(target->fd(), data + done, count - done);
        if (put > 0) {
            done += static_cast<DWORD>(put);
        } else if (put < 0 && errno == EAGAIN) {
            if (!waitWritable(target->fd(), deadline)) {
                break; // the write time-out: what was taken so far stands
            }
        } else if (put == 0 || errno != EINTR) {
            failure = put == 0 ? EIO : errno;
        }
    }
    // On failure or time-out the count taken so far is still reported, here and in the block.
    if (countWritten != nullptr) {
        *countWritten = done;
    }
    if (failure != 0) {
        SetLastErrorFromErrno(failure);
        completeAtOnce(overlapped, GetLastError(), done);
        return FALSE;
    }
    completeAtOnce(overlapped, ERROR_SUCCESS, done);
    return TRUE;
}

bool win32_testing::MarkLineError(HANDLE port, DWORD errors) {
    const auto target = std::dynamic_pointer_cast<CommPort>(FindHandle(port));
    if (!target) {
        return false;
    }
    target->markLineError(errors);
    return true;
}
