#pragma once

#include "host/window/handles.h"

namespace zemUI {
class cWIN32Component;
class cNativeGestureEventProducer;
class cGestureEventProducer;
}  // namespace zemUI

namespace zemUI::detail {

// The input rows the 3D and 2D views' windows share. Mouse messages that
// Windows made from pen or touch input are dropped (the gesture producer
// has that input already), and real ones too while contacts are down when
// mouse gestures are ignored; each is traced to the view's gesture trace
// logger. WM_TOUCH marks touch active, takes the focus where the peer may
// and goes to the gesture producer; the pointer messages go to it as well.
// True, with the result set, when the message goes no further.
bool handleViewInput(cWIN32Component& peer, cNativeGestureEventProducer& gestures, const cGestureEventProducer* view,
                     host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result);

}  // namespace zemUI::detail
