/*
 * Checks the border layout by placing children in named regions and comparing exact bounds,
 * derived sizes and fired events. Each test links a layout to a container, adds children through
 * the layout and then, where bounds matter, calls resize, which pins the container to one size and
 * so fixes the area shared out. Children are added before the first resize, so their bounds
 * reflect the regions filled by then. Later changes to a child or the layout show what is updated
 * without another resize.
 */
#include "ui/layout/cBorderLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemUITest {
namespace {

constexpr int C = cBorderLayoutManager::kCentre;
constexpr int R = cBorderLayoutManager::kRight;
constexpr int T = cBorderLayoutManager::kTop;
constexpr int B = cBorderLayoutManager::kBottom;
constexpr int L = cBorderLayoutManager::kLeft;

// One child of a case. Empty limits mean no preferred size, no minimum and an unlimited maximum;
// expected is relative to the container, which has no insets in these cases.
struct sRegionChild {
    int region;
    sLimits limits;
    Rectangle<int> expected;
};

// The children are added in the order listed, and a failure reports the child by that position.
struct sBorderCase {
    const char* name;
    int gap;
    bool stretchToFill;
    int width, height;
    std::vector<sRegionChild> children;
};

using cBorderLayoutManagerTest = cLayoutTest;

// Strips take their preferred extent, the centre the rest, gaps only between
// regions that are there.
TEST_F(cBorderLayoutManagerTest, PlacesRegions) {
    // In the first case the strips of 20 and 10 and two gaps of 5 leave a middle row of 60,
    // starting at y 25. Left 30, right 40 and two more gaps leave the centre 120, starting at x
    // 35. The low strip of the unstretched case may be only 20 high in a row of 100, so it starts
    // at (100 - 20) / 2 = 40. Stretched, the clamped centre stays at the top left.
    const std::vector<sBorderCase> cases = {
        {"all five", 5, true, 200, 100,
         {{T, preferring(0, 20), {0, 0, 200, 20}},
          {B, preferring(0, 10), {0, 90, 200, 10}},
          {L, preferring(30, 0), {0, 25, 30, 60}},
          {R, preferring(40, 0), {160, 25, 40, 60}},
          {C, {}, {35, 25, 120, 60}}}},
        {"no centre keeps the gap above the bottom", 5, true, 200, 100,
         {{T, preferring(0, 20), {0, 0, 200, 20}},
          {B, preferring(0, 10), {0, 90, 200, 10}},
          {L, preferring(30, 0), {0, 25, 30, 60}},
          {R, preferring(40, 0), {160, 25, 40, 60}}}},
        {"centre alone fills without gaps", 5, true, 200, 100, {{C, {}, {0, 0, 200, 100}}}},
        // Without a middle row the layout's maximum height is the strips and
        // one gap: 35.
        {"top and bottom alone", 5, true, 200, 100,
         {{T, preferring(0, 20), {0, 0, 200, 20}}, {B, preferring(0, 10), {0, 25, 200, 10}}}},
        // A container never outgrows its layout's maximum, so only the height
        // of a middle strip can be smaller than its region.
        {"not stretched: a low strip is centred in the middle row", 0, false, 200, 100,
         {{L, {{30, 0}, {0, 0}, {kUnlimited, 20}}, {0, 40, 30, 20}}, {C, {}, {30, 0, 170, 100}}}},
        {"stretched: centre still clamped by its own maximum", 0, true, 100, 100,
         {{C, atMost(50, 30), {0, 0, 50, 30}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cBorderLayoutManager>(c.gap);
        layout->setStretchToFill(c.stretchToFill);
        auto container = makeContainer(layout);
        std::vector<std::shared_ptr<cCountingComponent>> children;
        for (const auto& child : c.children) {
            children.push_back(makeChild(child.limits));
            layout->addComponent(children.back(), child.region, static_cast<size_t>(-1));
        }
        // Comes after all children are in, since each region's size depends on which others are
        // filled.
        resize(*container, c.width, c.height);
        for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->getBounds(), c.children[i].expected) << i;
    }
}

// The insets are left, top, right and bottom: the width is 200 - 2 - 4 = 194 and the height 100 -
// 3 - 5 = 92.
TEST_F(cBorderLayoutManagerTest, PlacesInsideTheInsets) {
    auto layout = std::make_shared<cBorderLayoutManager>(0);
    auto container = makeContainer(layout);
    container->setInsets({2, 3, 4, 5});
    auto centre = makeChild();
    layout->addComponent(centre, C, 0);
    resize(*container, 200, 100);
    EXPECT_EQ(centre->getBounds(), Rectangle<int>(2, 3, 194, 92));
}

// The strips count with their preferred extent, 30 wide at the left and 20 high at the top, though
// their minimums there are 0. The middle row takes the larger minimum height, 40 over 10, and the
// smaller maximum, 300 over 500.
TEST_F(cBorderLayoutManagerTest, DerivesLimitsFromStripsAndCentre) {
    auto layout = std::make_shared<cBorderLayoutManager>(5);
    auto container = makeContainer(layout);
    layout->addComponent(makeChild({{0, 20}, {50, 0}, {300, kUnlimited}}), T, 9);
    layout->addComponent(makeChild({{0, 0}, {100, 40}, {400, 300}}), C, 9);
    layout->addComponent(makeChild({{30, 0}, {0, 10}, {kUnlimited, 500}}), L, 9);
    // 135 = 5 + 5 - 5 + 30 + 100; 65 = 5 + 40 + 0 + 20.
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(135, 65));
    // The middle's 430 lowered to the top's 300, plus one gap; 20 + 300 + 5.
    EXPECT_EQ(layout->getMaximumSize(), Dimension2<int>(305, 325));
}

TEST_F(cBorderLayoutManagerTest, PrefersMiddleWidthWithoutInsets) {
    auto layout = std::make_shared<cBorderLayoutManager>(5);
    auto container = makeContainer(layout);
    container->setInsets({7, 7, 7, 7});
    layout->addComponent(makeChild(preferring(30, 0)), L, 9);
    layout->addComponent(makeChild(preferring(100, 40)), C, 9);
    // 30 + 5 + 100 wide and 40 high; the insets of 7 are not part of it.
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(135, 40));

    auto top = makeChild(preferring(500, 20));
    layout->addComponent(top, T, 9);
    // The top strip adds its height and a gap, not its width.
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(135, 65));
}

TEST_F(cBorderLayoutManagerTest, FollowsStripPreferredSizeChanges) {
    auto layout = std::make_shared<cBorderLayoutManager>(0);
    auto container = makeContainer(layout);
    auto top = makeChild(preferring(0, 20));
    auto centre = makeChild();
    layout->addComponent(top, T, 9);
    layout->addComponent(centre, C, 9);
    resize(*container, 100, 100);
    // Must reach the layout by itself: no resize follows, yet the minimum grows from 20 to 30 and
    // the centre shrinks to 100 - 30 = 70.
    top->setPreferredSize({0, 30});
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(0, 30));
    EXPECT_EQ(top->getBounds(), Rectangle<int>(0, 0, 100, 30));
    EXPECT_EQ(centre->getBounds(), Rectangle<int>(0, 30, 100, 70));
}

TEST_F(cBorderLayoutManagerTest, ReplacedRegionChildStaysButIsNoLongerMoved) {
    auto layout = std::make_shared<cBorderLayoutManager>(0);
    auto container = makeContainer(layout);
    auto first = makeChild();
    auto second = makeChild();
    layout->addComponent(first, C, 9);
    resize(*container, 100, 50);
    layout->addComponent(second, C, 9);
    // The new size tells the two children apart: the second takes 120 by 60, while the first keeps
    // the bounds of the earlier resize.
    resize(*container, 120, 60);
    EXPECT_EQ(container->indexOf(first), 0);
    EXPECT_EQ(first->getBounds(), Rectangle<int>(0, 0, 100, 50));
    EXPECT_EQ(second->getBounds(), Rectangle<int>(0, 0, 120, 60));
    EXPECT_EQ(layout->getRegionComponent(C), second);
}

TEST_F(cBorderLayoutManagerTest, HiddenChildCountsAsEmptyWhenInvisibleAreExcluded) {
    auto layout = std::make_shared<cBorderLayoutManager>(5);
    auto container = makeContainer(layout);
    auto left = makeChild({{30, 0}, {30, 20}, {kUnlimited, kUnlimited}});
    auto centre = makeChild();
    layout->addComponent(left, L, 9);
    layout->addComponent(centre, C, 9);
    layout->setIncludeInvisible(false);
    // From here the left child's 30 by 20 minimum and its gap must drop out of every result, so
    // the centre starts at x 0 and gets the full 200.
    left->setVisible(false);
    EXPECT_EQ(layout->getRegionComponent(L), nullptr);
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(0, 0));
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(0, 0));
    resize(*container, 200, 100);
    EXPECT_EQ(centre->getBounds(), Rectangle<int>(0, 0, 200, 100));
}

TEST_F(cBorderLayoutManagerTest, StretchToFillFiresOnceAndDoesNotLayOut) {
    auto layout = std::make_shared<cBorderLayoutManager>(0);
    auto container = makeContainer(layout);
    auto centre = makeChild();
    layout->addComponent(centre, C, 9);
    resize(*container, 100, 100);
    std::vector<bool> fired;
    layout->stretchToFillChanged.addHandler([&](bool value) { fired.push_back(value); });
    // Read after resize, so any further call would come from the setter.
    const int calls = centre->setBoundsCalls;
    layout->setStretchToFill(false);
    // Repeats the value just set, so it must not fire; the single false recorded comes from the
    // first call.
    layout->setStretchToFill(false);
    EXPECT_EQ(fired, std::vector<bool>{false});
    EXPECT_EQ(centre->setBoundsCalls, calls);
}

}  // namespace
}  // namespace zemUITest
