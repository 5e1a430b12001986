#include "system/cThreadPool.h"

#include "core/MainThread.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "core/cThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class cBenchApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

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

// A small piece of work that succeeds, so that every job also passes the
// completion lock and the completion event.
std::vector<std::shared_ptr<zemCore::cRunnable>> makeJobs() {
    std::vector<std::shared_ptr<zemCore::cRunnable>> jobs;
    for (int i = 0; i < jobCount; ++i) {
        jobs.push_back(std::make_shared<zemCore::cConcreteRunnable>([i](std::shared_ptr<zemCore::cRunnable> self) {
            std::uint64_t hash = 14695981039346656037ull ^ static_cast<std::uint64_t>(i);
            for (int round = 0; round < 256; ++round)
                hash = (hash ^ static_cast<std::uint64_t>(round)) * 1099511628211ull;
            benchmark::DoNotOptimize(hash);
            self->setExitStatus(1);
        }));
    }
    return jobs;
}

// One draining run as the download manager makes it: a new pool, all jobs
// queued, started and its control thread joined.
void drainingPool(benchmark::State& state) {
    startApplication();
    const auto workers = static_cast<std::uint64_t>(state.range(0));
    const auto jobs = makeJobs();
    std::atomic<std::int64_t> completed = 0;
    for (auto _ : state) {
        zemUtilities::cThreadPool pool(workers, false, false, zemCore::cString("Bench"));
        pool.jobCompletedEvent.addListener(1, [&](std::shared_ptr<zemCore::cRunnable>) { ++completed; });
        for (const auto& job : jobs)
            pool.addJob(job);
        pool.start();
        pool.controlThread()->join();
    }
    benchmark::DoNotOptimize(completed.load());
    state.SetItemsProcessed(state.iterations() * jobCount);
}
BENCHMARK(drainingPool)->Arg(1)->Arg(4)->Arg(8)->UseRealTime();

}  // namespace
