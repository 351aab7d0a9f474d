// Waiting for a word in memory to change, without a lock: the kernel's futex. What the workers and
// the threads waiting for them sleep on, so that an idle thread uses no processor time and a
// hand-off costs a store and, only when the other side sleeps, one system call.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <emmintrin.h>

namespace runtime::raster::detail {

// Sleeps while word holds expected (it may return early: callers check again).
void FutexWait(const std::atomic<uint32_t>& word, uint32_t expected);
// Wakes up to count threads sleeping on word.
void FutexWake(std::atomic<uint32_t>& word, int count);

// Spins for about this many microseconds, or until ready() holds; whether it holds.
template <class Ready>
bool SpinFor(int microseconds, const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    for (int i = 1;; ++i) {
        if (ready()) return true;
        _mm_pause();
        if (i % 32 == 0 && std::chrono::steady_clock::now() > until) return ready();
    }
}

}  // namespace runtime::raster::detail
