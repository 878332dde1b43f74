// A stand-in for the window system's message queue: records every posted message, so a test
// can take the next one as the window's thread would, waiting up to a deadline.
#pragma once

#include "winmsg.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace testsupport {

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Installs itself as the target of PostMessageA while it lives. Posts may come from any thread.
class MessageQueue final : public MessagePostTarget {
public:
    MessageQueue();
    ~MessageQueue() override;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Takes the oldest message, waiting up to `timeout` for one; nothing when none came.
    std::optional<PostedMessage> next(std::chrono::milliseconds timeout);
    // How many messages wait to be taken.
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<PostedMessage> messages_;
};

} // namespace testsupport
