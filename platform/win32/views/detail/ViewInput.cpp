/*
 * Sorts a view window's input messages ahead of the base window's handling. Mouse messages pass a
 * filter that logs them and may drop them; touch and pointer messages go to the gesture producer,
 * whose contact count in turn steers that filter. A false return lets the caller carry on with the
 * message, so the result is set just where true is returned.
 */
#include "platform/win32/views/detail/ViewInput.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/input/cNativeGestureEventProducer.h"
#include "platform/win32/input/cNativeMouseEventProducer.h"
#include "platform/win32/nativeRoutines.h"
#include "platform/win32/views/cNativeGraphicsView3D.h"

#include "ui/input/cGestureEventProducer.h"

#include "core/WindowsVersion.h"

#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/messages.h"
#include "host/window/pointer.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zemUI::detail {

namespace {

bool filtersMouseMessage(const cNativeGestureEventProducer& gestures, const cGestureEventProducer* view,
                         host::UINT message) {
    const auto extra = static_cast<std::uint64_t>(host::getMessageExtraInfo());
    // Windows puts its pen and touch signature in the upper bits and varying data in the low byte,
    // hence the mask. The mask also clears bits 32 to 63, which are set when a negative 32-bit
    // value has been widened.
    const bool synthesised = (extra & 0xFFFFFF00u) == static_cast<std::uint64_t>(host::MI_WP_SIGNATURE);
    const bool duringGesture = !synthesised && gestures.contacts().count() != 0;
    const bool ignore = isIgnoreMouseGesture();
    if (auto* logger = view ? view->traceLogger() : nullptr) {
        // Only with a sink is the line built at all.
        std::string line = mouseMessageName(message).toStdString();
        if (synthesised)
            line += " (" + pointerKindName((extra & 0x80) != 0 ? 1 : 0).toStdString() + " Filtered) ";
        else if (duringGesture)
            line += ignore ? " (Ignored) " : " (Not Ignored) ";
        else
            line += " ";
        char hex[24];
        // At most 2 characters of prefix, 16 digits and the terminator: 19 of the 24 bytes.
        std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(extra));
        logger->writeLine(line + hex);
    }
    // A real click with two contacts down is dropped when ignore is set and goes through when it
    // is not; with no contacts down the setting changes nothing.
    return synthesised || (duringGesture && ignore);
}

}  // namespace

bool handleViewInput(cWIN32Component& peer, cNativeGestureEventProducer& gestures, const cGestureEventProducer* view,
                     host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) {
    const host::HWND window = peer.getNativeWindow();
    switch (message) {
        case host::WM_MOUSEMOVE:
        case host::WM_LBUTTONDOWN:
        case host::WM_LBUTTONUP:
        case host::WM_LBUTTONDBLCLK:
        case host::WM_RBUTTONDOWN:
        case host::WM_RBUTTONUP:
        case host::WM_RBUTTONDBLCLK:
            if (!filtersMouseMessage(gestures, view, message)) return false;
            result = 0;
            return true;
        case host::WM_TOUCH:
            peer.setTouchActive(1);
            if (host::getFocus() != window && peer.takesFocus()) host::setFocus(window);
            // A message the producer declines has still marked touch active and may have moved the
            // focus; it then goes on to the caller's handling.
            if (!gestures.handleTouchMessage(window, wParam, lParam)) return false;
            result = 0;
            return true;
        case host::WM_POINTERUPDATE:
        case host::WM_POINTERDOWN:
        case host::WM_POINTERUP:
        case host::WM_POINTERCAPTURECHANGED:
            // The base sees them too.
            gestures.handlePointerMessage(window, message, wParam, lParam);
            return false;
        default:
            return false;
    }
}

void registerViewForTouch(const cNativeGestureEventProducer& gestures, host::HWND window) {
    if (window && zemCore::getWindowsVersion() < 10 && gestures.user32().registerTouchWindow)
        gestures.user32().registerTouchWindow(window, 0);
}

// Makes the same tests as the registration, so the two calls stay paired; a null window is passed
// over.
void unregisterViewForTouch(const cNativeGestureEventProducer& gestures, host::HWND window) {
    if (window && zemCore::getWindowsVersion() < 10 && gestures.user32().unregisterTouchWindow)
        gestures.user32().unregisterTouchWindow(window);
}

}  // namespace zemUI::detail
