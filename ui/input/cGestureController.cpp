#include "ui/input/cGestureController.h"

#include "ui/input/cGestureEventProducer.h"

namespace zemUI {

cGestureController::~cGestureController() {
    leaveProducer();
}

void cGestureController::setGestureEventProducer(const std::shared_ptr<cGestureEventProducer>& producer,
                                                 bool first) {
    leaveProducer();
    mProducer = producer;
    if (!producer) return;
    if (first)
        producer->gestureEvent.connectFirst(this, &cGestureController::onGestureEvent);
    else
        producer->gestureEvent.connect(this, &cGestureController::onGestureEvent);
    producer->tapBehaviorRequest.connect(this, &cGestureController::onTapBehaviorRequest);
    producer->gestureClaim.connect(this, &cGestureController::onGestureClaim);
}

GestureEventAction cGestureController::handleGestureEvent(const cGestureEvent&) {
    return 0;
}

void cGestureController::handleTapBehaviorRequest(const cGestureEvent&, TapBehavior&, Inset<float>&) {}

bool cGestureController::claimsGesture() {
    return false;
}

void cGestureController::onGestureEvent(const cGestureEvent& event, GestureEventAction& action) {
    action = !mReceiveWhileDisabled && !isEnabled() ? 0 : handleGestureEvent(event);
}

void cGestureController::onTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior,
                                              Inset<float>& inset) {
    handleTapBehaviorRequest(event, behavior, inset);
}

// A false answer overwrites an earlier listener's true.
void cGestureController::onGestureClaim(bool& claimed) {
    claimed = claimsGesture();
}

void cGestureController::leaveProducer() {
    const auto producer = mProducer.lock();
    mProducer.reset();
    if (!producer) return;
    while (producer->gestureEvent.disconnect(this, &cGestureController::onGestureEvent)) {}
    while (producer->tapBehaviorRequest.disconnect(this, &cGestureController::onTapBehaviorRequest)) {}
    while (producer->gestureClaim.disconnect(this, &cGestureController::onGestureClaim)) {}
}

}  // namespace zemUI
