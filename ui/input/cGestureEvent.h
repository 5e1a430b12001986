#pragma once

#include "ui/input/InputEventTypes.h"

#include "core/math/Point2.h"
#include "core/math/Vector2.h"

#include <cstdint>

namespace zemUI {

using zemMath::Point2;
using zemMath::Vector2;

// One touch or pen input of a view, made by the native gesture producer from
// the platform's touch and pointer input and filled through the setters.
// Copied freely, main thread. Listeners receive it by const reference and may
// set two things: the handled flag, which ends the dispatch, and the finger
// count they require with a RequireFingerCount... answer.
//
// Elapsed times are milliseconds on the message clock (host::messageClock),
// which only moves forward: nothing turns negative when a contact lasts past
// the local midnight.
class cGestureEvent {
public:
    // Kind Tap, no fingers, times 0, scale 1, no axis locked, no movement,
    // at (0, 0), not handled, no finger count requested.
    cGestureEvent() = default;
    explicit cGestureEvent(GestureKind kind) : mKind(kind) {}
    cGestureEvent(const cGestureEvent&) = default;
    cGestureEvent& operator=(const cGestureEvent&) = default;
    virtual ~cGestureEvent();

    GestureKind kind() const { return mKind; }
    void setKind(GestureKind kind) { mKind = kind; }
    // Contacts involved; the recogniser keeps only the low byte.
    std::int32_t fingerCount() const { return mFingerCount; }
    void setFingerCount(std::int32_t count) { mFingerCount = count; }
    // For updates: when the contact began, in milliseconds since local
    // midnight (a time of day; the elapsed time below is measured on the
    // message clock). 0 for the other kinds.
    std::int64_t startTime() const { return mStartTime; }
    void setStartTime(std::int64_t milliseconds) { mStartTime = milliseconds; }
    // For updates: milliseconds since the contact began. 0 for the other
    // kinds.
    std::int64_t time() const { return mTime; }
    void setTime(std::int64_t milliseconds) { mTime = milliseconds; }
    float scale() const { return mScale; }
    void setScale(float scale) { mScale = scale; }
    // 2 while no axis is locked; after an axis-lock answer 0 when the first
    // change moved more across than along (horizontal), 1 for the other way
    // (vertical).
    std::int32_t axisLock() const { return mAxisLock; }
    void setAxisLock(std::int32_t axis) { mAxisLock = axis; }
    // Logical units: since the previous update and since the contact began.
    const Vector2<float>& deltaTranslation() const { return mDeltaTranslation; }
    void setDeltaTranslation(Vector2<float> delta) { mDeltaTranslation = delta; }
    const Vector2<float>& netTranslation() const { return mNetTranslation; }
    void setNetTranslation(Vector2<float> net) { mNetTranslation = net; }
    float deltaRotation() const { return mDeltaRotation; }
    void setDeltaRotation(float rotation) { mDeltaRotation = rotation; }
    float netRotation() const { return mNetRotation; }
    void setNetRotation(float rotation) { mNetRotation = rotation; }
    // Logical units of the view.
    const Point2<float>& location() const { return mLocation; }
    void setLocation(Point2<float> location) { mLocation = location; }

    bool isHandled() const { return mHandled; }
    void setHandled(bool handled) const { mHandled = handled; }
    // -1 until a listener that answers with a finger-count requirement names
    // the count it requires.
    std::int32_t requestedFingerCount() const { return mRequestedFingerCount; }
    void setRequestedFingerCount(std::int32_t count) const { mRequestedFingerCount = count; }

private:
    GestureKind mKind = GestureKind::Tap;
    std::int32_t mFingerCount = 0;
    std::int64_t mStartTime = 0;
    std::int64_t mTime = 0;
    float mScale = 1.0f;
    std::int32_t mAxisLock = 2;
    Vector2<float> mDeltaTranslation;
    Vector2<float> mNetTranslation;
    float mDeltaRotation = 0.0f;
    float mNetRotation = 0.0f;
    Point2<float> mLocation;
    mutable bool mHandled = false;
    mutable std::int32_t mRequestedFingerCount = -1;
};

}  // namespace zemUI
