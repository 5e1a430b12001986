#include "ui/layout/cRowLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zemUITest {
namespace {

struct sRowChild {
    float weight;
    sLimits limits;
    Rectangle<int> expected;
};

struct sRowCase {
    const char* name;
    int gap;
    bool usePreferredWidths;
    int left;  // inset: where the content starts
    int width, height;
    std::vector<sRowChild> children;
};

using cRowLayoutManagerTest = cLayoutTest;

TEST_F(cRowLayoutManagerTest, PlacesChildren) {
    const std::vector<sRowCase> cases = {
        {"equal shares round to nearest", 10, false, 0, 300, 40,
         {{0, {}, {0, 0, 93, 40}}, {0, {}, {103, 0, 93, 40}}, {0, {}, {206, 0, 93, 40}}}},
        {"a weight and the rest", 10, false, 0, 210, 40, {{0.5f, {}, {0, 0, 100, 40}}, {0, {}, {110, 0, 100, 40}}}},
        {"a child held by its minimum is fixed and the rest shared again", 10, false, 0, 310, 40,
         {{0.25f, atLeast(120, 0), {0, 0, 120, 40}}, {0, {}, {130, 0, 180, 40}}}},
        {"every child fixed ends the passes", 0, false, 0, 300, 40,
         {{0, atLeast(200, 0), {0, 0, 200, 40}}, {0, atLeast(200, 0), {200, 0, 200, 40}}}},
        // Centred in its first share of 93 it would reach 71, past the next
        // child's start at 60.
        {"a child held by its maximum stays at the start of its share", 10, false, 0, 300, 40,
         {{0, atMost(50, kUnlimited), {0, 0, 50, 40}},
          {0, {}, {60, 0, 115, 40}},
          {0, {}, {185, 0, 115, 40}}}},
        {"a low child is centred vertically", 0, false, 0, 100, 40,
         {{0, atMost(kUnlimited, 20), {0, 10, 50, 20}}, {0, {}, {50, 0, 50, 40}}}},
        // The weight of 1 leaves nothing for the others once its child is
        // fixed: they get no width rather than a share divided by zero.
        {"weights used up by a fixed child", 10, false, 0, 300, 40,
         {{1.0f, atLeast(400, 0), {0, 0, 400, 40}}, {0, {}, {410, 0, 0, 40}}}},
        {"preferred widths from the content's left", 4, true, 2, 200, 40,
         {{0, preferring(50, 0), {2, 0, 50, 40}}, {0, {{70, 0}, {0, 0}, {kUnlimited, 20}}, {56, 10, 70, 20}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cRowLayoutManager>(c.gap);
        layout->setUsePreferredWidths(c.usePreferredWidths);
        auto container = makeContainer(layout);
        container->setInsets({c.left, 0, 0, 0});
        std::vector<std::shared_ptr<cCountingComponent>> children;
        for (const auto& child : c.children) {
            children.push_back(makeChild(child.limits));
            layout->addComponent(children.back(), child.weight, static_cast<size_t>(-1));
        }
        resize(*container, c.left + c.width, c.height);
        for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->getBounds(), c.children[i].expected) << i;
    }
}

// Each pass places every child once and fixes at least one more child, so
// one layout gives a child at most n + 1 bounds.
TEST_F(cRowLayoutManagerTest, ResharesUntilNothingChanges) {
    auto layout = std::make_shared<cRowLayoutManager>(0);
    auto container = makeContainer(layout);
    // First pass: the first child is held at 95 by its maximum, the second
    // takes its 103, the third is held at 150 by its minimum. Second pass:
    // 55 is left per share, below the second child's minimum of 60, which
    // fixes the last open child; the first child, placed again, takes the
    // 55 of its new share.
    const std::vector<sLimits> limits = {atMost(95, kUnlimited), atLeast(60, 0), atLeast(150, 0)};
    std::vector<std::shared_ptr<cCountingComponent>> children;
    for (const auto& l : limits) {
        children.push_back(makeChild(l));
        layout->addComponent(children.back(), 0, 9);
    }
    resize(*container, 300, 40);
    for (const auto& child : children) child->setBoundsCalls = 0;
    layout->layoutContainer();
    for (const auto& child : children) EXPECT_EQ(child->setBoundsCalls, 2);
    EXPECT_EQ(children[0]->getBounds(), Rectangle<int>(0, 0, 55, 40));
    EXPECT_EQ(children[1]->getBounds(), Rectangle<int>(55, 0, 60, 40));
    EXPECT_EQ(children[2]->getBounds(), Rectangle<int>(115, 0, 150, 40));
}

struct sRowSizeCase {
    const char* name;
    bool usePreferredWidths;
    std::vector<sLimits> children;
    Dimension2<int> minimum, maximum, preferred;
};

TEST_F(cRowLayoutManagerTest, DerivesSizes) {
    const std::vector<sRowSizeCase> cases = {
        // The minimum width counts the gaps, the maximum does not.
        {"weighted", false,
         {{{40, 30}, {10, 5}, {100, 50}}, {{60, 20}, {20, 15}, {200, 80}}},
         {10 + 20 + 10, 15},
         {300, 80},
         {40 + 10 + 60, 30}},
        {"weighted, unlimited children", false, {{}, {}}, {10, 0}, {kUnlimited, kUnlimited}, {10, 0}},
        {"preferred widths", true,
         {{{40, 30}, {10, 5}, {100, 50}}, {{60, 20}, {20, 15}, {200, 80}}},
         {110, 15},
         {110, 80},
         {110, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cRowLayoutManager>(10);
        layout->setUsePreferredWidths(c.usePreferredWidths);
        auto container = makeContainer(layout);
        container->setInsets({3, 3, 3, 3});
        for (const auto& limits : c.children) layout->addComponent(makeChild(limits), 0, 9);
        EXPECT_EQ(layout->getMinimumSize(), c.minimum);
        EXPECT_EQ(layout->getMaximumSize(), c.maximum);
        // Without the insets, then clamped by the container (whose limits
        // include the insets).
        const Dimension2<int> clampedPreferred(std::max(c.preferred.width, c.minimum.width + 6),
                                               std::max(c.preferred.height, c.minimum.height + 6));
        EXPECT_EQ(container->getPreferredSize(), clampedPreferred);
    }
}

TEST_F(cRowLayoutManagerTest, PreferredWidthChangeMovesTheLimitsInPreferredMode) {
    auto layout = std::make_shared<cRowLayoutManager>(4);
    layout->setUsePreferredWidths(true);
    auto container = makeContainer(layout);
    auto first = makeChild(preferring(50, 10));
    auto second = makeChild(preferring(70, 10));
    layout->addComponent(first, 0, 9);
    layout->addComponent(second, 0, 9);
    first->setPreferredSize({80, 10});
    EXPECT_EQ(layout->getMinimumSize().width, 154);
    EXPECT_EQ(layout->getMaximumSize().width, 154);
    EXPECT_EQ(second->getBounds().x, 84);
    first->setPreferredSize({20, 10});
    EXPECT_EQ(layout->getMinimumSize().width, 94);
    EXPECT_EQ(layout->getMaximumSize().width, 94);
    EXPECT_EQ(second->getBounds().x, 24);
}

// Adding a child places the children once.
TEST_F(cRowLayoutManagerTest, AddingLaysOutOnce) {
    auto layout = std::make_shared<cRowLayoutManager>(4);
    auto container = makeContainer(layout);
    resize(*container, 200, 40);
    int layouts = 0;
    layout->layingOutChanged.addHandler([&](bool layingOut) { layouts += layingOut ? 1 : 0; });
    auto first = makeChild(preferring(50, 10));
    layout->addComponent(first, 0, 9);
    EXPECT_EQ(layouts, 1);
}

TEST_F(cRowLayoutManagerTest, RemovingAWeightLaysOutAtOnceButModeSwitchDoesNot) {
    auto layout = std::make_shared<cRowLayoutManager>(0);
    auto container = makeContainer(layout);
    auto first = makeChild(preferring(10, 0));
    auto second = makeChild(preferring(10, 0));
    layout->addComponent(first, 0.75f, 9);
    layout->addComponent(second, 0, 9);
    resize(*container, 200, 40);
    EXPECT_EQ(first->getBounds().width, 150);
    EXPECT_FLOAT_EQ(layout->getWeight(first), 0.75f);

    layout->removeConstraint(first);
    EXPECT_FLOAT_EQ(layout->getWeight(first), 0.0f);
    EXPECT_EQ(first->getBounds().width, 100);

    std::vector<bool> fired;
    layout->usePreferredWidthsChanged.addHandler([&](bool value) { fired.push_back(value); });
    layout->setUsePreferredWidths(true);
    layout->setUsePreferredWidths(true);
    EXPECT_EQ(fired, std::vector<bool>{true});
    EXPECT_EQ(first->getBounds().width, 100);
    layout->layoutContainer();
    EXPECT_EQ(first->getBounds().width, 10);
}

}  // namespace
}  // namespace zemUITest
