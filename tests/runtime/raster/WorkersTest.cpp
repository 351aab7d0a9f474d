// The drawing threads' pool: work handed to it for n threads is taken up by n threads, the
// caller among them, each as the participant it is; the present's rows go the same way.
#include "raster/Workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "raster/Queue.h"

namespace {

using runtime::raster::detail::Job;
using runtime::raster::detail::Workers;

// Each participant waits until the number asked for are in, so the work cannot be done by fewer
// threads; one that waits too long gives up, and the test sees too few.
class Gathering {
public:
    explicit Gathering(int expected, std::chrono::milliseconds patience = std::chrono::seconds(10))
        : expected_(expected), patience_(patience) {}

    void Arrive(int participant) {
        std::unique_lock lock(mutex_);
        participants_.insert(participant);
        threads_.insert(std::this_thread::get_id());
        const auto until = std::chrono::steady_clock::now() + patience_;
        while (static_cast<int>(threads_.size()) < expected_ &&
               std::chrono::steady_clock::now() < until) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            lock.lock();
        }
    }

    int Threads() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(threads_.size());
    }
    std::set<int> Participants() {
        std::lock_guard lock(mutex_);
        return participants_;
    }

private:
    const int expected_;
    const std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::set<int> participants_;
    std::set<std::thread::id> threads_;
};

class GatheringJob final : public Job {
public:
    explicit GatheringJob(Gathering& g) : g_(g) {}
    void Run(int participant) override { g_.Arrive(participant); }

private:
    Gathering& g_;
};

class WorkersTest : public ::testing::Test {
protected:
    void TearDown() override { runtime::raster::SetThreadCount(0); }

    // Threads started for a job may start too late to take part in it: jobs until every thread
    // of the count has taken part in one (or it is clear that they never will).
    static void WarmUp(int threads) {
        for (int i = 0; i < 100; ++i) {
            Gathering g(threads, std::chrono::milliseconds(20));
            GatheringJob job(g);
            Workers::Get().Run(job, threads);
            if (g.Threads() == threads) return;
        }
    }

    // The pool lives while a queue does.
    runtime::raster::Queue keeper_;
};

TEST_F(WorkersTest, AJobForNThreadsIsRunByNThreadsEachAParticipantOfItsOwn) {
    for (int threads : {2, 3, 5}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::set<int> expected;
        for (int i = 0; i < threads; ++i) expected.insert(i);
        // As many as there are: all of them come.
        runtime::raster::SetThreadCount(threads);
        WarmUp(threads);
        Gathering all(threads);
        GatheringJob job(all);
        Workers::Get().Run(job, threads);
        EXPECT_EQ(all.Threads(), threads);
        EXPECT_EQ(all.Participants(), expected);
        // Fewer than there are: no more come, though the job waits a while for one more.
        runtime::raster::SetThreadCount(threads + 2);
        WarmUp(threads + 2);
        Gathering some(threads + 1, std::chrono::milliseconds(300));
        GatheringJob part(some);
        Workers::Get().Run(part, threads);
        EXPECT_EQ(some.Threads(), threads);
        EXPECT_EQ(some.Participants(), expected);
    }
}

TEST_F(WorkersTest, ParallelForSpreadsOverTheDrawingThreads) {
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        runtime::raster::SetThreadCount(threads);
        WarmUp(threads);
        Gathering g(threads);
        runtime::raster::ParallelFor(
            threads, [](void* gathering, int i) { static_cast<Gathering*>(gathering)->Arrive(i); },
            &g);
        EXPECT_EQ(g.Threads(), threads);
    }
}

}  // namespace
