/*
 * Checks how a component's sizes, flags and events answer to its setters, its peer and its place
 * in the tree. A test builds its own components, brings them to a starting state, then hooks
 * listeners that write text or count, makes the change and compares. Hooking the listeners after
 * the setup keeps the setup's own events out of the comparison. What reaches a peer is read from
 * the log of the fixture's peer scope instead. Since logs are compared whole, an extra event or a
 * changed order fails a test just as a missing event does.
 */
#include "ui/testing/RecordingPeers.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

// Writes every size and bounds event of a component, in firing order.
void recordSizes(cComponent& component, std::vector<std::string>& log) {
    // The listeners keep a reference to the log, so the log must outlive the last event the
    // component fires.
    component.boundsChanged.addListener(1, [&log](const Rectangle<int>& now, const Rectangle<int>& old) {
        log.push_back("bounds " + text(now) + " from " + text(old));
    });
    component.maximumSizeChanged.addListener(1, [&log](const Dimension2<int>& now, const Dimension2<int>&) {
        log.push_back("maximum " + text(now));
    });
    component.minimumSizeChanged.addListener(1, [&log](const Dimension2<int>& now, const Dimension2<int>&) {
        log.push_back("minimum " + text(now));
    });
    component.preferredSizeChanged.addListener(1, [&log](const Dimension2<int>& now, const Dimension2<int>&) {
        log.push_back("preferred " + text(now));
    });
    // These two events carry the new value alone, as the caller set it; the three size events
    // above also pass the old value.
    component.explicitMaximumSizeChanged.addListener(
        1, [&log](const Dimension2<int>& now) { log.push_back("explicit maximum " + text(now)); });
    component.explicitMinimumSizeChanged.addListener(
        1, [&log](const Dimension2<int>& now) { log.push_back("explicit minimum " + text(now)); });
}

class cComponentTest : public testing::Test {
protected:
    // The fixture is built anew for each test, so the peer log starts empty, and it is destroyed
    // after the test body, so the components local to that body are gone by then.
    cRecordingPeerScope peers;
};

// One row: the limits to set, the rectangle passed to setBounds, and the one getBounds must then
// return.
struct sBoundsCase {
    const char* name;
    Dimension2<int> minimum, maximum;
    Rectangle<int> requested, stored;
};

// A size outside the limits is pulled to the nearer one while the position passes through: {-5,
// -6, 3, 4} with a minimum of 10 x 20 is stored as {-5, -6, 10, 20}.
TEST_F(cComponentTest, SetBoundsClampsTheSizeButNeverThePosition) {
    const sBoundsCase cases[] = {
        {"inside", {10, 10}, {100, 100}, {5, 6, 50, 60}, {5, 6, 50, 60}},
        {"below minimum", {10, 20}, {100, 100}, {-5, -6, 3, 4}, {-5, -6, 10, 20}},
        {"above maximum", {10, 10}, {40, 30}, {1, 2, 500, 600}, {1, 2, 40, 30}},
        {"negative", {0, 0}, {kMax, kMax}, {0, 0, -7, -8}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto component = std::make_shared<cTestComponent>();
        component->setMaximumSize(c.maximum);
        component->setMinimumSize(c.minimum);
        int fired = 0;
        component->boundsChanged.addListener(1, [&fired](const Rectangle<int>&, const Rectangle<int>&) { ++fired; });
        component->setBounds(c.requested);
        // The repeated call clamps to the bounds already stored and so must not fire a second
        // time.
        component->setBounds(c.requested);
        EXPECT_EQ(text(component->getBounds()), text(c.stored));
        // The negative row clamps to an empty rectangle at (0, 0), which is what a new component
        // already has, so even the first call changes nothing and no event is due.
        EXPECT_EQ(fired, c.stored == Rectangle<int>() ? 0 : 1);
    }
}

// Keeps the minimum from exceeding the maximum when either is moved past the other, and pins the
// order in which listeners hear of it.
TEST_F(cComponentTest, LoweringTheMaximumBelowTheMinimumCascadesInOrder) {
    auto component = std::make_shared<cTestComponent>();
    component->setMinimumSize({40, 40});
    component->setPreferredSize({50, 50});
    component->setBounds({1, 2, 50, 50});
    std::vector<std::string> log;
    // Hooked after the three setters above, so the log begins with the change under test.
    recordSizes(*component, log);

    // The minimum of 40 x 40 does not fit under 30 x 35, so it is pulled down as well; the size of
    // 50 x 50 shrinks too, while the position (1, 2) stays.
    component->setMaximumSize({30, 35});

    // The minimum falls first (the preferred size and bounds still fit the
    // unlimited maximum), then the maximum with its two follow-ups.
    const std::vector<std::string> expected = {
        "explicit maximum (30 35)", "minimum (30 35)", "maximum (30 35)", "preferred (30 35)",
        "bounds (1 2 30 35) from (1 2 50 50)",
    };
    EXPECT_EQ(log, expected);

    log.clear();
    // The axes are handled separately. Width 60 exceeds the maximum's 30 and lifts it to 60, then
    // the preferred size and bounds follow to the new minimum width. Height 10 is below the
    // maximum's 35, so those three keep a height of 35.
    component->setMinimumSize({60, 10});  // raises the maximum's width first
    const std::vector<std::string> raised = {
        "explicit minimum (60 10)", "maximum (60 35)", "minimum (60 10)", "preferred (60 35)",
        "bounds (1 2 60 35) from (1 2 30 35)",
    };
    EXPECT_EQ(log, raised);
}

// With a peer, the effective maximum is the smaller of the explicit and native ones and the
// effective minimum the larger, taken for each axis by itself.
TEST_F(cComponentTest, NativeLimitsJoinTheExplicitOnes) {
    struct sCase {
        const char* name;
        bool withPeer;
        Dimension2<int> explicitMaximum, nativeMaximum, explicitMinimum, nativeMinimum;
        Dimension2<int> maximum, minimum;
    };
    // In the third row 150 x 300 against 200 x 100 gives 150 x 100, and in the last 5 x 50 against
    // 20 x 10 gives 20 x 50, so neither input need win as a whole. The native sizes of the first
    // row are not applied, as that row makes no peer.
    const sCase cases[] = {
        {"no peer: (0, 0) is a maximum", false, {0, 0}, {200, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {"peer: (0, 0) means the native one", true, {0, 0}, {200, 100}, {0, 0}, {0, 0}, {200, 100}, {0, 0}},
        {"peer: the smaller maximum", true, {150, 300}, {200, 100}, {0, 0}, {0, 0}, {150, 100}, {0, 0}},
        {"peer: the larger minimum", true, {kMax, kMax}, {kMax, kMax}, {5, 50}, {20, 10}, {kMax, kMax}, {20, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto component = std::make_shared<cTestComponent>("c");
        // The native limits are in place before the explicit setters run, so those setters have to
        // combine their value with what the peer already reports.
        if (c.withPeer) {
            component->ensurePeerIfMissing();
            component->recordingPeer()->changeNativeMaximumSize(c.nativeMaximum);
            component->recordingPeer()->changeNativeMinimumSize(c.nativeMinimum);
        }
        component->setMaximumSize(c.explicitMaximum);
        component->setMinimumSize(c.explicitMinimum);
        EXPECT_EQ(text(component->getEffectiveMaximumSize()), text(c.maximum));
        EXPECT_EQ(text(component->getEffectiveMinimumSize()), text(c.minimum));
    }
}

// Once another peer is attached, limit changes of the earlier one must not reach the component.
TEST_F(cComponentTest, AReplacedPeerNoLongerMovesTheLimits) {
    auto component = std::make_shared<cTestComponent>("c");
    component->ensurePeerIfMissing();
    // Holding the first peer here keeps it alive after the replacement, so that it can still
    // announce a change.
    auto first = std::dynamic_pointer_cast<cRecordingPeer>(component->getPeer());
    auto second = std::make_shared<cRecordingPeer>("second", peers.factory->log);
    // Set before the peer is attached: the component has to read the limits a peer already has and
    // cannot rely on a later change event.
    second->changeNativeMaximumSize({300, 300});
    component->attachPeer(second);
    EXPECT_EQ(text(component->getEffectiveMaximumSize()), text({300, 300}));

    // 10 x 10 is smaller than 300 x 300 and would become the effective maximum if the component
    // still listened to this peer.
    first->changeNativeMaximumSize({10, 10});
    EXPECT_EQ(text(component->getEffectiveMaximumSize()), text({300, 300}));
    // The counterpart: a change of the attached peer does get through.
    second->changeNativeMinimumSize({20, 30});
    EXPECT_EQ(text(component->getEffectiveMinimumSize()), text({20, 30}));
}

// A will-change listener gets the proposed value by reference and may rewrite it. A value
// rewritten to the current one ends the change, so no changed event follows.
TEST_F(cComponentTest, WillChangeListenersVetoWithoutFollowUps) {
    auto component = std::make_shared<cTestComponent>("c");
    std::vector<std::string> log;
    // Turns the later setEnabled(false) into true, which the component already has.
    component->enabledWillChange.addListener(1, [](bool& proposed) { proposed = true; });
    component->enabledChanged.addListener(1, [&log](bool) { log.push_back("enabled"); });
    component->effectiveEnabledChanged.addListener(1, [&log](bool) { log.push_back("effective enabled"); });
    component->displayableWillChange.addListener(1, [](bool& proposed) { proposed = false; });
    component->displayableChanged.addListener(1, [&log](bool) { log.push_back("displayable"); });
    // Displayable has an event of its own for a refusal, which passes the value that was kept.
    component->displayableChangeRefused.addListener(
        1, [&log](bool kept) { log.push_back(std::string("refused ") + (kept ? "true" : "false")); });

    component->setEnabled(false);
    component->setDisplayable(true);

    EXPECT_TRUE(component->isEnabled());
    EXPECT_FALSE(component->isDisplayable());
    EXPECT_EQ(log, std::vector<std::string>{"refused false"});
}

// A component's effective flags combine its own flags with those of its ancestors; only a root can
// be effectively visible without a parent.
TEST_F(cComponentTest, EffectiveFlagsFollowTheParentAndTheRoot) {
    auto fresh = std::make_shared<cTestComponent>("fresh");
    // A component that has not yet had a parent is invisible in effect but still enabled, unlike
    // one that has lost its parent, as the end of this test shows.
    EXPECT_FALSE(fresh->isEffectivelyVisible());
    EXPECT_TRUE(fresh->isEffectivelyEnabled());

    auto root = std::make_shared<cTestContainer>("root", true);
    EXPECT_TRUE(root->isEffectivelyVisible());
    root->setVisible(false);
    root->setEnabled(false);
    EXPECT_FALSE(root->isEffectivelyVisible());
    EXPECT_FALSE(root->isEffectivelyEnabled());
    root->setVisible(true);
    root->setEnabled(true);

    auto panel = std::make_shared<cTestContainer>("panel");
    auto leaf = std::make_shared<cTestComponent>("leaf");
    root->insertComponent(panel, 0);
    panel->insertComponent(leaf, 0);
    EXPECT_TRUE(leaf->isEffectivelyVisible());

    std::vector<std::string> log;
    leaf->effectiveEnabledChanged.addListener(
        1, [&log](bool on) { log.push_back(std::string("leaf effective ") + (on ? "on" : "off")); });
    // The change passes through the panel to the leaf and is announced there once, while the
    // leaf's own flag stays on. That is why enabling the root again is enough to restore the leaf.
    root->setEnabled(false);
    EXPECT_EQ(log, std::vector<std::string>{"leaf effective off"});
    EXPECT_TRUE(leaf->isEnabled());
    root->setEnabled(true);
    EXPECT_TRUE(leaf->isEffectivelyEnabled());

    // Losing the parent makes a non-root invisible and disabled whatever its
    // own flags say.
    panel->removeComponent(leaf);
    EXPECT_FALSE(leaf->isEffectivelyVisible());
    EXPECT_FALSE(leaf->isEffectivelyEnabled());
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_TRUE(leaf->isEnabled());
}

// A child that leaves must take its own listeners off the parent and leave those of its siblings
// and of outsiders in place.
TEST_F(cComponentTest, LeavingAParentLeavesOnlyOwnConnections) {
    auto root = std::make_shared<cTestContainer>("root", true);
    auto first = std::make_shared<cTestComponent>("first");
    auto second = std::make_shared<cTestComponent>("second");
    root->insertComponent(first, 0);
    root->insertComponent(second, 1);
    int outside = 0;
    // Stands for a listener that belongs to no child; removing the first child must not disconnect
    // it.
    root->effectiveVisibleChanged.addListener(7, [&outside](bool) { ++outside; });

    root->removeComponent(first);
    root->setVisible(false);

    EXPECT_FALSE(second->isEffectivelyVisible());
    EXPECT_EQ(outside, 1);
    // Joining again after leaving does not double the handler either.
    int changes = 0;
    // The component is already invisible in effect and stays so when it joins the hidden root.
    // Showing the root is then the one change from false to true.
    first->effectiveVisibleChanged.addListener(1, [&changes](bool) { ++changes; });
    root->insertComponent(first, 0);
    root->setVisible(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(first->isEffectivelyVisible());
}

// Setting equal bounds is silent except during a DPI change on a displayable component, where it
// fires boundsChanged if the peer has a window and contentBoundsChanged if it has none.
TEST_F(cComponentTest, UnchangedBoundsAreAnnouncedAgainOnlyDuringADpiChange) {
    struct sCase {
        const char* name;
        bool dpiChange, displayable, window;
        int boundsEvents, contentEvents;
    };
    const sCase cases[] = {
        {"no DPI change", false, true, true, 0, 0},
        {"DPI change, not displayable", true, false, true, 0, 0},
        {"DPI change with a window", true, true, true, 1, 0},
        {"DPI change without a window", true, true, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = std::make_shared<cTestContainer>("c", true);
        container->ensurePeerIfMissing();
        // Stores the bounds before the listeners are hooked, so that the call under test repeats
        // them.
        container->setBounds({3, 4, 50, 60});
        if (c.window) container->recordingPeer()->giveWindow(144);
        if (c.displayable) container->setDisplayable(true);
        int bounds = 0, content = 0;
        container->boundsChanged.addListener(1, [&](const Rectangle<int>& now, const Rectangle<int>& old) {
            EXPECT_EQ(text(now), text(old));
            ++bounds;
        });
        container->contentBoundsChanged.addListener(1, [&](const Rectangle<int>& now, const Rectangle<int>& old) {
            EXPECT_EQ(text(now), text(old));
            ++content;
        });
        // The switch is not tied to a component, so it is turned off again before the checks and
        // cannot carry over into the next row.
        setDpiChangeInProgress(c.dpiChange);
        // The qualified name calls the base class's setBounds directly, past any override in the
        // container classes.
        container->cComponent::setBounds({3, 4, 50, 60});
        setDpiChangeInProgress(false);
        EXPECT_EQ(bounds, c.boundsEvents);
        EXPECT_EQ(content, c.contentEvents);
    }
}

// Until the component is displayable, pixel bounds equal the logical ones and the scale is 1, even
// though the peer already has a window of 144 DPI.
TEST_F(cComponentTest, PixelBoundsUseTheWindowDpiWhileDisplayable) {
    auto component = std::make_shared<cTestComponent>("c", true);
    component->ensurePeerIfMissing();
    component->recordingPeer()->giveWindow(144);
    component->setBounds({10, 21, 101, kMax});
    EXPECT_EQ(text(component->getBoundsInPixels()), text({10, 21, 101, kMax}));
    EXPECT_EQ(component->getScaleFactor(), 1.0f);

    // The scale is now 144 / 96 = 1.5: 10 becomes 15, 21 becomes 31.5 and rounds to 32, and 101
    // becomes 151.5 and rounds to 152.
    component->setDisplayable(true);
    // MulDiv rounds half away from zero; the unlimited height overflows and
    // stays logical.
    EXPECT_EQ(text(component->getBoundsInPixels()), text({15, 32, 152, kMax}));
    EXPECT_EQ(component->getScaleFactor(), 1.5f);
}

TEST_F(cComponentTest, PeerCallsReachThePeerOnlyWhenThereIsOne) {
    auto component = std::make_shared<cTestComponent>("c");
    // Without a peer these calls do nothing, and they are not kept for later: the log below starts
    // with the making of the peer.
    component->repaint();
    component->requestFocus();
    EXPECT_TRUE(peers.log().empty());

    component->ensurePeerIfMissing();
    component->repaint({1, 2, 3, 4});
    component->repaint();
    component->repaintNow(true);
    component->requestFocus();
    // The first call changes the mode and causes the last repaint in the list; the second sets the
    // same mode and adds nothing.
    component->setBackgroundMode(3);
    component->setBackgroundMode(3);
    const std::vector<std::string> expected = {
        "c peer", "c repaintRect 1 2 3 4", "c repaint", "c repaintNow", "c requestFocus", "c repaint",
    };
    EXPECT_EQ(peers.log(), expected);
}

// Setting a property to the value it already holds must not fire its event.
TEST_F(cComponentTest, SettersFireOnlyOnRealChanges) {
    auto component = std::make_shared<cTestComponent>("c");
    std::vector<std::string> log;
    component->backgroundColorChanged.addListener(1, [&log](const Color4<unsigned char>& c) {
        log.push_back("colour " + std::to_string(c.alpha));
    });
    component->mouseCursorChanged.addListener(1, [&log](int id) { log.push_back("cursor " + std::to_string(id)); });
    component->toolTipTextChanged.addListener(1, [&log](const cString& t) { log.push_back("tip " + std::string(t.utf8())); });
    component->contextMenuChanged.addListener(1, [&log](std::shared_ptr<cMenu>) { log.push_back("menu"); });

    component->setBackgroundColor(Color3<unsigned char>(1, 2, 3));
    // Equal to the line above, since a colour given without alpha is stored as opaque, with alpha
    // 255.
    component->setBackgroundColor(Color4<unsigned char>(1, 2, 3, 255));
    // No event is expected, as 1 is the cursor a new component starts with.
    component->setMouseCursor(1);
    component->setMouseCursor(8);
    component->setToolTipText(u"tip");
    component->setToolTipText(u"tip");
    // A new component has no context menu, so null is no change either.
    component->setContextMenu(nullptr);

    EXPECT_EQ(log, (std::vector<std::string>{"colour 255", "cursor 8", "tip tip"}));
}

// The leaf has no key listener of its own, so the event goes on to the root, whose listener sets
// the action through the reference; fireKeyEvent on the leaf returns that action.
TEST_F(cComponentTest, KeysNobodyConsumedBubbleToTheParent) {
    auto root = std::make_shared<cTestContainer>("root", true);
    auto leaf = std::make_shared<cTestComponent>("leaf");
    root->insertComponent(leaf, 0);
    root->keyEvent.addListener(1, [](const cKeyEvent&, KeyEventAction& action) { action = KeyConsumed; });
    const cKeyEvent key(KeyEventKind::Pressed, 65, KeyType(1), 0, false, leaf);
    EXPECT_EQ(leaf->fireKeyEvent(key, leaf), KeyConsumed);
}

TEST_F(cComponentTest, DestroyingADisplayableComponentTellsItsListeners) {
    // Declared outside the block because the component's destruction writes to it.
    std::vector<std::string> log;
    {
        // The listeners are added once the component is displayable, so the log holds just what
        // its destruction fires: first the proposal of false, then the change.
        auto component = std::make_shared<cTestComponent>("c", true);
        component->setDisplayable(true);
        component->displayableWillChange.addListener(1, [&log](bool& d) { log.push_back(d ? "will 1" : "will 0"); });
        component->displayableChanged.addListener(1, [&log](bool d) { log.push_back(d ? "now 1" : "now 0"); });
    }
    EXPECT_EQ(log, (std::vector<std::string>{"will 0", "now 0"}));
}

// The offsets of the levels in between add up: the leaf at (3, 4) in a panel at (10, 20) is at
// (13, 24) in the root. Relative to itself a component is at 0.
TEST_F(cComponentTest, LocationRelativeToAnAncestorAddsTheWayDown) {
    auto root = std::make_shared<cTestContainer>("root", true);
    auto panel = std::make_shared<cTestContainer>("panel");
    auto leaf = std::make_shared<cTestComponent>("leaf");
    root->insertComponent(panel, 0);
    panel->insertComponent(leaf, 0);
    panel->setBounds({10, 20, 100, 100});
    leaf->setBounds({3, 4, 5, 6});
    EXPECT_EQ(leaf->getLocationRelativeTo(leaf).x, 0);
    EXPECT_EQ(leaf->getLocationRelativeTo(panel).x, 3);
    const Point2<int> inRoot = leaf->getLocationRelativeTo(root);
    EXPECT_EQ(inRoot.x, 13);
    EXPECT_EQ(inRoot.y, 24);
    EXPECT_EQ(leaf->getTopLevelContainer(), root);
}

}  // namespace
}  // namespace zemUITest
