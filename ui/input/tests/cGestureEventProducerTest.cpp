/*
 * Listens on gesture producers directly and checks how a gesture is dispatched, who is the current
 * touch target and what the enabled switch holds back. A contact makes its producer the target and
 * tells the former one that it is no longer active. The target and the pen switch are static, so
 * they are shared by the producers of the process and carry over from one test to the next.
 */
#include "ui/input/cGestureEventProducer.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUITest;

TEST(cGestureEventProducerTest, ContactMakesTheProducerTheOnlyActiveOne) {
    std::vector<std::string> log;
    // Held by pointer so that it can be destroyed while it is the touch target.
    auto first = std::make_unique<cGestureEventProducer>();
    cGestureEventProducer second;
    first->activeChanged.addListener(1, [&](bool active) { log.push_back(std::string("first ") + (active ? "on" : "off")); });
    second.activeChanged.addListener(1, [&](bool active) { log.push_back(std::string("second ") + (active ? "on" : "off")); });

    first->fireGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 1));
    first->fireGestureEvent(gesture(GestureKind::Update, 0, 0, 1));  // no change of target
    second.fireGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 1));
    // A repeated contact on the same target still counts as a new one: the producer is switched
    // off and on again, which gives the last two lines of the log.
    second.fireGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "first off", "second on", "second off", "second on"}));
    EXPECT_EQ(cGestureEventProducer::currentTouchTarget(), &second);

    // A target that goes is forgotten, and the next contact reaches nobody
    // through it.
    first->fireGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 1));
    // Destroying the target must clear the static pointer. The next contact then logs just "second
    // on", with no "first off" sent to the destroyed producer.
    first.reset();
    EXPECT_EQ(cGestureEventProducer::currentTouchTarget(), nullptr);
    log.clear();
    second.fireGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 1));
    EXPECT_EQ(log, std::vector<std::string>{"second on"});
}

TEST(cGestureEventProducerTest, DispatchStopsWhenHandledAndReturnsTheAction) {
    cGestureEventProducer producer;
    std::vector<int> called;
    producer.gestureEvent.addListener(1, [&](const cGestureEvent&, GestureEventAction& action) {
        called.push_back(1);
        EXPECT_EQ(action, 0);
        action = RequireFingerCount;
    });
    producer.gestureEvent.addListener(2, [&](const cGestureEvent& event, GestureEventAction&) {
        called.push_back(2);
        event.setRequestedFingerCount(2);
        // Marking the event handled ends the dispatch after this listener. The third one would
        // reset the action to 0, so both the list of calls and the returned action would betray it
        // running. The event is const and still takes these answers, which the caller reads
        // afterwards.
        event.setHandled(true);
    });
    producer.gestureEvent.addListener(3, [&](const cGestureEvent&, GestureEventAction& action) {
        called.push_back(3);
        action = 0;
    });
    const cGestureEvent event = gesture(GestureKind::Update, 0, 0, 2);
    EXPECT_EQ(producer.fireGestureEvent(event), RequireFingerCount);
    EXPECT_EQ(called, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.requestedFingerCount(), 2);
}

TEST(cGestureEventProducerTest, DisabledProducerCallsNobody) {
    cGestureEventProducer producer;
    int calls = 0;
    producer.gestureEvent.addListener(1, [&](const cGestureEvent&, GestureEventAction& action) {
        ++calls;
        action = 3;
    });
    producer.tapBehaviorRequest.addListener(1, [&](const cGestureEvent&, TapBehavior& behavior, Inset<float>&) {
        ++calls;
        behavior = 0;
    });
    // Activation is counted too, because a contact on a disabled producer must not make it active.
    producer.activeChanged.addListener(1, [&](bool) { ++calls; });
    producer.setGestureEnabled(false);
    EXPECT_EQ(producer.fireGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 1)), 0);
    // Passed by reference, so it has to keep this value when nobody is asked.
    TapBehavior behavior = TapsRecognised;
    Inset<float> inset;
    producer.requestTapBehavior(gesture(GestureKind::ContactBegan, 0, 0, 1), behavior, inset);
    EXPECT_EQ(behavior, TapsRecognised);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(producer.isActive());

    producer.setGestureEnabled(true);
    producer.requestTapBehavior(gesture(GestureKind::ContactBegan, 0, 0, 1), behavior, inset);
    EXPECT_EQ(behavior, 0);
}

TEST(cGestureEventProducerTest, PenSwitchIsProcessWide) {
    EXPECT_FALSE(cGestureEventProducer::isPenInputDisabled());
    cGestureEventProducer::setPenInputDisabled(true);
    EXPECT_TRUE(cGestureEventProducer::isPenInputDisabled());
    // Put back because the switch would otherwise still be on for tests that run later in the
    // process.
    cGestureEventProducer::setPenInputDisabled(false);
}

}  // namespace
