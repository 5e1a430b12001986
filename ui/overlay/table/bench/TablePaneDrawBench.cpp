// Drawing a list pane of 10^2 rows beside one of 10^5 rows, each with a
// text, a check and a button column in a 400 x 600 pane on the offscreen
// canvas: a pass at the top, a pass scrolled to the middle, and a line step
// down followed by a pass. A pass visits only the rows in view, so the
// large pane should cost at most 1.2 times the small one in every case.
// The counter "textCalls" is the data source's getText calls per pass.

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableListDataSource.h"

#include "canvas/cD2DGraphics2D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kDrawBenchWidth = 400;
constexpr int kDrawBenchHeight = 600;

class cDrawBenchSource : public zemUI::cTableListDataSource {
public:
    explicit cDrawBenchSource(std::size_t rows) : rows(rows) {}
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override {
        ++textCalls;
        return zemCore::cString(column == 0 ? "Structure " + std::to_string(path.back()) : std::string("Show"));
    }
    std::size_t numberOfRows() override { return rows; }
    bool isChecked(const zemUI::IndexPath& path, std::int32_t) override { return path.back() % 2 == 0; }

    std::size_t rows;
    std::int64_t textCalls = 0;
};

struct sDrawBenchPane {
    explicit sDrawBenchPane(std::size_t rows)
        : canvas(zemGraphics::cD2DGraphics2D::create({kDrawBenchWidth, kDrawBenchHeight}, true)),
          renderer(zemUI::cOverlayControlRenderer::create(canvas)),
          pane(std::make_shared<zemUI::cOverlayControlTableListPane>()),
          source(std::make_shared<cDrawBenchSource>(rows)) {
        pane->setBounds({0, 0, kDrawBenchWidth, kDrawBenchHeight});
        pane->setCustomTheme(std::make_shared<zemUI::cOverlayControlWindowsTheme>());
        pane->addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
        pane->addColumn(std::make_shared<zemUI::cTableColumn>(1, "Shown", 40.0f));
        pane->addColumn(std::make_shared<zemUI::cTableColumn>(0, "Action", 60.0f));
        pane->setDataSource(source);
        pane->layout(*renderer);
        draw();
    }

    void draw() {
        canvas->beginDraw({0, 0, kDrawBenchWidth, kDrawBenchHeight});
        pane->drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
    }

    float middleOffset() { return -pane->contentHeight(false) / 2; }

    std::shared_ptr<zemGraphics::cGraphics2D> canvas;
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer;
    std::shared_ptr<zemUI::cOverlayControlTableListPane> pane;
    std::shared_ptr<cDrawBenchSource> source;
};

void reportTextCalls(benchmark::State& state, const cDrawBenchSource& source, std::int64_t before) {
    state.counters["textCalls"] =
        static_cast<double>(source.textCalls - before) / static_cast<double>(state.iterations());
}

void drawListPaneAtTop(benchmark::State& state) {
    sDrawBenchPane bench(static_cast<std::size_t>(state.range(0)));
    const std::int64_t before = bench.source->textCalls;
    for (auto _ : state) bench.draw();
    reportTextCalls(state, *bench.source, before);
}
BENCHMARK(drawListPaneAtTop)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void drawListPaneInTheMiddle(benchmark::State& state) {
    sDrawBenchPane bench(static_cast<std::size_t>(state.range(0)));
    bench.pane->setOffsetY(bench.middleOffset(), true);
    bench.draw();
    const std::int64_t before = bench.source->textCalls;
    for (auto _ : state) bench.draw();
    reportTextCalls(state, *bench.source, before);
}
BENCHMARK(drawListPaneInTheMiddle)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void scrollListPaneLineDownAndDraw(benchmark::State& state) {
    sDrawBenchPane bench(static_cast<std::size_t>(state.range(0)));
    const std::int64_t before = bench.source->textCalls;
    for (auto _ : state) {
        // From the top each time, so the step always moves.
        bench.pane->setOffsetY(0.0f, true);
        bench.pane->scrollLineDown();
        bench.draw();
    }
    reportTextCalls(state, *bench.source, before);
}
BENCHMARK(scrollListPaneLineDownAndDraw)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
