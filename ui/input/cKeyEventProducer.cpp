/*
 * Offers a key to this producer's listeners, then recurses to the parent until one consumes it, a
 * producer is disabled or none is left.
 */
#include "ui/input/cKeyEventProducer.h"

namespace zemUI {

cKeyEventProducer::~cKeyEventProducer() = default;

KeyEventAction cKeyEventProducer::fireKeyEvent(const cKeyEvent& event, std::shared_ptr<cComponent> source) {
    if (!mEnabled) return KeyNotConsumed;
    KeyEventAction action = KeyNotConsumed;
    // The condition reads the same variable the listeners write, so the first answer stops the
    // calls.
    keyEvent.fireWhile([&action] { return action == KeyNotConsumed; }, event, action);
    if (action != KeyNotConsumed) return action;
    const sKeyEventParent parent = getKeyEventParent(source);
    if (parent.producer) return parent.producer->fireKeyEvent(event, parent.source);
    return action;
}

cKeyEventProducer::sKeyEventParent cKeyEventProducer::getKeyEventParent(const std::shared_ptr<cComponent>&) const {
    return {};
}

}  // namespace zemUI
