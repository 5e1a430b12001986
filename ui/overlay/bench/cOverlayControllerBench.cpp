// The overlay controller's drawing pass over a tree of 1,000 controls (40
// containers of 25 controls, each filling a rounded rectangle and drawing a
// short label) on a 1920 x 1080 offscreen canvas:
//
//   lumivor_ui_bench --benchmark_filter=OverlayPass
//
// A pass after invalidating one control should cost at most a twentieth of
// a full repaint; the "draws" counter tells how many controls each pass
// drew. OverlayInvalidateLeaf invalidates one leaf 10,000 times between
// passes; its "climbs" counter is how many of them reached the root.

#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"

#include "canvas/cGraphics2D.h"
#include "canvas/cTextRegion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;

// These sizes give containers of 240 x 216 and a grid step of 48 x 43 within them, as 216 / 5 is
// cut to 43. With the gaps a tile is 44 x 39.
constexpr int kBenchWidth = 1920;
constexpr int kBenchHeight = 1080;
constexpr int kContainerColumns = 8;
constexpr int kContainerRows = 5;
constexpr int kControlsPerSide = 5;

// Counted by tiles and containers alike. The benchmarks reset it after building the tree, because
// the constructor already runs a pass.
long gDraws = 0;

// A rounded rectangle with a short label.
class cLabelledTile : public zemUI::cOverlayControl {
public:
    cLabelledTile(const Rectangle<int>& bounds, const std::string& label)
        : cOverlayControl(bounds), mLabel(std::make_shared<zemGraphics::cTextRegion>()) {
        mLabel->setText(zemCore::cString(label.c_str()));
        // In the tile's own coordinates, 4 pixels in from each side: a 44 x 39 tile has a 36 x 31
        // label area.
        mLabel->setBounds({4.0f, 4.0f, static_cast<float>(bounds.width - 8), static_cast<float>(bounds.height - 8)},
                          true);
        mLabel->setTextColor({0, 0, 0, 1});
    }
    void draw(zemUI::cOverlayControlRenderer& renderer) override {
        ++gDraws;
        renderer.color = {0.8f, 0.85f, 0.9f, 1.0f};
        renderer.fillRoundedRectangle(0, 0, getBounds().width, getBounds().height, 6.0f, false);
        renderer.drawText(*mLabel);
    }

private:
    std::shared_ptr<zemGraphics::cTextRegion> mLabel;
};

// Adds the containers and the layer to the same counter, so "draws" is not a count of tiles alone:
// 40 containers, one layer and 1,000 tiles make 1,041 counting controls.
class cCountingContainer : public zemUI::cOverlayControlContainer {
public:
    using cOverlayControlContainer::cOverlayControlContainer;
    void draw(zemUI::cOverlayControlRenderer& renderer) override {
        ++gDraws;
        cOverlayControlContainer::draw(renderer);
    }
};

// Builds the tree and draws it once, so the cost of the first drawing stays out of the timed
// loops. The tiles are also kept in a flat list, in the order they were made, for picking a leaf.
struct sOverlayBenchTree {
    sOverlayBenchTree() {
        controller.setFadeLayers(false);
        controller.setViewport({0, 0, kBenchWidth, kBenchHeight});
        auto layer = std::make_shared<cCountingContainer>(Rectangle<int>(0, 0, kBenchWidth, kBenchHeight));
        const int containerWidth = kBenchWidth / kContainerColumns;
        const int containerHeight = kBenchHeight / kContainerRows;
        const int tileWidth = containerWidth / kControlsPerSide;
        const int tileHeight = containerHeight / kControlsPerSide;
        for (int row = 0; row < kContainerRows; ++row)
            for (int column = 0; column < kContainerColumns; ++column) {
                auto container = std::make_shared<cCountingContainer>(Rectangle<int>(
                    column * containerWidth, row * containerHeight, containerWidth, containerHeight));
                for (int i = 0; i < kControlsPerSide * kControlsPerSide; ++i) {
                    // Tile 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so it starts at 2 * 48 + 2
                    // = 98 and 1 * 43 + 2 = 45. Starting 2 in and being 4 smaller than the step
                    // leaves a gap of 4 between neighbours.
                    auto tile = std::make_shared<cLabelledTile>(
                        Rectangle<int>((i % kControlsPerSide) * tileWidth + 2, (i / kControlsPerSide) * tileHeight + 2,
                                       tileWidth - 4, tileHeight - 4),
                        "Rib " + std::to_string(i));
                    container->insertControl(tile, zemUI::cOverlayControlContainer::kAppend);
                    tiles.push_back(tile);
                }
                layer->insertControl(container, zemUI::cOverlayControlContainer::kAppend);
            }
        controller.addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        pass();
    }

    // The render call belongs between beginDraw and endDraw on the controller's own canvas.
    void pass() {
        const auto& canvas = controller.getRenderer()->getGraphics();
        canvas->beginDraw({0, 0, kBenchWidth, kBenchHeight});
        controller.render({1, 1, 1, 1});
        canvas->endDraw();
    }

    zemUI::cOverlayController controller;
    std::vector<std::shared_ptr<cLabelledTile>> tiles;
};

void OverlayPassOneControl(benchmark::State& state) {
    sOverlayBenchTree tree;
    // Index 500 is the first tile of container 20, in row 2 and column 4 of the containers, so the
    // leaf lies well inside the canvas.
    const auto& leaf = tree.tiles[tree.tiles.size() / 2];
    gDraws = 0;
    for (auto _ : state) {
        leaf->invalidate();
        tree.pass();
    }
    // The average per pass, as each iteration runs exactly one pass.
    state.counters["draws"] = benchmark::Counter(static_cast<double>(gDraws) / static_cast<double>(state.iterations()));
}
BENCHMARK(OverlayPassOneControl)->Unit(benchmark::kMicrosecond);

void OverlayPassFullRepaint(benchmark::State& state) {
    sOverlayBenchTree tree;
    gDraws = 0;
    for (auto _ : state) {
        // Invalidates the root where the benchmark above invalidates one leaf; otherwise the two
        // loops are the same, so their times compare directly.
        tree.controller.getRoot()->invalidate();
        tree.pass();
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(gDraws) / static_cast<double>(state.iterations()));
}
BENCHMARK(OverlayPassFullRepaint)->Unit(benchmark::kMicrosecond);

void OverlayInvalidateLeaf(benchmark::State& state) {
    sOverlayBenchTree tree;
    const auto& leaf = tree.tiles[tree.tiles.size() / 2];
    long climbs = 0;
    // Added after the tree's first pass, so events from building the tree are not counted.
    tree.controller.getRoot()->redrawNeededEvent.addListener(1, [&](zemUI::cOverlayControl&) { ++climbs; });
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) leaf->invalidate();
        // The pass lets the next 10,000 calls start from a freshly drawn tree. Its cost is kept
        // out of the measured time.
        state.PauseTiming();
        tree.pass();
        state.ResumeTiming();
    }
    state.counters["climbs"] =
        benchmark::Counter(static_cast<double>(climbs) / static_cast<double>(state.iterations()));
}
BENCHMARK(OverlayInvalidateLeaf)->Unit(benchmark::kMicrosecond);

}  // namespace
