#pragma once

#include "core/ManipulationEventArg.h"
#include "core/text/cString.h"

#include <cstdint>

namespace zemUI {

using zemCore::cString;

// The values that input records carry. Each is an int-sized value whose
// numbers are fixed: the native peers make them from the platform's messages
// and listeners compare and store them as numbers. getName gives the name of
// a value ("" for one without a name, and for numbers outside the list).
// MouseButton, ScrollPhase, ModifierFlags and EventSource are declared with
// the manipulation record in core, which the scene graph reads too.

// What happened to the mouse.
enum class MouseEventAction : std::int32_t {
    None = 0,
    Clicked = 1,         // press and release without movement
    DoubleClicked = 2,   // the second press of a double click
    Dragged = 3,         // movement with a button down
    Entered = 4,
    Exited = 5,
    Moved = 6,           // movement without a button down
    Pressed = 7,
    PressedAndHeld = 8,  // a press held for the hold time without another event
    Released = 9,
    Scroll = 10,         // a wheel or scroll step
};

enum class KeyEventKind : std::int32_t { Pressed = 0, Released = 1, Typed = 2 };

// The answer of key listeners: a dispatch starts with KeyNotConsumed and
// stops at the first listener that leaves another value.
using KeyEventAction = std::int32_t;
inline constexpr KeyEventAction KeyConsumed = 0;
inline constexpr KeyEventAction KeyNotConsumed = 1;

// What a gesture event reports; the numbers are the native gesture
// producer's.
enum class GestureKind : std::int32_t {
    Tap = 0,
    DoubleTap = 1,
    EndedWithoutTap = 2,
    PressAndHold = 3,
    Update = 4,  // movement, scale, rotation of a running contact
    ContactBegan = 5,
    ContactEnded = 6,
    // The finger count of a running contact stopped meeting a requirement.
    FingerRequirementBroken = 7,
};

// The answer of gesture listeners, handed back to the native gesture
// producer, which reads it for update events: fix the finger count of the
// running manipulation, fix a minimum count, or fix the count and lock the
// axis. Any other value lifts a requirement.
using GestureEventAction = std::int32_t;
inline constexpr GestureEventAction RequireFingerCount = 2;
inline constexpr GestureEventAction RequireMinimumFingerCount = 3;
inline constexpr GestureEventAction RequireFingerCountAndLockAxis = 4;

// Which taps the native gesture producer recognises for a contact, as a bit
// set it starts at TapsRecognised. 0 recognises none (no tap, double tap,
// hold or ended-without-tap events).
using TapBehavior = std::int32_t;
inline constexpr TapBehavior TapsRecognised = 1;
// Updates wait while the contact can still become a tap.
inline constexpr TapBehavior HoldBackUpdatesWhileTap = 2;
// A tap waits for a second one (double tap) instead of being reported at once.
inline constexpr TapBehavior WaitForDoubleTap = 4;
inline constexpr TapBehavior RecognisePressAndHold = 8;

enum class TouchAction : std::int32_t {
    Contact = 0,
    Held = 1,
    Released = 2,
    Tapped = 3,
    DoubleTapped = 4,
    NoTapped = 5,
};

// How a drag is taken: refused, as a translation, or as a rotation about the
// rotate origin.
enum class DragTargetAction : std::int32_t { None = 0, Translate = 1, Rotate = 2 };

// What a listener of finger-count changes asks of the following updates: a
// delay in milliseconds since the contact began, a minimum finger count, or
// an exact finger count.
enum class FingerCountFilter : std::int32_t { None = 0, Delay = 1, MinimumFingerCount = 2, RequiredFingerCount = 3 };

cString getName(MouseEventAction action);
cString getName(MouseButton button);
cString getName(ScrollPhase phase);
cString getName(KeyEventKind kind);
cString getName(EventSource source);
cString getName(TouchAction action);
cString getName(DragTargetAction action);
cString getName(FingerCountFilter filter);

// The name of one modifier bit: "Alt", "Control", and the key texts of the
// fourth modifier's key (15) and of Shift (63); "" for anything but one of
// the four bits. Main thread, as the key-type table it reads.
cString getModifierName(ModifierFlags modifier);

}  // namespace zemUI
