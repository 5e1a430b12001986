#include "ui/layout/cTableLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zemUITest {
namespace {

constexpr int kAuto = cTableLayoutColumn::kAutomatic;

struct sTableChild {
    cTableLayoutComponentLocator locator;
    sLimits limits;
    Rectangle<int> expected;
};

struct sTableCase {
    const char* name;
    int gap;
    std::vector<int> columns;  // kAuto or a fixed width
    int width, height;
    std::vector<sTableChild> children;
};

class cTableLayoutManagerTest : public cLayoutTest {
protected:
    void addColumns(cTableLayoutManager& layout, const std::vector<int>& columns) {
        for (const int width : columns) {
            if (width == kAuto)
                layout.addColumns(1);
            else
                layout.addColumn(width);
        }
    }
};

TEST_F(cTableLayoutManagerTest, PlacesCells) {
    const std::vector<sTableCase> cases = {
        // Bases 40 and 50, extra (200 - 10 - 90) / 2 = 50; both rows share
        // the height, as nobody prefers one.
        {"automatic columns from the widest minimum", 10, {kAuto, kAuto}, 200, 110,
         {{{0, 0, 1}, atLeast(30, 0), {0, 0, 90, 50}},
          {{1, 0, 1}, atLeast(50, 0), {100, 0, 100, 50}},
          {{0, 1, 1}, atLeast(40, 0), {0, 60, 90, 50}}}},
        {"a fixed and an automatic column", 10, {60, kAuto}, 200, 50,
         {{{0, 0, 1}, {}, {0, 0, 60, 50}}, {{1, 0, 1}, {}, {70, 0, 130, 50}}}},
        {"a preferred row and a flexible one", 5, {kAuto}, 50, 100,
         {{{0, 0, 1}, preferring(0, 20), {0, 0, 50, 20}}, {{0, 1, 1}, {}, {0, 25, 50, 75}}}},
        // The gap between the spanned columns is not part of the cell.
        {"a span over two columns", 10, {90, 100}, 200, 50,
         {{{0, 0, 2}, {}, {0, 0, 190, 20}},
          {{0, 1, 1}, {}, {0, 30, 90, 20}},
          {{1, 1, 1}, {}, {100, 30, 100, 20}}}},
        // Columns that do not exist add nothing to a cell.
        {"spans past the columns", 10, {90, 100}, 200, 50,
         {{{0, 0, 5}, {}, {0, 0, 190, 20}},
          {{1, 0, 1}, {}, {200, 0, 0, 20}},
          {{0, 1, -2}, {}, {0, 30, 0, 20}},
          {{1, 1, 1}, {}, {10, 30, 0, 20}}}},
        {"the column orders the row", 10, {90, 100}, 200, 50,
         {{{1, 0, 1}, {}, {100, 0, 100, 50}}, {{0, 0, 1}, {}, {0, 0, 90, 50}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cTableLayoutManager>(c.gap);
        addColumns(*layout, c.columns);
        auto container = makeContainer(layout);
        std::vector<std::shared_ptr<cCountingComponent>> children;
        for (const auto& child : c.children) {
            children.push_back(makeChild(child.limits));
            layout->addComponent(children.back(), child.locator, static_cast<size_t>(-1));
        }
        resize(*container, c.width, c.height);
        for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->getBounds(), c.children[i].expected) << i;
    }
}

TEST_F(cTableLayoutManagerTest, ChildWithoutLocatorStopsTheTableUntilTheChildrenChange) {
    auto layout = std::make_shared<cTableLayoutManager>(0);
    layout->addColumns(1);
    auto container = makeContainer(layout);
    auto placed = makeChild();
    layout->addComponent(placed, {0, 0, 1}, 9);
    resize(*container, 100, 50);
    EXPECT_EQ(placed->getBounds(), Rectangle<int>(0, 0, 100, 50));

    auto stray = makeChild();
    container->insertComponent(stray, 9);
    EXPECT_EQ(layout->getLocator(stray), cTableLayoutComponentLocator(-1, -1, 1));
    resize(*container, 80, 40);
    EXPECT_EQ(placed->getBounds(), Rectangle<int>(0, 0, 100, 50));

    // Removing a child lays nothing out by itself; the next trigger does.
    container->removeComponent(stray);
    layout->layoutContainer();
    EXPECT_EQ(placed->getBounds(), Rectangle<int>(0, 0, 80, 40));
}

TEST_F(cTableLayoutManagerTest, Columns) {
    cTableLayoutManager layout(0);
    layout.addColumn(0);
    layout.addColumn(-5);
    EXPECT_TRUE(layout.getColumns().empty());
    layout.addColumns(3);
    ASSERT_EQ(layout.getColumns().size(), 3u);
    for (const auto& column : layout.getColumns()) EXPECT_EQ(column->width, kAuto);
}

struct sTableSizeCase {
    const char* name;
    std::vector<int> columns;
    Dimension2<int> minimum, maximum, preferred;
};

TEST_F(cTableLayoutManagerTest, DerivesSizes) {
    // Row 0: minimum 30 x 10, preferred height 25, maximum height 60.
    // Row 1: minimum 45 x 20, preferred height 0 (raised to 20), maximum height 90.
    const std::vector<sTableSizeCase> cases = {
        {"fixed columns", {60, 80}, {150, 10 + 10 + 20}, {150, 60 + 10 + 90}, {150, 25 + 10 + 20}},
        {"an automatic column", {kAuto, 80}, {45 + 10 + 80, 40}, {kUnlimited, 160}, {0 + 10 + 80, 55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cTableLayoutManager>(10);
        addColumns(*layout, c.columns);
        auto container = makeContainer(layout);
        layout->addComponent(makeChild({{0, 25}, {30, 10}, {kUnlimited, 60}}), {0, 0, 1}, 9);
        layout->addComponent(makeChild({{0, 0}, {45, 20}, {kUnlimited, 90}}), {0, 1, 1}, 9);
        EXPECT_EQ(layout->getMinimumSize(), c.minimum);
        EXPECT_EQ(layout->getMaximumSize(), c.maximum);
        EXPECT_EQ(container->getPreferredSize(),
                  Dimension2<int>(std::max(c.preferred.width, c.minimum.width), c.preferred.height));
    }
}

TEST_F(cTableLayoutManagerTest, GapFiresOnChangeOnly) {
    cTableLayoutManager layout(4);
    std::vector<int> fired;
    layout.gapChanged.addHandler([&](int gap) { fired.push_back(gap); });
    layout.setGap(4);
    layout.setGap(6);
    EXPECT_EQ(fired, std::vector<int>{6});
    EXPECT_EQ(layout.getGap(), 6);
}

}  // namespace
}  // namespace zemUITest
