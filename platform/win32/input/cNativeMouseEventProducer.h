#pragma once

#include "ui/input/InputEventTypes.h"

#include "core/math/Point2.h"
#include "core/text/cString.h"

#include "host/window/handles.h"

#include <memory>

namespace zemUI {

class cComponent;

// Turns the mouse messages of a peer's window into its component's mouse
// and wheel events, keeping what the window system does not: whether a
// button is down and the press has become a drag (with the mouse captured),
// whether leave tracking is armed, whether a wheel sequence runs. Points are
// client pixels, reported in logical units of the component's scale
// (pixels / scale + 0.5, truncated); the button comes from the message's key
// flags; Control and Shift from the keyboard, Alt never. Nothing is reported
// while the component is gone or (but for the exit) its events are off.
// Part of its peer; main thread only.
class cNativeMouseEventProducer {
public:
    explicit cNativeMouseEventProducer(std::weak_ptr<cComponent> component) : mComponent(std::move(component)) {}

    // Hands the window's mouse message to its operation; true when it was
    // one (WM_MOUSEMOVE, the button messages, WM_MOUSELEAVE, WM_MOUSEWHEEL,
    // whose point is on the screen). A release adds its own button to the
    // key flags.
    bool handleMessage(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam);

    // A press, release or double click of the left, right or middle button.
    static bool isButtonMessage(host::UINT message);
    // Whether the latest button release completed a click (no drag, events
    // on); what the context menu waits for.
    bool latestReleaseClicked() const { return mLatestReleaseClicked; }
    // Whether a drag captures the mouse (on by default). Off for a control
    // that captures on its own press: releasing the capture before the
    // control sees the release would take its click away.
    void setCaptureOnDrag(bool capture) { mCaptureOnDrag = capture; }

    // Each forwards to buttonPressed, buttonReleased or buttonDoubleClicked:
    // the button is the flags', not the operation's.
    void leftButtonDown(host::HWND window, host::WPARAM flags, Point2<int> point);
    void rightButtonDown(host::HWND window, host::WPARAM flags, Point2<int> point);
    void middleButtonDown(host::HWND window, host::WPARAM flags, Point2<int> point);
    bool leftButtonUp(host::HWND window, host::WPARAM flags, Point2<int> point);
    bool rightButtonUp(host::HWND window, host::WPARAM flags, Point2<int> point);
    bool middleButtonUp(host::HWND window, host::WPARAM flags, Point2<int> point);
    void leftButtonDoubleClick(host::HWND window, host::WPARAM flags, Point2<int> point);
    void rightButtonDoubleClick(host::HWND window, host::WPARAM flags, Point2<int> point);
    void middleButtonDoubleClick(host::HWND window, host::WPARAM flags, Point2<int> point);

    // "entered" first while leave tracking is not armed (arming it); then
    // silent inside the drag rectangle while a button is down, "dragged"
    // (with the mouse captured) once the press has left it, "moved" without
    // a button.
    void mouseMoved(host::HWND window, host::WPARAM flags, Point2<int> point);
    // "exited"; the press is forgotten and a running wheel sequence dropped
    // without its end.
    void mouseExited(host::HWND window, host::WPARAM flags, Point2<int> point);
    // "scroll" Began on the first message of a sequence, then Changed; delta
    // y the signed high word / 120.
    void mouseWheel(host::HWND window, host::WPARAM wheel, Point2<int> point);
    // The sequence's end: "scroll" Ended with delta 0 at the last wheel
    // point. Called 500 ms after the last wheel message.
    void endWheel();

    void buttonPressed(host::HWND window, host::WPARAM flags, Point2<int> point);
    // True exactly when the release completed a click (no drag).
    bool buttonReleased(host::HWND window, host::WPARAM flags, Point2<int> point);
    // "double clicked", or "pressed" when the component takes no double
    // clicks; the release after it reports nothing.
    void buttonDoubleClicked(host::HWND window, host::WPARAM flags, Point2<int> point);

private:
    std::shared_ptr<cComponent> activeComponent() const;
    void fireMouseEvent(cComponent& component, host::WPARAM flags, Point2<int> point, MouseEventAction action);
    void fireWheelEvent(cComponent& component, host::WPARAM wheel, Point2<int> point, ScrollPhase phase);

    std::weak_ptr<cComponent> mComponent;
    bool mTrackingLeave = false;
    bool mCaptureOnDrag = true;
    bool mButtonDown = false;
    bool mDragging = false;
    bool mLatestReleaseClicked = false;
    Point2<int> mPressPoint;
    bool mWheelIdle = true;
    host::WPARAM mLastWheelParam = 0;
    Point2<int> mLastWheelPoint;
};

// "WM_MOUSEMOVE" to "WM_RBUTTONDBLCLK" for 0x200 to 0x206; empty otherwise.
zemCore::cString mouseMessageName(host::UINT message);

}  // namespace zemUI
