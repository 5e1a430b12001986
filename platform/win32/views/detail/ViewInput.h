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

// WM_TOUCH reaches only registered windows, which systems before version
// code 10 need; later ones send pointer messages to any window. Registered
// as the view's window comes, unregistered before it goes, through the
// producer's looked-up entries (skipped where they are missing).
void registerViewForTouch(const cNativeGestureEventProducer& gestures, host::HWND window);
void unregisterViewForTouch(const cNativeGestureEventProducer& gestures, host::HWND window);

}  // namespace zemUI::detail
