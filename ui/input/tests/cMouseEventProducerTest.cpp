/*
 * Drives a mouse producer with made-up events and checks whom it calls, in which order and when.
 * Mouse events pass along the ordinary listeners until one marks them handled, unless a captor has
 * taken the mouse and gets them alone. A press can also start a 300 ms hold, which is timed by the
 * fixture's clock, so the tests move time on with advance. Several tests compare a log shared by
 * their listeners, because the order across listeners is what counts.
 */
#include "ui/input/cMouseEventProducer.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zemUITest;

// A listener that writes down what it sees as "name:action@x,y".
struct sRecorder {
    std::string name;
    // Shared by the recorders of a test, so that it shows the order in which they were called.
    std::vector<std::string>* log;
    bool handles = false;
    void onMouse(const cMouseEvent& event) {
        log->push_back(name + ":" + getName(event.action()).toStdString() + "@" + std::to_string(event.point().x) +
                       "," + std::to_string(event.point().y));
        // A separate entry, so a log without it also proves that the event carried no Alt.
        if (event.modifiers() & AltModifier) log->push_back(name + ":alt");
        if (handles) event.setHandled(true);
    }
};

using cMouseEventProducerTest = cInputClockTest;

TEST_F(cMouseEventProducerTest, HandledStopsOrdinaryDispatchButNotWheel) {
    std::vector<std::string> log;
    sRecorder a{"A", &log}, b{"B", &log, true}, c{"C", &log};
    cTestMouseProducer producer;
    for (sRecorder* r : {&a, &b, &c}) {
        producer.mouseEvent.connect(r, &sRecorder::onMouse);
        producer.mouseWheelEvent.connect(r, &sRecorder::onMouse);
    }
    producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 1, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"A:pressed@1,2", "B:pressed@1,2"}));
    log.clear();
    producer.fireMouseWheelEvent(wheel(ScrollPhase::Changed, 1.0f, 3, 4));
    EXPECT_EQ(log, (std::vector<std::string>{"A:scroll@3,4", "B:scroll@3,4", "C:scroll@3,4"}));
    log.clear();
    // Off means off for both kinds of event, wheel included.
    producer.setMouseEnabled(false);
    producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 1, 2));
    producer.fireMouseWheelEvent(wheel(ScrollPhase::Changed, 1.0f));
    EXPECT_TRUE(log.empty());
}

// Each case presses at (5, 6) with Alt held at time 0, then sends further
// events at the given times; the hold time is 300 ms after the latest press.
TEST_F(cMouseEventProducerTest, OneHeldEventPerPressHeldWithoutOtherEvents) {
    struct sStep {
        std::int64_t at;
        MouseEventAction action;
    };
    struct sCase {
        const char* name;
        std::vector<sStep> after;
        std::vector<std::int64_t> heldAt;
    };
    // "pressed again" starts the hold anew: 200 + 300 = 500, with nothing at 300. An event at 299
    // still cancels the hold, while the release at 400 comes too late to matter.
    const sCase cases[] = {
        {"held", {}, {300}},
        {"moved first", {{100, MouseEventAction::Moved}}, {}},
        {"dragged first", {{299, MouseEventAction::Dragged}}, {}},
        {"released first", {{299, MouseEventAction::Released}}, {}},
        {"released after", {{400, MouseEventAction::Released}}, {300}},
        {"pressed again", {{200, MouseEventAction::Pressed}}, {500}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTestMouseProducer producer;
        producer.setPressAndHoldEnabled(true);
        std::vector<std::int64_t> heldAt;
        std::optional<cMouseEvent> held;
        producer.mouseEvent.addListener(1, [&](const cMouseEvent& event) {
            if (event.action() != MouseEventAction::PressedAndHeld) return;
            heldAt.push_back(elapsed());
            held = event;
            event.setHandled(true);
        });
        // The clock runs on from case to case, so times are compared relative to the first press.
        const std::int64_t start = elapsed();
        producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 5, 6, MouseButton::Right, AltModifier | ShiftModifier));
        // One-millisecond steps let an event due at 299 arrive just before the hold would fire at
        // 300.
        for (const sStep& step : c.after) {
            while (elapsed() < start + step.at) advance(1ms);
            producer.fireMouseEvent(mouse(step.action, 5, 6, MouseButton::Right, AltModifier | ShiftModifier));
        }
        while (elapsed() < start + 1000) advance(10ms);
        for (std::int64_t& time : heldAt) time -= start;
        EXPECT_EQ(heldAt, c.heldAt);
        // The held event repeats the point, button and modifiers of the press, except that Alt is
        // taken out.
        if (held) {
            EXPECT_EQ(held->point(), Point2<int>(5, 6));
            EXPECT_EQ(held->button(), MouseButton::Right);
            EXPECT_EQ(held->modifiers(), ShiftModifier);
        }
    }
}

TEST_F(cMouseEventProducerTest, DisablingPressAndHoldStopsPendingHold) {
    cTestMouseProducer producer;
    int held = 0;
    producer.mouseEvent.addListener(1, [&](const cMouseEvent& event) {
        held += event.action() == MouseEventAction::PressedAndHeld ? 1 : 0;
    });
    producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0));
    advance(400ms);
    EXPECT_EQ(held, 0);  // never enabled

    producer.setPressAndHoldEnabled(true);
    producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0));
    advance(100ms);
    // Drops the hold started 100 ms earlier; it would have been due 200 ms from here.
    producer.setPressAndHoldEnabled(false);
    advance(400ms);
    EXPECT_EQ(held, 0);

    producer.setPressAndHoldEnabled(true);
    producer.setPressAndHoldEnabled(true);  // no second tick listener
    producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0));
    advance(300ms);
    EXPECT_EQ(held, 1);
}

TEST_F(cMouseEventProducerTest, ProducerDestroyedWithPendingHoldCallsNobody) {
    int held = 0;
    {
        // Destroyed before the hold is due. The listener counts every action, so a late call would
        // make held 2.
        cTestMouseProducer producer;
        producer.setPressAndHoldEnabled(true);
        producer.mouseEvent.addListener(1, [&](const cMouseEvent&) { ++held; });
        producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 0, 0));
    }
    advance(400ms);
    EXPECT_EQ(held, 1);  // the press itself
}

TEST_F(cMouseEventProducerTest, CaptureTakesEveryEventAndReleaseGivesThemBack) {
    std::vector<std::string> log;
    sRecorder ordinary{"O", &log}, captor{"C", &log}, early{"E", &log};
    cTestMouseProducer producer;
    std::vector<bool> inside;
    producer.mouseInsideChanged.addListener(1, [&](bool value) { inside.push_back(value); });
    producer.mouseEvent.connect(&early, &sRecorder::onMouse);
    producer.mouseEvent.connectFirst(&captor, &sRecorder::onMouse);  // called first before the capture
    producer.mouseEvent.connect(&ordinary, &sRecorder::onMouse);
    producer.setMouseInside(true);
    // Gives the producer a last point, with Alt down. The exited and entered events made on
    // capture reuse (7, 8) but not Alt, or the log would hold ":alt" entries.
    producer.fireMouseEvent(mouse(MouseEventAction::Moved, 7, 8, MouseButton::None, AltModifier));
    log.clear();

    // The captor is an ordinary listener too, yet the log has no "C:exited": it leaves that list
    // before the others are told of the exit, and hears of its own entry last.
    ASSERT_TRUE(producer.captureMouse(&captor, &sRecorder::onMouse));
    EXPECT_EQ(log, (std::vector<std::string>{"E:exited@7,8", "O:exited@7,8", "C:entered@7,8"}));
    EXPECT_EQ(inside, (std::vector<bool>{true, false}));
    // One captor at a time: a second capture is refused.
    EXPECT_FALSE(producer.captureMouse(&ordinary, &sRecorder::onMouse));

    log.clear();
    ordinary.handles = true;  // the capture list ignores the flag anyway
    producer.fireMouseEvent(mouse(MouseEventAction::Pressed, 9, 9));
    producer.fireMouseEvent(mouse(MouseEventAction::Dragged, 10, 11));
    EXPECT_EQ(log, (std::vector<std::string>{"C:pressed@9,9", "C:dragged@10,11"}));
    ordinary.handles = false;

    log.clear();
    // The drag moved the last point to (10, 11), which the release events carry. The captor is
    // told first and rejoins the others only after their entry, so it gets no "entered".
    ASSERT_TRUE(producer.releaseMouse(&captor, &sRecorder::onMouse));
    EXPECT_EQ(log, (std::vector<std::string>{"C:exited@10,11", "E:entered@10,11", "O:entered@10,11"}));
    EXPECT_EQ(inside, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(producer.releaseMouse(&captor, &sRecorder::onMouse));

    // Back among the ordinary listeners, behind those connected before it.
    log.clear();
    producer.fireMouseEvent(mouse(MouseEventAction::Moved, 1, 1, MouseButton::None));
    EXPECT_EQ(log, (std::vector<std::string>{"E:moved@1,1", "O:moved@1,1", "C:moved@1,1"}));
}

// A captor that releases again while it is told of its release changes
// nothing more: the ordinary listeners see one entry.
TEST_F(cMouseEventProducerTest, ReleaseFromInsideReleaseIsRefused) {
    cTestMouseProducer producer;
    // Passes itself and the same method again, so the refusal comes from the release already being
    // under way and not from a mismatch.
    struct sCaptor {
        cTestMouseProducer* producer;
        std::vector<bool> nested;
        void onMouse(const cMouseEvent& event) {
            if (event.action() == MouseEventAction::Exited)
                nested.push_back(producer->releaseMouse(this, &sCaptor::onMouse));
        }
    } captor{&producer, {}};
    // Counted by an ordinary listener, since the entry after a release goes to those and not to
    // the captor.
    int entries = 0;
    producer.mouseEvent.addListener(1, [&](const cMouseEvent& event) {
        entries += event.action() == MouseEventAction::Entered ? 1 : 0;
    });
    ASSERT_TRUE(producer.captureMouse(&captor, &sCaptor::onMouse));
    EXPECT_TRUE(producer.releaseMouse(&captor, &sCaptor::onMouse));
    EXPECT_EQ(captor.nested, std::vector<bool>{false});
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(producer.hasMouseCapture());
}

}  // namespace
