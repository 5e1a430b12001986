// Random trees of containers under every layout, checked for what each layout
// promises whatever its children ask for. Fixed seeds; fast.

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/layout/cTableLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

namespace zemUITest {
namespace {

// buildContainer casts a number drawn from 0 to 5 to this type, so the values must stay
// consecutive from 0. A new kind also needs that range widened and a case in each of the switches.
enum class LayoutKind { Border, Row, Column, Card, Table, Custom };

// What the checks need to know of a container beyond the container itself.
struct sNode {
    // The container holds its children, so the raw pointers used as keys in placements stay valid
    // as long as the node does.
    std::shared_ptr<cTestContainer> container;
    LayoutKind kind;
    std::shared_ptr<cLayoutManager> layout;
    // Set to 1 to 3 for a table and left at 0 otherwise. rowTopsHeight divides by it, so only
    // table nodes may be passed there.
    int tableColumns = 0;
    std::map<cComponent*, Rectangle<int>> placements;  // custom layout
};

// Every draw for a tree comes from one generator, so the seed fixes the whole tree. Adding,
// removing or reordering a draw changes all that follows it, and with it the trees behind every
// seed. The standard leaves the distributions' results to the library, so a seed may give another
// tree on another platform.
class cRandomTree {
public:
    explicit cRandomTree(unsigned seed) : mRandom(seed) {}

    std::shared_ptr<cTestContainer> build() { return buildContainer(0); }
    // A nested container is stored before the one it was built for, and the root comes last.
    const std::vector<sNode>& nodes() const { return mNodes; }

    // Both ends are included, and low must not exceed high.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }

private:
    sLimits randomLimits(int largestMinimum) {
        sLimits limits;
        limits.minimum = {uniform(0, largestMinimum), uniform(0, largestMinimum)};
        // Built on the minimum, so a finite maximum never falls below it. One side in four is
        // unlimited, drawn separately for width and height.
        limits.maximum = {uniform(0, 3) == 0 ? kUnlimited : limits.minimum.width + uniform(0, 120),
                          uniform(0, 3) == 0 ? kUnlimited : limits.minimum.height + uniform(0, 120)};
        // May exceed the maximum; applyLimits sets the preferred size last, which clamps it. With
        // a minimum width of 10, a maximum of 30 and a preferred width of 60, the child prefers
        // 30.
        limits.preferred = {limits.minimum.width + uniform(0, 80), limits.minimum.height + uniform(0, 80)};
        if (uniform(0, 4) == 0) limits.preferred.height = 0;
        return limits;
    }

    float randomWeight() {
        // Two children in three get no weight, the others 0.05 to 0.40. Six weighted children can
        // ask for up to 2.4 in total, so the row and column layouts also meet weights that add up
        // to more than 1.
        return uniform(0, 2) == 0 ? static_cast<float>(uniform(5, 40)) / 100.0f : 0.0f;
    }

    std::shared_ptr<cComponent> randomChild(int depth, bool leafOnly) {
        // The root has depth 0 and nesting stops at depth 2, so a tree is at most three containers
        // deep. The children of a table are leaves with minimums up to 10, which is also the
        // narrowest fixed column that buildContainer declares.
        if (!leafOnly && depth < 2 && uniform(0, 3) == 0) return buildContainer(depth + 1);
        return makeChild(randomLimits(leafOnly ? 10 : 30));
    }

    std::shared_ptr<cTestContainer> buildContainer(int depth) {
        sNode node;
        node.kind = static_cast<LayoutKind>(uniform(0, 5));
        const int gap = uniform(0, 6);
        const int count = uniform(0, 6);
        switch (node.kind) {
        case LayoutKind::Border: {
            auto layout = std::make_shared<cBorderLayoutManager>(gap);
            layout->setStretchToFill(uniform(0, 1) == 0);
            node.layout = layout;
            break;
        }
        case LayoutKind::Row: {
            auto layout = std::make_shared<cRowLayoutManager>(gap);
            layout->setUsePreferredWidths(uniform(0, 2) == 0);
            node.layout = layout;
            break;
        }
        case LayoutKind::Column: {
            auto layout = std::make_shared<cColumnLayoutManager>(gap);
            layout->setDistribution(uniform(0, 2));
            node.layout = layout;
            break;
        }
        case LayoutKind::Card:
            node.layout = std::make_shared<cCardLayoutManager>();
            break;
        case LayoutKind::Table: {
            auto layout = std::make_shared<cTableLayoutManager>(gap);
            node.tableColumns = uniform(1, 3);
            // Fixed columns at least as wide as any leaf minimum of a table.
            for (int j = 0; j < node.tableColumns; ++j) {
                if (uniform(0, 1) == 0)
                    layout->addColumns(1);
                else
                    layout->addColumn(uniform(10, 60));
            }
            node.layout = layout;
            break;
        }
        case LayoutKind::Custom:
            node.layout = std::make_shared<cCustomLayoutManager>();
            break;
        }
        // The layout is linked to its container before the children are added, because
        // addComponent on the layout is also what inserts them into the container.
        node.container = makeContainer(node.layout);
        node.container->setInsets({uniform(0, 4), uniform(0, 4), uniform(0, 4), uniform(0, 4)});

        std::vector<int> regions = {0, 1, 2, 3, 4};
        // Shuffled so that the children take distinct regions in random order, with no child
        // replacing another.
        std::shuffle(regions.begin(), regions.end(), mRandom);
        for (int i = 0; i < count; ++i) {
            // The index 9 in the calls below is past the end, as there are at most 6 children, so
            // they keep the order in which they were made. The row, column and table checks in
            // checkNode rely on that order.
            const auto child = randomChild(depth, node.kind == LayoutKind::Table);
            switch (node.kind) {
            case LayoutKind::Border:
                // There are five regions but up to six children; the sixth is built and not added,
                // which keeps regions[i] in range.
                if (i < 5)
                    std::static_pointer_cast<cBorderLayoutManager>(node.layout)->addComponent(child, regions[i], 9);
                break;
            case LayoutKind::Row:
                std::static_pointer_cast<cRowLayoutManager>(node.layout)->addComponent(child, randomWeight(), 9);
                break;
            case LayoutKind::Column:
                std::static_pointer_cast<cColumnLayoutManager>(node.layout)->addComponent(child, randomWeight(), 9);
                break;
            case LayoutKind::Card:
                node.container->insertComponent(child, 9);
                break;
            case LayoutKind::Table:
                // Fills the grid row by row: with 3 columns, child 4 goes to column 1 of row 1.
                // rowTopsHeight finds a child's row by the same division.
                std::static_pointer_cast<cTableLayoutManager>(node.layout)
                    ->addComponent(child, {i % node.tableColumns, i / node.tableColumns, 1}, 9);
                break;
            case LayoutKind::Custom: {
                Rectangle<int> placement(0, 0, 0, 0);
                // A drawn placement is at least 1 wide and high, so it can't equal the all-zero
                // one, which checkNode takes to mean the whole content area.
                if (uniform(0, 1) == 0)
                    placement = {uniform(0, 50), uniform(0, 50), uniform(1, 60), uniform(1, 60)};
                node.placements[child.get()] = placement;
                std::static_pointer_cast<cCustomLayoutManager>(node.layout)->addComponent(child, placement, 9);
                break;
            }
            }
        }
        // Stores a copy, so it has to come after the loop that fills placements.
        mNodes.push_back(node);
        return node.container;
    }

    std::mt19937 mRandom;
    std::vector<sNode> mNodes;
};

// Touching edges count as inside, so a child that fills the area exactly passes.
bool inside(const Rectangle<int>& r, const Rectangle<int>& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
           r.y + r.height <= area.y + area.height;
}

// Rectangles that only share an edge don't overlap: x 0 with width 10 and x 10 are neighbours. An
// empty rectangle strictly within another does count as overlapping.
bool overlap(const Rectangle<int>& a, const Rectangle<int>& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The height a table's rows need when each is as tall as its tallest preferred child. With 2
// columns, preferred heights 20, 35 and 10 and a gap of 4, the rows are 35 and 10 and the result
// is 49.
int rowTopsHeight(const sNode& node, int gap) {
    const auto& children = node.container->getComponents();
    std::vector<int> tops;
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t row = i / static_cast<size_t>(node.tableColumns);
        // Children are visited in order, so the row number grows by at most one at a time and a
        // single push is enough.
        if (tops.size() <= row) tops.push_back(0);
        tops[row] = std::max(tops[row], children[i]->getPreferredSize().height);
    }
    // Without rows, size() - 1 below would wrap around.
    if (tops.empty()) return 0;
    return std::accumulate(tops.begin(), tops.end(), 0) + gap * static_cast<int>(tops.size() - 1);
}

// Returns whether the content was at least the layout's minimum, the
// condition under which most layouts promise to stay inside it.
bool checkNode(const sNode& node) {
    const cContainer& container = *node.container;
    const auto& children = container.getComponents();
    const Rectangle<int> content = container.getContentBounds();
    const Dimension2<int> minimum = node.layout->getMinimumSize();
    const bool fits = content.width >= minimum.width && content.height >= minimum.height;

    // Each child's own limits must hold even when the content is below the layout's minimum, so
    // this runs before any test of fits.
    for (const auto& child : children) {
        const Rectangle<int>& b = child->getBounds();
        EXPECT_GE(b.width, child->getEffectiveMinimumSize().width);
        EXPECT_LE(b.width, child->getEffectiveMaximumSize().width);
        EXPECT_GE(b.height, child->getEffectiveMinimumSize().height);
        EXPECT_LE(b.height, child->getEffectiveMaximumSize().height);
    }

    switch (node.kind) {
    case LayoutKind::Border: {
        auto& layout = static_cast<cBorderLayoutManager&>(*node.layout);
        std::vector<Rectangle<int>> placed;
        for (int region = 0; region < 5; ++region)
            if (auto child = layout.getRegionComponent(region)) placed.push_back(child->getBounds());
        if (!fits) break;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(inside(placed[i], content)) << i;
            for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(overlap(placed[i], placed[j])) << i << j;
        }
        break;
    }
    case LayoutKind::Row: {
        auto& layout = static_cast<cRowLayoutManager&>(*node.layout);
        // Order and gaps are promised at any size; only the checks after the test of fits depend
        // on the room available.
        for (size_t i = 0; i + 1 < children.size(); ++i) {
            const Rectangle<int>& a = children[i]->getBounds();
            EXPECT_LE(a.x + a.width + layout.getGap(), children[i + 1]->getBounds().x) << i;
        }
        if (!fits) break;
        for (const auto& child : children) {
            const Rectangle<int>& b = child->getBounds();
            EXPECT_GE(b.y, content.y);
            EXPECT_LE(b.y + b.height, content.y + content.height);
        }
        if (layout.isUsePreferredWidths() && !children.empty()) {
            // Looking at the last child is enough, since the loop above has shown that the others
            // end to its left.
            const Rectangle<int>& last = children.back()->getBounds();
            EXPECT_LE(last.x + last.width, content.x + content.width);
        }
        // Passes are bounded: one layout gives a child at most n + 1 bounds.
        std::vector<std::shared_ptr<cCountingComponent>> leaves;
        // Nested containers aren't counting components; the cast gives null for them and they are
        // left out.
        for (const auto& child : children)
            if (auto leaf = std::dynamic_pointer_cast<cCountingComponent>(child)) leaves.push_back(leaf);
        // The counts already include the bounds given while the tree was built and sized, so they
        // restart here to measure the one layout below.
        for (const auto& leaf : leaves) leaf->setBoundsCalls = 0;
        layout.layoutContainer();
        for (const auto& leaf : leaves) EXPECT_LE(leaf->setBoundsCalls, static_cast<int>(children.size()) + 1);
        break;
    }
    case LayoutKind::Column: {
        auto& layout = static_cast<cColumnLayoutManager&>(*node.layout);
        if (!fits) break;
        for (size_t i = 0; i < children.size(); ++i) {
            const Rectangle<int>& b = children[i]->getBounds();
            EXPECT_GE(b.x, content.x);
            EXPECT_LE(b.x + b.width, content.x + content.width);
            // The horizontal checks hold for every distribution, the vertical ones only when the
            // children take their preferred heights.
            if (layout.getDistribution() != cColumnLayoutManager::kPreferredHeights) continue;
            EXPECT_TRUE(inside(b, content)) << i;
            if (i + 1 < children.size()) {
                EXPECT_LE(b.y + b.height + layout.getGap(), children[i + 1]->getBounds().y);
            }
        }
        break;
    }
    case LayoutKind::Card: {
        auto& layout = static_cast<cCardLayoutManager&>(*node.layout);
        const auto visible = std::count_if(children.begin(), children.end(), [](const auto& c) { return c->isVisible(); });
        // Exactly one card shows, and the selected index must point at it. An empty container has
        // no card to index, hence the separate test.
        EXPECT_EQ(visible, children.empty() ? 0 : 1);
        if (!children.empty()) {
            EXPECT_TRUE(children[layout.getSelectedCard()]->isVisible());
        }
        if (!fits) break;
        // Hidden cards are checked too: they must lie within the content like the visible one.
        for (const auto& child : children) EXPECT_TRUE(inside(child->getBounds(), content));
        break;
    }
    case LayoutKind::Table: {
        auto& layout = static_cast<cTableLayoutManager&>(*node.layout);
        // Reaching the minimum isn't enough here, because rows take preferred heights, which can
        // be larger. Rows of 35 and 30 with a gap of 4 need 69, so a content height of 60 is left
        // unchecked.
        if (!fits || content.height < rowTopsHeight(node, layout.getGap())) break;
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_TRUE(inside(children[i]->getBounds(), content)) << i;
            for (size_t j = i + 1; j < children.size(); ++j)
                EXPECT_FALSE(overlap(children[i]->getBounds(), children[j]->getBounds())) << i << " " << j;
        }
        break;
    }
    case LayoutKind::Custom:
        for (const auto& child : children) {
            const Rectangle<int>& placement = node.placements.at(child.get());
            const Rectangle<int>& b = child->getBounds();
            // Only the position is compared; the size may differ from the placement because the
            // child's limits clamp it.
            const Rectangle<int> wanted = placement == Rectangle<int>(0, 0, 0, 0) ? content : placement;
            EXPECT_EQ(b.x, wanted.x);
            EXPECT_EQ(b.y, wanted.y);
        }
        break;
    }
    return fits;
}

TEST(LayoutPropertyTest, RandomTreesKeepEachLayoutsPromises) {
    cRecordingPeerScope peers;
    int checked = 0;
    int fitting = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // Together with the kind traced below, this names the tree and layout of a failure, so the
        // seed can be run alone.
        SCOPED_TRACE(seed);
        cRandomTree tree(seed);
        auto root = tree.build();
        const Dimension2<int> minimum = root->getEffectiveMinimumSize();
        const Dimension2<int> maximum = root->getEffectiveMaximumSize();
        // Adds up to 200 to the minimum without passing the maximum: 80 to 130 leaves 0 to 50
        // extra. The difference must not be negative, or uniform would get an empty range.
        const int width = minimum.width + tree.uniform(0, std::min(200, maximum.width - minimum.width));
        const int height = minimum.height + tree.uniform(0, std::min(200, maximum.height - minimum.height));
        root->setBounds({0, 0, width, height});
        for (const auto& node : tree.nodes()) {
            SCOPED_TRACE(static_cast<int>(node.kind));
            ++checked;
            fitting += checkNode(node) ? 1 : 0;
        }
    }
    // Most containers get at least their layout's minimum, so the promises
    // that hold only then are really checked.
    EXPECT_GT(fitting, checked * 2 / 3);
}

}  // namespace
}  // namespace zemUITest
