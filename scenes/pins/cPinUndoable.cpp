/*
 * Keeps what is needed to reverse or repeat one change to a pin set: the pin alone, the pin with a
 * copy of its earlier state, the cleared pins, or a label's visibility. Undo and redo both hand
 * the record to the producer's apply and differ only in the flag, true for undo.
 */
#include "scenes/pins/cPinUndoable.h"

#include "scenes/pins/cPinUndoableProducer.h"

#include "core/text/LocalizedString.h"

#include <utility>

namespace zemVolumeApp {
namespace {

struct sPinUndoLabels {
    std::int32_t undo;
    std::int32_t redo;
};

// Label records are picked out before the change type is read, since their constructor passes
// none; they share the Changed pair. A Removed record gives 964 for undo and 968 for redo.
sPinUndoLabels pinUndoLabels(const cPinUndoable& undoable) {
    constexpr sPinUndoLabels pinChange{963, 967};
    if (undoable.isLabelRecord()) return pinChange;
    switch (undoable.getChangeType()) {
    case zemCore::ListChangeType::Added: return {962, 966};
    case zemCore::ListChangeType::Removed: return {964, 968};
    case zemCore::ListChangeType::Cleared: return {965, 969};
    case zemCore::ListChangeType::Changed: break;
    }
    return pinChange;
}

// What a cleared record keeps per pin, besides the base's own cost: the pin
// and the pointer to it.
constexpr int clearedPinCost = static_cast<int>(sizeof(cPin) + sizeof(std::shared_ptr<cPin>));

}  // namespace

cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::shared_ptr<cPin> pin,
                           zemCore::ListChangeType changeType)
    : cUndoable(std::move(producer)), mPin(std::move(pin)), mChangeType(changeType) {}

cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::shared_ptr<cPin> pin,
                           const cPin& stateBefore)
    : cUndoable(std::move(producer)),
      mPin(std::move(pin)),
      mChangeType(zemCore::ListChangeType::Changed),
      mSavedPinState(std::in_place, stateBefore) {}

// Leaves mPin empty; the shared pointers keep the cleared pins alive as long as the record holds
// them.
cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer,
                           std::vector<std::shared_ptr<cPin>> clearedPins)
    : cUndoable(std::move(producer)),
      mClearedPins(std::move(clearedPins)),
      mChangeType(zemCore::ListChangeType::Cleared) {}

cPinUndoable::cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::shared_ptr<cPin> pin,
                           bool labelVisible)
    : cUndoable(std::move(producer)), mPin(std::move(pin)), mLabelVisibleState(labelVisible ? 1 : 0) {}

cPinUndoable::~cPinUndoable() = default;

zemCore::cString cPinUndoable::getRedoLabel() const {
    return zemCore::getLocalizedString(pinUndoLabels(*this).redo);
}

zemCore::cString cPinUndoable::getUndoLabel() const {
    return zemCore::getLocalizedString(pinUndoLabels(*this).undo);
}

// Records are made only by a cPinUndoableProducer (the constructors take
// one), so the base's producer is one.
void cPinUndoable::redo() {
    // With an empty producer the call does nothing.
    if (const auto producer = std::static_pointer_cast<cPinUndoableProducer>(getProducer()))
        producer->apply(*this, false);
}

void cPinUndoable::undo() {
    if (const auto producer = std::static_pointer_cast<cPinUndoableProducer>(getProducer()))
        producer->apply(*this, true);
}

int cPinUndoable::getMemoryCost() const {
    // Three cleared pins add three times clearedPinCost; the other kinds of record hold no cleared
    // pins and add nothing.
    return cUndoable::getMemoryCost() + static_cast<int>(mClearedPins.size()) * clearedPinCost;
}

void cPinUndoable::swapPinState() {
    if (!mPin || !mSavedPinState) return;
    // The copy must come before assign, which overwrites the live pin. With the pin at B and A
    // saved, one call leaves the pin at A and B saved, and a second call restores B, so one record
    // serves both directions. The pin object itself stays the same.
    const cPin current(*mPin);
    mPin->assign(*mSavedPinState);
    mSavedPinState.reset();
    mSavedPinState.emplace(current);
}

}  // namespace zemVolumeApp
