// Releasing a tree pane's nodes: a root holding 10^5 children in its sibling
// chain beside the same 10^5 nodes held unlinked in a vector, which is what
// releasing them costs at best. The chain should cost at most twice as much.
// Also a walk over 10^5 realised rows with advance.

#include "ui/overlay/table/TreePaneNode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using zemUI::IndexPath;
using zemUI::TreePaneNode;

constexpr std::uint64_t kBenchNodes = 100'000;

std::shared_ptr<TreePaneNode> makeBenchRoot() {
    auto root = std::make_shared<TreePaneNode>(IndexPath::rootPath, 0);
    for (std::uint64_t i = 0; i < kBenchNodes; ++i)
        root->addChild(std::make_shared<TreePaneNode>(IndexPath(i), 0), nullptr);
    return root;
}

void destroySiblingChain(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto root = makeBenchRoot();
        state.ResumeTiming();
        root.reset();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBenchNodes));
}
BENCHMARK(destroySiblingChain)->Unit(benchmark::kMillisecond);

void destroyUnlinkedNodes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<TreePaneNode>> nodes;
        nodes.reserve(kBenchNodes);
        for (std::uint64_t i = 0; i < kBenchNodes; ++i)
            nodes.push_back(std::make_shared<TreePaneNode>(IndexPath(i), 0));
        state.ResumeTiming();
        nodes.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBenchNodes));
}
BENCHMARK(destroyUnlinkedNodes)->Unit(benchmark::kMillisecond);

void advanceOverRealisedRows(benchmark::State& state) {
    auto root = makeBenchRoot();
    root->expand();
    for (auto _ : state)
        benchmark::DoNotOptimize(TreePaneNode::advance(root, static_cast<std::int64_t>(kBenchNodes), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBenchNodes));
}
BENCHMARK(advanceOverRealisedRows)->Unit(benchmark::kMillisecond);

}  // namespace
