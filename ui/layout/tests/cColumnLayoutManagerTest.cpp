#include "ui/layout/cColumnLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemUITest {
namespace {

struct sColumnChild {
    float weight;
    sLimits limits;
    Rectangle<int> expected;
};

struct sColumnCase {
    const char* name;
    int distribution;
    int gap;
    int width, height;
    std::vector<sColumnChild> children;
};

using cColumnLayoutManagerTest = cLayoutTest;

TEST_F(cColumnLayoutManagerTest, PlacesChildren) {
    constexpr int W = cColumnLayoutManager::kWeighted;
    constexpr int E = cColumnLayoutManager::kEqualShares;
    constexpr int P = cColumnLayoutManager::kPreferredHeights;
    const std::vector<sColumnCase> cases = {
        {"weighted: a weight and the rest", W, 10, 50, 210,
         {{0.5f, {}, {0, 0, 50, 100}}, {0, {}, {0, 110, 50, 100}}}},
        {"weighted: equal shares", W, 5, 50, 100,
         {{0, {}, {0, 0, 50, 30}}, {0, {}, {0, 35, 50, 30}}, {0, {}, {0, 70, 50, 30}}}},
        // One pass: a child held by its maximum is centred in its cell and
        // the next cell starts where it would have anyway.
        {"weighted: a low child is centred in its cell", W, 0, 50, 200,
         {{0, atMost(kUnlimited, 20), {0, 40, 50, 20}}, {0, {}, {0, 100, 50, 100}}}},
        {"equal shares: limits fixed one at a time", E, 0, 50, 300,
         {{0, atMost(kUnlimited, 50), {0, 0, 50, 50}},
          {0, atLeast(0, 200), {0, 50, 50, 200}},
          {0, {}, {0, 250, 50, 50}}}},
        {"equal shares with gaps", E, 4, 50, 100,
         {{0, {}, {0, 0, 50, 30}}, {0, {}, {0, 34, 50, 30}}, {0, {}, {0, 68, 50, 30}}}},
        {"preferred heights", P, 5, 50, 100,
         {{0, preferring(0, 20), {0, 0, 50, 20}}, {0, preferring(0, 30), {0, 25, 50, 30}}}},
        {"unknown distribution places nothing", 3, 5, 50, 100, {{0, {}, {0, 0, 0, 0}}, {0, {}, {0, 0, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cColumnLayoutManager>(c.gap);
        layout->setDistribution(c.distribution);
        auto container = makeContainer(layout);
        std::vector<std::shared_ptr<cCountingComponent>> children;
        for (const auto& child : c.children) {
            children.push_back(makeChild(child.limits));
            layout->addComponent(children.back(), child.weight, static_cast<size_t>(-1));
        }
        resize(*container, c.width, c.height);
        for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->getBounds(), c.children[i].expected) << i;
    }
}

struct sWeightedMinimumCase {
    const char* name;
    int gap;
    std::vector<std::pair<float, int>> weightAndMinimumHeight;
    int minimumHeight;
};

// The smallest height at which every child's share reaches its minimum.
TEST_F(cColumnLayoutManagerTest, WeightedMinimumHeight) {
    const std::vector<sWeightedMinimumCase> cases = {
        // Needs 60 and 100; nobody without a weight.
        {"all weighted", 10, {{0.5f, 30}, {0.5f, 50}}, 110},
        // A needs 80; B shares what the weight leaves: (1 / 0.5) x 30 = 60.
        {"weighted and unweighted", 0, {{0.5f, 40}, {0.0f, 30}}, 80},
        {"unweighted need more", 0, {{0.5f, 10}, {0.0f, 30}, {0.0f, 30}}, 120},
        {"weights leave nothing", 0, {{1.0f, 10}, {0.0f, 30}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<cColumnLayoutManager>(c.gap);
        auto container = makeContainer(layout);
        for (const auto& [weight, minimumHeight] : c.weightAndMinimumHeight)
            layout->addComponent(makeChild(atLeast(0, minimumHeight)), weight, 9);
        EXPECT_EQ(layout->getMinimumSize().height, c.minimumHeight);
    }
}

TEST_F(cColumnLayoutManagerTest, PrefersItsMinimumWidth) {
    auto layout = std::make_shared<cColumnLayoutManager>(0);
    auto container = makeContainer(layout);
    layout->addComponent(makeChild({{100, 10}, {40, 0}, {kUnlimited, kUnlimited}}), 0, 9);
    layout->addComponent(makeChild({{200, 10}, {60, 0}, {kUnlimited, kUnlimited}}), 0, 9);
    EXPECT_EQ(container->getPreferredSize(), Dimension2<int>(60, 20));
}

// Adding a child places the children once.
TEST_F(cColumnLayoutManagerTest, AddingLaysOutOnce) {
    auto layout = std::make_shared<cColumnLayoutManager>(5);
    auto container = makeContainer(layout);
    resize(*container, 40, 200);
    int layouts = 0;
    layout->layingOutChanged.addHandler([&](bool layingOut) { layouts += layingOut ? 1 : 0; });
    layout->addComponent(makeChild(preferring(10, 20)), 0, 9);
    EXPECT_EQ(layouts, 1);
}

TEST_F(cColumnLayoutManagerTest, PreferredHeightsMakeTheLimits) {
    auto layout = std::make_shared<cColumnLayoutManager>(5);
    layout->setDistribution(cColumnLayoutManager::kPreferredHeights);
    auto container = makeContainer(layout);
    container->setInsets({1, 2, 3, 4});
    auto first = makeChild(preferring(0, 20));
    layout->addComponent(first, 0, 9);
    layout->addComponent(makeChild(preferring(0, 30)), 0, 9);
    EXPECT_EQ(layout->getMinimumSize().height, 55);
    EXPECT_EQ(layout->getMaximumSize().height, 55);
    EXPECT_EQ(container->getPreferredSize().height, 55 + 2 + 4);

    first->setPreferredSize({0, 40});
    EXPECT_EQ(layout->getMinimumSize().height, 75);
    EXPECT_EQ(layout->getMaximumSize().height, 75);
}

TEST_F(cColumnLayoutManagerTest, UnknownDistributionLeavesTheLimits) {
    auto layout = std::make_shared<cColumnLayoutManager>(0);
    auto container = makeContainer(layout);
    auto child = makeChild({{0, 0}, {10, 20}, {100, 200}});
    layout->addComponent(child, 0, 9);
    const Dimension2<int> minimum = layout->getMinimumSize();
    const Dimension2<int> maximum = layout->getMaximumSize();
    layout->setDistribution(3);
    child->setMinimumSize({15, 25});
    child->setMaximumSize({150, 250});
    EXPECT_EQ(layout->getMinimumSize(), minimum);
    EXPECT_EQ(layout->getMaximumSize(), maximum);
}

TEST_F(cColumnLayoutManagerTest, ConstraintChangesWaitForTheNextLayout) {
    auto layout = std::make_shared<cColumnLayoutManager>(0);
    auto container = makeContainer(layout);
    auto first = makeChild();
    auto second = makeChild();
    layout->addComponent(first, 0.75f, 9);
    layout->addComponent(second, 0, 9);
    resize(*container, 50, 200);
    EXPECT_EQ(first->getBounds().height, 150);

    const int calls = first->setBoundsCalls;
    layout->removeConstraint(first);
    layout->clearConstraints();
    EXPECT_EQ(first->setBoundsCalls, calls);
    EXPECT_EQ(first->getBounds().height, 150);
    layout->layoutContainer();
    EXPECT_EQ(first->getBounds().height, 100);
}

}  // namespace
}  // namespace zemUITest
