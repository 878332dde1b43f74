// The table that turns handles into the layer's objects.
#pragma once

#include "detail/last_error.h"
#include "handles.h"

#include <memory>

namespace win32_detail {

// What a handle names. A call holds its own reference while it runs, so closing a handle never
// pulls an object from under a call that is still using it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // The handle has just been closed; calls that still use the object may be waiting on it.
    virtual void closed() {}
    // WaitForSingleObject on this object.
    virtual DWORD wait(DWORD milliseconds);
};

// Enters the object and gives its new handle.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object the handle names, or nullptr.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
// Takes the handle out of the table and gives its object, or nullptr.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);
// How many handles are open.
std::size_t HandleCount();

// The object of type T that the handle names; nullptr with ERROR_INVALID_HANDLE otherwise.
template <class T> std::shared_ptr<T> FindObject(HANDLE handle) {
    auto object = std::dynamic_pointer_cast<T>(FindHandle(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

} // namespace win32_detail
