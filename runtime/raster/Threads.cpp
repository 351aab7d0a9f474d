#include "raster/Threads.h"

#include <algorithm>
#include <atomic>

#include "raster/Workers.h"

namespace runtime::raster {

using namespace detail;

void SetThreadCount(int count) { Workers::Get().SetThreadCount(count); }
int ThreadCount() { return Workers::Get().ThreadCount(); }
int ProcessorCount() { return detail::ProcessorCount(); }

namespace {

// The pieces are copies of memory: past a few threads they only share the memory's bandwidth,
// each going slower, and cost more processor time than they save.
constexpr int kMaxThreads = 4;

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
    const int threads = w.InUse() ? std::min({w.ThreadCount(), count, kMaxThreads}) : 1;
    if (threads <= 1) {
        for (int i = 0; i < count; ++i) fn(job, i);
        return;
    }
    ForJob run(count, fn, job);
    w.Run(run, threads);
}

}  // namespace runtime::raster
