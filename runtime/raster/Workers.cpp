#include "raster/Workers.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <emmintrin.h>
#include <exception>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace runtime::raster::detail {

namespace {

// How long a worker that has finished a job, or been woken for one to come, looks for it
// before it sleeps: waking a sleeping thread takes longer than a frame's flush.
constexpr auto kSpin = std::chrono::microseconds(500);

// Sleeping on the generation itself: a worker wakes when it moves on, on its own, without a
// lock to take in turn.
void Sleep(std::atomic<unsigned>& word, unsigned seen) {
    syscall(SYS_futex, reinterpret_cast<unsigned*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr,
            nullptr, 0);
}

void WakeAll(std::atomic<unsigned>& word) {
    syscall(SYS_futex, reinterpret_cast<unsigned*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
            nullptr, 0);
}

}  // namespace

int ProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

Workers& Workers::Get() {
    static Workers workers;
    return workers;
}

Workers::~Workers() {
    std::unique_lock lock(mutex_);
    Stop(lock);
}

void Workers::AddUser() {
    std::lock_guard lock(mutex_);
    ++users_;
}

void Workers::RemoveUser() {
    std::unique_lock lock(mutex_);
    if (--users_ == 0) {
        Stop(lock);
        startable_ = kAnyCount;  // the next user may find the system less pressed
    }
}

bool Workers::InUse() const {
    std::lock_guard lock(mutex_);
    return users_ > 0;
}

void Workers::SetThreadCount(int count) {
    std::lock_guard lock(mutex_);
    wanted_ = count > 0 ? count : 0;
}

int Workers::ThreadCount() const {
    std::lock_guard lock(mutex_);
    return wanted_ > 0 ? wanted_ : ProcessorCount();
}

void Workers::Stop(std::unique_lock<std::mutex>& lock) {
    if (threads_.empty()) return;
    stopping_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_release);
    WakeAll(generation_);
    std::vector<std::thread> threads = std::move(threads_);
    threads_.clear();
    lock.unlock();
    for (std::thread& t : threads) t.join();
    lock.lock();
    stopping_.store(false, std::memory_order_release);
}

void Workers::Resize(std::unique_lock<std::mutex>& lock, int threads) {
    // Only between jobs, so no worker is inside one.
    threads = std::min(threads, startable_);
    if (static_cast<int>(threads_.size()) > threads) Stop(lock);
    while (static_cast<int>(threads_.size()) < threads) {
        const int index = static_cast<int>(threads_.size());
        try {
            threads_.emplace_back([this, index] { Loop(index); });
        } catch (const std::exception&) {
            // A thread the system will not give (no memory for its stack or its state, too many
            // threads): the work is shared among those there are, and no flush asks again
            // until the pool is given up.
            startable_ = index;
            return;
        }
    }
}

void Workers::Wake() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    // Busy: a job is being handed out, which wakes them anyway.
    if (!lock.owns_lock() || threads_.empty()) return;
    generation_.fetch_add(1, std::memory_order_release);
    lock.unlock();
    WakeAll(generation_);
}

void Workers::Run(Job& job, int participants) {
    if (participants <= 1) {
        job.Run(0);
        return;
    }
    if (!Start(job, participants - 1)) {
        job.Run(0);
        return;
    }
    Join(job);
}

bool Workers::Start(Job& job, int helpers) {
    if (!runMutex_.try_lock()) return false;
    {
        std::unique_lock lock(mutex_);
        const int count = wanted_ > 0 ? wanted_ : ProcessorCount();
        Resize(lock, count - 1);
        job_ = &job;
        invited_ = std::min(helpers, static_cast<int>(threads_.size()));
        generation_.fetch_add(1, std::memory_order_release);
    }
    WakeAll(generation_);
    return true;
}

void Workers::Join(Job& job) {
    {
        std::lock_guard lock(mutex_);
        generation_.fetch_add(1, std::memory_order_release);
    }
    WakeAll(generation_);
    job.Run(0);
    // Every piece of work has been taken: close the job to latecomers and wait for those
    // still inside.
    {
        std::unique_lock lock(mutex_);
        job_ = nullptr;
        idle_.wait(lock, [&] { return active_ == 0; });
    }
    runMutex_.unlock();
}

void Workers::Loop(int index) {
    unsigned seen = generation_.load(std::memory_order_acquire);
    for (;;) {
        // A short spin catches the next job without a sleep.
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (int i = 1; generation_.load(std::memory_order_relaxed) == seen; ++i) {
            _mm_pause();
            if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        }
        // A worker that started after the last bump (the stop's) finds stopping_ set instead.
        while (generation_.load(std::memory_order_acquire) == seen &&
               !stopping_.load(std::memory_order_acquire))
            Sleep(generation_, seen);
        if (stopping_.load(std::memory_order_acquire)) return;
        std::unique_lock lock(mutex_);
        seen = generation_.load(std::memory_order_relaxed);
        if (!job_ || index >= invited_) continue;
        Job* job = job_;
        ++active_;
        lock.unlock();
        job->Run(index + 1);
        lock.lock();
        if (--active_ == 0) idle_.notify_all();
    }
}

namespace {

class ForJob final : public Job {
public:
    ForJob(int count, void (*fn)(void*, int), void* job) : count_(count), fn_(fn), job_(job) {}
    void Run(int) override {
        for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) fn_(job_, i);
    }

private:
    const int count_;
    void (*const fn_)(void*, int);
    void* const job_;
    std::atomic<int> next_{0};
};

}  // namespace

void ParallelFor(int count, void (*fn)(void* job, int i), void* job) {
    Workers& w = Workers::Get();
    const int threads = w.InUse() ? std::min(w.ThreadCount(), count) : 1;
    if (threads <= 1) {
        for (int i = 0; i < count; ++i) fn(job, i);
        return;
    }
    ForJob run(count, fn, job);
    w.Run(run, threads);
}

}  // namespace runtime::raster::detail
