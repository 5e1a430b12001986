#pragma once

#include "ui/input/cMouseEvent.h"

#include "core/EventBase.h"
#include "core/math/Point2.h"

#include <memory>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

// The base through which a component publishes its mouse input: its native
// peer hands every mouse message over as a cMouseEvent, and the producer
// delivers it to its listeners in order until one marks it handled.
//
// On top of that: an exclusive capture, through which one controller gets
// every mouse event while ordinary listeners get none; a press-and-hold
// detector that, when enabled, turns a press held for 300 ms without another
// mouse event into one "pressed and held" event; and the pointer-inside flag.
//
// Part of its component, on the main thread only. The hold timer is a
// main-thread timer, so its tick comes between messages.
class cMouseEventProducer {
public:
    cMouseEventProducer();
    cMouseEventProducer(const cMouseEventProducer&) = delete;
    cMouseEventProducer& operator=(const cMouseEventProducer&) = delete;
    virtual ~cMouseEventProducer();

    // Where the pointer is now, in the component's logical units; the
    // component answers it.
    virtual Point2<int> getMousePosition() const = 0;

    // Ordinary mouse events; the dispatch stops at the first listener after
    // which the event is handled.
    zemCore::EventBase<const cMouseEvent&> mouseEvent;
    // Wheel events; every listener is called.
    zemCore::EventBase<const cMouseEvent&> mouseWheelEvent;
    zemCore::EventBase<bool> mouseInsideChanged;
    // Fired by the component with the new value when it switches its events
    // off or on.
    zemCore::EventBase<bool> mouseEnabledChanged;

    // Every mouse message but the wheel, and the hold timer's held press.
    // Nothing while disabled. While a controller holds the capture only it
    // receives the event.
    void fireMouseEvent(const cMouseEvent& event);
    // Nothing while disabled.
    void fireMouseWheelEvent(const cMouseEvent& event);

    // Events are delivered only while enabled; the component sets it.
    bool isMouseEnabled() const { return mEnabled; }
    void setMouseEnabled(bool enabled) { mEnabled = enabled; }

    bool isPressAndHoldEnabled() const { return mPressAndHoldEnabled; }
    // Disabling stops a pending hold.
    void setPressAndHoldEnabled(bool enabled);

    // The pointer is inside the component and reaches its ordinary listeners.
    bool isMouseInside() const { return mMouseInside; }
    // Fires mouseInsideChanged when the flag changes; the native peer calls
    // it as the pointer enters and leaves.
    void setMouseInside(bool inside);

    // Read by the native peer: when false, the second press of a double
    // click is reported as a press.
    bool isDoubleClickEnabled() const { return mDoubleClickEnabled; }
    void setDoubleClickEnabled(bool enabled) { mDoubleClickEnabled = enabled; }

    // Gives the owner's handler every mouse event of this producer: it leaves
    // the ordinary listeners, who see the pointer exit, and is told that the
    // pointer entered. False, changing nothing, when another one already
    // holds the capture.
    template <typename Owner>
    bool captureMouse(Owner* owner, void (Owner::*handler)(const cMouseEvent&)) {
        if (mCaptureList.hasListeners()) return false;
        mouseEvent.disconnect(owner, handler);
        fireSyntheticMotion(mouseEvent, MouseEventAction::Exited);
        setMouseInside(false);
        mCaptureList.connect(owner, handler);
        fireSyntheticMotion(mCaptureList, MouseEventAction::Entered);
        return true;
    }

    // Ends the capture: the captor sees the pointer exit, the ordinary
    // listeners see it enter, and the captor rejoins them, called after
    // those connected before it. False when there is no capture, or while a
    // release is under way (a listener of this release releasing again).
    template <typename Owner>
    bool releaseMouse(Owner* owner, void (Owner::*handler)(const cMouseEvent&)) {
        if (!mCaptureList.hasListeners() || mReleaseInProgress) return false;
        sReleaseScope release(*this);
        fireSyntheticMotion(mCaptureList, MouseEventAction::Exited);
        mCaptureList.disconnect(owner, handler);
        fireSyntheticMotion(mouseEvent, MouseEventAction::Entered);
        mouseEvent.connect(owner, handler);
        setMouseInside(true);
        return true;
    }

    // Drops the handler from the capture without telling anyone: for an
    // owner that is going away and must not be called again.
    template <typename Owner>
    void forgetCaptor(Owner* owner, void (Owner::*handler)(const cMouseEvent&)) {
        mCaptureList.disconnect(owner, handler);
    }

    bool hasMouseCapture() const { return mCaptureList.hasListeners(); }

private:
    struct sReleaseScope {
        explicit sReleaseScope(cMouseEventProducer& producer) : producer(producer) {
            producer.mReleaseInProgress = true;
        }
        ~sReleaseScope() { producer.mReleaseInProgress = false; }
        cMouseEventProducer& producer;
    };

    // A copy of the latest motion with the given action, without Alt and not
    // handled, fired to every listener of the list.
    void fireSyntheticMotion(zemCore::EventBase<const cMouseEvent&>& list, MouseEventAction action);
    void onHoldTimerTick();

    bool mEnabled = true;
    bool mPressAndHoldEnabled = false;
    bool mMouseInside = false;
    bool mDoubleClickEnabled = true;
    // Single-shot, 300 ms, "mouseEventTimer"; its tick listener is connected
    // only while press-and-hold is enabled.
    std::shared_ptr<zemUtilities::cTimer> mHoldTimer;
    cMouseEvent mHeldPress;
    zemCore::EventBase<const cMouseEvent&> mCaptureList;
    // The latest dragged, entered, exited or moved event: where the synthetic
    // events of a capture place the pointer.
    cMouseEvent mLastMotion;
    bool mReleaseInProgress = false;
};

}  // namespace zemUI
