#pragma once

#include "ui/input/cGestureEvent.h"
#include "ui/input/cMouseEvent.h"
#include "ui/input/cMouseEventProducer.h"

#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace zemUITest {

using namespace std::chrono_literals;
using namespace zemUI;

// Each test runs on a message clock that stands still until the test moves
// it, with main-thread timers as in the program.
class cInputClockTest : public testing::Test {
protected:
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    }
    void TearDown() override {
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    // Moves the clock and handles what became due, as the main loop would.
    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        lumivorTesting::handlePendingMessages();
    }

    // Milliseconds since the test began.
    std::int64_t elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock->now() - mStart).count();
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();

private:
    host::cClock::TimePoint mStart = clock->now();
};

// The smallest concrete mouse producer: the cursor always at (0, 0).
class cTestMouseProducer : public cMouseEventProducer {
public:
    Point2<int> getMousePosition() const override { return {}; }
};

inline cMouseEvent mouse(MouseEventAction action, int x, int y, MouseButton button = MouseButton::Left,
                         ModifierFlags modifiers = 0) {
    return cMouseEvent(action, button, {x, y}, {}, false, ScrollPhase::None, modifiers);
}

inline cMouseEvent wheel(ScrollPhase phase, float dy, int x = 0, int y = 0) {
    return cMouseEvent(MouseEventAction::Scroll, MouseButton::None, {x, y}, {0.0f, dy}, false, phase, 0);
}

inline cGestureEvent gesture(GestureKind kind, float x, float y, int fingers) {
    cGestureEvent event(kind);
    event.setLocation({x, y});
    event.setFingerCount(fingers);
    return event;
}

// An update as the native producer makes it: movement since the previous
// update and since the contact began, milliseconds since the contact began.
inline cGestureEvent update(float x, float y, int fingers, Vector2<float> delta, Vector2<float> net,
                            std::int64_t time, float scale = 1.0f, float rotation = 0.0f) {
    cGestureEvent event = gesture(GestureKind::Update, x, y, fingers);
    event.setDeltaTranslation(delta);
    event.setNetTranslation(net);
    event.setTime(time);
    event.setScale(scale);
    event.setDeltaRotation(rotation);
    event.setNetRotation(rotation);
    return event;
}

}  // namespace zemUITest
