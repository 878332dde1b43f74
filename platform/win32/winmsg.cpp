#include "winmsg.h"

#include <atomic>

namespace {
// Read by the watcher threads while the window system may install or remove itself.
std::atomic<MessagePostTarget*> g_postTarget{nullptr};
} // namespace

void SetMessagePostTarget(MessagePostTarget* target) {
    g_postTarget.store(target, std::memory_order_release);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessagePostTarget* target = g_postTarget.load(std::memory_order_acquire);
    if (target == nullptr || window == nullptr) {
        return FALSE;
    }
    return target->Post(window, message, wParam, lParam);
}
