// A tree pane over a source of n top-level items, the middle one of which
// has n children, for n = 10^2 and 10^5 side by side, 400 x 600 on the
// offscreen canvas: rebuilding the node tree, expanding and collapsing the
// big item, a drawing pass at the top and at the middle row (big item
// expanded), and a one-line scroll down and up at the middle row with a
// pass after each step. Passes touch only the rows in view, so the large
// tree should cost at most 1.5 times the small one there; rebuilding,
// expanding and collapsing are linear, at most 1,500 times. The counter
// "textCalls" is the source's getText calls per pass.

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableTreeDataSource.h"

#include "canvas/cD2DGraphics2D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kTreeBenchWidth = 400;
constexpr int kTreeBenchHeight = 600;

// Items made up from their paths: n top-level items, item n / 2 with n
// leaf children.
class cTreeBenchSource : public zemUI::cTableTreeDataSource {
public:
    explicit cTreeBenchSource(std::size_t n) : n(n) {}
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t) override {
        ++textCalls;
        return zemCore::cString("Structure " + std::to_string(path.back()));
    }
    bool isEmpty() override { return n == 0; }
    std::size_t numberOfChildren(const zemUI::IndexPath& path) override {
        if (path == zemUI::IndexPath::rootPath) return n;
        return path.getCount() == 1 && path.at(0) == n / 2 ? n : 0;
    }

    std::size_t n;
    std::int64_t textCalls = 0;
};

struct sTreeBenchPane {
    explicit sTreeBenchPane(std::size_t n)
        : canvas(zemGraphics::cD2DGraphics2D::create({kTreeBenchWidth, kTreeBenchHeight}, true)),
          renderer(zemUI::cOverlayControlRenderer::create(canvas)),
          pane(std::make_shared<zemUI::cOverlayControlTableTreePane>()),
          source(std::make_shared<cTreeBenchSource>(n)) {
        pane->setBounds({0, 0, kTreeBenchWidth, kTreeBenchHeight});
        pane->setCustomTheme(std::make_shared<zemUI::cOverlayControlWindowsTheme>());
        pane->addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
        pane->setShowsRoot(false);
        pane->setDataSource(source);
        pane->layout(*renderer);
    }

    zemUI::TreePaneNode* bigItem() { return pane->locateIndexPath(zemUI::IndexPath(source->n / 2)).node; }

    void draw() {
        canvas->beginDraw({0, 0, kTreeBenchWidth, kTreeBenchHeight});
        pane->drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
    }

    // The big item expanded and the middle row at the top, drawn once.
    void showMiddle() {
        pane->expand(bigItem(), false, false);
        pane->setOffsetY(pane->getOffsetY() - pane->rowRect(pane->numberOfRows() / 2, 15, true).y, true);
        draw();
    }

    std::shared_ptr<zemGraphics::cGraphics2D> canvas;
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer;
    std::shared_ptr<zemUI::cOverlayControlTableTreePane> pane;
    std::shared_ptr<cTreeBenchSource> source;
};

void reportTreeTextCalls(benchmark::State& state, const cTreeBenchSource& source, std::int64_t before,
                         std::int64_t passesPerIteration) {
    state.counters["textCalls"] = static_cast<double>(source.textCalls - before) /
                                  static_cast<double>(state.iterations() * passesPerIteration);
}

void rebuildTree(benchmark::State& state) {
    sTreeBenchPane bench(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) bench.source->reloaded.fire();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(rebuildTree)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The first expansion makes the item's children as well.
void expandBigItem(benchmark::State& state) {
    sTreeBenchPane bench(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.source->reloaded.fire();
        zemUI::TreePaneNode* big = bench.bigItem();
        state.ResumeTiming();
        bench.pane->expand(big, false, false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(expandBigItem)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void collapseBigItem(benchmark::State& state) {
    sTreeBenchPane bench(static_cast<std::size_t>(state.range(0)));
    zemUI::TreePaneNode* big = bench.bigItem();
    for (auto _ : state) {
        state.PauseTiming();
        bench.pane->expand(big, false, false);
        state.ResumeTiming();
        bench.pane->collapse(big, false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(collapseBigItem)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void drawTreeAtTop(benchmark::State& state) {
    sTreeBenchPane bench(static_cast<std::size_t>(state.range(0)));
    bench.pane->expand(bench.bigItem(), false, false);
    bench.draw();
    const std::int64_t before = bench.source->textCalls;
    for (auto _ : state) bench.draw();
    reportTreeTextCalls(state, *bench.source, before, 1);
}
BENCHMARK(drawTreeAtTop)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void drawTreeInTheMiddle(benchmark::State& state) {
    sTreeBenchPane bench(static_cast<std::size_t>(state.range(0)));
    bench.showMiddle();
    const std::int64_t before = bench.source->textCalls;
    for (auto _ : state) bench.draw();
    reportTreeTextCalls(state, *bench.source, before, 1);
}
BENCHMARK(drawTreeInTheMiddle)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void scrollTreeLineDownAndUp(benchmark::State& state) {
    sTreeBenchPane bench(static_cast<std::size_t>(state.range(0)));
    bench.showMiddle();
    const std::int64_t before = bench.source->textCalls;
    for (auto _ : state) {
        bench.pane->scrollLineDown();
        bench.draw();
        bench.pane->scrollLineUp();
        bench.draw();
    }
    reportTreeTextCalls(state, *bench.source, before, 2);
}
BENCHMARK(scrollTreeLineDownAndUp)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
