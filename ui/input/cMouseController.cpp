/*
 * Connects a controller to one mouse producer at a time and filters what arrives. Plain and wheel
 * events, and captured ones, all enter through dispatchMouseEvent, which picks the matched or the
 * unmatched handler. The producer is locked for each use, so a controller may outlive it.
 */
#include "ui/input/cMouseController.h"

#include "ui/input/cMouseEventProducer.h"

namespace zemUI {

cMouseController::~cMouseController() {
    leaveProducer();
}

// Leaves the old producer first, so setting the same one again does not connect twice. A null
// producer just disconnects.
void cMouseController::setMouseEventProducer(const std::shared_ptr<cMouseEventProducer>& producer, bool first) {
    leaveProducer();
    mProducer = producer;
    if (!producer) return;
    if (first) {
        producer->mouseEvent.connectFirst(this, &cMouseController::dispatchMouseEvent);
        producer->mouseWheelEvent.connectFirst(this, &cMouseController::dispatchMouseEvent);
    } else {
        producer->mouseEvent.connect(this, &cMouseController::dispatchMouseEvent);
        producer->mouseWheelEvent.connect(this, &cMouseController::dispatchMouseEvent);
    }
}

void cMouseController::handleUnmatchedMouseEvent(const cMouseEvent&) {}

bool cMouseController::captureMouse() {
    // Without a living producer the capture fails with false.
    const auto producer = mProducer.lock();
    return producer && producer->captureMouse(this, &cMouseController::dispatchMouseEvent);
}

bool cMouseController::releaseMouse() {
    const auto producer = mProducer.lock();
    return producer && producer->releaseMouse(this, &cMouseController::dispatchMouseEvent);
}

void cMouseController::dispatchMouseEvent(const cMouseEvent& event) {
    if (!mReceiveWhileDisabled && !isEnabled()) return;
    // A filter of None or 0 accepts everything. Modifiers must match exactly: a filter of 1 does
    // not accept an event with 3.
    const bool unmatched = (mButtonFilter != MouseButton::None && mButtonFilter != event.button()) ||
                           (mActionFilter != MouseEventAction::None && mActionFilter != event.action()) ||
                           (mModifierFilter != 0 && mModifierFilter != event.modifiers());
    if (unmatched)
        handleUnmatchedMouseEvent(event);
    else
        handleMouseEvent(event);
}

// Also out of the capture: a controller that goes while it holds it must not
// be called again.
void cMouseController::leaveProducer() {
    const auto producer = mProducer.lock();
    mProducer.reset();
    if (!producer) return;
    // Repeats until no connection of this controller remains.
    while (producer->mouseEvent.disconnect(this, &cMouseController::dispatchMouseEvent)) {}
    while (producer->mouseWheelEvent.disconnect(this, &cMouseController::dispatchMouseEvent)) {}
    producer->forgetCaptor(this, &cMouseController::dispatchMouseEvent);
}

}  // namespace zemUI
