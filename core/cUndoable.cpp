#include "core/cUndoable.h"

#include <utility>

namespace zemUtilities {

cUndoable::cUndoable(std::shared_ptr<cUndoableProducer> producer) : mProducer(std::move(producer)) {}

cUndoable::~cUndoable() = default;

void cUndoable::redo() {
    toggleDone();
}

void cUndoable::undo() {
    toggleDone();
}

int cUndoable::getMemoryCost() const {
    return 12;
}

}  // namespace zemUtilities
