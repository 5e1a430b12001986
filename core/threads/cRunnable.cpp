/*
 * Fires the cancel event from an atomic exchange, so of several threads setting the same value one
 * fires it, and passes a function-based runnable its own shared pointer.
 */
#include "core/threads/cRunnable.h"

#include <utility>

namespace zemCore {

void cRunnable::setCancelled(bool cancelled) {
    if (mCancelled.exchange(cancelled) != cancelled)
        cancelledEvent.fire(cancelled);
}

cConcreteRunnable::cConcreteRunnable(Function function) : mFunction(std::move(function)) {}

void cConcreteRunnable::run() {
    std::shared_ptr<cRunnable> self = shared_from_this();
    if (mFunction)
        mFunction(std::move(self));
}

}  // namespace zemCore
