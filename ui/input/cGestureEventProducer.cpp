#include "ui/input/cGestureEventProducer.h"

namespace zemUI {
namespace {

// Not owned: a producer clears it as it goes, so it never names a dead one.
cGestureEventProducer* touchTarget = nullptr;
bool penInputDisabled = false;

}  // namespace

cGestureEventProducer::~cGestureEventProducer() {
    if (touchTarget == this) touchTarget = nullptr;
}

GestureEventAction cGestureEventProducer::fireGestureEvent(const cGestureEvent& event) {
    if (!mEnabled) return 0;
    if (event.kind() == GestureKind::ContactBegan) {
        if (touchTarget) touchTarget->setActive(false);
        touchTarget = this;
        setActive(true);
    }
    GestureEventAction action = 0;
    gestureEvent.fireWhile([&event] { return !event.isHandled(); }, event, action);
    return action;
}

void cGestureEventProducer::requestTapBehavior(const cGestureEvent& event, TapBehavior& behavior,
                                               Inset<float>& inset) {
    if (mEnabled) tapBehaviorRequest.fire(event, behavior, inset);
}

cGestureEventProducer* cGestureEventProducer::currentTouchTarget() {
    return touchTarget;
}

void cGestureEventProducer::setPenInputDisabled(bool disabled) {
    penInputDisabled = disabled;
}

bool cGestureEventProducer::isPenInputDisabled() {
    return penInputDisabled;
}

void cGestureEventProducer::setActive(bool active) {
    if (active == mActive) return;
    mActive = active;
    activeChanged.fire(active);
}

}  // namespace zemUI
