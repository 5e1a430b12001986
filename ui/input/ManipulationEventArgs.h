#pragma once

#include "ui/input/InputEventTypes.h"

#include "core/math/Inset.h"
#include "core/ManipulationEventArg.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"

#include <cstdint>

namespace zemUI {

using zemMath::Inset;
using zemMath::Point2;
using zemMath::Vector2;

// The records of the manipulation recogniser (cManipulationEventProducer):
// small values made for one firing on the main thread. Those passed by
// non-const reference carry answers back from the listeners. The common start
// (sGestureInformation) and the manipulation record itself are declared in
// core, below the scene graph's 3D manipulator that reads them.

// Hover: the pointer moved over the view (inside) or left it.
struct HitTestEventArg {
    Point2<int> location;
    ModifierFlags modifiers = 0;
    EventSource sourceEventType = EventSource::Mouse;
    bool inside = false;
};

struct TouchEventArg : sGestureInformation {
    TouchEventArg() = default;
    TouchEventArg(const sGestureInformation& information, TouchAction action, float contactTime)
        : sGestureInformation(information), action(action), contactTime(contactTime) {}

    TouchAction action = TouchAction::Contact;
    // Seconds since the press or the contact began.
    float contactTime = 0.0f;
};

// The question how a drag is taken; listeners change the target action and
// the rotate origin.
struct DragNotificationEventArg : sGestureInformation {
    DragTargetAction targetAction = DragTargetAction::Translate;
    Point2<int> rotateOrigin;
};

// The question which taps a contact may make; listeners change the bits and
// the tap area around the point where the contact began (all four 0: 40
// units on each side).
struct TapBehaviorRequestArg : sGestureInformation {
    TapBehavior tapBehavior = TapsRecognised;
    Inset<float> inset;
};

// The finger count of a gesture changed; listeners answer with the filter the
// following updates must pass.
struct FingerCountChangedEventArg {
    void setDelay(std::int32_t milliseconds) {
        filterType = FingerCountFilter::Delay;
        filterValue = milliseconds;
    }
    void setMinimumFingerCount(std::int32_t count) {
        filterType = FingerCountFilter::MinimumFingerCount;
        filterValue = count;
    }
    void setRequiredFingerCount(std::int32_t count) {
        filterType = FingerCountFilter::RequiredFingerCount;
        filterValue = count;
    }

    std::uint8_t previousCount = 0;
    std::uint8_t currentCount = 0;
    FingerCountFilter filterType = FingerCountFilter::None;
    std::int32_t filterValue = 0;
};

}  // namespace zemUI
