#include "ui/input/cGestureEvent.h"

namespace zemUI {

cGestureEvent::~cGestureEvent() = default;

}  // namespace zemUI
