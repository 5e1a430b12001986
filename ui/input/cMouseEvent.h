#pragma once

#include "ui/input/InputEventTypes.h"

#include "core/math/Point2.h"
#include "core/math/Vector2.h"

namespace zemUI {

using zemMath::Point2;
using zemMath::Vector2;

// One mouse input of a component: made by the component's native peer (or by
// the mouse producer for its synthetic events), copied freely, delivered on
// the main thread. The handled flag is the one thing listeners change: they
// receive the event by const reference and set it to end the dispatch.
class cMouseEvent {
public:
    // No action, no button, at (0, 0), no scroll.
    cMouseEvent() = default;
    // wheelDelta: for Scroll, the amount in wheel notches (one notch is 1.0;
    // the vertical wheel sets y), else (0, 0). point: in the component's
    // logical units (1/96 inch).
    cMouseEvent(MouseEventAction action, MouseButton button, Point2<int> point, Vector2<float> wheelDelta,
                bool inverted, ScrollPhase phase, ModifierFlags modifiers);
    cMouseEvent(const cMouseEvent&) = default;
    cMouseEvent& operator=(const cMouseEvent&) = default;
    virtual ~cMouseEvent();

    MouseEventAction action() const { return mAction; }
    void setAction(MouseEventAction action) { mAction = action; }
    // The button of a press, release or drag; None otherwise.
    MouseButton button() const { return mButton; }
    const Point2<int>& point() const { return mPoint; }
    const Vector2<float>& wheelDelta() const { return mWheelDelta; }
    // The device inverts the scroll direction; never on this platform.
    bool isInverted() const { return mInverted; }
    ScrollPhase scrollPhase() const { return mScrollPhase; }
    ModifierFlags modifiers() const { return mModifiers; }
    void setModifiers(ModifierFlags modifiers) { mModifiers = modifiers; }

    bool isHandled() const { return mHandled; }
    void setHandled(bool handled) const { mHandled = handled; }

private:
    MouseEventAction mAction = MouseEventAction::None;
    MouseButton mButton = MouseButton::None;
    Point2<int> mPoint;
    Vector2<float> mWheelDelta;
    bool mInverted = false;
    ScrollPhase mScrollPhase = ScrollPhase::None;
    ModifierFlags mModifiers = 0;
    mutable bool mHandled = false;
};

}  // namespace zemUI
