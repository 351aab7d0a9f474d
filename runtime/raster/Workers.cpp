#include "raster/Workers.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <sched.h>

#include "raster/Futex.h"

namespace runtime::raster::detail {

namespace {

// A slot's states. The caller moves a slot from idle to invited (and back, when the job ended
// before the worker took it); the worker from invited to running and from running to idle.
enum : uint32_t { kIdle, kInvited, kRunning, kStop };

// How long the caller waits for a helper's last piece of work by spinning before it sleeps:
// about a tile's drawing.
constexpr int kJoinSpinUs = 10;

}  // namespace

struct alignas(64) Workers::Slot {
    std::atomic<uint32_t> state{kIdle};  // the futex the worker sleeps on, and the caller too
    std::atomic<uint32_t> sleeping{0};   // the worker sleeps or is about to
    std::atomic<uint32_t> joining{0};    // the caller sleeps until the worker leaves its job
    Job* job = nullptr;                  // written before the slot is invited
    int invited = 0;                     // how many slots the job went to
};

// The affinity mask comes first: a process confined to 4 of 16 processors gets 4.
// hardware_concurrency may answer 0, hence the floor of 1.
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
    std::lock_guard lock(mutex_);
    // The process is ending: a job may still be out whose caller will never wait for it (a
    // frame in flight when the program exits). The workers inside it finish it; those not yet
    // in it never enter; then they stop.
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        Slot& slot = slots_[i];
        uint32_t state = kInvited;
        slot.state.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel);
        while (slot.state.load(std::memory_order_acquire) == kRunning) std::this_thread::yield();
    }
    StopThreads();
}

void Workers::AddUser() {
    std::lock_guard lock(mutex_);
    // The processors may have changed since the count was set.
    if (users_++ == 0) SetLimit();
}

void Workers::RemoveUser() {
    std::lock_guard lock(mutex_);
    if (--users_ == 0) {
        Stop();
        startable_ = kAnyCount;  // the next user may find the system less pressed
        SetLimit();
    }
}

bool Workers::InUse() const { return users_.load(std::memory_order_relaxed) > 0; }

void Workers::SetThreadCount(int count) {
    std::lock_guard lock(mutex_);
    wanted_ = count > 0 ? count : 0;
    SetLimit();
}

void Workers::SetLimit() {
    const int processors = ProcessorCount();
    const int wanted = wanted_.load(std::memory_order_relaxed);
    const int threads = wanted > 0 ? std::min(wanted, processors) : processors;
    limit_.store(std::min(threads, startable_ + 1), std::memory_order_relaxed);
}

int Workers::ThreadCount() const { return limit_.load(std::memory_order_relaxed); }

bool Workers::CountSet() const { return wanted_.load(std::memory_order_relaxed) > 0; }

void Workers::Stop() {
    // No job may be out while the threads go.
    for (bool idle = false; !busy_.compare_exchange_weak(idle, true, std::memory_order_acquire);
         idle = false)
        std::this_thread::yield();
    StopThreads();
    busy_.store(false, std::memory_order_release);
}

void Workers::StopThreads() {
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        slots_[i].state.store(kStop, std::memory_order_seq_cst);
        FutexWake(slots_[i].state, INT_MAX);
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    slots_.reset();
}

void Workers::Resize(int workers) {
    // Called by Start, which holds busy_: no job is out. Slots are made afresh for the new count.
    StopThreads();
    if (workers <= 0) return;
    try {
        slots_ = std::make_unique<Slot[]>(static_cast<std::size_t>(workers));
        threads_.reserve(static_cast<std::size_t>(workers));
    } catch (const std::exception&) {
        slots_.reset();
        NoMoreThreads(0);
        return;
    }
    for (int i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([this, i] { Loop(i); });
        } catch (const std::exception&) {
            // A thread the system will not give (no memory for its stack or its state, too many
            // threads): the work is shared among those there are, and no flush asks again
            // until the pool is given up.
            NoMoreThreads(i);
            break;
        }
    }
}

void Workers::NoMoreThreads(int started) {
    startable_ = started;
    limit_.store(started + 1, std::memory_order_relaxed);
}

int Workers::Start(Job& job, int helpers) {
    if (helpers <= 0) return 0;
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true, std::memory_order_acquire)) return 0;
    const int workers = ThreadCount() - 1;
    if (static_cast<int>(threads_.size()) != workers) {
        std::lock_guard lock(mutex_);
        if (users_ > 0) Resize(workers);
    }
    const int n = std::min(helpers, static_cast<int>(threads_.size()));
    if (n == 0) {
        busy_.store(false, std::memory_order_release);
        return 0;
    }
    // The first slot last: a first worker still awake may take the job at once and wake the
    // others, which must be invited by then.
    for (int i = n - 1; i >= 0; --i) {
        slots_[i].job = &job;
        slots_[i].invited = n;
        slots_[i].state.store(kInvited, std::memory_order_seq_cst);
    }
    invited_ = n;
    // The first worker wakes the others (WakeChildren): the caller pays for one wake-up.
    if (slots_[0].sleeping.load(std::memory_order_seq_cst)) FutexWake(slots_[0].state, INT_MAX);
    return n;
}

void Workers::WakeChildren(int index, int invited) {
    for (int child = 2 * index + 1; child <= 2 * index + 2 && child < invited; ++child) {
        Slot& s = slots_[child];
        if (s.state.load(std::memory_order_seq_cst) == kInvited &&
            s.sleeping.load(std::memory_order_seq_cst))
            FutexWake(s.state, INT_MAX);
    }
}

void Workers::Join(Job& job) {
    job.Run(0);
    for (int i = 0; i < invited_; ++i) {
        Slot& s = slots_[i];
        uint32_t state = kInvited;
        // A worker that has not taken the job yet is turned away.
        if (s.state.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel)) continue;
        if (state != kRunning) continue;
        if (SpinFor(kJoinSpinUs,
                    [&] { return s.state.load(std::memory_order_acquire) != kRunning; }))
            continue;
        s.joining.store(1, std::memory_order_seq_cst);
        while (s.state.load(std::memory_order_seq_cst) == kRunning) FutexWait(s.state, kRunning);
        s.joining.store(0, std::memory_order_relaxed);
    }
    invited_ = 0;
    busy_.store(false, std::memory_order_release);
}

void Workers::Run(Job& job, int participants) {
    if (Start(job, participants - 1) == 0) {
        job.Run(0);
        return;
    }
    Join(job);
}

void Workers::Loop(int index) {
    Slot& s = slots_[index];
    for (;;) {
        uint32_t state = s.state.load(std::memory_order_acquire);
        if (state == kStop) return;
        if (state == kInvited) {
            if (!s.state.compare_exchange_strong(state, kRunning, std::memory_order_acq_rel))
                continue;
            WakeChildren(index, s.invited);
            s.job->Run(index + 1);
            s.state.store(kIdle, std::memory_order_seq_cst);
            if (s.joining.load(std::memory_order_seq_cst)) FutexWake(s.state, INT_MAX);
            continue;
        }
        // Nothing to do: sleep until the slot is invited or stopped.
        s.sleeping.store(1, std::memory_order_seq_cst);
        if (s.state.load(std::memory_order_seq_cst) == kIdle) FutexWait(s.state, kIdle);
        s.sleeping.store(0, std::memory_order_relaxed);
    }
}

}  // namespace runtime::raster::detail
