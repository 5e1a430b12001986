/*
 * Checks how a container of overlay controls keeps its children and passes layout, drawing, hit
 * tests, touches, keys, focus and popup requests through the tree. The tests build small trees of
 * probe controls that share one log, drive them by direct calls, and compare the resulting log
 * lines, events and state. A hit test has to come before a touch, because it picks the child that
 * later touches, tap requests and manipulations go to. Positions are relative to the parent and
 * are shifted on the way down. The exclusive focus scope is static and so shared between tests,
 * which is why a test that sets one clears it again.
 */
#include "ui/overlay/cOverlayControlContainer.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/tests/OverlayTestSupport.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::TouchAction;
using zemUITest::cOverlayLog;
using zemUITest::cProbeContainer;
using zemUITest::cProbeControl;
using zemUITest::sProbeBehavior;
using ContainerLines = std::vector<std::string>;
constexpr std::size_t kAppendChild = cOverlayControlContainer::kAppend;

// GoogleTest builds a new fixture for each test, so the log and the root start out fresh and no
// children carry over.
class cOverlayContainerTest : public testing::Test {
protected:
    // The probe gets the fixture's shared log, so lines from different controls land in one list
    // and their relative order can be checked.
    std::shared_ptr<cProbeControl> control(const char* name, Rectangle<int> bounds, sProbeBehavior behavior = {}) {
        return std::make_shared<cProbeControl>(name, bounds, log, behavior);
    }
    std::shared_ptr<cProbeContainer> container(const char* name, Rectangle<int> bounds, sProbeBehavior behavior = {}) {
        return std::make_shared<cProbeContainer>(name, bounds, log, behavior);
    }

    // Must stay declared before root: members initialise in declaration order, and root's
    // initialiser calls container(), which passes this log on. Swapped, root would be built with a
    // log pointer that is not yet constructed.
    std::shared_ptr<cOverlayLog> log = std::make_shared<cOverlayLog>();
    std::shared_ptr<cProbeContainer> root = container("root", {0, 0, 200, 200});
};

// Sets just the location and the action; other fields keep their defaults. The location is in the
// coordinates of the container that receives the touch.
zemUI::TouchEventArg touchAt(int x, int y, TouchAction action) {
    zemUI::TouchEventArg touch;
    touch.location = {x, y};
    touch.action = action;
    return touch;
}

// Marks the point as inside the receiving container, even for points such as 150, 150 that meet no
// child. Whether a child is hit is left to the container.
zemUI::HitTestEventArg hitAt(int x, int y) {
    zemUI::HitTestEventArg hit;
    hit.location = {x, y};
    hit.inside = true;
    return hit;
}

// An index past the end appends instead of failing, and the event reports the index actually used,
// not the one asked for.
TEST_F(cOverlayContainerTest, InsertsAtAnIndexAndRefusesASecondInsertion) {
    auto a = control("A", {0, 0, 5, 5});
    auto b = control("B", {0, 0, 5, 5});
    auto c = control("C", {0, 0, 5, 5});
    std::vector<std::size_t> added;
    root->childAddedEvent.addListener(1, [&](std::shared_ptr<cOverlayControl>, std::size_t index) {
        added.push_back(index);
    });
    root->insertControl(a, kAppendChild);
    // Inserting at 0 pushes A to index 1. C then asks for 99 with two children present and lands
    // at 2, which gives the order B, A, C and the reported indexes 0, 0, 2.
    root->insertControl(b, 0);
    root->insertControl(c, 99);
    EXPECT_EQ(root->getChildren(), (std::vector<std::shared_ptr<cOverlayControl>>{b, a, c}));
    EXPECT_EQ(added, (std::vector<std::size_t>{0, 0, 2}));
    EXPECT_EQ(a->getParent(), root);

    // A try block instead of a throw assertion, so that the message can be compared too.
    // ADD_FAILURE marks the test as failed if the insertion returns normally.
    try {
        root->insertControl(a, 0);
        ADD_FAILURE() << "no failure";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "OverlayControl added to container twice");
    }
    EXPECT_EQ(root->indexOfControl(a), 1u) << "nothing changed";
    EXPECT_EQ(added.size(), 3u);
    // A null control is ignored without an exception, and so is the removal of a control that was
    // never a child. The count stays at 3 both times.
    root->insertControl(nullptr, 0);
    EXPECT_EQ(root->getChildren().size(), 3u);
    root->removeControl(control("D", {0, 0, 1, 1}));
    EXPECT_EQ(root->getChildren().size(), 3u);
}

TEST_F(cOverlayContainerTest, AChildInvalidatedWhileDetachedRepaintsWhenAttached) {
    auto child = control("child", {10, 10, 5, 5});
    child->invalidate();
    // Empties the root's area after the child became dirty, so that what is measured below can
    // come only from the insertion. The listener is added this late for the same reason.
    root->clearDirtyArea();
    int redraws = 0;
    root->redrawNeededEvent.addListener(1, [&](cOverlayControl&) { ++redraws; });
    root->insertControl(child, kAppendChild);
    EXPECT_EQ(redraws, 1);
    // The child starts at 10 on both axes and ends at 10 + 5 = 15. The expected area begins at 9,
    // one unit before the child.
    EXPECT_EQ(root->getDirtyArea(), (zemUI::sOverlayDirtyArea{9, 9, 15, 15}));
}

// Covers three passes: a first layout where everything asks for it, a second where nothing does,
// and a forced one that ignores whether a control asked.
TEST_F(cOverlayContainerTest, LaysOutWhatAskedOrEverythingByForce) {
    auto inner = container("inner", {0, 0, 50, 50});
    auto leaf = control("leaf", {0, 0, 5, 5});
    auto other = control("other", {0, 0, 5, 5});
    inner->insertControl(leaf, kAppendChild);
    root->insertControl(inner, kAppendChild);
    root->insertControl(other, kAppendChild);
    std::vector<std::string> changed;
    inner->layoutChangedEvent.addListener(1, [&changed] { changed.push_back("inner"); });
    // Both plain controls push the same word, so the comparison after the forced pass checks how
    // many were laid out but not which came first.
    for (const auto& leafProbe : {leaf, other})
        leafProbe->layoutChangedEvent.addListener(1, [&changed] { changed.push_back("control"); });
    zemUI::cOverlayControlRenderer renderer(std::make_shared<zemUITest::cRecordingGraphics2D>());

    root->layout(renderer);
    // One event each from inner, leaf and other. The root is laid out as well but has no listener
    // here, so it does not count.
    EXPECT_EQ(changed.size(), 3u) << "everything asked for layout at first";
    EXPECT_FALSE(root->getNeedsLayout());
    EXPECT_FALSE(leaf->getNeedsLayout());
    changed.clear();
    root->layout(renderer);
    EXPECT_TRUE(changed.empty()) << "nothing asks";

    root->layoutChildren(renderer, true);
    EXPECT_EQ(changed, (std::vector<std::string>{"control", "control"}))
        << "the inner container lays out its children itself, without its own layout or event";
    // Totals over the three passes: the inner container ran its own layout in the first pass only,
    // while each plain control ran once in the first, not in the second and once more in the
    // forced one, making 2.
    EXPECT_EQ(inner->layouts, 1);
    EXPECT_EQ(leaf->layouts, 2);
    EXPECT_EQ(other->layouts, 2);
}

TEST_F(cOverlayContainerTest, DrawsChildrenByDirtyBoundsCullsAndOpacity) {
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    zemUI::cOverlayControlRenderer renderer(canvas);
    auto half = container("half", {50, 50, 100, 100});
    half->setOpacity(0.5f);
    auto inside = control("inside", {10, 10, 10, 10});
    // The right edge is -20 + 20 = 0, exactly on the container's left edge, and that still counts
    // as meeting it. The next control ends at -20 + 19 = -1 and is culled. The pair pins down the
    // boundary.
    auto touching = control("touching", {-20, 0, 20, 10});
    auto outside = control("outside", {-20, 30, 19, 10});
    for (const auto& child : {inside, touching, outside}) half->insertControl(child, kAppendChild);
    auto far = control("far", {-50, -50, 10, 10});  // outside the root: never culled there
    root->insertControl(half, kAppendChild);
    root->insertControl(far, kAppendChild);

    // Reaches from -100 to 200 on both axes and so covers the root as well as the far control.
    // Whatever is not drawn in this pass was left out by the container's culling, not by these
    // bounds.
    renderer.dirtyBounds = {-100, -100, 300, 300};
    // Makes the culled control dirty beforehand. The pass must clear its dirty area although it
    // does not draw it, or the control would stay dirty after a full pass.
    outside->invalidate();
    root->drawInto(renderer, true, 1.0f, {0, 0});
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(touching->draws, 1) << "its right edge touches 0";
    EXPECT_EQ(outside->draws, 0) << "wholly outside its container";
    EXPECT_TRUE(outside->getDirtyArea().isEmpty());
    EXPECT_EQ(far->draws, 1);
    const ContainerLines calls = canvas->take();
    // Drawing offsets add up on the way down: the container sits at 50, 50 and the child at 10, 10
    // in it, so the fill lands at 60, 60.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "fillRectangle 60 60 10 10"), calls.end());
    // One line for each child drawn in the half-opaque container. A third would mean that the
    // culled control had been painted after all.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setColor 1 0 0 0.25"), 2) << "inside and touching";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setColor 1 0 0 0.5"), 1) << "the container's own fill";

    // A pass over one corner draws what meets it and what is dirty.
    renderer.dirtyBounds = {0, 0, 5, 5};
    // This control covers 60 to 70 on both axes, well away from the 0 to 5 bounds, so only its own
    // dirty state can get it drawn. Its neighbour, at 30 to 50 across, is clean and is skipped.
    inside->invalidate();
    root->drawInto(renderer, true, 1.0f, {0, 0});
    EXPECT_EQ(inside->draws, 2) << "dirty of its own";
    EXPECT_EQ(touching->draws, 1);
    EXPECT_EQ(half->draws, 2) << "an ancestor of a dirty child is dirty too";
    EXPECT_EQ(far->draws, 1);
}

// Later children lie on top. The second argument of getControlAtPoint decides whether hidden
// controls are passed over.
TEST_F(cOverlayContainerTest, HitTestsTrackTheTopmostVisibleChild) {
    auto a = control("A", {0, 0, 50, 50});
    auto b = control("B", {25, 25, 50, 50});
    root->insertControl(a, kAppendChild);
    root->insertControl(b, kAppendChild);
    // The point lies in both controls, since A covers 0 to 50 and B covers 25 to 75. B wins
    // because it was inserted last.
    EXPECT_EQ(root->getControlAtPoint({30, 30}, true, false), b);
    b->setVisible(false);
    EXPECT_EQ(root->getControlAtPoint({30, 30}, true, false), a);
    EXPECT_EQ(root->getControlAtPoint({30, 30}, false, false), b);
    b->setVisible(true);

    root->handleHitTest(hitAt(10, 10));
    EXPECT_EQ(log->take(), (ContainerLines{"A tracking 1", "A hitTest 10 10"}));
    root->handleHitTest(hitAt(60, 60));
    // The child tracked so far sees the new point first, even though it lies outside its bounds,
    // and is then released. Only after that does B start tracking, with the point in its own
    // coordinates: 60 - 25 = 35.
    EXPECT_EQ(log->take(), (ContainerLines{"A hitTest 60 60", "A tracking 0", "B tracking 1", "B hitTest 35 35"}));
    b->setEnabled(false);
    root->handleHitTest(hitAt(61, 60));
    EXPECT_EQ(log->take(), ContainerLines{"B hitTest 36 35"}) << "disabled controls still get hit tests";
    root->handleHitTest(hitAt(150, 150));
    // With no child under the point, B gets one last hit test at 150 - 25 = 125 and is released,
    // and the container tracks nothing.
    EXPECT_EQ(log->take(), (ContainerLines{"B hitTest 125 125", "B tracking 0"}));
    EXPECT_FALSE(root->getTouchedControl());
}

// Compares three kinds of child under a tap: one that handles taps, one that does not accept
// focus, and one that is disabled.
TEST_F(cOverlayContainerTest, TapsFocusTapHandlersAndClearTheFocusElsewhere) {
    auto field = control("field", {0, 0, 50, 20}, {.handlesTap = true});
    auto label = control("label", {0, 30, 50, 20}, {.acceptsFocus = false});
    auto button = control("button", {0, 60, 50, 20}, {.handlesTap = true});
    for (const auto& child : {field, label, button}) root->insertControl(child, kAppendChild);
    button->setEnabled(false);

    root->handleHitTest(hitAt(5, 5));
    // Throws away the tracking and hit test lines, so that the next expectation holds only what
    // the touch caused.
    log->take();
    root->handleTouch(touchAt(5, 5, TouchAction::Tapped));
    EXPECT_EQ(root->getFocusedControl(true), field);
    // The focus is settled from the child up to the root before the tap is delivered, so the
    // control already has the focus when it handles the touch.
    EXPECT_EQ(log->take(), (ContainerLines{"field setFocused 1", "field focus 1", "root setFocused 1", "root focus 1",
                                           "field touch 3 5 5"}));

    root->handleHitTest(hitAt(5, 35));
    log->take();
    root->handleTouch(touchAt(5, 35, TouchAction::Tapped));
    EXPECT_EQ(root->getFocusedControl(true), nullptr);
    // The field shows a focus change but no setFocused line: the container takes the focus away
    // itself instead of asking the child to give it up.
    EXPECT_EQ(log->take(), (ContainerLines{"field focus 0", "root setFocused 0", "root focus 0"}))
        << "the label gets nothing";

    root->handleHitTest(hitAt(5, 65));
    log->take();
    root->handleTouch(touchAt(5, 65, TouchAction::Tapped));
    root->handleTouch(touchAt(5, 65, TouchAction::Contact));
    // The tap still asks the disabled button to take the focus, which leaves one line, but no
    // focus change follows. Neither the tap nor the contact reaches it.
    EXPECT_EQ(log->take(), ContainerLines{"button setFocused 1"}) << "asked, refused, not delivered";

    // The point meets no child, so the touches below have no target. Focusing the field afterwards
    // gives the tap something to clear.
    root->handleHitTest(hitAt(150, 150));
    field->setFocused(true);
    log->take();
    root->handleTouch(touchAt(150, 150, TouchAction::Contact));
    EXPECT_EQ(root->getFocusedControl(true), field) << "only a tap clears";
    root->handleTouch(touchAt(150, 150, TouchAction::Tapped));
    EXPECT_EQ(root->getFocusedControl(true), nullptr);
}

TEST_F(cOverlayContainerTest, TapBehaviourAndManipulationsFollowTheTouchedChild) {
    // The answer is a flag the child adds to the request. The container keeps the flags already
    // set and combines both with a bitwise or.
    auto child = control("child", {10, 20, 50, 50}, {.tapAnswer = zemUI::WaitForDoubleTap});
    root->insertControl(child, kAppendChild);
    zemUI::TapBehaviorRequestArg request;
    request.location = {15, 25};
    request.tapBehavior = zemUI::TapsRecognised;
    root->handleTapBehaviorRequest(request);
    EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised) << "no touched child yet";

    root->handleHitTest(hitAt(15, 25));
    log->take();
    root->handleTapBehaviorRequest(request);
    EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised | zemUI::WaitForDoubleTap);
    // The child is asked at 15 - 10 = 5 and 25 - 20 = 5, as the log below shows, yet the caller's
    // request must come back with its own coordinates.
    EXPECT_EQ(request.location, zemMath::Point2<int>(15, 25)) << "the caller's location stays";

    zemUI::ManipulationEventArg manipulation;
    manipulation.location = {100, 100};
    manipulation.phase = zemUI::ScrollPhase::Changed;
    root->handleManipulation(manipulation);
    manipulation.phase = zemUI::ScrollPhase::Ended;
    child->setEnabled(false);
    // Reset because the earlier request left the child's flag set, which would hide whether the
    // disabled child had answered again.
    request.tapBehavior = zemUI::TapsRecognised;
    root->handleTapBehaviorRequest(request);
    root->handleManipulation(manipulation);
    EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised) << "a disabled child answers nothing";
    // The manipulation at 100, 100 arrives as 100 - 10 = 90 and 100 - 20 = 80, outside the 50 by
    // 50 child, so it follows the touched child and not the point. The end is delivered after
    // disabling too, so a child that saw a manipulation also sees it finish.
    EXPECT_EQ(log->take(), (ContainerLines{"child tapBehavior 5 5", "child manipulation 90 80 1",
                                           "child manipulationEnded"}))
        << "outside the child too, and the end even when disabled";
}

// Each container stores only its direct focused child. Passing false returns that child, and
// passing true follows the links down to the deepest one.
TEST_F(cOverlayContainerTest, FocusClimbsTheChainAndReportsTheDeepControl) {
    auto outer = container("outer", {0, 0, 100, 100});
    auto inner = container("inner", {10, 10, 50, 50});
    auto leaf = control("leaf", {5, 5, 10, 10});
    root->insertControl(outer, kAppendChild);
    outer->insertControl(inner, kAppendChild);
    inner->insertControl(leaf, kAppendChild);
    std::vector<std::shared_ptr<cOverlayControl>> reported;
    root->focusedControlChangedEvent.addListener(1, [&](std::shared_ptr<cOverlayControl> focused) {
        reported.push_back(focused);
    });

    leaf->setFocused(true);
    EXPECT_EQ(root->getFocusedControl(false), outer);
    EXPECT_EQ(root->getFocusedControl(true), leaf);
    EXPECT_EQ(outer->getFocusedControl(false), inner);
    EXPECT_TRUE(leaf->hasKeyboardFocus());
    // Stops the test on an empty list, because back() on an empty vector is undefined. Only the
    // last report is compared, which leaves open how many are sent while the focus climbs.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), leaf);
    reported.clear();
    // The outer container already is the focused child, yet setting it again still sends a report,
    // and the report names the deep leaf rather than the child that was passed in.
    root->setFocusedChild(outer);
    EXPECT_EQ(reported, std::vector<std::shared_ptr<cOverlayControl>>{leaf}) << "re-asserted at the root";

    zemUI::cKeyEvent key(zemUI::KeyEventKind::Pressed, 65, 0, 0, false, nullptr);
    log->take();
    EXPECT_EQ(root->handleKeyEvent(key), zemUI::KeyConsumed);
    EXPECT_EQ(log->take(), ContainerLines{"leaf key 65"});

    leaf->setFocused(false);
    // Releasing the leaf clears the links up to the root, so the same key that was consumed before
    // now finds no receiver.
    EXPECT_EQ(root->getFocusedControl(true), nullptr);
    EXPECT_EQ(root->handleKeyEvent(key), zemUI::KeyNotConsumed);
}

TEST_F(cOverlayContainerTest, AnExclusiveScopeKeepsTheFocusInside) {
    auto scope = container("scope", {0, 0, 100, 100});
    auto inside = control("inside", {0, 0, 10, 10});
    auto elsewhere = container("elsewhere", {100, 0, 100, 100});
    auto outside = control("outside", {0, 0, 10, 10});
    auto another = control("another", {20, 0, 10, 10});
    root->insertControl(scope, kAppendChild);
    root->insertControl(elsewhere, kAppendChild);
    scope->insertControl(inside, kAppendChild);
    elsewhere->insertControl(outside, kAppendChild);
    elsewhere->insertControl(another, kAppendChild);
    // Gives the second container a focused child before the scope exists. The refusals below can
    // then be told apart from a container that had no focus to begin with.
    outside->setFocused(true);
    ASSERT_EQ(elsewhere->getFocusedControl(false), outside);

    scope->setExclusiveFocusScope();
    EXPECT_EQ(cOverlayControlContainer::getExclusiveFocusScope(), scope);
    inside->setFocused(true);
    // The scope limits new focus changes and does not take away what others hold: the second
    // container keeps its own focused child while this one is granted.
    EXPECT_EQ(scope->getFocusedControl(false), inside) << "inside is granted";
    another->setFocused(true);
    EXPECT_EQ(elsewhere->getFocusedControl(false), outside) << "outside is refused";
    elsewhere->setFocusedChild(nullptr);
    EXPECT_EQ(elsewhere->getFocusedControl(false), outside) << "clearing from outside is refused";

    // Once the scope is lifted, the control refused before gets the focus with the same call. Left
    // set, the static scope would make focus changes in later tests fail.
    cOverlayControlContainer::clearExclusiveFocusScope();
    EXPECT_FALSE(cOverlayControlContainer::getExclusiveFocusScope());
    another->setFocused(true);
    EXPECT_EQ(root->getFocusedControl(true), another);
}

// Compares two ways to ask for bounds that differ in their origin. getBoundsOfControl counts the
// position of the container asked, while getBoundsInAncestor leaves out the position of the
// ancestor named.
TEST_F(cOverlayContainerTest, FindsControlsAndTheirBoundsThroughTheTree) {
    auto container100 = container("c", {100, 100, 80, 80});
    auto child10 = container("child", {10, 10, 50, 50});
    auto grandchild = control("grandchild", {5, 5, 20, 20});
    container100->insertControl(child10, kAppendChild);
    child10->insertControl(grandchild, kAppendChild);
    // Adds the positions along the chain: 100 + 10 + 5 = 115. A control outside the tree gives an
    // all-zero rectangle instead of an error.
    EXPECT_EQ(container100->getBoundsOfControl(grandchild), Rectangle<int>(115, 115, 20, 20));
    EXPECT_EQ(container100->getBoundsOfControl(container100), Rectangle<int>(100, 100, 80, 80));
    EXPECT_EQ(container100->getBoundsOfControl(control("stranger", {1, 1, 1, 1})), Rectangle<int>(0, 0, 0, 0));
    // The point is in the container's own coordinates: 20 becomes 10 in the child and 5 in the
    // grandchild's space, so the deep search finds the grandchild. At 58 it becomes 48, past the
    // grandchild's edge at 25, and the search falls back to the child.
    EXPECT_EQ(container100->getControlAtPoint({20, 20}, true, true), grandchild);
    EXPECT_EQ(container100->getControlAtPoint({20, 20}, true, false), child10);
    EXPECT_EQ(container100->getControlAtPoint({58, 58}, true, true), child10) << "no deeper match";

    root->setPosition({3, 4});
    root->insertControl(container100, kAppendChild);
    // A null ancestor means the whole chain, including the root: 3 + 115 = 118 across and 4 + 115
    // = 119 down. Naming the root drops its 3 and 4 again.
    EXPECT_EQ(grandchild->getBoundsInAncestor(nullptr), Rectangle<int>(118, 119, 20, 20)) << "the root's position too";
    EXPECT_EQ(grandchild->getBoundsInAncestor(root), Rectangle<int>(115, 115, 20, 20));
    EXPECT_EQ(grandchild->getBoundsInAncestor(child10), Rectangle<int>(5, 5, 20, 20));
    EXPECT_TRUE(root->containsControl(grandchild));
    EXPECT_FALSE(child10->containsControl(container100));
    EXPECT_FALSE(root->containsControl(root)) << "not itself";
    EXPECT_EQ(grandchild->getRootAncestor(), root);
}

// A root that takes the popup requests the tree passes up.
class cPopupRoot : public cOverlayControlContainer {
public:
    using cOverlayControlContainer::cOverlayControlContainer;
    // Records the request and ends the climb here, since it does not call the base class.
    void presentPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                      const std::shared_ptr<cOverlayControl>& popup, zemUI::OverlayControlPopupBehavior behavior) override {
        presented.push_back({owner, popup, behavior});
    }
    void requestDismissPopup(const std::shared_ptr<cOverlayControl>& popup) override { dismissed.push_back(popup); }

    // Keeps one request with its three arguments. The shared pointers hold the owner and the popup
    // alive as long as the record exists.
    struct sPresented {
        std::shared_ptr<cOverlayControlContainer> owner;
        std::shared_ptr<cOverlayControl> popup;
        zemUI::OverlayControlPopupBehavior behavior;
    };
    std::vector<sPresented> presented;
    std::vector<std::shared_ptr<cOverlayControl>> dismissed;
};

// The owner that arrives at the root must be the container where the request began, not the one in
// between that passed it on.
TEST_F(cOverlayContainerTest, PopupRequestsClimbToTheRoot) {
    auto popupRoot = std::make_shared<cPopupRoot>(Rectangle<int>(0, 0, 100, 100));
    auto owner = container("owner", {0, 0, 50, 50});
    auto nested = container("nested", {0, 0, 10, 10});
    popupRoot->insertControl(owner, kAppendChild);
    owner->insertControl(nested, kAppendChild);
    auto popup = control("popup", {0, 0, 20, 20});
    nested->presentPopupFromHere(popup, zemUI::PopupDismissesOnOutsideTap);
    // Asserted rather than expected, because the lines below read element 0.
    ASSERT_EQ(popupRoot->presented.size(), 1u);
    EXPECT_EQ(popupRoot->presented[0].owner, nested);
    EXPECT_EQ(popupRoot->presented[0].popup, popup);
    EXPECT_EQ(popupRoot->presented[0].behavior, zemUI::PopupDismissesOnOutsideTap);
    nested->requestDismissPopup(popup);
    EXPECT_EQ(popupRoot->dismissed, std::vector<std::shared_ptr<cOverlayControl>>{popup});

    auto detached = container("detached", {0, 0, 10, 10});
    detached->presentPopupFromHere(popup, 0);
    detached->requestDismissPopup(popup);
    EXPECT_EQ(popupRoot->presented.size(), 1u) << "a container without parent ignores them";
}

// Unlike a second insertion into the same container, which throws, inserting a child that belongs
// to another one first takes it out there, with the usual removal event.
TEST_F(cOverlayContainerTest, InsertingAChildOfAnotherContainerMovesIt) {
    auto first = container("first", {0, 0, 50, 50});
    auto second = container("second", {50, 0, 50, 50});
    root->insertControl(first, kAppendChild);
    root->insertControl(second, kAppendChild);
    auto child = control("child", {0, 0, 10, 10});
    first->insertControl(child, kAppendChild);
    std::vector<std::size_t> removed;
    first->childRemovedEvent.addListener(1, [&](std::shared_ptr<cOverlayControl>, std::size_t index) {
        removed.push_back(index);
    });
    second->insertControl(child, kAppendChild);
    EXPECT_TRUE(first->getChildren().empty()) << "the old parent forgets the child";
    EXPECT_EQ(removed, std::vector<std::size_t>{0});
    EXPECT_EQ(child->getParent(), second);
    // The moves may have left dirty areas behind, so the tree starts clean before the new
    // invalidation. The casts give the braced list a single element type, which it needs for
    // deduction.
    for (const auto& cleared : {std::static_pointer_cast<cOverlayControl>(root), std::static_pointer_cast<cOverlayControl>(first),
                                std::static_pointer_cast<cOverlayControl>(second), std::static_pointer_cast<cOverlayControl>(child)})
        cleared->clearDirtyArea();
    child->invalidate();
    EXPECT_TRUE(first->getDirtyArea().isEmpty()) << "the old parent no longer listens";
    EXPECT_FALSE(second->getDirtyArea().isEmpty());
}

// Makes the child both focused and touched, then checks that removal drops both links and the
// container's ownership.
TEST_F(cOverlayContainerTest, RemovingTheFocusedOrTouchedChildLetsItGo) {
    auto scope = container("scope", {0, 0, 100, 100});
    root->insertControl(scope, kAppendChild);
    auto child = control("child", {0, 0, 10, 10});
    scope->insertControl(child, kAppendChild);
    child->setFocused(true);
    scope->handleHitTest(hitAt(5, 5));
    std::vector<std::shared_ptr<cOverlayControl>> reported;
    scope->focusedControlChangedEvent.addListener(1, [&](std::shared_ptr<cOverlayControl> focused) {
        reported.push_back(focused);
    });
    auto unrelated = container("unrelated", {0, 0, 1, 1});
    root->insertControl(unrelated, kAppendChild);
    // Has to follow the focusing of the child: with this scope in place, a control outside it
    // would be refused the focus.
    unrelated->setExclusiveFocusScope();  // the removal clears the focus even so
    log->take();

    scope->removeControl(child);
    // The child loses the focus and the container then asks to give up its own. No tracking line
    // appears, so the touched child is dropped without being told.
    EXPECT_EQ(log->take(), (ContainerLines{"child focus 0", "scope setFocused 0"}));
    // Exactly one report with a null control, which tells listeners that nothing in this container
    // has the focus any more.
    EXPECT_EQ(reported, std::vector<std::shared_ptr<cOverlayControl>>{nullptr});
    EXPECT_FALSE(scope->getFocusedControl(false));
    EXPECT_FALSE(scope->getTouchedChild());
    zemUI::cKeyEvent key(zemUI::KeyEventKind::Pressed, 65, 0, 0, false, nullptr);
    EXPECT_EQ(scope->handleKeyEvent(key), zemUI::KeyNotConsumed);
    scope->handleTouch(touchAt(5, 5, TouchAction::Contact));
    EXPECT_EQ(log->take(), ContainerLines{}) << "no keys, no touches";
    cOverlayControlContainer::clearExclusiveFocusScope();

    // After the test gives up its own pointer, an expired weak pointer shows that the child list,
    // the focus link and the touch link no longer hold the control.
    std::weak_ptr<cOverlayControl> gone = child;
    child.reset();
    EXPECT_TRUE(gone.expired()) << "not kept alive";
}

}  // namespace
