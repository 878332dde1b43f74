/*
 * Keeps the tests' hook for open steps and a one-shot flag that fails the next device watch; the
 * open code reads both.
 */
#include "detail/open_steps.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

std::mutex g_hookMutex;
std::function<void(win32_testing::OpenStep)> g_hook;
std::atomic<bool> g_failNextWatch{false};

} // namespace

namespace win32_detail {

void RunOpenStep(win32_testing::OpenStep step) {
    std::function<void(win32_testing::OpenStep)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        // The hook is copied so it runs outside the lock and may itself replace the hook.
        hook = g_hook;
    }
    if (hook) {
        hook(step);
    }
}

bool TakeWatchFailure() {
    return g_failNextWatch.exchange(false);
}

} // namespace win32_detail

void win32_testing::SetOpenStepHook(std::function<void(OpenStep)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

void win32_testing::FailNextDeviceWatch() {
    g_failNextWatch = true;
}
