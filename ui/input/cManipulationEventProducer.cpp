/*
 * Turns mouse events and gesture events into one set of outgoing events. Both handlers share their
 * state: mPhase tells whether a manipulation is running, mDragAction how the drag was accepted,
 * and the press time and locations are what later events are measured from. A press or a new
 * contact resets this state. The first drag that a listener does not refuse fires Began, later
 * ones Changed, and the release Ended; a release without an accepted drag fires a touch instead.
 * Finger-count listeners can hold gesture updates back through a filter.
 */
#include "ui/input/cManipulationEventProducer.h"

#include "host/window/messages.h"

#include <chrono>
#include <cmath>

namespace zemUI {
namespace {

host::cClock::TimePoint now() {
    return host::messageClock()->now();
}

// Toward zero, as gesture locations become integers.
Point2<int> truncated(const Point2<float>& location) {
    return {static_cast<int>(location.x), static_cast<int>(location.y)};
}

// Keeps the low eight bits, the width of the finger count in the records: 2 stays 2, 258 would
// also become 2.
std::uint8_t lowByte(std::int32_t count) {
    return static_cast<std::uint8_t>(count & 0xFF);
}

Vector2<float> difference(const Point2<int>& to, const Point2<int>& from) {
    return {static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y)};
}

// A vector of length 0 stays as it is.
Vector2<float> unitFrom(const Point2<int>& origin, const Point2<int>& point) {
    // For example, origin (0, 0) and point (3, 4) give length 5 and the result (0.6, 0.8). The
    // length test avoids a division by zero when the point lies on the origin.
    const Vector2<float> v = difference(point, origin);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2<float>(v.x / length, v.y / length) : v;
}

// For two unit vectors this is the sine of the angle from a to b: (1, 0) and (0, 1) give 1,
// swapped they give -1, and equal directions give 0.
float cross(const Vector2<float>& a, const Vector2<float>& b) {
    return a.x * b.y - a.y * b.x;
}

sGestureInformation gestureInformation(Point2<int> location, std::uint8_t fingers) {
    return {location, MouseButton::None, 0, fingers, EventSource::Gesture};
}

}  // namespace

cManipulationEventProducer::~cManipulationEventProducer() = default;

void cManipulationEventProducer::handleMouseEvent(const cMouseEvent& event) {
    const Point2<int>& point = event.point();
    // Carries the modifiers held at the press, not those of the current event, so the touches of
    // one press agree even if a modifier key changes in between.
    const auto mouseAt = [&](MouseButton button) {
        return sGestureInformation(point, button, mPressModifiers, 0, EventSource::Mouse);
    };
    switch (event.action()) {
        case MouseEventAction::None:
        case MouseEventAction::Clicked:
            fireTouch(mouseAt(event.button()), TouchAction::Tapped, elapsedSeconds());
            break;
        case MouseEventAction::DoubleClicked:
            // Clears the drag action so that the release that follows is reported as a touch, not
            // as the end of a manipulation.
            mDragAction = DragTargetAction::None;
            fireTouch(mouseAt(event.button()), TouchAction::DoubleTapped, elapsedSeconds());
            break;
        case MouseEventAction::Dragged:
            // A refused drag leaves the phase at Ended, so the next Dragged event asks again. Once
            // accepted, Began is fired a single time and the phase moves to Changed, which skips
            // the question for the rest of the drag.
            if (mPhase == Phase::Ended) {
                if (askDragTarget(mPressButton, mPressModifiers) == DragTargetAction::None) break;
                mPhase = Phase::Began;
                fireMouseManipulation(event);
                mPhase = Phase::Changed;
            } else if (mPhase == Phase::Changed) {
                fireMouseManipulation(event);
            }
            break;
        case MouseEventAction::Entered: break;
        case MouseEventAction::Exited:
            // The pointer has left, so listeners get the fixed location (-1, 0) and inside false
            // instead of the event's own point.
            fireHitTest({-1, 0}, event.modifiers(), EventSource::Mouse, false);
            break;
        case MouseEventAction::Moved:
            fireHitTest(point, event.modifiers(), EventSource::Mouse, true);
            break;
        case MouseEventAction::Pressed:
            mDragAction = DragTargetAction::None;
            // Ended here means that no drag has been accepted yet; the first Dragged event depends
            // on it to ask the question.
            mPhase = Phase::Ended;
            mPressButton = event.button();
            mFingerCount = 0;
            // Last location starts at the press, so the first drag's delta includes the whole way
            // from there.
            mPressLocation = mLastLocation = point;
            mPressTime = now();
            mPressModifiers = event.modifiers();
            fireTouch(mouseAt(mPressButton), TouchAction::Contact, 0.0f);
            break;
        case MouseEventAction::PressedAndHeld:
            mDragAction = DragTargetAction::None;
            fireTouch(mouseAt(mPressButton), TouchAction::Held, elapsedSeconds());
            break;
        case MouseEventAction::Released:
            // Set before firing, because fireMouseManipulation copies mPhase into the record and
            // listeners need to see Ended.
            mPhase = Phase::Ended;
            if (mDragAction != DragTargetAction::None)
                fireMouseManipulation(event);
            else
                fireTouch(mouseAt(mPressButton), TouchAction::Released, elapsedSeconds());
            // Reset only after the release was fired, so listeners can still read pressButton()
            // during it.
            mPressButton = MouseButton::None;
            break;
        case MouseEventAction::Scroll: handleScroll(event); break;
    }
}

void cManipulationEventProducer::handleScroll(const cMouseEvent& event) {
    const Vector2<float>& delta = event.wheelDelta();
    switch (event.scrollPhase()) {
        // Began restarts the running sum, and later phases add to it: deltas (0, 2) then (0, 3)
        // report net translations (0, 2) and (0, 5). Any phase other than these three returns
        // without an event and leaves mPhase alone.
        case ScrollPhase::Began: mScrollTranslation = delta; break;
        case ScrollPhase::Changed:
        case ScrollPhase::Ended:
            mScrollTranslation.x += delta.x;
            mScrollTranslation.y += delta.y;
            break;
        default: return;
    }
    mPhase = event.scrollPhase();
    ManipulationEventArg record;
    static_cast<sGestureInformation&>(record) =
        sGestureInformation(event.point(), event.button(), event.modifiers(), 0, EventSource::Mouse);
    record.deltaTranslation = delta;
    record.netTranslation = mScrollTranslation;
    record.phase = mPhase;
    manipulationEvent.fire(record);
}

GestureEventAction cManipulationEventProducer::handleGestureEvent(const cGestureEvent& event) {
    const Point2<int> location = truncated(event.location());
    const std::uint8_t fingers = lowByte(event.fingerCount());
    const sGestureInformation information = gestureInformation(location, fingers);
    switch (event.kind()) {
        case GestureKind::Tap:
            mDragAction = DragTargetAction::None;
            fireTouch(information, TouchAction::Tapped, elapsedSeconds());
            break;
        case GestureKind::DoubleTap:
            mDragAction = DragTargetAction::None;
            fireTouch(information, TouchAction::DoubleTapped, elapsedSeconds());
            break;
        case GestureKind::EndedWithoutTap:
            mDragAction = DragTargetAction::None;
            // A contact whose finger count the filter rejects ends without this touch. A Delay
            // filter does not suppress it, since fingerCountFiltered judges counts only.
            if (!fingerCountFiltered(fingers)) fireTouch(information, TouchAction::NoTapped, elapsedSeconds());
            break;
        case GestureKind::PressAndHold: fireTouch(information, TouchAction::Held, elapsedSeconds()); break;
        case GestureKind::Update: handleGestureUpdate(event); break;
        case GestureKind::ContactBegan:
            mDragAction = DragTargetAction::None;
            mPhase = Phase::Ended;
            // Set before the events below, so listeners that call fingerCount() already see the
            // new contact.
            mFingerCount = fingers;
            // The native side stamps a contact's beginning with no time;
            // counting from here keeps contact times the time since the
            // contact began, as for the mouse.
            mPressTime = now();
            mPressLocation = mLastLocation = location;
            // The old contact's filter type must go before changeFingerCount, which offers the
            // current filter to the listeners as the default answer.
            mFingerFilter = FingerCountFilter::None;
            fireHitTest(location, 0, EventSource::Gesture, true);
            fireTouch(information, TouchAction::Contact, 0.0f);
            changeFingerCount(0, fingers);
            break;
        case GestureKind::ContactEnded:
            mPhase = Phase::Ended;
            // handleGestureUpdate sets the drag action when a manipulation starts, so it tells
            // here whether to close a manipulation or to report a plain release.
            if (mDragAction == DragTargetAction::None)
                fireTouch(information, TouchAction::Released, elapsedSeconds());
            else
                manipulationEvent.fire(manipulationFromGesture(event, Phase::Ended));
            break;
        default: break;
    }
    return 0;
}

void cManipulationEventProducer::handleGestureUpdate(const cGestureEvent& event) {
    const std::uint8_t fingers = lowByte(event.fingerCount());
    // Must come before the filter test: listeners may answer the change with a new filter, which
    // then applies to this same update.
    if (fingers != mFingerCount) changeFingerCount(mFingerCount, fingers);
    // Delay compares the event's time with the filter value; the other filters compare the finger
    // count. An update held back here leaves the phase untouched, so a manipulation can still
    // begin with a later one.
    if (mFingerFilter == FingerCountFilter::Delay ? event.time() < mFilterValue : fingerCountFiltered(mFingerCount))
        return;
    if (mPhase == Phase::Ended) {
        // Several fingers skip the question and keep this value. For one finger askDragTarget
        // overwrites it, and a refusal leaves None, so the next update asks again.
        mDragAction = DragTargetAction::Translate;
        // One finger drags like the mouse; more fingers always manipulate.
        if (mFingerCount == 1 && askDragTarget(MouseButton::None, 0) == DragTargetAction::None) return;
        mPhase = Phase::Began;
        manipulationEvent.fire(manipulationFromGesture(event, Phase::Began));
        mPhase = Phase::Changed;
    } else if (mPhase == Phase::Changed) {
        ManipulationEventArg record = manipulationFromGesture(event, Phase::Changed);
        // The gesture's own translation is dropped and the turn is computed from the locations, as
        // for a mouse. Began does not move mLastLocation, so the first delta here counts from the
        // contact's start.
        if (mFingerCount == 1 && mDragAction == DragTargetAction::Rotate) {
            record.deltaTranslation = {};
            record.netTranslation = {};
            setRotation(record, record.location);
            mLastLocation = record.location;
        }
        manipulationEvent.fire(record);
    }
}

void cManipulationEventProducer::handleTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior,
                                                          Inset<float>& inset) {
    TapBehaviorRequestArg record;
    static_cast<sGestureInformation&>(record) =
        gestureInformation(truncated(event.location()), lowByte(event.fingerCount()));
    // The caller's values go in as defaults, so a request that no listener answers comes back
    // unchanged.
    record.tapBehavior = behavior;
    record.inset = inset;
    tapBehaviorRequestEvent.fire(record);
    behavior = record.tapBehavior;
    inset = record.inset;
}

float cManipulationEventProducer::elapsedSeconds() const {
    return std::chrono::duration<float>(now() - mPressTime).count();
}

void cManipulationEventProducer::fireTouch(const sGestureInformation& information, TouchAction action,
                                           float contactTime) {
    touchEvent.fire(TouchEventArg(information, action, contactTime));
}

void cManipulationEventProducer::fireHitTest(Point2<int> location, ModifierFlags modifiers, EventSource source,
                                             bool inside) {
    hitTestEvent.fire(HitTestEventArg{location, modifiers, source, inside});
}

// A touch drag asks as the mouse does, without button or modifiers.
DragTargetAction cManipulationEventProducer::askDragTarget(MouseButton button, ModifierFlags modifiers) {
    DragNotificationEventArg record;
    static_cast<sGestureInformation&>(record) =
        sGestureInformation(mPressLocation, button, modifiers, 0, EventSource::Mouse);
    // Translate about the press location is the default answer: with no listener connected, a drag
    // is accepted as a translation.
    record.targetAction = DragTargetAction::Translate;
    record.rotateOrigin = mPressLocation;
    dragNotificationEvent.fire(record);
    mDragAction = record.targetAction;
    if (mDragAction != DragTargetAction::None) mRotateOrigin = record.rotateOrigin;
    return mDragAction;
}

void cManipulationEventProducer::fireMouseManipulation(const cMouseEvent& event) {
    const Point2<int>& current = event.point();
    ManipulationEventArg record;
    static_cast<sGestureInformation&>(record) =
        sGestureInformation(current, event.button(), event.modifiers(), 0, EventSource::Mouse);
    // With a press at (10, 10), a drag to (13, 14) gives delta and net (3, 4); a further drag to
    // (15, 14) gives delta (2, 0) and net (5, 4). A rotation leaves both translations at their
    // defaults.
    if (mDragAction == DragTargetAction::Translate) {
        record.deltaTranslation = difference(current, mLastLocation);
        record.netTranslation = difference(current, mPressLocation);
    } else if (mDragAction == DragTargetAction::Rotate) {
        setRotation(record, current);
    }
    record.phase = mPhase;
    manipulationEvent.fire(record);
    // Moved on only after the record is made, since both the translation and the rotation delta
    // are measured from the previous location.
    mLastLocation = current;
}

ManipulationEventArg cManipulationEventProducer::manipulationFromGesture(const cGestureEvent& event,
                                                                         Phase phase) const {
    ManipulationEventArg record;
    static_cast<sGestureInformation&>(record) =
        gestureInformation(truncated(event.location()), lowByte(event.fingerCount()));
    record.deltaTranslation = event.deltaTranslation();
    record.deltaRotateAngle = event.deltaRotation();
    record.deltaScale = event.scale();
    record.netTranslation = event.netTranslation();
    record.netRotateAngle = event.netRotation();
    // A gesture reports one scale, the whole contact's.
    record.netScale = event.scale();
    record.phase = phase;
    return record;
}

// Reads mLastLocation, so callers must update that only afterwards. With the origin at (0, 0), a
// last location of (0, 5) and a current one of (5, 0), the delta is 1.
void cManipulationEventProducer::setRotation(ManipulationEventArg& record, Point2<int> current) const {
    const Vector2<float> press = unitFrom(mRotateOrigin, mPressLocation);
    const Vector2<float> last = unitFrom(mRotateOrigin, mLastLocation);
    const Vector2<float> now = unitFrom(mRotateOrigin, current);
    record.deltaRotateAngle = cross(now, last);
    record.netRotateAngle = cross(now, press);
}

// The filter travels in the record both ways: listeners see the current one and may replace it,
// and without an answer it stays in force. The count is stored before firing, so fingerCount() is
// already the new one.
void cManipulationEventProducer::changeFingerCount(std::uint8_t previous, std::uint8_t current) {
    FingerCountChangedEventArg record;
    record.previousCount = previous;
    record.currentCount = current;
    record.filterType = mFingerFilter;
    record.filterValue = mFilterValue;
    mFingerCount = current;
    fingerCountChangedEvent.fire(record);
    mFingerFilter = record.filterType;
    mFilterValue = record.filterValue;
}

// With a filter value of 2, the minimum filter rejects 1 and lets 2 and 3 pass, while the required
// filter rejects 3 as well. None and Delay reject no count.
bool cManipulationEventProducer::fingerCountFiltered(std::uint8_t count) const {
    switch (mFingerFilter) {
        case FingerCountFilter::MinimumFingerCount: return count < mFilterValue;
        case FingerCountFilter::RequiredFingerCount: return count != mFilterValue;
        default: return false;
    }
}

}  // namespace zemUI
