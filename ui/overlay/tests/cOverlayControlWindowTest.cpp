/*
 * Tests the overlay window in three roles: centring itself in a parent, painting its panel, and
 * attaching to a controller. Centring follows the parent's bounds at once, without a layout pass.
 * Attaching takes effect immediately, but detaching is queued for the next main-loop turn, so
 * those tests advance the headless display's clock and then handle messages before they look at
 * the result. The recording controller shows which content controls were set and in what order.
 */
#include "ui/overlay/cOverlayControlWindow.h"

#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "system/cTimer.h"

#include "testing/MainLoopTestSupport.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::cOverlayControlWindow;

// Notes every content control it is given, in order, without keeping it:
// an attached window and its controller already hold each other.
class cContentRecordingController : public zemUI::cOverlayController {
public:
    // The pointer is noted before the call below moves the control away. Null is noted too, which
    // is how a detach shows up in the list.
    void setContentControl(std::shared_ptr<cOverlayControl> control, bool autoHide) override {
        contents.push_back(control.get());
        cOverlayController::setContentControl(std::move(control), autoHide);
    }
    bool hasLayer(const std::shared_ptr<cOverlayControl>& control) const {
        // Demands exactly one entry, so a window that was layered twice gives false just as an
        // absent one does.
        return std::count(getLayers().begin(), getLayers().end(), control) == 1;
    }
    // Plain addresses for comparison only; they may outlive their controls and must not be
    // dereferenced.
    std::vector<const cOverlayControl*> contents;
};

// The size 516 x 116 is what the expected centred positions in the tests are worked out from.
std::shared_ptr<cOverlayControlWindow> makeTestWindow(std::shared_ptr<zemUI::cOverlayController> controller) {
    return std::make_shared<cOverlayControlWindow>(Rectangle<int>(0, 0, 516, 116), std::move(controller));
}

TEST(cOverlayControlWindowTest, KeepsItselfCentredInItsParentsSize) {
    struct sCentringCase {
        Rectangle<int> parent;
        zemMath::Point2<int> expected;
    };
    // Halves truncate toward zero; the parent's own position plays no part.
    const sCentringCase cases[] = {
        {{0, 0, 1000, 700}, {242, 292}},
        {{0, 0, 1001, 700}, {242, 292}},
        {{0, 0, 1003, 701}, {243, 292}},
        {{40, 30, 1000, 700}, {242, 292}},
        {{0, 0, 300, 100}, {-108, -8}},
    };
    auto parent = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 10, 10));
    auto window = makeTestWindow(nullptr);
    window->setKeepsCentered(true);
    EXPECT_EQ(window->getBounds(), Rectangle<int>(0, 0, 516, 116)) << "without a parent nothing moves";
    parent->setBounds(cases[0].parent);
    parent->insertControl(window, cOverlayControlContainer::kAppend);
    // Each coordinate is half the difference in size: (1000 - 516) / 2 = 242 and (700 - 116) / 2 =
    // 292. Width 1001 leaves 485, which halves to 242, and 1003 leaves 487, giving 243. A parent
    // smaller than the window gives negative positions: (300 - 516) / 2 = -108.
    for (const sCentringCase& item : cases) {
        SCOPED_TRACE(testing::Message() << item.parent.width << " x " << item.parent.height);
        parent->setBounds(item.parent);
        EXPECT_EQ(window->getBounds(), Rectangle<int>(item.expected.x, item.expected.y, 516, 116));
    }
    // A move by hand is undone while centring is on.
    window->setPosition({0, 0});
    // The parent still has the last case's size, 300 x 100.
    EXPECT_EQ(window->getBounds(), Rectangle<int>(-108, -8, 516, 116));
}

TEST(cOverlayControlWindowTest, StaysPutWhileNotCentringAndLeavesAnOldParent) {
    auto parent = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 1000, 700));
    auto window = makeTestWindow(nullptr);
    window->setPosition({5, 6});
    parent->insertControl(window, cOverlayControlContainer::kAppend);
    parent->setBounds({0, 0, 1003, 701});
    EXPECT_EQ(window->getBounds(), Rectangle<int>(5, 6, 516, 116));

    window->setKeepsCentered(true);
    EXPECT_EQ(window->getBounds(), Rectangle<int>(243, 292, 516, 116)) << "switching it on centres at once";

    auto other = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 600, 200));
    // Inserting into a second container moves the window out of the first and centres it anew:
    // (600 - 516) / 2 = 42 and (200 - 116) / 2 = 42.
    other->insertControl(window, cOverlayControlContainer::kAppend);
    EXPECT_EQ(window->getBounds(), Rectangle<int>(42, 42, 516, 116));
    parent->setBounds({0, 0, 2000, 2000});
    EXPECT_EQ(window->getBounds(), Rectangle<int>(42, 42, 516, 116)) << "the old parent is no longer followed";
    // Drops the test's hold on the new parent and then resizes the old one. There is no
    // expectation here; the calls only have to complete while the window itself lives on.
    other.reset();
    parent->setBounds({0, 0, 100, 100});
}

TEST(cOverlayControlWindowTest, DrawsItsPanelAndClipsChildrenInsideTheBorder) {
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    auto window = std::make_shared<cOverlayControlWindow>(Rectangle<int>(10, 20, 40, 30), nullptr);
    // Per-window colours: 51 is used for the panel's fill and 52 for its border, as the expected
    // calls show.
    window->setCustomColor(51, {0, 0, 1, 1});
    window->setCustomColor(52, {1, 0, 0, 1});
    // draw() is called directly, without a parent to position it, so the test supplies the
    // window's place on the canvas itself.
    renderer->origin = {10, 20};
    window->draw(*renderer);
    // Fill comes before border, each after its own colour. The clip starts 2 units inside the
    // panel at 12, 22 and is 5 smaller each way, so it ends at 47, 47 where the panel ends at 50,
    // 50. It is popped even though there are no children.
    const std::vector<std::string> expected = {
        "setColor 0 0 1 1",
        "fillRoundedRectangleI 10 20 40 30 16",
        "setColor 1 0 0 1",
        "drawRoundedRectangleI 10 20 40 30 2 16",
        "addRectangleGeometry 12 22 35 25 16",
        "pushGeometryClip 0",
        "popClip",
    };
    EXPECT_EQ(canvas->take(), expected);
}

// Provides what a deferred detach needs: a timer check that accepts the test's application, a
// display whose clock can be moved by hand, and a controller that records its content.
class cOverlayControlWindowAttachTest : public testing::Test {
protected:
    void SetUp() override {
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    }
    void TearDown() override {
        // Work still queued is run while the timer check is in place; the check is static state
        // and is cleared only afterwards.
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
    }
    // Lets the next main-thread turn come due and run; timers have a floor
    // of a few milliseconds.
    void runNextTurn() {
        // Both steps are needed: advancing the clock makes the timer due, and handling the
        // messages runs it.
        display.clock().advance(std::chrono::milliseconds(20));
        lumivorTesting::handlePendingMessages();
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<cContentRecordingController> controller = std::make_shared<cContentRecordingController>();
};

TEST_F(cOverlayControlWindowAttachTest, AttachesAsContentAndTopLayerAndDetachesOneTurnLater) {
    auto below = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 10, 10));
    controller->addControl(below, static_cast<std::size_t>(-1));
    auto window = makeTestWindow(nullptr);
    window->attachToController();
    EXPECT_TRUE(controller->getLayers().size() == 1 && controller->contents.empty()) << "no controller, nothing";

    // Setting a controller is enough to attach; no further attachToController() call is made
    // before the checks.
    window->setController(controller);
    ASSERT_EQ(controller->getLayers().size(), 2u);
    EXPECT_EQ(controller->getLayers().back(), window);
    EXPECT_EQ(window->getParent(), controller->getRoot());
    EXPECT_EQ(controller->contents, std::vector<const cOverlayControl*>{window.get()});
    EXPECT_TRUE(window->isAttached());

    window->detachFromController();
    EXPECT_TRUE(controller->hasLayer(window)) << "the removal waits for the next turn";
    runNextTurn();
    EXPECT_FALSE(controller->hasLayer(window));
    // Detaching also clears the controller's content, recorded as a null entry.
    EXPECT_EQ(controller->contents.back(), nullptr);
    EXPECT_FALSE(window->isAttached());

    window->attachToController();
    EXPECT_TRUE(controller->hasLayer(window)) << "a detached window attaches again";
    // Ends the mutual hold between window and controller, which would otherwise keep both alive
    // after the test.
    window->detachFromController();
    runNextTurn();
}

TEST_F(cOverlayControlWindowAttachTest, RepeatedAndReversedRequestsLeaveOneSoundState) {
    auto window = makeTestWindow(controller);
    window->attachToController();
    EXPECT_NO_THROW(window->attachToController());
    EXPECT_TRUE(controller->hasLayer(window));
    // The second attach is a no-op: it neither throws nor sets the content again.
    EXPECT_EQ(controller->contents.size(), 1u);

    // Both requests fall within one turn, so the removal is still pending when the attach arrives.
    window->detachFromController();
    window->attachToController();
    runNextTurn();
    EXPECT_TRUE(controller->hasLayer(window)) << "the later attach calls the pending removal off";
    EXPECT_TRUE(window->isAttached());

    window->detachFromController();
    window->detachFromController();
    runNextTurn();
    EXPECT_FALSE(controller->hasLayer(window));
}

TEST_F(cOverlayControlWindowAttachTest, AWindowGoneBeforeItsDetachRunsIsLeftAlone) {
    auto other = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 10, 10));
    auto window = makeTestWindow(controller);
    window->detachFromController();
    // Other content takes over while the detach is pending, and the window is then released before
    // its turn comes.
    controller->setContentControl(other, false);
    window.reset();
    runNextTurn();
    // A removal that still ran would have added a null entry after this one.
    EXPECT_EQ(controller->contents.back(), other.get());
}

}  // namespace
