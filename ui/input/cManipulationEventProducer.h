#pragma once

#include "ui/input/ManipulationEventArgs.h"
#include "ui/input/cGestureEvent.h"
#include "ui/input/cMouseEvent.h"

#include "core/EventBase.h"

#include "host/time/clock.h"

#include <cstdint>

namespace zemUI {

// The manipulation recogniser: fed the mouse and the gesture events of one
// view, it makes a single stream that does not care whether a mouse or
// fingers made it: hover (hit tests), touches (contact, tap, double tap,
// hold, release), the question how a drag is taken, finger-count changes
// answered with a filter, and manipulations (translation, rotation, scale in
// began, changed and ended phases).
//
// Owned by its graphics view or overlay controller, which connect or call
// the three handlers; main thread only. Contact times are seconds on the
// message clock since the press or the contact began, whatever the time of
// day.
class cManipulationEventProducer {
public:
    cManipulationEventProducer() = default;
    cManipulationEventProducer(const cManipulationEventProducer&) = delete;
    cManipulationEventProducer& operator=(const cManipulationEventProducer&) = delete;
    virtual ~cManipulationEventProducer();

    virtual void handleMouseEvent(const cMouseEvent& event);
    // Always 0: the recogniser asks nothing of the native gesture producer.
    // Answering like a gesture controller lets one class be both.
    virtual GestureEventAction handleGestureEvent(const cGestureEvent& event);
    // Passes the question to tapBehaviorRequestEvent and the answer back.
    virtual void handleTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset);

    zemCore::EventBase<const HitTestEventArg&> hitTestEvent;
    zemCore::EventBase<TapBehaviorRequestArg&> tapBehaviorRequestEvent;
    zemCore::EventBase<const TouchEventArg&> touchEvent;
    zemCore::EventBase<FingerCountChangedEventArg&> fingerCountChangedEvent;
    zemCore::EventBase<DragNotificationEventArg&> dragNotificationEvent;
    zemCore::EventBase<const ManipulationEventArg&> manipulationEvent;

    // The button of the current mouse press; None between presses.
    MouseButton pressButton() const { return mPressButton; }
    // Contacts of the current gesture; 0 for mouse input.
    std::uint8_t fingerCount() const { return mFingerCount; }

private:
    // No manipulation is running while the phase is Ended.
    using Phase = ScrollPhase;

    void handleScroll(const cMouseEvent& event);
    void handleGestureUpdate(const cGestureEvent& event);
    // Seconds since the press or the contact began.
    float elapsedSeconds() const;
    void fireTouch(const sGestureInformation& information, TouchAction action, float contactTime);
    void fireHitTest(Point2<int> location, ModifierFlags modifiers, EventSource source, bool inside);
    // Asks how the drag that began at the press location is taken; the
    // answer becomes the drag action (and, unless refused, the rotate
    // origin).
    DragTargetAction askDragTarget(MouseButton button, ModifierFlags modifiers);
    void fireMouseManipulation(const cMouseEvent& event);
    ManipulationEventArg manipulationFromGesture(const cGestureEvent& event, Phase phase) const;
    // The sines of the turn from the press location and from the last
    // location to the current point, about the rotate origin.
    void setRotation(ManipulationEventArg& record, Point2<int> current) const;
    void changeFingerCount(std::uint8_t previous, std::uint8_t current);
    bool fingerCountFiltered(std::uint8_t count) const;

    MouseButton mPressButton = MouseButton::None;
    ModifierFlags mPressModifiers = 0;
    std::uint8_t mFingerCount = 0;
    DragTargetAction mDragAction = DragTargetAction::None;
    Phase mPhase = Phase::Ended;
    Point2<int> mPressLocation;
    host::cClock::TimePoint mPressTime;
    Vector2<float> mScrollTranslation;
    Point2<int> mRotateOrigin;
    Point2<int> mLastLocation;
    FingerCountFilter mFingerFilter = FingerCountFilter::None;
    std::int32_t mFilterValue = 0;
};

}  // namespace zemUI
