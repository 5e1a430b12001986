#include "platform/win32/input/cNativeMouseEventProducer.h"

#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/input/detail/KeyboardModifiers.h"

#include "ui/cComponent.h"
#include "ui/input/cMouseEvent.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <cstdint>

namespace zemUI {

namespace {

host::POINT pointOf(host::LPARAM lParam) {
    return {host::xOfLParam(lParam), host::yOfLParam(lParam)};
}

Point2<int> logical(host::POINT pixels, float scale) {
    return {static_cast<int>(static_cast<float>(pixels.x) / scale + 0.5f),
            static_cast<int>(static_cast<float>(pixels.y) / scale + 0.5f)};
}

MouseButton buttonOf(host::WPARAM keyFlags) {
    if (keyFlags & host::MK_LBUTTON) return MouseButton::Left;
    if (keyFlags & host::MK_RBUTTON) return MouseButton::Right;
    if (keyFlags & host::MK_MBUTTON) return MouseButton::Center;
    return MouseButton::None;
}

// Alt is read and then cleared: mouse events never carry it.
ModifierFlags modifiers() {
    return keyboardModifiers() & ~AltModifier;
}

}  // namespace

bool cNativeMouseEventProducer::isButtonMessage(host::UINT message) {
    switch (message) {
        case host::WM_LBUTTONDOWN:
        case host::WM_LBUTTONUP:
        case host::WM_LBUTTONDBLCLK:
        case host::WM_RBUTTONDOWN:
        case host::WM_RBUTTONUP:
        case host::WM_RBUTTONDBLCLK:
        case host::WM_MBUTTONDOWN:
        case host::WM_MBUTTONUP:
        case host::WM_MBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

bool cNativeMouseEventProducer::handleMessage(cComponent& component, host::HWND window, host::UINT message,
                                              host::WPARAM wParam, host::LPARAM lParam) {
    // Every message of the window comes here; only a mouse message asks for
    // the window's DPI.
    const auto scale = [window] { return static_cast<float>(getWindowDpi(window)) / 96.0f; };
    if (message == host::WM_MOUSEMOVE || message == host::WM_MOUSELEAVE || isButtonMessage(message)) {
        deliver(component, window, scale(), message, wParam, lParam);
        return true;
    }
    if (message != host::WM_MOUSEWHEEL) return false;
    deliverWheel(component, window, scale(), wParam, lParam);
    return true;
}

void cNativeMouseEventProducer::deliver(cComponent& component, host::HWND window, float scale, host::UINT message,
                                        host::WPARAM wParam, host::LPARAM lParam) {
    const host::WPARAM keyFlags = host::loWord(wParam);
    const MouseButton button = buttonOf(keyFlags);
    const ModifierFlags flags = modifiers();
    auto event = [&](MouseEventAction action, Point2<int> at) {
        return cMouseEvent(action, button, at, {}, false, ScrollPhase::None, flags);
    };

    if (message == host::WM_MOUSELEAVE) {
        if (!component.isMouseInside()) return;
        host::POINT cursor;
        if (!host::getCursorPos(cursor) || !host::screenToClient(window, cursor)) cursor = {};
        component.fireMouseEvent(event(MouseEventAction::Exited, logical(cursor, scale)));
        component.setMouseInside(false);
        return;
    }

    const Point2<int> at = logical(pointOf(lParam), scale);
    MouseEventAction action = MouseEventAction::None;
    switch (message) {
        case host::WM_MOUSEMOVE:
            if (!component.isMouseInside()) {
                component.fireMouseEvent(event(MouseEventAction::Entered, at));
                host::TRACKMOUSEEVENT track;
                track.dwFlags = host::TME_LEAVE;
                track.hwndTrack = window;
                host::trackMouseEvent(track);
                component.setMouseInside(true);
            }
            action = button == MouseButton::None ? MouseEventAction::Moved : MouseEventAction::Dragged;
            break;
        case host::WM_LBUTTONDOWN:
        case host::WM_RBUTTONDOWN:
        case host::WM_MBUTTONDOWN:
            action = MouseEventAction::Pressed;
            break;
        case host::WM_LBUTTONUP:
        case host::WM_RBUTTONUP:
        case host::WM_MBUTTONUP:
            action = MouseEventAction::Released;
            break;
        default:  // the double clicks
            action = component.isDoubleClickEnabled() ? MouseEventAction::DoubleClicked : MouseEventAction::Pressed;
            break;
    }
    component.fireMouseEvent(event(action, at));
}

void cNativeMouseEventProducer::deliverWheel(cComponent& component, host::HWND window, float scale,
                                             host::WPARAM wParam, host::LPARAM lParam) {
    // The wheel's point is on the screen; its amount the high word, 120 a notch.
    host::POINT point = pointOf(lParam);
    if (!host::screenToClient(window, point)) point = {};
    const auto amount = static_cast<std::int16_t>(host::hiWord(wParam));
    component.fireMouseWheelEvent(cMouseEvent(MouseEventAction::Scroll, MouseButton::None, logical(point, scale),
                                              {0.0f, static_cast<float>(amount) / 120.0f}, false, ScrollPhase::None,
                                              modifiers()));
}

}  // namespace zemUI
