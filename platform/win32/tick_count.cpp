/*
 * Reports the steady clock in milliseconds as a wrapping 32-bit count, plus a test offset.
 */
#include "tick_count.h"

#include "win32_testing.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<DWORD> g_tickOffset{0};
} // namespace

DWORD GetTickCount() {
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // The cast keeps the low 32 bits and the sum wraps modulo 2^32.
    return static_cast<DWORD>(sinceStart.count()) + g_tickOffset.load(std::memory_order_relaxed);
}

void win32_testing::SetTickCountOffset(DWORD offset) {
    g_tickOffset.store(offset, std::memory_order_relaxed);
}
