// The rasterizer's worker threads: started when a flush first needs them, joined when the last
// queue goes (or the library unloads). The thread that asks for work takes part in it, so a
// count of 1 runs everything on the caller and starts no thread at all, and a worker the system
// will not start means fewer workers, never a failure.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime::raster::detail {

// Work handed to the pool. Every participant calls Run, which takes pieces of the work until
// none is left; the job keeps its own counters. The caller is participant 0, worker i is
// participant i + 1, the same from job to job.
class Job {
public:
    virtual void Run(int participant) = 0;

protected:
    ~Job() = default;
};

class Workers {
public:
    static Workers& Get();

    // Queues register themselves: the threads live while any queue does.
    void AddUser();
    void RemoveUser();

    // The number of threads that draw (the caller included); 0 or less asks for the processors
    // this process may run on.
    void SetThreadCount(int count);
    int ThreadCount() const;

    // Work is on its way: sleeping workers get up and look out for it, so that it does not
    // wait for them to wake.
    void Wake();

    // Runs job on up to `participants` threads, the caller among them, and returns when every
    // thread that entered job.Run has left it. Workers that wake too late to find work left
    // do not enter at all.
    void Run(Job& job, int participants);

    // The same in two steps: Start hands the job to up to `helpers` workers and returns at
    // once, while the caller goes on feeding the job; Join makes the caller take part (and
    // invites the workers again, for those that left while the job waited for work) and
    // returns when every thread has left it. Start refuses (false) while another job is out;
    // Run then does everything on the caller.
    bool Start(Job& job, int helpers);
    void Join(Job& job);

    // Whether some queue keeps the workers.
    bool InUse() const;

private:
    Workers() = default;
    ~Workers();
    // Both with mutex_ held through lock, which Stop lets go while it joins.
    void Resize(std::unique_lock<std::mutex>& lock, int threads);
    void Stop(std::unique_lock<std::mutex>& lock);
    void Loop(int index);

    std::mutex runMutex_;  // one job at a time
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::thread> threads_;
    // As many workers as could be started when one could not (until the last user goes).
    static constexpr int kAnyCount = 1 << 30;
    int startable_ = kAnyCount;
    int users_ = 0;
    int wanted_ = 0;
    // Read by sleeping workers as they wake, without the lock: they all leave at once, not one
    // after another as the lock passes (which, on a busy machine, takes a time slice each).
    std::atomic<bool> stopping_{false};

    // The job on offer (guarded by mutex_): workers with an index below invited_ may enter it
    // while it is open; active_ counts those inside.
    Job* job_ = nullptr;
    int invited_ = 0;
    int active_ = 0;
    // Bumped with every job, so that a worker finishing one can wait for the next by spinning
    // a moment before it sleeps; sleeping workers sleep on it too (woken after each bump).
    std::atomic<unsigned> generation_{0};
};

// The processors this process may run on.
int ProcessorCount();

// Calls fn(job, i) for every i in [0, count) on the drawing threads, the caller among them,
// and returns when all calls have returned. While no queue keeps the workers (or at one
// drawing thread) everything runs on the caller.
void ParallelFor(int count, void (*fn)(void* job, int i), void* job);

}  // namespace runtime::raster::detail
