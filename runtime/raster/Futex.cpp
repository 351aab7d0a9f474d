#include "raster/Futex.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace runtime::raster::detail {

namespace {

// How long a waiter spins before it sleeps: about what a wake-up costs the thread that wakes it.
constexpr int kCounterSpinUs = 20;

}  // namespace

void FutexWait(const std::atomic<uint32_t>& word, uint32_t expected) {
    // The kernel reads the word itself; the atomic's storage is the plain 32-bit value.
    syscall(SYS_futex, reinterpret_cast<const uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected,
            nullptr, nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>& word, int count) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr,
            nullptr, 0);
}

void Counter::Add(uint32_t n) {
    value_.fetch_add(n, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) != 0) FutexWake(value_, INT_MAX);
}

void Counter::WaitFor(uint32_t target) const {
    if (SpinFor(kCounterSpinUs, [&] { return Load() >= target; })) return;
    for (;;) {
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        const uint32_t now = value_.load(std::memory_order_seq_cst);
        if (now < target) FutexWait(value_, now);
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
        if (Load() >= target) return;
    }
}

}  // namespace runtime::raster::detail
