#include "core/cUndoableProducer.h"

#include "core/cUndoable.h"

#include <utility>

namespace zemUtilities {

cUndoableProducer::cUndoableProducer() = default;

cUndoableProducer::~cUndoableProducer() = default;

void cUndoableProducer::publish(std::shared_ptr<cUndoable> undoable) {
    undoableCreated.fire(std::move(undoable));
}

}  // namespace zemUtilities
