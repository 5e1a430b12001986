/*
 * Stores the given values of a mouse event; the handled flag is no parameter and starts false
 * through its member initializer.
 */
#include "ui/input/cMouseEvent.h"

namespace zemUI {

cMouseEvent::cMouseEvent(MouseEventAction action, MouseButton button, Point2<int> point, Vector2<float> wheelDelta,
                         bool inverted, ScrollPhase phase, ModifierFlags modifiers)
    : mAction(action),
      mButton(button),
      mPoint(point),
      mWheelDelta(wheelDelta),
      mInverted(inverted),
      mScrollPhase(phase),
      mModifiers(modifiers) {}

cMouseEvent::~cMouseEvent() = default;

}  // namespace zemUI
