#pragma once

#include "ui/InputEventTypes.h"

#include "core/Inset.h"
#include "core/Point2.h"
#include "core/Vector2.h"

#include <cstdint>

namespace zemUI {

using zemMath::Inset;
using zemMath::Point2;
using zemMath::Vector2;

// The records of the manipulation recogniser (cManipulationEventProducer):
// small values made for one firing on the main thread. Those passed by
// non-const reference carry answers back from the listeners.

// Where and how an input was made; the start of every record but the hit
// test. Gestures have no button and no modifiers; mouse input no fingers.
struct sGestureInformation {
    sGestureInformation() = default;
    sGestureInformation(Point2<int> location, MouseButton button, ModifierFlags modifiers, std::uint8_t fingerCount,
                        EventSource source)
        : location(location), button(button), modifiers(modifiers), fingerCount(fingerCount), source(source) {}

    // Neither a mouse button nor contacts.
    bool hasNoButtonOrContacts() const { return button == MouseButton::None && fingerCount == 0; }

    // Gesture locations are truncated toward zero.
    Point2<int> location;
    MouseButton button = MouseButton::None;
    ModifierFlags modifiers = 0;
    std::uint8_t fingerCount = 0;
    EventSource source = EventSource::Mouse;
};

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

// Angles are the sines of the turns of a mouse rotation, or the gesture's
// own rotation; phase is 0 began, 1 changed, 2 ended.
struct ManipulationEventArg : sGestureInformation {
    Vector2<float> deltaTranslation;
    float deltaRotateAngle = 0.0f;
    float deltaScale = 1.0f;
    Vector2<float> netTranslation;
    float netRotateAngle = 0.0f;
    float netScale = 1.0f;
    ScrollPhase phase = ScrollPhase::Began;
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
