/*
 * Attaches recording controllers to event producers, fires events and checks who was called, in
 * which order and with what answer. The mouse tests compare a shared log of text lines; the
 * gesture tests look at the action that fireGestureEvent returns, a call counter and the values
 * passed by reference. Attaching and detaching both go through the set...Producer calls, whose
 * flag decides whether a controller goes ahead of those already attached. Several tests end the
 * life of one side early to show that the other is left with no trace of it.
 */
#include "ui/input/cGestureController.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/input/cMouseController.h"
#include "ui/input/cMouseEventProducer.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUITest;

// Writes down "name:matched action" and "name:unmatched action".
class cRecordingMouseController : public cMouseController {
public:
    // The log is borrowed, so it has to outlive the controller; the tests declare it first, and
    // locals are destroyed in reverse order.
    cRecordingMouseController(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}

    void handleMouseEvent(const cMouseEvent& event) override {
        mLog->push_back(mName + ":" + getName(event.action()).toStdString());
    }
    void handleUnmatchedMouseEvent(const cMouseEvent& event) override {
        mLog->push_back(mName + ":unmatched " + getName(event.action()).toStdString());
    }

    using cMouseController::captureMouse;
    using cMouseController::releaseMouse;

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

TEST(cMouseControllerTest, FiltersSendTheRestToUnmatched) {
    struct sCase {
        const char* name;
        MouseButton button;
        MouseEventAction action;
        ModifierFlags modifiers;
        std::vector<std::string> expected;
    };
    // Fed: a left press with Control, a right press, a left release with
    // Control and Shift.
    const sCase cases[] = {
        {"no filter", MouseButton::None, MouseEventAction::None, 0, {"C:pressed", "C:pressed", "C:released"}},
        {"left only", MouseButton::Left, MouseEventAction::None, 0,
         {"C:pressed", "C:unmatched pressed", "C:released"}},
        {"presses only", MouseButton::None, MouseEventAction::Pressed, 0,
         {"C:pressed", "C:pressed", "C:unmatched released"}},
        {"exactly Control", MouseButton::None, MouseEventAction::None, ControlModifier,
         {"C:pressed", "C:unmatched pressed", "C:unmatched released"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        auto producer = std::make_shared<cTestMouseProducer>();
        cRecordingMouseController controller("C", &log);
        controller.setButtonFilter(c.button);
        controller.setActionFilter(c.action);
        // A filter of None or zero lets everything through, and the modifier filter compares the
        // whole set. With ControlModifier the left press matches, the right press without
        // modifiers does not, and the release with Control and Shift does not either, although it
        // includes Control.
        controller.setModifierFilter(c.modifiers);
        controller.setMouseEventProducer(producer, false);
        producer->fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0, MouseButton::Left, ControlModifier));
        producer->fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0, MouseButton::Right));
        producer->fireMouseEvent(
            mouse(MouseEventAction::Released, 0, 0, MouseButton::Left, ControlModifier | ShiftModifier));
        EXPECT_EQ(log, c.expected);
    }
}

TEST(cMouseControllerTest, DisabledControllerReceivesNothingUnlessAsked) {
    std::vector<std::string> log;
    auto producer = std::make_shared<cTestMouseProducer>();
    cRecordingMouseController controller("C", &log);
    // The press below is a left one and the wheel event has no button, so both take the unmatched
    // route once they are let in: permission to receive while disabled does not bypass the filter.
    controller.setButtonFilter(MouseButton::Right);
    controller.setMouseEventProducer(producer, true);
    controller.setEnabled(false);
    // While disabled neither handler runs; the event is not even reported as unmatched.
    producer->fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0));
    producer->fireMouseWheelEvent(wheel(ScrollPhase::Changed, 1));
    EXPECT_TRUE(log.empty());
    controller.setReceiveWhileDisabled(true);
    producer->fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0));
    producer->fireMouseWheelEvent(wheel(ScrollPhase::Changed, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"C:unmatched pressed", "C:unmatched scroll"}));
}

TEST(cMouseControllerTest, FirstPlacesTheControllerAheadOfListenersAndReattachingKeepsOne) {
    std::vector<std::string> log;
    auto producer = std::make_shared<cTestMouseProducer>();
    // Added before the controllers, yet expected last. Controllers come ahead of this plain
    // listener whichever flag they attach with; the flag orders them among themselves, so ahead
    // overtakes early although it attached later.
    producer->mouseEvent.addListener(1, [&](const cMouseEvent&) { log.push_back("listener"); });
    cRecordingMouseController early("early", &log), ahead("ahead", &log), behind("behind", &log);
    early.setMouseEventProducer(producer, false);
    ahead.setMouseEventProducer(producer, true);
    behind.setMouseEventProducer(producer, false);
    // Attaching to the same producer again must not register twice, or behind would appear twice
    // in the log below.
    behind.setMouseEventProducer(producer, false);
    producer->fireMouseEvent(mouse(MouseEventAction::Moved, 0, 0, MouseButton::None));
    EXPECT_EQ(log, (std::vector<std::string>{"ahead:moved", "early:moved", "behind:moved", "listener"}));

    log.clear();
    // A null producer detaches the controller. The wheel event further down brings no listener
    // line, because the lambda was added to mouseEvent and not to mouseWheelEvent.
    ahead.setMouseEventProducer(nullptr, true);
    early.setMouseEventProducer(nullptr, false);
    producer->fireMouseEvent(mouse(MouseEventAction::Moved, 0, 0, MouseButton::None));
    producer->fireMouseWheelEvent(wheel(ScrollPhase::Ended, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"behind:moved", "listener", "behind:scroll"}));
    EXPECT_EQ(behind.getMouseEventProducer(), producer);
    EXPECT_EQ(ahead.getMouseEventProducer(), nullptr);
}

// Neither keeps the other alive, and whichever goes first is never reached
// through the other: a controller leaves its producer's lists and capture.
TEST(cMouseControllerTest, DestroyedControllerOrProducerIsNeverCalled) {
    std::vector<std::string> log;
    auto producer = std::make_shared<cTestMouseProducer>();
    {
        // Goes out of scope while attached and holding the capture, so its destruction has to undo
        // both.
        cRecordingMouseController gone("gone", &log);
        gone.setMouseEventProducer(producer, true);
        ASSERT_TRUE(gone.captureMouse());
    }
    EXPECT_FALSE(producer->hasMouseCapture());
    EXPECT_FALSE(producer->mouseEvent.hasListeners());
    EXPECT_FALSE(producer->mouseWheelEvent.hasListeners());
    producer->fireMouseEvent(mouse(MouseEventAction::Moved, 0, 0, MouseButton::None));

    cRecordingMouseController stays("stays", &log);
    stays.setMouseEventProducer(producer, false);
    // The weak pointer shows that the controller holds no share in the producer: dropping the one
    // strong pointer destroys it at once, and the controller then reports null instead of a
    // dangling address.
    std::weak_ptr<cTestMouseProducer> watch = producer;
    producer.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(stays.getMouseEventProducer(), nullptr);
    // Taking the capture sent the one entered line. Neither the destruction during capture nor the
    // later move added another.
    EXPECT_EQ(log, std::vector<std::string>{"gone:entered"});
}

TEST(cMouseControllerTest, CaptureGoesThroughTheDispatcher) {
    std::vector<std::string> log;
    auto producer = std::make_shared<cTestMouseProducer>();
    cRecordingMouseController captor("C", &log);
    // Taking and releasing the capture are reported as entered and exited events, and these pass
    // the action filter as well: with Dragged set they arrive as unmatched, and the drag between
    // them as matched.
    captor.setActionFilter(MouseEventAction::Dragged);
    captor.setMouseEventProducer(producer, true);
    ASSERT_TRUE(captor.captureMouse());
    producer->fireMouseEvent(mouse(MouseEventAction::Dragged, 1, 1));
    ASSERT_TRUE(captor.releaseMouse());
    EXPECT_EQ(log, (std::vector<std::string>{"C:unmatched entered", "C:dragged", "C:unmatched exited"}));
}

// Gives preset answers and counts the gestures it receives, so a test can tell a controller that
// answered zero from one that was not called.
class cRecordingGestureController : public cGestureController {
public:
    GestureEventAction handleGestureEvent(const cGestureEvent&) override {
        ++gestures;
        return answer;
    }
    // Adds its flag to the value passed in, so flags that were already set survive.
    void handleTapBehaviorRequest(const cGestureEvent&, TapBehavior& behavior, Inset<float>&) override {
        behavior |= RecognisePressAndHold;
    }
    bool claimsGesture() override { return claims; }

    int gestures = 0;
    // Not zero by default, so that a zero result stands out as coming from somewhere else.
    GestureEventAction answer = RequireMinimumFingerCount;
    bool claims = true;
};

TEST(cGestureControllerTest, DisabledControllerAnswersZeroButStillAnswersQuestions) {
    auto producer = std::make_shared<cGestureEventProducer>();
    cRecordingGestureController controller;
    controller.setGestureEventProducer(producer, false);
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 2)), RequireMinimumFingerCount);

    controller.setEnabled(false);
    // With the only controller disabled the action stays zero, and the count remaining at 1 shows
    // that the handler did not run.
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 2)), 0);
    EXPECT_EQ(controller.gestures, 1);
    // The tap behaviour request and the claim are questions, not gestures, and reach the
    // controller even while it is disabled.
    TapBehavior behavior = TapsRecognised;
    Inset<float> inset;
    producer->requestTapBehavior(gesture(GestureKind::ContactBegan, 0, 0, 1), behavior, inset);
    EXPECT_EQ(behavior, TapsRecognised | RecognisePressAndHold);
    bool claimed = false;
    producer->gestureClaim.fire(claimed);
    EXPECT_TRUE(claimed);

    controller.setReceiveGesturesWhileDisabled(true);
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 2)), RequireMinimumFingerCount);
}

TEST(cGestureControllerTest, LaterClaimAnswerOverwritesAndOrderFollowsFirst) {
    auto producer = std::make_shared<cGestureEventProducer>();
    cRecordingGestureController claims, declines, ahead;
    declines.claims = false;
    declines.answer = 0;
    ahead.answer = RequireFingerCount;
    claims.setGestureEventProducer(producer, false);
    declines.setGestureEventProducer(producer, false);
    bool claimed = false;
    // Both controllers write into the same bool in the order they were attached: claims sets true,
    // then declines sets false, and that is what remains.
    producer->gestureClaim.fire(claimed);
    EXPECT_FALSE(claimed);

    // The last listener's answer is the one returned.
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 1)), 0);
    // Now first in line, ahead has its RequireFingerCount overwritten by the later answers, so the
    // result stays 0; its counter proves that it was called.
    ahead.setGestureEventProducer(producer, true);
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 1)), 0);
    EXPECT_EQ(ahead.gestures, 1);
    // This leaves ahead and then claims, so RequireMinimumFingerCount comes out. Had ahead been
    // placed last, the result would be its RequireFingerCount.
    declines.setGestureEventProducer(nullptr, false);
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 1)), RequireMinimumFingerCount);
}

TEST(cGestureControllerTest, DestroyedControllerLeavesItsProducer) {
    auto producer = std::make_shared<cGestureEventProducer>();
    {
        cRecordingGestureController gone;
        // Attached twice on purpose: destruction must not leave a second registration behind in
        // one of the three lists checked below.
        gone.setGestureEventProducer(producer, true);
        gone.setGestureEventProducer(producer, true);
    }
    EXPECT_FALSE(producer->gestureEvent.hasListeners());
    EXPECT_FALSE(producer->tapBehaviorRequest.hasListeners());
    EXPECT_FALSE(producer->gestureClaim.hasListeners());
    EXPECT_EQ(producer->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 1)), 0);
}

}  // namespace
