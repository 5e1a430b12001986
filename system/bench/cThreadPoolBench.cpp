#include "system/cThreadPool.h"

#include "system/bench/BenchApplication.h"
#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "core/threads/cThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using systemBench::cBenchApplication;

// The process entry's start-up, once, on the thread that runs the benchmarks:
// finishing threads ask for the application.
void startApplication() {
    static const bool started = [] {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setFactory(
            [] { return std::make_unique<zemCore::cNativeApplication>(std::vector<zemCore::cString>{}); });
        zemCore::cApplication::setFactory([] { return std::make_unique<cBenchApplication>(); });
        return zemCore::cApplication::instance() != nullptr;
    }();
    benchmark::DoNotOptimize(started);
}

constexpr int jobCount = 2000;

// The work of one small job: a few hundred multiplications.
void smallWork(int i) {
    std::uint64_t hash = 14695981039346656037ull ^ static_cast<std::uint64_t>(i);
    for (int round = 0; round < 256; ++round)
        hash = (hash ^ static_cast<std::uint64_t>(round)) * 1099511628211ull;
    benchmark::DoNotOptimize(hash);
}

// A job that succeeds, so that every job also passes the completion lock and
// the completion event.
std::vector<std::shared_ptr<zemCore::cRunnable>> makeJobs() {
    std::vector<std::shared_ptr<zemCore::cRunnable>> jobs;
    for (int i = 0; i < jobCount; ++i) {
        jobs.push_back(std::make_shared<zemCore::cConcreteRunnable>([i](std::shared_ptr<zemCore::cRunnable> self) {
            smallWork(i);
            self->setExitStatus(1);
        }));
    }
    return jobs;
}

// The pool one would write instead: threads that take functions from one
// locked deque, oldest first, until it is empty, counting what they finished.
class cLockedDequePool {
public:
    void add(std::function<void()> job) {
        std::lock_guard held(mLock);
        mJobs.push_back(std::move(job));
    }

    void run(std::uint64_t workerCount, std::atomic<std::int64_t>& completed) {
        std::vector<std::thread> workers;
        for (std::uint64_t i = 0; i < workerCount; ++i)
            workers.emplace_back([&] {
                for (;;) {
                    std::function<void()> job;
                    {
                        std::lock_guard held(mLock);
                        if (mJobs.empty())
                            return;
                        job = std::move(mJobs.front());
                        mJobs.pop_front();
                    }
                    job();
                    ++completed;
                }
            });
        for (auto& worker : workers)
            worker.join();
    }

private:
    std::mutex mLock;
    std::deque<std::function<void()>> mJobs;
};

// One draining run as the download manager makes it (a new pool, all jobs
// queued, started and its control thread joined) beside a run of the same
// jobs' work on a new locked-deque pool with as many threads, in the same
// iteration. The time shown is the pool's; "peer_us" is the locked-deque
// pool's time per iteration and "ratio" the quotient of the two;
// "cpu_ratio" is the quotient of the processor time both runs took over all
// their threads, which a busy machine disturbs less than the elapsed time.
void drainingPool(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    startApplication();
    const auto workers = static_cast<std::uint64_t>(state.range(0));
    const auto jobs = makeJobs();
    std::atomic<std::int64_t> completed = 0;
    std::atomic<std::int64_t> peerCompleted = 0;
    Clock::duration own{}, peer{};
    std::clock_t ownCpu = 0, peerCpu = 0;
    for (auto _ : state) {
        const auto startCpu = std::clock();
        const auto start = Clock::now();
        {
            zemUtilities::cThreadPool pool(workers, false, false, zemCore::cString("Bench"));
            pool.jobCompletedEvent.addListener(1, [&](std::shared_ptr<zemCore::cRunnable>) { ++completed; });
            for (const auto& job : jobs)
                pool.addJob(job);
            pool.start();
            pool.controlThread()->join();
        }
        const auto middle = Clock::now();
        const auto middleCpu = std::clock();
        {
            cLockedDequePool plain;
            for (int i = 0; i < jobCount; ++i)
                plain.add([i] { smallWork(i); });
            plain.run(workers, peerCompleted);
        }
        const auto end = Clock::now();
        const auto endCpu = std::clock();
        own += middle - start;
        peer += end - middle;
        ownCpu += middleCpu - startCpu;
        peerCpu += endCpu - middleCpu;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (completed.load() != peerCompleted.load())
        state.SkipWithError("the pools completed different numbers of jobs");
    state.counters["peer_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
    state.counters["cpu_ratio"] = static_cast<double>(ownCpu) / static_cast<double>(peerCpu);
    state.SetItemsProcessed(state.iterations() * jobCount);
}
BENCHMARK(drainingPool)->Arg(1)->Arg(4)->Arg(8)->UseManualTime();

}  // namespace
