#include "system/cFutureAction.h"
#include "system/cTimer.h"

#include "system/bench/BenchApplication.h"
#include "core/threads/MainThread.h"
#include "core/cApplication.h"

#include "host/window/messages.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

using zemUtilities::cTimer;
using zemUtilities::TimerMode;

// One period of a 1 ms repeating timer on its own thread: what a period
// takes beyond 1 ms is the latency of waking the thread and re-arming.
void threadedTimerPeriod(benchmark::State& state) {
    cTimer timer(TimerMode::Repeating, 1, true, "bench");
    std::mutex lock;
    std::condition_variable ticked;
    std::uint64_t ticks = 0;
    timer.tickEvent.addHandler([&](cTimer&) {
        std::lock_guard held(lock);
        ++ticks;
        ticked.notify_one();
    });
    timer.start();
    for (auto _ : state) {
        std::unique_lock held(lock);
        const std::uint64_t seen = ticks;
        ticked.wait(held, [&] { return ticks != seen; });
    }
    timer.stop();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(threadedTimerPeriod)->UseRealTime();

using systemBench::cBenchApplication;

// From performLater to its function on the main thread, through the message
// loop: the system timer's 10 ms minimum plus the loop's latency.
void performLaterToRun(benchmark::State& state) {
    zemCore::recordMainThread();
    zemCore::cApplication::setFactory([] { return std::make_unique<cBenchApplication>(); });
    cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    for (auto _ : state) {
        bool ran = false;
        zemUtilities::performLater([&] { ran = true; });
        host::MSG message;
        while (!ran && host::getMessage(message))
            host::dispatchMessage(message);
    }
    cTimer::setUIApplicationCheck(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(performLaterToRun)->UseRealTime();

}  // namespace
