/*
 * Checks how a container keeps its children, passes state down to them and derives its limits from
 * its layout manager and insets. The tests build small trees of test components and follow the
 * container's events, the children's flags and the log of the peer scope. Inserting does much of
 * the work: it places the child, makes missing peers and hands on the displayable and events
 * switches. The last tests turn to the links between container, layout manager and child, which
 * must be undone when a manager is replaced or the container is destroyed.
 */
#include "ui/testing/RecordingPeers.h"

#include "ui/cContainer.h"
#include "ui/layout/cLayoutManager.h"
#include "ui/tests/ComponentTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

// The peer scope lasts for one test, so each test that compares the peer log starts with an empty
// one.
class cContainerTest : public testing::Test {
protected:
    cRecordingPeerScope peers;
};

// An index past the end is cut to the number of children, and the event reports where the child
// really went: 99 in an empty container becomes 0.
TEST_F(cContainerTest, InsertingPlacesAndReportsTheActualIndex) {
    auto container = std::make_shared<cTestContainer>("box");
    auto a = std::make_shared<cTestComponent>("a");
    auto b = std::make_shared<cTestComponent>("b");
    auto c = std::make_shared<cTestComponent>("c");
    std::vector<std::string> log;
    container->componentAdded.addListener(1, [&log](std::shared_ptr<cComponent> child, std::size_t index) {
        log.push_back(dynamic_cast<cTestNamed&>(*child).testName + " at " + std::to_string(index));
    });
    container->insertComponent(a, 99);
    container->insertComponent(b, 0);
    // Goes between the other two, so the order is now b, c, a.
    container->insertComponent(c, 1);
    // A null child is ignored: it adds no log entry and leaves the count at three.
    container->insertComponent(nullptr, 0);

    EXPECT_EQ(log, (std::vector<std::string>{"a at 0", "b at 0", "c at 1"}));
    EXPECT_EQ(container->indexOf(b), 0);
    EXPECT_EQ(container->indexOf(c), 1);
    EXPECT_EQ(container->indexOf(a), 2);
    EXPECT_EQ(container->indexOf(std::make_shared<cTestComponent>()), -1);
    EXPECT_EQ(a->getParent(), container);

    // A child that is already present is refused with an exception, and the list of children stays
    // as it was.
    try {
        container->insertComponent(a, 0);
        FAIL() << "a second insert must throw";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_STREQ(e.message.utf8(), "Component added twice to container");
    }
    EXPECT_EQ(container->getComponents().size(), 3u);
}

// Inserting gives the container a peer if it has none and then the child, so a parent's peer
// exists before the peers of children added to it.
TEST_F(cContainerTest, PeersAreMadeFromTheTopDown) {
    auto root = std::make_shared<cTestContainer>("root", true);
    auto panel = std::make_shared<cTestContainer>("panel");
    auto leaf = std::make_shared<cTestComponent>("leaf");
    panel->insertComponent(leaf, 0);  // the panel gets its peer first, then the leaf
    // The root gets its peer only now. The panel keeps the one it has, so it does not appear in
    // the log twice.
    root->insertComponent(panel, 0);
    EXPECT_EQ(peers.log(), (std::vector<std::string>{"panel peer", "leaf peer", "root peer"}));
}

// Listeners of componentAdded may rely on the whole new subtree being displayable already.
TEST_F(cContainerTest, AChildOfADisplayableContainerIsDisplayableBeforeItIsAnnounced) {
    auto root = std::make_shared<cTestContainer>("root", true);
    root->setDisplayable(true);
    auto panel = std::make_shared<cTestContainer>("panel");
    auto leaf = std::make_shared<cTestComponent>("leaf");
    panel->insertComponent(leaf, 0);
    bool leafDisplayableWhenAdded = false;
    // Looks at the grandchild, not the child passed in, so the flag must have gone down two levels
    // before the event.
    root->componentAdded.addListener(1, [&](std::shared_ptr<cComponent>, std::size_t) {
        leafDisplayableWhenAdded = leaf->isDisplayable();
    });
    root->insertComponent(panel, 0);
    EXPECT_TRUE(leafDisplayableWhenAdded);

    // Removing keeps the flag; the effective flags fall.
    root->removeComponent(panel);
    EXPECT_TRUE(panel->isDisplayable());
    EXPECT_FALSE(panel->isEffectivelyVisible());
    EXPECT_FALSE(panel->isEffectivelyEnabled());
}

// Disabling events on a container switches off the children it has and is also applied to those
// inserted later.
TEST_F(cContainerTest, EventsSwitchReachesChildrenAndNewcomers) {
    auto root = std::make_shared<cTestContainer>("root", true);
    auto first = std::make_shared<cTestComponent>("first");
    root->insertComponent(first, 0);
    std::vector<bool> mouseSwitch;
    first->mouseEnabledChanged.addListener(1, [&mouseSwitch](bool on) { mouseSwitch.push_back(on); });
    root->disableEvents();
    // Made after the switch was thrown, so it can learn of it only by being inserted.
    auto late = std::make_shared<cTestComponent>("late");
    root->insertComponent(late, 1);
    EXPECT_FALSE(first->isEventsEnabled());
    EXPECT_FALSE(late->isEventsEnabled());
    EXPECT_FALSE(late->isMouseEnabled());
    EXPECT_FALSE(late->isKeyEnabled());
    // Exactly one entry: inserting the second child must not announce the switch to the first one
    // again.
    EXPECT_EQ(mouseSwitch, std::vector<bool>{false});
}

// Removing from the end keeps the indexes of the remaining children valid, so the events report 2,
// 1, 0.
TEST_F(cContainerTest, RemoveAllGoesFromTheLastChildDown) {
    auto container = std::make_shared<cTestContainer>("box");
    // Index 9 is past the end each time, so every child is appended.
    for (int i = 0; i < 3; ++i) container->insertComponent(std::make_shared<cTestComponent>(), 9);
    std::vector<std::size_t> removed;
    container->componentRemoved.addListener(
        1, [&removed](std::shared_ptr<cComponent>, std::size_t index) { removed.push_back(index); });
    container->removeAllComponents();
    // Removing a component that is not a child does nothing and fires no event.
    container->removeComponent(std::make_shared<cTestComponent>());
    EXPECT_EQ(removed, (std::vector<std::size_t>{2, 1, 0}));
}

// The content area is the bounds less the container's own and the native insets, which add up side
// by side.
TEST_F(cContainerTest, InsetsShapeTheContentAndTheLimits) {
    struct sCase {
        const char* name;
        Inset<int> insets, native;
        Rectangle<int> content;
    };
    // The insets read left, top, right, bottom. In the last row the 100 x 50 bounds lose 1 and 3
    // in width and 2 + 10 and 4 in height, which leaves 96 x 34 at (1, 12).
    const sCase cases[] = {
        {"own insets", {6, 6, 6, 6}, {0, 0, 0, 0}, {6, 6, 88, 38}},
        {"plus native", {6, 6, 6, 6}, {2, 2, 2, 2}, {8, 8, 84, 34}},
        {"uneven", {1, 2, 3, 4}, {0, 10, 0, 0}, {1, 12, 96, 34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = std::make_shared<cTestContainer>("box");
        container->ensurePeerIfMissing();
        container->setBounds({0, 0, 100, 50});
        container->setInsets(c.insets);
        container->recordingPeer()->changeNativeInsets(c.native);
        EXPECT_EQ(text(container->getContentBounds()), text(c.content));
        // The native client area leaves out the container's own insets and subtracts the native
        // ones alone.
        EXPECT_EQ(text(container->getNativeClientBounds()),
                  text({c.native.left, c.native.top, 100 - c.native.left - c.native.right,
                        50 - c.native.top - c.native.bottom}));
    }

    // The minimum is the layout's plus the inset sums.
    auto container = std::make_shared<cTestContainer>("box");
    auto child = std::make_shared<cTestComponent>("child");
    child->setMinimumSize({30, 20});
    container->insertComponent(child, 0);
    container->setInsets({1, 2, 3, 4});
    // Width 30 + 1 + 3 = 34 and height 20 + 2 + 4 = 26. The child sets no maximum, so the layout's
    // stays unlimited.
    EXPECT_EQ(text(container->getEffectiveMinimumSize()), text({34, 26}));
    EXPECT_EQ(text(container->getLayoutMaximumSize()), text({kMax, kMax}));
}

// Sums of sizes and insets stop at the largest int; a wrapped sum would turn an unlimited size
// into a negative one.
TEST_F(cContainerTest, HugeInsetsSaturateInsteadOfWrapping) {
    struct sCase {
        const char* name;
        Inset<int> insets, native;
        Dimension2<int> childMaximum, childMinimum;
        Dimension2<int> maximum, minimum;
    };
    // The second row overflows while adding the two kinds of insets, kMax + 10, and the third
    // while adding them to the child's minimum, kMax - 10 + 1000. Both must end at kMax.
    const sCase cases[] = {
        {"unlimited plus insets", {5, 5, 5, 5}, {0, 0, 0, 0}, {kMax, kMax}, {0, 0}, {kMax, kMax}, {10, 10}},
        {"insets plus native", {kMax, 0, 0, 0}, {10, 0, 0, 0}, {kMax, kMax}, {0, 0}, {kMax, kMax}, {kMax, 0}},
        {"large minimum", {0, 0, 1000, 0}, {0, 0, 0, 0}, {kMax, kMax}, {kMax - 10, 7}, {kMax, kMax}, {kMax, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = std::make_shared<cTestContainer>("box");
        auto child = std::make_shared<cTestComponent>("child");
        child->setMaximumSize(c.childMaximum);
        child->setMinimumSize(c.childMinimum);
        container->insertComponent(child, 0);
        container->setInsets(c.insets);
        // The peer is there without being asked for, because inserting the child made it.
        container->recordingPeer()->changeNativeInsets(c.native);
        EXPECT_EQ(text(container->getEffectiveMaximumSize()), text(c.maximum));
        EXPECT_EQ(text(container->getEffectiveMinimumSize()), text(c.minimum));
        // Insets wider than the bounds may make the width negative, but not lower than -kMax.
        EXPECT_GE(container->getContentBounds().width, -kMax);
    }
}

TEST_F(cContainerTest, ReplacingTheLayoutManagerMovesTheLink) {
    auto container = std::make_shared<cTestContainer>("box");
    container->insertComponent(std::make_shared<cTestComponent>("a"), 0);
    auto first = container->getLayoutManager();
    int changes = 0;
    container->layoutManagerChanged.addListener(
        1, [&changes](std::shared_ptr<cLayoutManager>, std::shared_ptr<cLayoutManager>) { ++changes; });
    // Setting the manager already in use is no change and must fire nothing.
    container->setLayoutManager(first);
    EXPECT_EQ(changes, 0);

    auto second = std::make_shared<cLayoutManager>();
    container->setLayoutManager(second);
    EXPECT_EQ(changes, 1);
    // The link has two ends: the old manager has to forget the container and the new one has to
    // know it.
    EXPECT_EQ(first->getContainer(), nullptr);
    EXPECT_EQ(second->getContainer(), container);

    // The old manager no longer drives the container's limits.
    int limitChanges = 0;
    container->minimumSizeChanged.addListener(
        1, [&limitChanges](const Dimension2<int>&, const Dimension2<int>&) { ++limitChanges; });
    // Fired by hand on the replaced manager; if the container still listened, its own minimum
    // would move.
    first->minimumSizeChanged.fire(Dimension2<int>(500, 500));
    EXPECT_EQ(limitChanges, 0);
}

// The manager and the child are shared, so they can live longer than the container, which must
// undo its connections to both when it is destroyed.
TEST_F(cContainerTest, AManagerAndChildOutlivingTheirContainerStayQuiet) {
    auto manager = std::make_shared<cLayoutManager>();
    auto child = std::make_shared<cTestComponent>("child");
    {
        auto container = std::make_shared<cTestContainer>("box");
        container->setLayoutManager(manager);
        container->insertComponent(child, 0);
    }
    EXPECT_EQ(manager->getContainer(), nullptr);
    // Neither the manager nor the dead container hear the child any more.
    child->setMinimumSize({10, 10});
    child->setVisible(false);
    manager->minimumSizeChanged.fire(Dimension2<int>(1, 1));
    // Gives up the manager before the child's last change, so that the child is also tried without
    // the manager that laid it out.
    manager.reset();
    child->setMaximumSize({20, 20});
    EXPECT_EQ(text(child->getEffectiveMaximumSize()), text({20, 20}));
}

}  // namespace
}  // namespace zemUITest
