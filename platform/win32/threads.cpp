/*
 * Runs each thread behind a handle and lets another thread stop it: stop marks the request in the
 * state shared with the thread, writes to the eventfd the thread is blocked on, and joins it. The
 * thread meets the request only in EnterBlockingWait or LeaveBlockingWait, which throw ThreadStop
 * for run to catch.
 */
#include "threads.h"
#include "detail/handle_table.h"
#include "detail/thread_stop.h"
#include "win32_testing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace win32_detail {

namespace {

// What a thread and whoever stops or waits for it share.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    bool stopRequested = false;
    // The eventfd that ends the thread's blocking wait, while it is in one.
    int wakeFd = -1;
};

// Set by run for threads started here; nullptr on any other thread, where both blocking-wait calls
// do nothing.
thread_local ThreadState* t_self = nullptr;

std::atomic<bool> g_failNextCreation{false};
std::atomic<unsigned> g_forcedStops{0};
std::atomic<DWORD> g_lastThreadId{0};

// Adds one to the eventfd counter, which makes it readable; a failed write goes unreported.
void wake(int eventFd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
}

class ThreadObject final : public KernelObject {
public:
    // state_ is declared before thread_, so it exists when run gets its copy; id_ comes after
    // thread_ and reads the started thread's id.
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter)
        : state_(std::make_shared<ThreadState>()), thread_(run, state_, start, parameter),
          id_(thread_.get_id()) {}

    ~ThreadObject() override {
        std::lock_guard lock(joinMutex_);
        if (!thread_.joinable()) {
            return;
        }
        // A handle closed on a running thread lets it run on; its state outlives the handle.
        if (finished()) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }

    // The predicate is checked before any waiting, so a finished thread gives WAIT_OBJECT_0 even
    // with 0 milliseconds.
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(state_->mutex);
        const auto isFinished = [this] { return state_->finished; };
        if (milliseconds == INFINITE) {
            state_->ended.wait(lock, isFinished);
            return WAIT_OBJECT_0;
        }
        const bool done =
            state_->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), isFinished);
        return done ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }

    // False only on the thread itself, which could not join itself. A repeated stop, or one after
    // the thread ended, neither counts nor wakes, and skips the join once thread_ is no longer
    // joinable.
    bool stop() {
        if (std::this_thread::get_id() == id_) {
            return false;
        }
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->finished && !state_->stopRequested) {
                state_->stopRequested = true;
                // A thread outside a blocking wait has no wakeFd; it meets stopRequested at its
                // next EnterBlockingWait.
                if (state_->wakeFd >= 0) {
                    wake(state_->wakeFd);
                }
                ++g_forcedStops;
            }
        }
        // The join waits until the state mutex is released, since run must take that mutex to set
        // finished.
        std::lock_guard lock(joinMutex_);
        if (thread_.joinable()) {
            thread_.join();
        }
        return true;
    }

    std::chrono::nanoseconds cpuTime() {
        std::lock_guard lock(joinMutex_);
        clockid_t clock;
        timespec used{};
        // After a join or detach the native handle no longer names the thread, so zero is given.
        if (!thread_.joinable() || ::pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
            ::clock_gettime(clock, &used) != 0) {
            return std::chrono::nanoseconds::zero();
        }
        return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    }

private:
    static void run(std::shared_ptr<ThreadState> state, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter) {
        t_self = state.get();
        // Only ThreadStop is caught: any other exception leaving start ends the process through
        // std::terminate.
        try {
            start(parameter);
        } catch (const ThreadStop&) {
            // Stopped at its blocking wait: the thread ends here.
        }
        {
            std::lock_guard lock(state->mutex);
            state->finished = true;
        }
        state->ended.notify_all();
    }

    bool finished() {
        std::lock_guard lock(state_->mutex);
        return state_->finished;
    }

    std::shared_ptr<ThreadState> state_;
    std::mutex joinMutex_;
    std::thread thread_;
    const std::thread::id id_;
};

} // namespace

// The check and the store share one lock with stop: either stop sees wakeFd and wakes it, or this
// call sees stopRequested and throws before any waiting.
void EnterBlockingWait(int wakeFd) {
    if (t_self == nullptr) {
        return;
    }
    std::lock_guard lock(t_self->mutex);
    if (t_self->stopRequested) {
        throw ThreadStop{};
    }
    t_self->wakeFd = wakeFd;
}

// wakeFd is cleared under the lock, so no stop writes to it after this returns; a stop asked for
// during the wait is thrown here.
void LeaveBlockingWait() {
    if (t_self == nullptr) {
        return;
    }
    std::lock_guard lock(t_self->mutex);
    t_self->wakeFd = -1;
    if (t_self->stopRequested) {
        throw ThreadStop{};
    }
}

} // namespace win32_detail

using namespace win32_detail;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
    if (attributes != nullptr || start == nullptr || creationFlags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (g_failNextCreation.exchange(false)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        // std::thread throws std::system_error when no thread can start; an identifier is handed
        // out only once the handle exists.
        const HANDLE thread = AddHandle(std::make_shared<ThreadObject>(start, parameter));
        if (threadId != nullptr) {
            *threadId = ++g_lastThreadId;
        }
        return thread;
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

// Exit codes are not kept: nothing asks for them.
BOOL TerminateThread(HANDLE thread, DWORD) {
    const auto object = FindObject<ThreadObject>(thread);
    // A handle that yields no thread object gives FALSE without setting a last error here.
    if (!object) {
        return FALSE;
    }
    if (!object->stop()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

namespace win32_testing {

void FailNextThreadCreation() {
    g_failNextCreation = true;
}

unsigned ForcedThreadStops() {
    return g_forcedStops.load();
}

std::chrono::nanoseconds ThreadCpuTime(HANDLE thread) {
    const auto object = std::dynamic_pointer_cast<ThreadObject>(FindHandle(thread));
    return object ? object->cpuTime() : std::chrono::nanoseconds::zero();
}

} // namespace win32_testing
