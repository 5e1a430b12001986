#include "scene/nodes/cNode.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cTransform.h"
#include "scene/export/cMermaidNodeExporter.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

namespace {

using zemCore::cString;
using zemGraphics::cNode;

constexpr int TreeSize = 10000;
// Ten children a node, so that the Mermaid export writes every node.
constexpr int FanOut = 10;

// Breadth first: separators with transforms and switches mixed in, each
// named "node<n>" in the order made.
std::shared_ptr<cNode> makeTree() {
    auto root = zemGraphics::cSeparator::create(cString("node0"));
    std::deque<std::shared_ptr<cNode>> open{root};
    int made = 1;
    while (made < TreeSize) {
        const auto parent = open.front();
        open.pop_front();
        for (int i = 0; i < FanOut && made < TreeSize; ++i, ++made) {
            const cString name = cString::format("node%d", made);
            std::shared_ptr<cNode> child;
            if (made % 7 == 0)
                child = zemGraphics::cTransform::create(name);
            else if (made % 11 == 0)
                child = zemGraphics::cSwitch::create(name);
            else
                child = zemGraphics::cSeparator::create(name);
            open.push_back(parent->addNode(child));
        }
    }
    return root;
}

void visitAll(const cNode& node, const std::function<void(const cNode&)>& visit) {
    visit(node);
    for (std::uint64_t i = 0; i < node.childCount(); ++i) visitAll(*node.child(i), visit);
}

void buildTree(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(makeTree());
    state.SetItemsProcessed(state.iterations() * TreeSize);
}
BENCHMARK(buildTree);

// The node made last sits at the end of the pre-order walk.
void findByName(benchmark::State& state) {
    const auto root = makeTree();
    const cString wanted = cString::format("NODE%d", TreeSize - 1);
    for (auto _ : state) benchmark::DoNotOptimize(root->findNodeByName(wanted, true));
    state.SetItemsProcessed(state.iterations() * TreeSize);
}
BENCHMARK(findByName);

// No node has this type: the whole tree is walked.
void findByTypeMissing(benchmark::State& state) {
    const auto root = makeTree();
    for (auto _ : state) benchmark::DoNotOptimize(root->findNodeByType(zemGraphics::NodeType::Camera, true));
    state.SetItemsProcessed(state.iterations() * TreeSize);
}
BENCHMARK(findByTypeMissing);

// What the inspector reads: every node's text and property dumps.
void dumpTree(benchmark::State& state) {
    const auto root = makeTree();
    const cString lineEnd("\r\n");
    for (auto _ : state) {
        visitAll(*root, [&](const cNode& node) {
            benchmark::DoNotOptimize(node.describe("\t", lineEnd));
            benchmark::DoNotOptimize(node.properties(true));
        });
    }
    state.SetItemsProcessed(state.iterations() * TreeSize);
}
BENCHMARK(dumpTree);

void exportMermaid(benchmark::State& state) {
    const auto root = makeTree();
    zemGraphics::cMermaidNodeExporter exporter;
    exporter.setEnabledColor(zemMath::Color4<float>(0, 0, 1, 1));
    std::int64_t bytes = 0;
    for (auto _ : state) bytes += exporter.exportNodeTree(root).utf8Length();
    state.SetItemsProcessed(state.iterations() * TreeSize);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(exportMermaid);

}  // namespace
