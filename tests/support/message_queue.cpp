/*
 * Keeps messages posted through PostMessageA in a mutex-guarded queue and hands them to a test
 * oldest first. The constructor installs the object as the post target and the destructor removes
 * it. Each post wakes next(), which waits on the condition variable.
 */
#include "message_queue.h"

namespace testsupport {

MessageQueue::MessageQueue() {
    SetMessagePostTarget(this);
}

MessageQueue::~MessageQueue() {
    SetMessagePostTarget(nullptr);
}

BOOL MessageQueue::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back({window, message, wParam, lParam});
    }
    posted_.notify_all();
    return TRUE;
}

std::optional<PostedMessage> MessageQueue::next(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate returns at once when messages already wait and ignores spurious wake-ups;
    // false means the timeout passed with the queue still empty.
    if (!posted_.wait_for(lock, timeout, [this] { return !messages_.empty(); })) {
        return std::nullopt;
    }
    const PostedMessage message = messages_.front();
    messages_.pop_front();
    return message;
}

std::size_t MessageQueue::pending() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

} // namespace testsupport
