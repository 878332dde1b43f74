/*
 * Manual-reset events kept in the handle table: CreateEventA enters one, SetEvent and ResetEvent
 * find it by handle and flip its flag, and wait blocks on the condition variable until the flag is
 * set or time runs out. A set flag stays set until a reset, so every waiter wakes and later waits
 * return at once.
 */
#include "events.h"
#include "detail/event_object.h"
#include "detail/handle_table.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace win32_detail {

namespace {

class EventObject final : public KernelObject {
public:
    explicit EventObject(bool signalled) : signalled_(signalled) {}

    void set() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        // All waiters are woken, since a set ends every wait.
        changed_.notify_all();
    }

    void reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }

    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        const auto isSignalled = [this] { return signalled_; };
        if (milliseconds == INFINITE) {
            changed_.wait(lock, isSignalled);
            return WAIT_OBJECT_0;
        }
        // wait_for gives the flag's value at the end, so a set that lands as time runs out still
        // counts as signalled.
        const bool signalled =
            changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignalled);
        return signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

} // namespace

void SignalEvent(HANDLE event) {
    // Casting here, not through FindObject, leaves the last error untouched when the handle names
    // no event.
    if (const auto object = std::dynamic_pointer_cast<EventObject>(FindHandle(event))) {
        object->set();
    }
}

void ClearEvent(HANDLE event) {
    if (const auto object = std::dynamic_pointer_cast<EventObject>(FindHandle(event))) {
        object->reset();
    }
}

} // namespace win32_detail

using namespace win32_detail;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCSTR name) {
    // Anything but an unnamed manual-reset event fails with ERROR_INVALID_PARAMETER.
    if (attributes != nullptr || !manualReset || name != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddHandle(std::make_shared<EventObject>(initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    const auto object = FindObject<EventObject>(event);
    if (!object) {
        return FALSE;
    }
    object->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    const auto object = FindObject<EventObject>(event);
    if (!object) {
        return FALSE;
    }
    object->reset();
    return TRUE;
}
