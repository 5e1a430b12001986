/*
 * Delivers mouse events either to the captor or to the ordinary listeners, and derives held
 * presses and synthetic enter and exit events from them. fireMouseEvent is the central path: it
 * remembers the latest motion, dispatches, then starts or stops the hold timer. When that timer
 * ticks, the remembered press comes back through the same path under a new action. The capture
 * templates of the class use the remembered motion through fireSyntheticMotion.
 */
#include "ui/input/cMouseEventProducer.h"

#include "system/cTimer.h"

#include <cstdint>

namespace zemUI {
namespace {

constexpr std::uint64_t holdMilliseconds = 300;

bool isMotion(MouseEventAction action) {
    return action == MouseEventAction::Dragged || action == MouseEventAction::Entered ||
           action == MouseEventAction::Exited || action == MouseEventAction::Moved;
}

}  // namespace

cMouseEventProducer::cMouseEventProducer()
    : mHoldTimer(std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, holdMilliseconds, false,
                                                        zemCore::cString("mouseEventTimer"))) {}

// The timer goes with the producer, and with it the tick listener that
// points here.
cMouseEventProducer::~cMouseEventProducer() = default;

void cMouseEventProducer::fireMouseEvent(const cMouseEvent& event) {
    if (!mEnabled) return;
    // Stored before the dispatch, so a listener that takes or releases the capture during it gets
    // synthetic events at this event's position.
    if (isMotion(event.action())) mLastMotion = event;
    if (mCaptureList.hasListeners())
        mCaptureList.fire(event);
    else
        mouseEvent.fireWhile([&event] { return !event.isHandled(); }, event);
    // Runs after the dispatch whether or not the event was handled, so a handled press still
    // starts a hold. Any other action, even a small move, ends it.
    if (mPressAndHoldEnabled) {
        if (event.action() == MouseEventAction::Pressed) {
            mHeldPress = event;
            mHoldTimer->restart();
        } else {
            mHoldTimer->stop();
        }
    }
}

// Goes past the capture list and the hold timer: a wheel turn neither reaches the captor through
// its capture nor ends a pending hold.
void cMouseEventProducer::fireMouseWheelEvent(const cMouseEvent& event) {
    if (mEnabled) mouseWheelEvent.fire(event);
}

void cMouseEventProducer::setPressAndHoldEnabled(bool enabled) {
    // Keeps a repeated call from adding the tick listener twice.
    if (enabled == mPressAndHoldEnabled) return;
    mPressAndHoldEnabled = enabled;
    // The producer's own address is the listener's key, so the same value removes it later.
    const auto listener = reinterpret_cast<std::uintptr_t>(this);
    if (enabled) {
        mHoldTimer->tickEvent.addListener(listener, [this](zemUtilities::cTimer&) { onHoldTimerTick(); });
    } else {
        mHoldTimer->stop();
        mHoldTimer->tickEvent.removeListener(listener);
    }
}

void cMouseEventProducer::setMouseInside(bool inside) {
    if (inside == mMouseInside) return;
    // Set before firing, so listeners that ask isMouseInside get the new value.
    mMouseInside = inside;
    mouseInsideChanged.fire(inside);
}

void cMouseEventProducer::fireSyntheticMotion(zemCore::EventBase<const cMouseEvent&>& list,
                                              MouseEventAction action) {
    // Works on a copy and fires the list directly, so mLastMotion stays as it was and the enabled
    // flag is not consulted. Before any motion the copy lies at (0, 0).
    cMouseEvent synthetic = mLastMotion;
    synthetic.setAction(action);
    synthetic.setModifiers(synthetic.modifiers() & ~AltModifier);
    synthetic.setHandled(false);
    list.fire(synthetic);
}

// Passing the held press through fireMouseEvent stops the timer again (its
// action is not a press), so one press gives at most one held event.
void cMouseEventProducer::onHoldTimerTick() {
    cMouseEvent held = mHeldPress;
    held.setAction(MouseEventAction::PressedAndHeld);
    held.setModifiers(held.modifiers() & ~AltModifier);
    // The press was copied after its dispatch and may carry the handled flag, which would keep the
    // held event from the ordinary listeners.
    held.setHandled(false);
    fireMouseEvent(held);
}

}  // namespace zemUI
