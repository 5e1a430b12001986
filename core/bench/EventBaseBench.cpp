/*
 * Times one firing of an event with 0, 10 or 100 listeners, first with keyed function listeners,
 * then with member functions connected to objects. Registration happens before the timed loop, so
 * its cost is left out.
 */
#include "core/EventBase.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using zemCore::EventBase;

namespace {

struct cCounter {
    std::int64_t total = 0;
    void onValue(int value) { total += value; }
};

}  // namespace

static void fireFunctionListeners(benchmark::State& state) {
    EventBase<int> event;
    std::int64_t total = 0;
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i)
        event.addListener(static_cast<std::uint64_t>(i), [&total](int value) { total += value; });
    for (auto _ : state) {
        event.fire(1);
        benchmark::DoNotOptimize(total);
    }
    // One item is one firing, whatever the number of listeners.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fireFunctionListeners)->Arg(0)->Arg(10)->Arg(100);

static void fireConnections(benchmark::State& state) {
    EventBase<int> event;
    const auto count = state.range(0);
    // Sized in full before connecting, because growing the vector later could move the counters
    // away from the addresses given to connect.
    std::vector<cCounter> counters(static_cast<std::size_t>(count));
    for (auto& counter : counters) event.connect(&counter, &cCounter::onValue);
    for (auto _ : state) {
        event.fire(1);
        benchmark::DoNotOptimize(counters.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fireConnections)->Arg(0)->Arg(10)->Arg(100);
