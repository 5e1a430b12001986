#include "core/cGroupUndoable.h"

#include <utility>

namespace zemUtilities {

cGroupUndoable::cGroupUndoable(const zemCore::cString& undoLabel, const zemCore::cString& redoLabel)
    : cUndoable(nullptr), mRedoLabel(redoLabel), mUndoLabel(undoLabel) {}

cGroupUndoable::~cGroupUndoable() = default;

void cGroupUndoable::redo() {
    for (const auto& member : mMembers) member->redo();
}

void cGroupUndoable::undo() {
    for (auto member = mMembers.rbegin(); member != mMembers.rend(); ++member) (*member)->undo();
}

int cGroupUndoable::getMemoryCost() const {
    int cost = 0;
    for (const auto& member : mMembers) cost += member->getMemoryCost();
    return cost;
}

void cGroupUndoable::addMember(std::shared_ptr<cUndoable> member) { mMembers.push_back(std::move(member)); }

}  // namespace zemUtilities
