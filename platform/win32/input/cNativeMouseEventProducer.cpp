#include "platform/win32/input/cNativeMouseEventProducer.h"

#include "platform/win32/input/detail/KeyboardModifiers.h"

#include "ui/cComponent.h"
#include "ui/input/cMouseEvent.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/systemMetrics.h"
#include "host/window/windowPos.h"

#include <cstdint>
#include <cstdlib>

namespace zemUI {
namespace {

Point2<int> clientPoint(host::LPARAM lParam) {
    return {host::xOfLParam(lParam), host::yOfLParam(lParam)};
}

Point2<int> logical(Point2<int> pixels, float scale) {
    return {static_cast<int>(static_cast<float>(pixels.x) * (1.0f / scale) + 0.5f),
            static_cast<int>(static_cast<float>(pixels.y) * (1.0f / scale) + 0.5f)};
}

MouseButton buttonOf(host::WPARAM keyFlags) {
    if (keyFlags & host::MK_LBUTTON) return MouseButton::Left;
    if (keyFlags & host::MK_RBUTTON) return MouseButton::Right;
    if (keyFlags & host::MK_MBUTTON) return MouseButton::Center;
    return MouseButton::None;
}

// Mouse events never carry Alt.
ModifierFlags modifiers() {
    return keyboardModifiers() & ~AltModifier;
}

}  // namespace

bool cNativeMouseEventProducer::isButtonMessage(host::UINT message) {
    return message >= host::WM_LBUTTONDOWN && message <= host::WM_MBUTTONDBLCLK;
}

bool cNativeMouseEventProducer::handleMessage(host::HWND window, host::UINT message, host::WPARAM wParam,
                                              host::LPARAM lParam) {
    const host::WPARAM flags = host::loWord(wParam);
    const Point2<int> point = clientPoint(lParam);
    switch (message) {
    case host::WM_MOUSEMOVE: mouseMoved(window, flags, point); return true;
    case host::WM_LBUTTONDOWN: leftButtonDown(window, flags, point); return true;
    case host::WM_RBUTTONDOWN: rightButtonDown(window, flags, point); return true;
    case host::WM_MBUTTONDOWN: middleButtonDown(window, flags, point); return true;
    case host::WM_LBUTTONUP: leftButtonUp(window, flags | host::MK_LBUTTON, point); return true;
    case host::WM_RBUTTONUP: rightButtonUp(window, flags | host::MK_RBUTTON, point); return true;
    case host::WM_MBUTTONUP: middleButtonUp(window, flags | host::MK_MBUTTON, point); return true;
    case host::WM_LBUTTONDBLCLK: leftButtonDoubleClick(window, flags, point); return true;
    case host::WM_RBUTTONDBLCLK: rightButtonDoubleClick(window, flags, point); return true;
    case host::WM_MBUTTONDBLCLK: middleButtonDoubleClick(window, flags, point); return true;
    case host::WM_MOUSELEAVE: mouseExited(window, flags, point); return true;
    case host::WM_MOUSEWHEEL: {
        host::POINT screen{point.x, point.y};
        if (!host::screenToClient(window, screen)) screen = {};
        mouseWheel(window, wParam, {screen.x, screen.y});
        return true;
    }
    default: return false;
    }
}

void cNativeMouseEventProducer::leftButtonDown(host::HWND window, host::WPARAM flags, Point2<int> point) {
    buttonPressed(window, flags, point);
}

void cNativeMouseEventProducer::rightButtonDown(host::HWND window, host::WPARAM flags, Point2<int> point) {
    buttonPressed(window, flags, point);
}

void cNativeMouseEventProducer::middleButtonDown(host::HWND window, host::WPARAM flags, Point2<int> point) {
    buttonPressed(window, flags, point);
}

bool cNativeMouseEventProducer::leftButtonUp(host::HWND window, host::WPARAM flags, Point2<int> point) {
    return buttonReleased(window, flags, point);
}

bool cNativeMouseEventProducer::rightButtonUp(host::HWND window, host::WPARAM flags, Point2<int> point) {
    return buttonReleased(window, flags, point);
}

bool cNativeMouseEventProducer::middleButtonUp(host::HWND window, host::WPARAM flags, Point2<int> point) {
    return buttonReleased(window, flags, point);
}

void cNativeMouseEventProducer::leftButtonDoubleClick(host::HWND window, host::WPARAM flags, Point2<int> point) {
    buttonDoubleClicked(window, flags, point);
}

void cNativeMouseEventProducer::rightButtonDoubleClick(host::HWND window, host::WPARAM flags, Point2<int> point) {
    buttonDoubleClicked(window, flags, point);
}

void cNativeMouseEventProducer::middleButtonDoubleClick(host::HWND window, host::WPARAM flags, Point2<int> point) {
    buttonDoubleClicked(window, flags, point);
}

void cNativeMouseEventProducer::mouseMoved(host::HWND window, host::WPARAM flags, Point2<int> point) {
    const auto component = activeComponent();
    if (!component) return;
    if (!mTrackingLeave) {
        host::TRACKMOUSEEVENT track;
        track.dwFlags = host::TME_LEAVE;
        track.hwndTrack = window;
        // A failure leaves it unarmed: the next move arms it and enters again.
        mTrackingLeave = host::trackMouseEvent(track);
        fireMouseEvent(*component, flags, point, MouseEventAction::Entered);
        component->setMouseInside(true);
    }
    if (!mButtonDown) {
        fireMouseEvent(*component, flags, point, MouseEventAction::Moved);
        return;
    }
    if (std::abs(point.x - mPressPoint.x) > host::getSystemMetrics(host::SM_CXDRAG) ||
        std::abs(point.y - mPressPoint.y) > host::getSystemMetrics(host::SM_CYDRAG)) {
        mDragging = true;
        if (mCaptureOnDrag && host::getCapture() != window) host::setCapture(window);
    }
    if (mDragging) fireMouseEvent(*component, flags, point, MouseEventAction::Dragged);
}

void cNativeMouseEventProducer::mouseExited(host::HWND window, host::WPARAM flags, Point2<int> point) {
    const auto component = mComponent.lock();
    if (!component) return;
    mTrackingLeave = false;
    // A drag holding the capture goes on outside the window: the capture
    // brings its release here, which must end it and free the capture (a
    // capture kept after the button went up takes every later click).
    if (!mDragging || host::getCapture() != window) {
        mButtonDown = false;
        mDragging = false;
    }
    mWheelIdle = true;
    fireMouseEvent(*component, flags, point, MouseEventAction::Exited);
    component->setMouseInside(false);
}

void cNativeMouseEventProducer::mouseWheel(host::HWND window, host::WPARAM wheel, Point2<int> point) {
    const auto component = mComponent.lock();
    if (!component) return;
    if (mWheelIdle) fireWheelEvent(*component, wheel, point, ScrollPhase::Began);
    mWheelIdle = false;
    mLastWheelParam = wheel;
    mLastWheelPoint = point;
    fireWheelEvent(*component, wheel, point, ScrollPhase::Changed);
}

void cNativeMouseEventProducer::endWheel() {
    if (const auto component = mComponent.lock())
        fireWheelEvent(*component, mLastWheelParam, mLastWheelPoint, ScrollPhase::Ended);
    mWheelIdle = true;
    mLastWheelParam = 0;
}

void cNativeMouseEventProducer::buttonPressed(host::HWND window, host::WPARAM flags, Point2<int> point) {
    const auto component = activeComponent();
    if (!component) return;
    mButtonDown = true;
    mDragging = false;
    mPressPoint = point;
    component->requestFocus();
    fireMouseEvent(*component, flags, point, MouseEventAction::Pressed);
}

bool cNativeMouseEventProducer::buttonReleased(host::HWND window, host::WPARAM flags, Point2<int> point) {
    mLatestReleaseClicked = false;
    const auto component = activeComponent();
    if (!component || !mButtonDown) return false;
    const bool dragged = mDragging;
    if (dragged && mCaptureOnDrag && host::getCapture() == window) host::releaseCapture();
    mButtonDown = false;
    mDragging = false;
    fireMouseEvent(*component, flags, point, MouseEventAction::Released);
    if (!dragged) fireMouseEvent(*component, flags, point, MouseEventAction::Clicked);
    mLatestReleaseClicked = !dragged;
    return !dragged;
}

void cNativeMouseEventProducer::buttonDoubleClicked(host::HWND window, host::WPARAM flags, Point2<int> point) {
    const auto component = activeComponent();
    if (!component) return;
    mButtonDown = false;
    fireMouseEvent(*component, flags, point,
                   component->isDoubleClickEnabled() ? MouseEventAction::DoubleClicked : MouseEventAction::Pressed);
}

std::shared_ptr<cComponent> cNativeMouseEventProducer::activeComponent() const {
    auto component = mComponent.lock();
    return component && component->isEventsEnabled() ? component : nullptr;
}

void cNativeMouseEventProducer::fireMouseEvent(cComponent& component, host::WPARAM flags, Point2<int> point,
                                               MouseEventAction action) {
    component.fireMouseEvent(cMouseEvent(action, buttonOf(flags), logical(point, component.getScaleFactor()), {},
                                         false, ScrollPhase::None, modifiers()));
}

void cNativeMouseEventProducer::fireWheelEvent(cComponent& component, host::WPARAM wheel, Point2<int> point,
                                               ScrollPhase phase) {
    const auto notches = static_cast<float>(static_cast<std::int16_t>(host::hiWord(wheel))) / 120.0f;
    component.fireMouseWheelEvent(cMouseEvent(MouseEventAction::Scroll, MouseButton::None,
                                              logical(point, component.getScaleFactor()),
                                              {0.0f, phase == ScrollPhase::Ended ? 0.0f : notches}, false, phase,
                                              modifiers()));
}

zemCore::cString mouseMessageName(host::UINT message) {
    static const char* const names[] = {"WM_MOUSEMOVE",   "WM_LBUTTONDOWN", "WM_LBUTTONUP",    "WM_LBUTTONDBLCLK",
                                        "WM_RBUTTONDOWN", "WM_RBUTTONUP",   "WM_RBUTTONDBLCLK"};
    if (message < host::WM_MOUSEMOVE || message > host::WM_RBUTTONDBLCLK) return zemCore::cString();
    return zemCore::cString(names[message - host::WM_MOUSEMOVE]);
}

}  // namespace zemUI
