/*
 * Drives an overlay controller with scripted mouse, wheel and gesture input and checks whether it
 * reaches a popup, the root's layers or nothing. Logging controls append what they receive to one
 * shared log in their own coordinates, so a single comparison covers target, order and position. A
 * move runs a hit test that chooses the target, and later presses and wheel events rely on it, so
 * tests move the pointer before they send those. Other tests cover hover text, mouse capture,
 * fading, focus and the list of layers.
 */
#include "ui/overlay/cOverlayController.h"

#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cTextRegion.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::cOverlayController;
using ControllerLog = std::vector<std::string>;
using namespace std::chrono_literals;

// Writes the input it receives as "name kind x y" (touches add the action).
class cLoggingControl : public cOverlayControl {
public:
    // Keeps a reference to the log, which must outlive the control. The fixture declares its log
    // before the controls, so it is destroyed after them.
    cLoggingControl(std::string name, const Rectangle<int>& bounds, ControllerLog& log)
        : cOverlayControl(bounds), mName(std::move(name)), mLog(log) {}

    void handleHitTest(const zemUI::HitTestEventArg& event) override {
        write("hit", event.location.x, event.location.y);
    }
    void handleTouch(const zemUI::TouchEventArg& event) override {
        // The action is written as its number: in the expected logs touch0 is a press or first
        // contact, touch2 a release and touch3 a tap.
        write("touch" + std::to_string(static_cast<int>(event.action)), event.location.x, event.location.y);
    }
    void handleManipulation(const zemUI::ManipulationEventArg& event) override {
        write("manipulation", event.location.x, event.location.y);
    }
    // The answer travels back in the request. It differs from the value the test starts with, so
    // that a lost answer would be noticed.
    void handleTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) override {
        write("tapBehavior", request.location.x, request.location.y);
        request.tapBehavior = zemUI::WaitForDoubleTap;
    }
    bool handlesTap() override { return true; }
    bool acceptsFocus() override { return focusable; }

    bool focusable = true;

private:
    void write(const std::string& kind, int x, int y) {
        mLog.push_back(mName + " " + kind + " " + std::to_string(x) + " " + std::to_string(y));
    }

    std::string mName;
    ControllerLog& mLog;
};

// A layer that writes the touches it receives before routing them.
class cLoggingContainer : public cOverlayControlContainer {
public:
    cLoggingContainer(const Rectangle<int>& bounds, ControllerLog& log) : cOverlayControlContainer(bounds), mLog(log) {}
    // Logs before the base passes the touch on, so the layer's line precedes the child's. The
    // layer lies at (0, 0), so its positions equal the root's.
    void handleTouch(const zemUI::TouchEventArg& event) override {
        mLog.push_back("layer touch" + std::to_string(static_cast<int>(event.action)) + " " +
                       std::to_string(event.location.x) + " " + std::to_string(event.location.y));
        cOverlayControlContainer::handleTouch(event);
    }

private:
    ControllerLog& mLog;
};

// A container that may refuse the focus.
class cPopupContainer : public cOverlayControlContainer {
public:
    using cOverlayControlContainer::cOverlayControlContainer;
    bool acceptsFocus() override { return focusable; }
    bool focusable = true;
};

// One layer (0, 0, 100, 100) holding the control "a" at (10, 10) and the
// container "owner" at (50, 50), which presents a popup at (5, 5) within it
// holding "c": "c" lies at (55, 55) to (75, 75) in the root.
class cOverlayControllerTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        build();
    }
    void TearDown() override {
        controller.reset();
        cInputClockTest::TearDown();
    }

    // A fresh controller and tree, for each case of a table.
    void build() {
        // The old controller goes first, while the fixture still holds the producer and the
        // controls connected to it; the assignments below then replace those.
        controller.reset();
        log.clear();
        producer = std::make_shared<zemUITest::cTestMouseProducer>();
        controller = std::make_unique<cOverlayController>();
        controller->setFadeLayers(false);
        // Larger than the layer, so that a point such as (150, 150) lies in the root but on no
        // layer.
        controller->getRoot()->setBounds({0, 0, 200, 200});
        layer = std::make_shared<cLoggingContainer>(Rectangle<int>(0, 0, 100, 100), log);
        a = std::make_shared<cLoggingControl>("a", Rectangle<int>(10, 10, 30, 30), log);
        owner = std::make_shared<cOverlayControlContainer>(Rectangle<int>(50, 50, 40, 40));
        popup = std::make_shared<cPopupContainer>(Rectangle<int>(5, 5, 20, 20));
        c = std::make_shared<cLoggingControl>("c", Rectangle<int>(0, 0, 20, 20), log);
        layer->insertControl(a, cOverlayControlContainer::kAppend);
        layer->insertControl(owner, cOverlayControlContainer::kAppend);
        popup->insertControl(c, cOverlayControlContainer::kAppend);
        controller->addControl(layer, cOverlayControlContainer::kAppend);
        controller->setMouseEventProducer(producer, true);
    }

    void move(int x, int y) { producer->fireMouseEvent(zemUITest::mouse(zemUI::MouseEventAction::Moved, x, y)); }
    // The behaviour is a set of flags. With 0 the popup is modal: input outside it is not passed
    // on as usual.
    void present(zemUI::OverlayControlPopupBehavior behavior) { owner->presentPopupFromHere(popup, behavior); }

    ControllerLog log;
    std::shared_ptr<zemUITest::cTestMouseProducer> producer;
    std::unique_ptr<cOverlayController> controller;
    std::shared_ptr<cLoggingContainer> layer;
    std::shared_ptr<cLoggingControl> a;
    std::shared_ptr<cOverlayControlContainer> owner;
    std::shared_ptr<cPopupContainer> popup;
    std::shared_ptr<cLoggingControl> c;
};

TEST_F(cOverlayControllerTest, RoutesScriptedInputThroughThePopupStack) {
    using zemUI::GestureKind;
    using zemUI::MouseEventAction;
    struct sStep {
        bool mouse;
        int action;  // a MouseEventAction or a GestureKind
        int x, y;
    };
    struct sCase {
        const char* name;
        int behavior;  // -1: no popup
        std::vector<sStep> steps;
        ControllerLog expected;
    };
    const int moved = static_cast<int>(MouseEventAction::Moved);
    const int pressed = static_cast<int>(MouseEventAction::Pressed);
    const int released = static_cast<int>(MouseEventAction::Released);
    const int began = static_cast<int>(GestureKind::ContactBegan);
    const int tap = static_cast<int>(GestureKind::Tap);
    // A logged position is the root position minus the control's origin: (20, 25) - (10, 10) =
    // (10, 15) in "a", and (60, 62) - (55, 55) = (5, 7) in "c". A mouse press adds no hit line, as
    // it uses the target of the last move, whereas a first contact runs a hit test of its own,
    // hence the second hit at (6, 8). Touches in a popup bypass the layer, so they leave no layer
    // line.
    const sCase cases[] = {
        {"no popup: the root's deepest control",
         -1,
         {{true, moved, 20, 25}, {true, pressed, 20, 25}, {true, released, 20, 25}},
         {"a hit 10 15", "layer touch0 20 25", "a touch0 10 15", "layer touch2 20 25", "a touch2 10 15"}},
        {"inside a popup: at the owner's position plus its own",
         0,
         {{true, moved, 60, 62}, {false, began, 61, 63}, {false, tap, 61, 63}},
         {"c hit 5 7", "c hit 6 8", "c touch0 6 8", "c touch3 6 8"}},
        {"outside a modal popup, nothing hit before: nothing",
         0,
         {{true, moved, 20, 25}, {true, pressed, 20, 25}},
         {}},
        {"outside a pass-through popup: the root",
         zemUI::PopupPassesInputOn,
         {{true, moved, 20, 25}, {true, pressed, 20, 25}},
         {"a hit 10 15", "layer touch0 20 25", "a touch0 10 15"}},
    };
    for (const sCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        build();
        if (testCase.behavior >= 0) present(testCase.behavior);
        for (const sStep& step : testCase.steps) {
            if (step.mouse)
                producer->fireMouseEvent(
                    zemUITest::mouse(static_cast<MouseEventAction>(step.action), step.x, step.y));
            else
                controller->handleGestureEvent(
                    zemUITest::gesture(static_cast<GestureKind>(step.action), static_cast<float>(step.x),
                                       static_cast<float>(step.y), 1));
        }
        EXPECT_EQ(log, testCase.expected);
    }
}

// Unlike the modal case in the table above, there is a target from before the popup appeared. It
// is kept, and the next move outside the popup clears its tracking and the layer's touched child.
TEST_F(cOverlayControllerTest, AModalPopupKeepsTheTargetButClearsItsTracking) {
    move(20, 25);
    ASSERT_EQ(controller->getTargetControl(), a);
    ASSERT_TRUE(a->isTracking());
    present(0);
    move(22, 25);
    EXPECT_EQ(controller->getTargetControl(), a) << "the target stays";
    EXPECT_FALSE(a->isTracking());
    EXPECT_EQ(layer->getTouchedChild(), nullptr);

    // The touch outside every popup still reaches the root and the layer,
    // which no longer has a touched child.
    log.clear();
    producer->fireMouseEvent(zemUITest::mouse(zemUI::MouseEventAction::Pressed, 22, 25));
    EXPECT_EQ(log, (ControllerLog{"layer touch0 22 25"}));
}

TEST_F(cOverlayControllerTest, AContentChangeRunsTheLastHitTestAgain) {
    move(20, 25);
    ASSERT_EQ(controller->getTargetControl(), a);
    // Moves the control out from under the pointer at (20, 25). New bounds alone run no hit test.
    a->setBounds({60, 0, 30, 30});
    EXPECT_EQ(controller->getTargetControl(), a) << "until the content change is told";
    log.clear();
    a->notifyContentChanged();
    EXPECT_NE(controller->getTargetControl(), a);
    EXPECT_FALSE(a->isTracking());
    a->setBounds({10, 10, 30, 30});
    a->notifyContentChanged();
    EXPECT_EQ(controller->getTargetControl(), a);
    // The first line tells the old target that the pointer is now outside it: 20 - 60 = -40 and 25
    // - 0 = 25. The second follows from moving it back.
    EXPECT_EQ(log, (ControllerLog{"a hit -40 25", "a hit 10 15"})) << "the old place, then the new";
}

TEST_F(cOverlayControllerTest, RequestsAndManipulationsFollowTheTarget) {
    zemUI::TapBehavior behavior = zemUI::TapsRecognised;
    zemMath::Inset<float> inset;
    const auto contact = zemUITest::gesture(zemUI::GestureKind::ContactBegan, 0, 0, 1);
    // There has been no move yet, so there is no target, even though (0, 0) lies on the layer.
    controller->handleTapBehaviorRequest(contact, behavior, inset);
    EXPECT_TRUE(log.empty()) << "dropped without a target";
    EXPECT_EQ(behavior, zemUI::TapsRecognised);

    present(0);
    move(60, 62);
    log.clear();
    // (70, 70) - (55, 55) = (15, 15). The request runs no hit test, so the log has no hit line;
    // the wheel event below reaches the same target as a manipulation.
    const auto at = zemUITest::gesture(zemUI::GestureKind::ContactBegan, 70, 70, 1);
    controller->handleTapBehaviorRequest(at, behavior, inset);
    EXPECT_EQ(behavior, zemUI::WaitForDoubleTap) << "the answer comes back";
    producer->fireMouseWheelEvent(zemUITest::wheel(zemUI::ScrollPhase::Began, 1.0f, 70, 70));
    EXPECT_EQ(log, (ControllerLog{"c tapBehavior 15 15", "c manipulation 15 15"}));
}

TEST_F(cOverlayControllerTest, ATapOutsideADismissablePopupDismissesItAndGoesNoFurther) {
    struct sCase {
        bool popupTakesFocus, ownerHasFocus;
        bool dismissed;
    };
    // One combination leaves the popup open: it refuses the focus while its owner has it. A popup
    // that takes the focus, or whose owner lacks it, is dismissed.
    const sCase cases[] = {{true, true, true}, {false, false, true}, {false, true, false}};
    for (const sCase& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.popupTakesFocus) + std::to_string(testCase.ownerHasFocus));
        build();
        popup->focusable = testCase.popupTakesFocus;
        if (testCase.ownerHasFocus) {
            layer->setFocusedChild(owner);
            ASSERT_TRUE(owner->hasKeyboardFocus());
        }
        // Input is passed on as well, so a tap that does not dismiss reaches "a" and leaves lines
        // in the log. An empty log therefore shows that the dismissal used up the tap, not that
        // the popup blocked it.
        present(zemUI::PopupDismissesOnOutsideTap | zemUI::PopupPassesInputOn);
        move(20, 25);
        log.clear();
        controller->handleGestureEvent(zemUITest::gesture(zemUI::GestureKind::Tap, 20, 25, 1));
        EXPECT_EQ(controller->getPopupStack().empty(), testCase.dismissed);
        EXPECT_EQ(log.empty(), testCase.dismissed) << "a dismissing tap is not delivered";
        if (testCase.dismissed) {
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(popup->getParent(), nullptr);
            EXPECT_EQ(owner->presentedPopup, nullptr);
        }
        // Takes the focus away while this tree still stands, before the next round builds another.
        layer->setFocusedChild(nullptr);
    }
}

TEST_F(cOverlayControllerTest, ShowsHoverTextForTheMouseOnlyAfterTheDelay) {
    a->tooltip = "Femur";
    const auto& hover = controller->getHoverText();
    move(20, 25);
    advance(899ms);
    EXPECT_FALSE(hover->isVisible());
    advance(1ms);
    ASSERT_TRUE(hover->isVisible());
    EXPECT_EQ(hover->text(), "Femur");
    EXPECT_EQ(hover->bounds().x, 20) << "at the pointer's x";
    // The lower edge of the control, 10 + 30 = 40, not the pointer's y of 25.
    EXPECT_EQ(hover->bounds().y, 40) << "below the control";
    producer->fireMouseEvent(zemUITest::mouse(zemUI::MouseEventAction::Pressed, 20, 25));
    EXPECT_FALSE(hover->isVisible()) << "hidden by a press";

    // A gesture's hit test never shows it; neither does an empty tooltip.
    move(150, 150);
    controller->handleGestureEvent(zemUITest::gesture(zemUI::GestureKind::ContactBegan, 20, 25, 1));
    advance(1000ms);
    EXPECT_FALSE(hover->isVisible());
    a->tooltip = "";
    move(150, 150);
    move(20, 25);
    advance(1000ms);
    EXPECT_FALSE(hover->isVisible());
}

TEST_F(cOverlayControllerTest, TakesTheMouseWhileThePointerIsOnALayer) {
    int elsewhere = 0;
    producer->mouseEvent.addListener(7, [&](const zemUI::cMouseEvent& event) {
        if (event.action() == zemUI::MouseEventAction::Moved) ++elsewhere;
    });
    std::vector<bool> tracking;
    controller->layerTrackingChangedEvent.addListener(1, [&](bool any) { tracking.push_back(any); });
    move(150, 150);
    EXPECT_EQ(elsewhere, 1);
    move(20, 25);
    EXPECT_TRUE(controller->isAnyLayerTracking());
    EXPECT_TRUE(producer->hasMouseCapture());
    // Taken after the move onto the layer, which leaves open whether that first move still reached
    // the other listener.
    const int beforeLayer = elsewhere;
    move(30, 25);
    move(35, 25);
    EXPECT_EQ(elsewhere, beforeLayer) << "nothing reaches the other listener over a layer";
    // Leaving the layer releases the capture. This move and the next one together must raise the
    // count by exactly one.
    move(150, 150);
    EXPECT_FALSE(producer->hasMouseCapture());
    move(160, 150);
    EXPECT_EQ(elsewhere, beforeLayer + 1);
    EXPECT_EQ(tracking, (std::vector<bool>{true, false}));
}

TEST_F(cOverlayControllerTest, FadesALayerInWhileTrackedAndOutAfter) {
    // Turned on before the layer is added, so that it starts at 0.25. The fixture's own layer was
    // added with fading off.
    controller->setFadeLayers(true);
    auto faded = std::make_shared<cOverlayControl>(Rectangle<int>(120, 0, 50, 50));
    controller->addControl(faded, cOverlayControlContainer::kAppend);
    EXPECT_EQ(faded->getOpacity(), 0.25f);
    EXPECT_EQ(faded->getAnimator(), controller->getAnimator());
    int changes = 0;
    controller->layerTrackingChangedEvent.addListener(1, [&](bool) { ++changes; });
    move(130, 10);
    move(131, 10);
    advance(200ms);
    EXPECT_EQ(faded->getOpacity(), 1.0f);
    EXPECT_EQ(changes, 1);
    // (131, 10) still lies over the layer, which covers x from 120 to 169: the Exited action ends
    // the tracking, not the position.
    producer->fireMouseEvent(zemUITest::mouse(zemUI::MouseEventAction::Exited, 131, 10));
    advance(200ms);
    EXPECT_EQ(faded->getOpacity(), 0.25f);
    EXPECT_EQ(changes, 2);

    controller->removeControl(faded);
    EXPECT_EQ(faded->getAnimator(), nullptr);
    EXPECT_EQ(controller->getLayers().size(), 1u);
    // Removing a layer that is already gone and adding null are both ignored, unlike adding a
    // layer twice, which throws.
    controller->removeControl(faded);
    controller->addControl(nullptr, 0);
    EXPECT_EQ(controller->getLayers().size(), 1u);
}

TEST_F(cOverlayControllerTest, AddingALayerTwiceChangesNothing) {
    // The throw must leave no trace: neither list grows, and a second tracking connection would
    // show as two changes for the one move below.
    EXPECT_THROW(controller->addControl(layer, 0), zemCore::cExceptionBase);
    EXPECT_EQ(controller->getLayers().size(), 1u);
    EXPECT_EQ(controller->getRoot()->getChildren().size(), 1u);
    int changes = 0;
    controller->layerTrackingChangedEvent.addListener(1, [&](bool) { ++changes; });
    move(20, 25);
    EXPECT_EQ(changes, 1) << "one tracking connection";
}

TEST_F(cOverlayControllerTest, ReportsFocusAndTypesCharacters) {
    std::vector<std::shared_ptr<cOverlayControl>> focused;
    controller->keyboardFocusChangedEvent.addListener(1, [&](std::shared_ptr<cOverlayControl> control) {
        focused.push_back(control);
    });
    a->setFocused(true);
    ASSERT_FALSE(focused.empty());
    // The last report alone is compared; how many come before it is left open.
    EXPECT_EQ(focused.back(), a);
    EXPECT_EQ(controller->typeCharacter('x'), zemUI::KeyNotConsumed) << "a plain control takes no key";
}

}  // namespace
