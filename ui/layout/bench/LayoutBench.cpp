// Layout time of each layout manager with 10, 100 and 1,000 children, on
// recording peers. The container's width alternates so that every run moves
// the children; the time should grow linearly with the children.

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/layout/cTableLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using namespace zemUITest;

// The largest int. As a maximum it leaves a leaf free to grow, so only leaves given another limit
// are held.
constexpr int kUnlimited = 2147483647;

std::shared_ptr<cTestComponent> leaf(Dimension2<int> minimum = {0, 0}, Dimension2<int> maximum = {kUnlimited, kUnlimited},
                                     Dimension2<int> preferred = {20, 10}) {
    auto child = std::make_shared<cTestComponent>();
    child->setMinimumSize(minimum);
    child->setMaximumSize(maximum);
    child->setPreferredSize(preferred);
    return child;
}

// Fill functions that cast the layout manager back to its own type must be run with a container
// holding that type.
std::shared_ptr<cTestContainer> container(const std::shared_ptr<cLayoutManager>& layout) {
    auto result = std::make_shared<cTestContainer>();
    result->setLayoutManager(layout);
    return result;
}

// Builds a container of `count` children with `fill`, then lays it out
// again and again at two alternating widths.
void runLayout(benchmark::State& state, const std::shared_ptr<cLayoutManager>& layout,
               const std::function<void(cContainer&, int)>& fill, int width, int height) {
    // Declared before the container so that it outlives it: locals are destroyed in reverse order.
    cRecordingPeerScope peers;
    const int count = static_cast<int>(state.range(0));
    auto root = container(layout);
    // Built outside the timed loop, so only the layout is measured.
    fill(*root, count);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        // With a width of 400 the runs get 402, 400, 402 and so on, so no run repeats the bounds
        // before it.
        root->setBounds({0, 0, width + (wide ? 2 : 0), height});
    }
    // Counts children laid out, so linear growth shows as an even rate of items per second.
    state.SetItemsProcessed(state.iterations() * count);
}

// Border regions hold five children, so the count is spread over nested
// border containers: four strips and, in the centre, the next container.
void borderLayout(benchmark::State& state) {
    runLayout(
        state, std::make_shared<cBorderLayoutManager>(2),
        [](cContainer& root, int count) {
            cContainer* current = &root;
            // Each level takes five of the count, so 10 gives 2 levels, 100 gives 20 and 1,000
            // gives 200, each nested in the one before. The innermost centre container stays
            // empty.
            for (int placed = 0; placed < count; placed += 5) {
                auto& layout = static_cast<cBorderLayoutManager&>(*current->getLayoutManager());
                for (int region = 1; region <= 4; ++region) layout.addComponent(leaf(), region, 9);
                auto inner = container(std::make_shared<cBorderLayoutManager>(2));
                layout.addComponent(inner, cBorderLayoutManager::kCentre, 9);
                // A plain pointer to a container whose local share ends with this pass. It relies
                // on the parent having been given the container first, so the order matters.
                current = inner.get();
            }
        },
        100000, 100000);
}

void rowLayout(benchmark::State& state) {
    // The width grows with the count, so the share of a child stays about 50: 500 for 10 children,
    // 50,000 for 1,000.
    runLayout(
        state, std::make_shared<cRowLayoutManager>(2),
        [](cContainer& root, int count) {
            auto& layout = static_cast<cRowLayoutManager&>(*root.getLayoutManager());
            for (int i = 0; i < count; ++i) layout.addComponent(leaf(), 0, 9);
        },
        50 * static_cast<int>(state.range(0)), 100);
}

// Every tenth child is held by its minimum and every tenth by its maximum:
// the layout fixes them and shares the rest again, in a bounded number of
// passes.
void rowLayoutResharing(benchmark::State& state) {
    runLayout(
        state, std::make_shared<cRowLayoutManager>(2),
        [](cContainer& root, int count) {
            auto& layout = static_cast<cRowLayoutManager&>(*root.getLayoutManager());
            // Against a share of about 50, the minimum of 90 and the maximum of 10 both take
            // effect. Together they use 100, two shares, so the other eight of each ten still get
            // about 50.
            for (int i = 0; i < count; ++i) {
                if (i % 10 == 0)
                    layout.addComponent(leaf({90, 0}), 0, 9);
                else if (i % 10 == 5)
                    layout.addComponent(leaf({0, 0}, {10, kUnlimited}), 0, 9);
                else
                    layout.addComponent(leaf(), 0, 9);
            }
        },
        50 * static_cast<int>(state.range(0)), 100);
}

void columnLayout(benchmark::State& state, int distribution) {
    auto layout = std::make_shared<cColumnLayoutManager>(2);
    layout->setDistribution(distribution);
    // Leaves prefer a height of 10 and the container offers 50 for each, so there is spare height
    // to deal with.
    runLayout(
        state, layout,
        [](cContainer& root, int count) {
            auto& column = static_cast<cColumnLayoutManager&>(*root.getLayoutManager());
            for (int i = 0; i < count; ++i) column.addComponent(leaf({0, 0}, {kUnlimited, kUnlimited}, {20, 10}), 0, 9);
        },
        100, 50 * static_cast<int>(state.range(0)));
}

// Wrappers, because BENCHMARK as used below takes a function whose one parameter is the state, and
// reports under its name.
void columnLayoutWeighted(benchmark::State& state) { columnLayout(state, cColumnLayoutManager::kWeighted); }
void columnLayoutEqualShares(benchmark::State& state) { columnLayout(state, cColumnLayoutManager::kEqualShares); }
void columnLayoutPreferred(benchmark::State& state) { columnLayout(state, cColumnLayoutManager::kPreferredHeights); }

void cardLayout(benchmark::State& state) {
    runLayout(
        state, std::make_shared<cCardLayoutManager>(),
        [](cContainer& root, int count) {
            for (int i = 0; i < count; ++i) root.insertComponent(leaf(), 9);
        },
        400, 300);
}

void tableLayout(benchmark::State& state) {
    auto layout = std::make_shared<cTableLayoutManager>(2);
    // Five columns here and five below make the ten that i % 10 spreads the children over: child
    // 37 goes to column 7, row 3. A height of 20 for each child gives 200 for a full row.
    layout->addColumns(5);
    for (int j = 0; j < 5; ++j) layout->addColumn(40);
    runLayout(
        state, layout,
        [](cContainer& root, int count) {
            auto& table = static_cast<cTableLayoutManager&>(*root.getLayoutManager());
            for (int i = 0; i < count; ++i) table.addComponent(leaf({5, 5}), {i % 10, i / 10, 1}, 9);
        },
        1000, 20 * static_cast<int>(state.range(0)));
}

void customLayout(benchmark::State& state) {
    runLayout(
        state, std::make_shared<cCustomLayoutManager>(),
        [](cContainer& root, int count) {
            auto& custom = static_cast<cCustomLayoutManager&>(*root.getLayoutManager());
            // Even children get a real placement, child 124 at (24, 24), and odd ones an all-zero
            // rectangle. Positions repeat every 100 children, so placements overlap.
            for (int i = 0; i < count; ++i) {
                const Rectangle<int> placement =
                    i % 2 == 0 ? Rectangle<int>(i % 100, i % 50, 30, 20) : Rectangle<int>(0, 0, 0, 0);
                custom.addComponent(leaf(), placement, 9);
            }
        },
        400, 300);
}

}  // namespace

// The argument arrives as state.range(0). The library may call a function several times to settle
// the iteration count, and each call builds its container anew.
BENCHMARK(borderLayout)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(rowLayout)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(rowLayoutResharing)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(columnLayoutWeighted)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(columnLayoutEqualShares)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(columnLayoutPreferred)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(cardLayout)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(tableLayout)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(customLayout)->Arg(10)->Arg(100)->Arg(1000);
