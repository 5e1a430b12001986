/*
 * Applies a recorded state change backwards or forwards and picks the label that describes it.
 * undo and redo share restore, which writes the old or new bytes to the model in one batch while
 * the producer ignores the resulting event. Labels are worked out from the stored record at each
 * call.
 */
#include "termdb/cIdentifiableObjectStateModelUndoable.h"

#include "core/cUndoableProducer.h"
#include "core/text/LocalizedString.h"

#include <utility>

namespace zemMorphidex {
namespace {

struct sStateUndoLabels {
    std::int32_t undo;
    std::int32_t redo;
};

constexpr sStateUndoLabels actionsLabels{120, 159};

// A highlight switched on; switched off while the object stays shown; else
// shown or hidden; anything else (a pin alone) is an action.
sStateUndoLabels stateUndoLabels(const std::map<std::uint16_t, sFlagChange>& changes) {
    if (changes.size() != 1)
        return actionsLabels;
    const sFlagChange& change = changes.begin()->second;
    const auto gained = [&](std::uint8_t bit) { return (change.newFlags & bit) != 0 && (change.oldFlags & bit) == 0; };
    const auto lost = [&](std::uint8_t bit) { return (change.oldFlags & bit) != 0 && (change.newFlags & bit) == 0; };
    // Tested before Visible because highlighting a hidden object gains both bits: 1 to 7 is
    // labelled as a highlight, not as showing.
    if (gained(ObjectStateBit::Highlighted))
        return {129, 168};
    // Hiding a highlighted object, 7 to 1, loses this bit as well; the Visible test lets that case
    // fall through to the hiding label.
    if (lost(ObjectStateBit::Highlighted) && (change.newFlags & ObjectStateBit::Visible) != 0)
        return {131, 170};
    if (gained(ObjectStateBit::Visible))
        return {133, 172};
    if (lost(ObjectStateBit::Visible))
        return {135, 174};
    return actionsLabels;
}

}  // namespace

cIdentifiableObjectStateModelUndoable::cIdentifiableObjectStateModelUndoable(
    std::shared_ptr<zemUtilities::cUndoableProducer> producer, std::shared_ptr<cIdentifiableObjectStateModel> model,
    std::map<std::uint16_t, sFlagChange> changes)
    : cUndoable(std::move(producer)), mChanges(std::move(changes)), mModel(std::move(model)) {}

cIdentifiableObjectStateModelUndoable::~cIdentifiableObjectStateModelUndoable() = default;

zemCore::cString cIdentifiableObjectStateModelUndoable::getRedoLabel() const {
    return zemCore::getLocalizedString(stateUndoLabels(mChanges).redo);
}

zemCore::cString cIdentifiableObjectStateModelUndoable::getUndoLabel() const {
    return zemCore::getLocalizedString(stateUndoLabels(mChanges).undo);
}

void cIdentifiableObjectStateModelUndoable::redo() {
    restore(true);
}

void cIdentifiableObjectStateModelUndoable::undo() {
    restore(false);
}

void cIdentifiableObjectStateModelUndoable::restore(bool forward) {
    // The local pointer keeps the producer alive for as long as the scope below uses its raw
    // pointer.
    const std::shared_ptr<zemUtilities::cUndoableProducer> producer = getProducer();
    if (!producer || !mModel)
        return;
    // Must be in place until endBatch has returned, since that call fires the record. Otherwise
    // the producer would publish the undo itself as a new edit.
    const zemUtilities::cIgnoredChangesScope ignored(producer.get());
    mModel->beginBatch();
    for (const auto& [id, change] : mChanges) mModel->setState(id, forward ? change.newFlags : change.oldFlags);
    mModel->endBatch();
}

}  // namespace zemMorphidex
