/*
 * Measures a full render traversal over a tree of 10000 nodes. The tree is built once outside the
 * timed loop, so tree construction does not count, and items processed are nodes, not frames.
 */
#include "render/cRenderer.h"

#include "render/tests/RecordingDevice.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTranslation.h"

#include <benchmark/benchmark.h>

namespace {

using namespace renderTest;

// Ten children a node: separators inside, and at the leaves alternating
// translations and materials, so every pop restores real changes.
std::shared_ptr<cNode> buildTree(int nodes) {
    auto root = cSeparator::create();
    std::vector<std::shared_ptr<cNode>> level{root};
    int made = 1;
    while (made < nodes) {
        std::vector<std::shared_ptr<cNode>> next;
        for (const auto& parent : level) {
            for (int i = 0; i < 10 && made < nodes; ++i, ++made) {
                std::shared_ptr<cNode> child;
                // For 10000 nodes, numbers 1 to 999 become separators and the rest leaves. The
                // levels hold 1, 10, 100 and 1000 nodes; the 889 separators at the front of the
                // fourth have room for 8890 children and only 8889 remain, so no leaf is given a
                // child.
                if (made * 10 < nodes) {
                    child = cSeparator::create();
                } else if (made % 2 == 0) {
                    auto move = cTranslation::create();
                    move->setTranslation({1, 0, 0});
                    child = move;
                } else {
                    child = cMaterial::create();
                }
                parent->addNode(child);
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return root;
}

void renderTenThousandNodes(benchmark::State& state) {
    const auto root = buildTree(10000);
    cRecordingRenderer renderer;  // records nothing
    for (auto _ : state) renderer.render(root);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(renderTenThousandNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
