// The rasterizer's worker threads: started when a flush first needs them, joined when the last
// queue goes (or the library unloads). The thread that asks for work takes part in it, so a
// count of 1 runs everything on the caller and starts no thread at all, and a worker the system
// will not start means fewer workers, never a failure.
//
// Handing out a job takes no lock: each worker has a slot whose state the caller sets and the
// worker takes, and a worker that has nothing to do sleeps on its slot (a futex), so that idle
// threads use no processor time. A woken worker wakes the next ones, so the caller pays for one
// wake-up whatever the number of helpers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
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
    // Whether some queue keeps the workers.
    bool InUse() const;

    // The number of threads that draw (the caller included); 0 or less asks for the processors
    // this process may run on. More than that is never used.
    void SetThreadCount(int count);
    // The threads a job may have: the count set, at most the processors (and the workers
    // that could be started).
    int ThreadCount() const;
    // Whether a count was set; otherwise each flush takes the threads that pay for themselves.
    bool CountSet() const;

    // Hands job to up to `helpers` workers and returns at once, while the caller goes on;
    // the number handed it (0 while another job is out). Join must follow.
    int Start(Job& job, int helpers);
    // The caller takes part (participant 0), then returns when every worker that entered the
    // job has left it; workers that had not entered it by then never will.
    void Join(Job& job);
    // Start and Join: job on up to `participants` threads, the caller among them.
    void Run(Job& job, int participants);

private:
    struct Slot;

    Workers() = default;
    ~Workers();
    // With mutex_ held: the threads a job may have, from the count and the processors.
    void SetLimit();
    // With mutex_ held and no job out (busy_ taken): as many workers as asked for, fewer if
    // the system gives no more threads.
    void Resize(int workers);
    void NoMoreThreads(int started);  // the system gave no more than `started` workers
    // With mutex_ held: the threads stopped (StopThreads: busy_ already taken).
    void Stop();
    void StopThreads();
    void Loop(int index);
    void WakeChildren(int index, int invited);

    // Users, the count, starting and stopping threads; never taken to hand out a job.
    mutable std::mutex mutex_;
    std::atomic<int> users_{0};   // changed with the mutex held
    std::atomic<int> wanted_{0};  // changed with the mutex held
    std::atomic<int> limit_{1};   // ThreadCount(), read without the mutex
    // A job is out. Whoever holds it alone touches the threads and slots below.
    std::atomic<bool> busy_{false};
    std::vector<std::thread> threads_;
    std::unique_ptr<Slot[]> slots_;
    int invited_ = 0;  // slots the job out went to
    // As many workers as could be started when one could not (until the last user goes).
    static constexpr int kAnyCount = 1 << 30;
    int startable_ = kAnyCount;  // with the mutex held
};

// The processors this process may run on.
int ProcessorCount();

}  // namespace runtime::raster::detail
