#include "ui/testing/RecordingPeers.h"

#include "ui/layout/cLayoutManager.h"
#include "ui/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

// Opens the protected steps of the base and counts its layouts.
class cProbeLayout : public cLayoutManager {
public:
    using cLayoutManager::getLayoutComponent;
    using cLayoutManager::getLayoutComponentCount;
    using cLayoutManager::placeComponent;
    void layoutContainer() override {
        ++layouts;
        cLayoutManager::layoutContainer();
    }
    int layouts = 0;
};

class cLayoutManagerTest : public testing::Test {
protected:
    std::shared_ptr<cTestComponent> addChild(const char* name, Dimension2<int> minimum, Dimension2<int> maximum) {
        auto child = std::make_shared<cTestComponent>(name);
        child->setMaximumSize(maximum);
        child->setMinimumSize(minimum);
        container->insertComponent(child, container->getComponents().size());
        return child;
    }

    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> container = std::make_shared<cTestContainer>("box");
    std::shared_ptr<cProbeLayout> layout = std::make_shared<cProbeLayout>();
};

TEST_F(cLayoutManagerTest, LimitsAreTheLargestAmongTheChildren) {
    container->setLayoutManager(layout);
    container->setPreferredSize({7, 8});
    EXPECT_EQ(text(layout->getMaximumSize()), text({kMax, kMax}));
    EXPECT_EQ(text(layout->getMinimumSize()), text({0, 0}));
    EXPECT_EQ(text(container->getPreferredSize()), text({7, 8}));

    addChild("a", {10, 20}, {100, 50});
    addChild("b", {30, 5}, {80, 200});
    EXPECT_EQ(text(layout->getMaximumSize()), text({100, 200}));
    EXPECT_EQ(text(layout->getMinimumSize()), text({30, 20}));
}

TEST_F(cLayoutManagerTest, PreferredSizeIsTheFirstChildsPlusTheInsets) {
    container->setInsets({2, 3, 4, 5});
    container->setLayoutManager(layout);
    auto first = addChild("a", {0, 0}, {kMax, kMax});
    addChild("b", {0, 0}, {kMax, kMax})->setPreferredSize({500, 500});
    first->setPreferredSize({100, 40});
    EXPECT_EQ(text(container->getPreferredSize()), text({106, 48}));
}

TEST_F(cLayoutManagerTest, EveryChildGetsTheWholeContent) {
    container->setLayoutManager(layout);
    auto a = addChild("a", {0, 0}, {kMax, kMax});
    auto b = addChild("b", {0, 0}, {30, kMax});
    std::vector<bool> layingOut;
    layout->layingOutChanged.addListener(1, [&layingOut](bool on) { layingOut.push_back(on); });
    container->setInsets({1, 1, 1, 1});
    container->setBounds({0, 0, 50, 40});
    EXPECT_EQ(text(a->getBounds()), text({1, 1, 48, 38}));
    EXPECT_EQ(text(b->getBounds()), text({1, 1, 30, 38}));
    EXPECT_FALSE(layout->isLayingOut());
    ASSERT_FALSE(layingOut.empty());
    EXPECT_EQ(layingOut.front(), true);
    EXPECT_EQ(layingOut.back(), false);
}

TEST_F(cLayoutManagerTest, InvisibleChildrenCountOnlyWhileIncluded) {
    container->setLayoutManager(layout);
    addChild("a", {10, 10}, {100, 100});
    auto b = addChild("b", {50, 60}, {500, 600});

    b->setVisible(false);  // included by default: nothing changes
    EXPECT_EQ(text(layout->getMinimumSize()), text({50, 60}));
    EXPECT_EQ(layout->getLayoutComponentCount(), 2u);

    int includeEvents = 0;
    layout->includeInvisibleChanged.addListener(1, [&includeEvents](bool) { ++includeEvents; });
    layout->setIncludeInvisible(true);
    EXPECT_EQ(includeEvents, 0);

    layout->setIncludeInvisible(false);
    EXPECT_EQ(includeEvents, 1);
    EXPECT_EQ(text(layout->getMinimumSize()), text({10, 10}));
    EXPECT_EQ(text(layout->getMaximumSize()), text({100, 100}));
    EXPECT_EQ(layout->getLayoutComponentCount(), 1u);
    EXPECT_EQ(layout->getLayoutComponent(1), nullptr);

    b->setVisible(true);
    EXPECT_EQ(text(layout->getMaximumSize()), text({500, 600}));
    EXPECT_EQ(text(container->getEffectiveMinimumSize()), text({50, 60}));
}

TEST_F(cLayoutManagerTest, PlaceComponentCentresAChildAtItsMaximum) {
    struct sCase {
        const char* name;
        Rectangle<int> room;
        bool limit;
        Rectangle<int> placed;
    };
    const sCase cases[] = {
        {"wider than the maximum", {10, 0, 101, 20}, true, {40, 0, 40, 20}},
        {"taller too, odd halves", {0, 5, 40, 31}, true, {0, 5 + 15 - 10, 40, 20}},
        {"equal to the maximum", {3, 4, 40, 20}, true, {3, 4, 40, 20}},
        {"unlimited: the child clamps", {10, 0, 101, 20}, false, {10, 0, 40, 20}},
        {"below the minimum", {0, 0, 2, 2}, true, {0, 0, 5, 5}},
    };
    container->setLayoutManager(layout);
    auto child = addChild("a", {5, 5}, {40, 20});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout->placeComponent(child, c.room.x, c.room.y, c.room.width, c.room.height, c.limit);
        EXPECT_EQ(text(child->getBounds()), text(c.placed));
    }
    layout->placeComponent(nullptr, 0, 0, 1, 1, true);
}

TEST_F(cLayoutManagerTest, RemovingAChildDoesNotLayOutByItself) {
    container->setLayoutManager(layout);
    auto a = addChild("a", {0, 0}, {kMax, kMax});
    const int before = layout->layouts;
    container->removeComponent(a);
    EXPECT_EQ(layout->layouts, before);
    // The manager left the child.
    a->setMinimumSize({9, 9});
    EXPECT_EQ(layout->layouts, before);
    EXPECT_EQ(text(layout->getMinimumSize()), text({0, 0}));

    auto b = addChild("b", {0, 0}, {kMax, kMax});
    const int withB = layout->layouts;
    layout->removeComponent(b);
    EXPECT_EQ(container->indexOf(b), -1);
    EXPECT_EQ(layout->layouts, withB + 1);
}

TEST_F(cLayoutManagerTest, LinkingAgainConnectsEachChildOnce) {
    auto a = addChild("a", {0, 0}, {kMax, kMax});
    container->setLayoutManager(layout);
    layout->setContainer(container);
    layout->setContainer(container);
    int outside = 0;
    a->preferredSizeChanged.addListener(9, [&outside](const Dimension2<int>&, const Dimension2<int>&) { ++outside; });

    const int before = layout->layouts;
    a->setPreferredSize({3, 3});
    EXPECT_EQ(layout->layouts, before + 1);

    // Unlinking takes exactly the manager's listeners off the child.
    layout->setContainer(nullptr);
    a->setPreferredSize({4, 4});
    EXPECT_EQ(layout->layouts, before + 1);
    EXPECT_EQ(outside, 2);
}

}  // namespace
}  // namespace zemUITest
