/*
 * Holds the out-of-line defaulted destructor of cGestureEvent and nothing else.
 */
#include "ui/cGestureEvent.h"

namespace zemUI {

cGestureEvent::~cGestureEvent() = default;

}  // namespace zemUI
