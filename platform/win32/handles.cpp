#include "detail/handle_table.h"
#include "win32_testing.h"

#include <cstring>
#include <mutex>
#include <new>
#include <pthread.h>
#include <unistd.h>
#include <unordered_map>

namespace win32_detail {

namespace {

class HandleTable;
HandleTable& table();

// Handle values count up and are never used twice, so a stale handle names nothing rather
// than someone else's object. The objects are the process's that made them: a forked child
// starts with none, so that it never closes, resets or waits on the parent's.
class HandleTable {
public:
    HandleTable() {
        ::pthread_atfork(nullptr, nullptr, [] { table().forgetInChild(); });
    }
    // A child made without the fork handlers (a raw clone) forgets the parent's objects here.
    ~HandleTable() {
        if (maker_ != ::getpid()) {
            forgetInChild();
        }
    }

    HANDLE add(std::shared_ptr<KernelObject> object) {
        std::lock_guard lock(mutex_);
        next_ += kStep;
        objects_.emplace(next_, std::move(object));
        return reinterpret_cast<HANDLE>(next_);
    }

    std::shared_ptr<KernelObject> find(HANDLE handle) {
        std::lock_guard lock(mutex_);
        const auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == objects_.end() ? nullptr : it->second;
    }

    std::shared_ptr<KernelObject> remove(HANDLE handle) {
        std::lock_guard lock(mutex_);
        const auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == objects_.end()) {
            return nullptr;
        }
        auto object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

    std::size_t size() {
        std::lock_guard lock(mutex_);
        return objects_.size();
    }

private:
    using Objects = std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>>;

    // Runs in a child as fork returns there, with no other thread: the parent's objects are
    // forgotten, not destroyed, and a lock that a thread of the parent held is made anew. Their
    // bytes stay where a leak checker still finds what they point to.
    void forgetInChild() {
        std::memcpy(forgotten_, static_cast<const void*>(&objects_), sizeof objects_);
        new (&objects_) Objects;
        new (&mutex_) std::mutex;
        maker_ = ::getpid();
    }

    static constexpr std::uintptr_t kStep = 4;
    std::mutex mutex_;
    std::uintptr_t next_ = 0;
    pid_t maker_ = ::getpid(); // the process whose objects these are
    Objects objects_;
    alignas(Objects) unsigned char forgotten_[sizeof(Objects)] = {};
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

} // namespace

DWORD KernelObject::wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    return table().add(std::move(object));
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
    return table().find(handle);
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
    return table().remove(handle);
}

std::size_t HandleCount() {
    return table().size();
}

} // namespace win32_detail

using namespace win32_detail;

BOOL CloseHandle(HANDLE object) {
    const auto closing = RemoveHandle(object);
    if (!closing) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    closing->closed();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    const auto target = FindHandle(object);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return target->wait(milliseconds);
}

std::size_t win32_testing::OpenHandleCount() {
    return HandleCount();
}
