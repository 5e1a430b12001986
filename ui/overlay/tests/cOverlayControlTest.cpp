/*
 * Tests the base control alone and inside small trees: dirty areas, layout requests, visibility,
 * focus, themes, drawing and ownership. Most tests share a fixture with one root and one child,
 * whose probes and redraw listeners write to a common log. Taking the log empties it, so each
 * check sees only what happened since the last take. Much of the expected behaviour is a climb
 * from child to parent, which is why the order of the logged lines matters as much as their
 * content.
 */
#include "ui/overlay/cOverlayControl.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/tests/OverlayTestSupport.h"
#include "ui/testing/RecordingGraphics2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Color4;
using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::sOverlayDirtyArea;
using zemUITest::cOverlayLog;
using zemUITest::cProbeContainer;
using zemUITest::cProbeControl;
using ControlLines = std::vector<std::string>;

// A root at the origin holding one child; the log records the child's
// redraw requests with its dirty area and the root's.
class cOverlayControlTest : public testing::Test {
protected:
    // Inserts the child first and listens afterwards, so that the container's own listener runs
    // before the test's. Areas and log are emptied at the end because the insertion itself may
    // have left traces in them.
    void SetUp() override {
        root->insertControl(child, cOverlayControlContainer::kAppend);
        // The casts give both entries one type, which the braced list needs in order to be
        // iterated.
        for (cOverlayControl* control : {static_cast<cOverlayControl*>(root.get()),
                                         static_cast<cOverlayControl*>(child.get())}) {
            const std::string who = control == root.get() ? "root" : "child";
            control->redrawNeededEvent.addListener(1, [this, who](cOverlayControl& grown) {
                const sOverlayDirtyArea& a = grown.getDirtyArea();
                log->add(who, "redraw", a.left, a.top, a.right, a.bottom);
            });
        }
        root->clearDirtyArea();
        child->clearDirtyArea();
        log->take();
    }

    // Has to stay ahead of root and child: members are initialised in the order of declaration,
    // and both are handed this log.
    std::shared_ptr<cOverlayLog> log = std::make_shared<cOverlayLog>();
    std::shared_ptr<cProbeContainer> root = std::make_shared<cProbeContainer>("root", Rectangle<int>(0, 0, 200, 200), log);
    std::shared_ptr<cProbeControl> child = std::make_shared<cProbeControl>("child", Rectangle<int>(10, 20, 30, 40), log);
};

TEST_F(cOverlayControlTest, InvalidateGrowsOnePixelBeyondTheBoundsInRootCoordinates) {
    // Right and bottom are inclusive. The child at (10, 20) of 30 by 40 ends at 39 and 59, and one
    // extra pixel on every side gives 9 19 40 60.
    child->invalidate();
    // The container listens to its child before the test does.
    EXPECT_EQ(log->take(), (ControlLines{"root redraw 9 19 40 60", "child redraw 9 19 40 60"}));
    child->invalidate();
    EXPECT_EQ(log->take(), ControlLines{}) << "the same area again climbs nowhere";

    auto middle = std::make_shared<cOverlayControlContainer>(Rectangle<int>(100, 50, 50, 50));
    root->insertControl(middle, cOverlayControlContainer::kAppend);
    auto nested = std::make_shared<cOverlayControl>(Rectangle<int>(5, 6, 10, 10));
    middle->insertControl(nested, cOverlayControlContainer::kAppend);
    nested->clearDirtyArea();
    nested->invalidate();
    // The offsets add up along the chain: 100 + 5 = 105 and 50 + 6 = 56, less one for the margin.
    // On the far side, 105 + 9 + 1 = 115 and 56 + 9 + 1 = 66.
    EXPECT_EQ(nested->getDirtyArea(), (sOverlayDirtyArea{104, 55, 115, 66}));
}

// The tolerance decides only whether the redraw event fires. The area itself grows in every case,
// so a change that was held back is still part of it at the next redraw.
TEST_F(cOverlayControlTest, InvalidateRectFiresByTolerance) {
    struct sCase {
        const char* what;
        sOverlayDirtyArea start;  // empty: nothing invalidated before
        sOverlayDirtyArea grow;
        int tolerance;
        bool fires;
    };
    const sOverlayDirtyArea empty;
    const sOverlayDirtyArea start{10, 10, 20, 20};
    // A growth equal to the tolerance is still quiet: moving the left edge from 10 to 7 is 3,
    // moving it to 6 is 4 and fires. An area that was empty fires at any tolerance from 0 up, and
    // a negative tolerance silences even that.
    const sCase cases[] = {
        {"tolerance 0, one pixel", start, {10, 10, 21, 20}, 0, true},
        {"tolerance 0, inside", start, {12, 12, 15, 15}, 0, false},
        {"tolerance 3, grown by 3", start, {7, 10, 20, 20}, 3, false},
        {"tolerance 3, grown by 4", start, {6, 10, 20, 20}, 3, true},
        {"negative tolerance, grown far", start, {0, 0, 100, 100}, -1, false},
        {"empty area, tolerance 0", empty, {1, 1, 2, 2}, 0, true},
        {"empty area, tolerance 50", empty, {1, 1, 2, 2}, 50, true},
        {"empty area, negative tolerance", empty, {1, 1, 2, 2}, -1, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        child->clearDirtyArea();
        // Tolerance 0 makes sure the starting area is entered in full. An empty start is skipped,
        // since there is nothing to enter.
        if (!c.start.isEmpty()) child->invalidateRect(c.start.left, c.start.top, c.start.right, c.start.bottom, 0);
        log->take();
        child->invalidateRect(c.grow.left, c.grow.top, c.grow.right, c.grow.bottom, c.tolerance);
        sOverlayDirtyArea grown = c.start;
        grown.include(c.grow);
        EXPECT_EQ(child->getDirtyArea(), grown) << "the area grows either way";
        EXPECT_EQ(!log->take().empty(), c.fires);
    }
}

TEST_F(cOverlayControlTest, SetBoundsInvalidatesBothAreasAndAsksForLayout) {
    std::vector<std::string> bounds;
    child->boundsChangedEvent.addListener(1, [&](const Rectangle<int>& now, const Rectangle<int>& before) {
        bounds.push_back(std::to_string(now.x) + " from " + std::to_string(before.x));
        log->add("child", "dirty at event", child->getDirtyArea().right);
    });
    zemUITest::cRecordingGraphics2D canvas;
    // The canvas lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // canvas is declared first and so outlives the renderer that uses it.
    zemUI::cOverlayControlRenderer renderer(std::shared_ptr<zemGraphics::cGraphics2D>(&canvas, [](auto*) {}));
    // A finished layout is the starting point; without it the later check that the root needs
    // layout would prove nothing.
    root->layout(renderer);
    ASSERT_FALSE(root->getNeedsLayout());

    child->setBounds(child->getBounds());
    EXPECT_EQ(log->take(), ControlLines{});
    EXPECT_FALSE(root->getNeedsLayout()) << "equal bounds ask for nothing";

    // Moves the child from x 10 to x 50. The old area ends at 40 and the new one at 50 + 29 + 1 =
    // 80, so the union runs from 9 to 80.
    child->setBounds(Rectangle<int>(50, 20, 30, 40));
    EXPECT_EQ(bounds, ControlLines{"50 from 10"});
    // The old area first; then the event, whose first listener is the
    // control's own boundsChanged, which invalidates the new area; the last
    // invalidation finds that area dirty already.
    EXPECT_EQ(log->take(), (ControlLines{"root redraw 9 19 40 60", "child redraw 9 19 40 60", "root redraw 9 19 80 60",
                                         "child redraw 9 19 80 60", "child dirty at event 80"}));
    EXPECT_TRUE(child->getNeedsLayout());
    EXPECT_TRUE(root->getNeedsLayout()) << "the request climbs to the root";
}

TEST_F(cOverlayControlTest, HiddenControlsRepaintTheAreaTheyLeaveAndNothingElse) {
    // The order matters inside the control: once hidden it ignores invalidation, yet the area it
    // leaves must still be reported. That area is the bare bounds, 10 + 29 = 39 and 20 + 39 = 59.
    child->setVisible(false);
    EXPECT_EQ(log->take(), (ControlLines{"root redraw 10 20 39 59", "child redraw 10 20 39 59"}))
        << "without the extra pixel";
    // Emptied so that the check below can tell that neither kind of invalidation adds anything
    // while the control is hidden.
    child->clearDirtyArea();
    child->invalidate();
    child->invalidateRect(0, 0, 5, 5, 0);
    EXPECT_TRUE(child->getDirtyArea().isEmpty());
    EXPECT_EQ(log->take(), ControlLines{});
    child->setVisible(false);
    EXPECT_EQ(log->take(), ControlLines{}) << "unchanged";
}

TEST_F(cOverlayControlTest, ShowingChangesReachListeningLeavesThroughContainers) {
    auto middle = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 50, 50));
    root->insertControl(middle, cOverlayControlContainer::kAppend);
    auto leaf = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 5, 5));
    middle->insertControl(leaf, cOverlayControlContainer::kAppend);
    std::vector<bool> showing;
    // The event reports changes that come from above. Hiding and showing the middle container
    // gives false and then true, while the leaf's own setVisible adds no third entry.
    leaf->showingChangedEvent.addListener(1, [&](bool shown) { showing.push_back(shown); });
    middle->setVisible(false);
    middle->setVisible(true);
    leaf->setVisible(false);
    EXPECT_EQ(showing, (std::vector<bool>{false, true})) << "a leaf's own visibility reports elsewhere";
    EXPECT_FALSE(leaf->isShowing());
    leaf->setVisible(true);
    root->setVisible(false);
    // The leaf and the middle container are both visible in themselves here; the hidden root alone
    // is enough to make the answer false.
    EXPECT_FALSE(leaf->isShowing());
}

TEST_F(cOverlayControlTest, FocusRequestsGoThroughTheParent) {
    child->setEnabled(false);
    log->take();
    // The probe logs the request itself, so its line appears even though the parent drops it. No
    // focus line follows, which shows that the control was told nothing.
    child->setFocused(true);
    EXPECT_EQ(log->take(), ControlLines{"child setFocused 1"}) << "a disabled control's request is dropped";
    EXPECT_FALSE(child->hasKeyboardFocus());
    child->setEnabled(true);
    child->setFocused(true);
    EXPECT_TRUE(child->hasKeyboardFocus());
    // Focus is granted by a parent, and the root has none.
    EXPECT_FALSE(root->hasKeyboardFocus()) << "a root never has it";

    std::vector<bool> handled;
    auto detached = std::make_shared<cProbeControl>("detached", Rectangle<int>(0, 0, 5, 5), log);
    // Captures by reference, so the control does not keep itself alive through its own handler.
    detached->setFocusChangedHandler([&](std::shared_ptr<cOverlayControl> control, bool focused) {
        EXPECT_EQ(control, detached);
        handled.push_back(focused);
    });
    detached->setEnabled(false);
    log->take();
    // Without a parent the control answers the request itself. Being disabled, it reports false to
    // its own focus method and to the handler, where a child in a container would hear nothing.
    detached->setFocused(true);
    EXPECT_EQ(log->take(), (ControlLines{"detached setFocused 1", "detached focus 0"}));
    EXPECT_EQ(handled, std::vector<bool>{false});
}

TEST_F(cOverlayControlTest, ThemeIdsResolveUpTheParentChain) {
    // The current theme is global and is about to point at a local object. It has to be put back
    // before that object goes out of scope, so the checks in between use EXPECT, which lets the
    // test run on to the end after a failure.
    zemUI::cOverlayControlTheme* before = zemUI::getCurrentTheme();
    zemUI::cOverlayControlTheme current;
    current.setColor(1, {0, 0, 0, 1});
    current.setMetric(2, 8);
    zemUI::setCurrentTheme(&current);

    auto own = std::make_shared<zemUI::cOverlayControlTheme>();
    own->setColor(5, {0, 1, 0, 1});
    child->setCustomTheme(own);
    // The root has no theme of its own yet, so the first override creates one to hold it. For the
    // child, which was given a theme, a later override is written into that very object.
    root->setCustomColor(6, {0, 0, 1, 1});
    root->setCustomMetric(2, 3);
    EXPECT_NE(dynamic_cast<zemUI::cOverlayControlCustomTheme*>(root->getCustomTheme().get()), nullptr);
    EXPECT_EQ(child->getThemeColor(5), Color4<float>(0, 1, 0, 1)) << "its own theme";
    EXPECT_EQ(child->getThemeColor(6), Color4<float>(0, 0, 1, 1)) << "the parent's";
    EXPECT_EQ(child->getThemeColor(1), Color4<float>(0, 0, 0, 1)) << "the current theme";
    // When no theme in the chain knows the colour, the result is opaque magenta; for a metric it
    // is 0.
    EXPECT_EQ(child->getThemeColor(7), Color4<float>(1, 0, 1, 1)) << "nobody's";
    // The child's theme has no metric 2, so the parent's 3 is found before the current theme's 8
    // is asked.
    EXPECT_EQ(child->getThemeMetric(2), 3);
    EXPECT_EQ(child->getThemeMetric(9), 0);
    child->setCustomMetric(2, 4);
    EXPECT_EQ(child->getCustomTheme(), own) << "an existing theme takes the override";
    EXPECT_EQ(child->getThemeMetric(2), 4);

    auto detached = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 5, 5));
    // Colour 6 was set on the root, and a control outside that tree goes straight to the current
    // theme, which lacks it.
    EXPECT_EQ(detached->getThemeColor(6), Color4<float>(1, 0, 1, 1));
    EXPECT_EQ(detached->getThemeMetric(2), 8);
    zemUI::setCurrentTheme(nullptr);
    EXPECT_EQ(detached->getThemeColor(1), Color4<float>(1, 0, 1, 1));
    EXPECT_EQ(detached->getThemeMetric(2), 0);
    zemUI::setCurrentTheme(before);
}

TEST_F(cOverlayControlTest, DrawIntoSetsClipOriginAndOpacityAndRestoresThem) {
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    zemUI::cOverlayControlRenderer renderer(canvas);
    renderer.opacity = 0.8f;
    renderer.color = {0, 0, 1, 1};
    renderer.origin = {3, 4};
    child->setOpacity(0.5f);
    child->invalidate();
    // The state for the child is built from the arguments: opacity 0.5 x 0.5 = 0.25 and origin
    // (100 + 10, 200 + 20). The renderer's earlier 0.8 and (3, 4) do not enter into it, and they
    // are put back afterwards.
    child->drawInto(renderer, true, 0.5f, {100, 200});
    EXPECT_EQ(canvas->take(), (ControlLines{"pushClip 110 220 30 40", "setColor 1 0 0 0.25", "fillRectangle 110 220 30 40",
                                            "popClip"}));
    EXPECT_EQ(renderer.opacity, 0.8f);
    EXPECT_EQ(renderer.color, Color4<float>(0, 0, 1, 1));
    EXPECT_EQ(renderer.origin, zemMath::Point2<int>(3, 4));
    EXPECT_TRUE(child->getDirtyArea().isEmpty());

    // Two ways of not being drawn: a visible control whose second argument is false, and a hidden
    // control whose second argument is true.
    for (bool hidden : {false, true}) {
        child->setVisible(!hidden);
        child->invalidate();
        // Grows the area directly, because invalidate does nothing on a hidden control and the
        // check for an emptied area would then have nothing to show.
        child->growDirtyArea({0, 0, 1, 1});
        child->drawInto(renderer, hidden, 1.0f, {0, 0});
        EXPECT_EQ(canvas->take(), ControlLines{}) << "not drawn";
        EXPECT_TRUE(child->getDirtyArea().isEmpty()) << "but emptied";
    }
}

TEST_F(cOverlayControlTest, ContentsAreCreatedAtTheFirstAttachmentOnly) {
    // The fixture's insertion was the first attachment. Moving the child to another container
    // below must not build its contents a second time.
    EXPECT_EQ(child->contentsCreated, 1);
    root->removeControl(child);
    auto other = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 5, 5));
    other->insertControl(child, cOverlayControlContainer::kAppend);
    EXPECT_EQ(child->contentsCreated, 1);
    EXPECT_FALSE(child->getDock()) << "no dock in this tree";
    EXPECT_FALSE(child->beginDrag(child, {1, 1})) << "nothing accepts a drag";
    EXPECT_EQ(child->getRootAncestor(), other);
    EXPECT_FALSE(child->getHostComponent());
}

// The smallest control that is also a keyboard target: it stores its text and ignores the caret.
// The plain probe child, which lacks the second base, serves as the counterexample.
class cTestKeyboardTarget : public cOverlayControl, public zemUI::cOverlayControlKeyboardTarget {
public:
    cTestKeyboardTarget() : cOverlayControl(Rectangle<int>(0, 0, 10, 10)) {}
    const zemCore::cString& getText() override { return mText; }
    void setText(zemCore::cString text) override { mText = text; }
    int getCaretPosition() override { return 0; }
    void setCaretPosition(int) override {}

private:
    zemCore::cString mText;
};

TEST_F(cOverlayControlTest, KeyboardTargetsAreToldApartAndAskForFocus) {
    auto target = std::make_shared<cTestKeyboardTarget>();
    root->insertControl(target, cOverlayControlContainer::kAppend);
    EXPECT_TRUE(target->isKeyboardTarget());
    EXPECT_FALSE(child->isKeyboardTarget());
    // Goes through the parent like any other focus request, so the target has to be in the root
    // first; the root can then name it as the focused control.
    target->focus();
    EXPECT_EQ(root->getFocusedControl(true), target);
}

TEST(cOverlayControlOwnershipTest, OperationsNeedingTheSharedPointerRefuseOtherControls) {
    // Lives on the stack and has no shared owner, so whatever asks the control for a shared
    // pointer to itself throws std::bad_weak_ptr.
    cOverlayControl unowned(Rectangle<int>(0, 0, 10, 10));
    EXPECT_THROW(unowned.isKeyboardTarget(), std::bad_weak_ptr);
    EXPECT_THROW(unowned.notifyContentChanged(), std::bad_weak_ptr);
    // The handler takes the control as a shared pointer, so with one set, reporting a focus change
    // needs the owner that is missing here.
    unowned.setFocusChangedHandler([](std::shared_ptr<cOverlayControl>, bool) {});
    EXPECT_THROW(unowned.focusChanged(true, nullptr), std::bad_weak_ptr);

    // Held by a pointer that does not own it: setParent with a pending
    // layout needs the real owner.
    cOverlayControl held(Rectangle<int>(0, 0, 10, 10));
    auto container = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 50, 50));
    // The aliasing constructor yields a pointer that is not null but owns nothing. It also does
    // not register itself with the control, so the control still has no owner to find.
    EXPECT_THROW(container->insertControl(std::shared_ptr<cOverlayControl>(std::shared_ptr<void>(), &held), 0),
                 std::bad_weak_ptr);
    // Builds an equal pointer to the same object, so the container does not go on holding a local
    // in case it was stored before the throw.
    container->removeControl(std::shared_ptr<cOverlayControl>(std::shared_ptr<void>(), &held));

    cOverlayControlContainer unownedContainer(Rectangle<int>(0, 0, 50, 50));
    // Here the roles are reversed: the child is properly owned and it is the container that lacks
    // an owner, which is enough to refuse the insertion.
    EXPECT_THROW(unownedContainer.insertControl(std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 5, 5)), 0),
                 std::bad_weak_ptr);
    EXPECT_THROW(unownedContainer.getBoundsOfControl(nullptr), std::bad_weak_ptr);
}

}  // namespace
