#pragma once

#include "core/math/Point2.h"
#include "core/math/Vector2.h"

#include <cstdint>

// The manipulation record of the input recogniser (namespace `zemUI`) and the
// input values it carries. They live below the scene graph because the 3D
// manipulator there reads the record that the recogniser makes: the input
// layer includes this header, the scene graph reads it, neither reaches up.

namespace zemUI {

using zemMath::Point2;
using zemMath::Vector2;

enum class MouseButton : std::int32_t { Left = 0, Center = 1, Right = 2, None = 3 };

// The phase of a scroll, reused by the manipulation records for theirs
// (0 began, 1 changed, 2 ended).
enum class ScrollPhase : std::int32_t { Began = 0, Changed = 1, Ended = 2, None = 3 };

// Modifier keys held, as a bit set. Mouse events never carry the Alt bit.
using ModifierFlags = std::int32_t;
inline constexpr ModifierFlags AltModifier = 1;
// The fourth modifier: key type 15, which no key of this platform sets.
inline constexpr ModifierFlags FourthModifier = 2;
inline constexpr ModifierFlags ControlModifier = 4;
inline constexpr ModifierFlags ShiftModifier = 8;

// Where a recogniser record came from.
enum class EventSource : std::int32_t { Mouse = 0, Gesture = 1 };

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

// One step of a drag, a wheel or a touch manipulation, made for one firing on
// the main thread. Angles are the sines of the turns of a mouse rotation, or
// the gesture's own rotation (radians); phase is 0 began, 1 changed, 2 ended.
// A wheel step carries (0, notches) as its translation.
struct ManipulationEventArg : sGestureInformation {
    Vector2<float> deltaTranslation;
    float deltaRotateAngle = 0.0f;
    float deltaScale = 1.0f;
    Vector2<float> netTranslation;
    float netRotateAngle = 0.0f;
    float netScale = 1.0f;
    ScrollPhase phase = ScrollPhase::Began;
};

}  // namespace zemUI
