#include "ui/testing/RecordingPeers.h"

#include "ui/windows/cFrame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zemUITest;

// One resize of a shown frame holding 200 components (20 panels of 9
// leaves), with recording peers: the frame's bounds, its content, the base
// layout of the frame and of every panel, and every child's bounds event.
// The width alternates so that every pass is a real change.
static void resizeWindow(benchmark::State& state) {
    cRecordingPeerScope peers;
    auto frame = cFrame::create(cString("frame"));
    for (int p = 0; p < 20; ++p) {
        auto panel = std::make_shared<cTestContainer>("panel");
        frame->insertComponent(panel, static_cast<std::size_t>(p));
        for (int l = 0; l < 9; ++l)
            panel->insertComponent(std::make_shared<cTestComponent>("leaf"), static_cast<std::size_t>(l));
    }
    frame->setDisplayable(true);
    int width = 800;
    for (auto _ : state) {
        width = width == 800 ? 801 : 800;
        frame->setBounds({0, 0, width, 600});
        benchmark::DoNotOptimize(frame->getComponents().back()->getBounds().width);
    }
    state.SetItemsProcessed(state.iterations() * 200);
    frame->setDisplayable(false);
}
BENCHMARK(resizeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
