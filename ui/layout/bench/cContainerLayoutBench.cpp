#include "ui/testing/RecordingPeers.h"

#include "ui/layout/cLayoutManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zemUITest;

// One full pass of the base layout over a container of n children: every
// child is given the content rectangle (its size alternates between passes
// so every setBounds is a real change), with recording peers that keep no
// log of bounds.
static void layoutChildren(benchmark::State& state) {
    cRecordingPeerScope peers;
    auto container = std::make_shared<cTestContainer>("box", true);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        container->insertComponent(std::make_shared<cTestComponent>("child"), static_cast<std::size_t>(i));
    int width = 800;
    for (auto _ : state) {
        width = width == 800 ? 801 : 800;
        container->setBounds({0, 0, width, 600});
        benchmark::DoNotOptimize(container->getComponents().back()->getBounds().width);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(layoutChildren)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
