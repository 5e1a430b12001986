/*
 * Records edits of one pin set as undoables and replays them on that set. For a Dataset set it
 * listens to the label event of the pins held at joining; for other kinds it listens to the set's
 * will-change and did-change events. A changed pin needs both events, because the old state exists
 * only before the change and the new one only after it. Replays come in through apply, which
 * raises the ignoring flag first so that the list changes it causes are not recorded again.
 */
#include "scenes/pins/cPinUndoableProducer.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinUndoable.h"

#include <utility>
#include <vector>

namespace zemVolumeApp {

cPinUndoableProducer::cPinUndoableProducer(PinSetType pinSetType) : mPinSetType(pinSetType) {}

// The list listeners capture a bare pointer to this object, so they have to be off the set before
// it goes. Joining with an empty set returns before it would ask for a weak pointer to itself.
cPinUndoableProducer::~cPinUndoableProducer() {
    setPinSet(nullptr);
}

// The object's address serves as the key on every event joined, so leaving needs no stored
// registration.
std::uint64_t cPinUndoableProducer::listenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

std::shared_ptr<cPinUndoableProducer> cPinUndoableProducer::self() {
    return std::static_pointer_cast<cPinUndoableProducer>(shared_from_this());
}

// Leaving comes first because it works on the old mPinSet. The depth restarts at 0 so that a pair
// left open on the old set is not counted against the new one. Passing the same Dataset set again
// also picks up pins added since the last call.
void cPinUndoableProducer::setPinSet(std::shared_ptr<cPinSet> pinSet) {
    leavePinSet();
    mPinSet = std::move(pinSet);
    mChangeDepth = 0;
    joinPinSet();
}

void cPinUndoableProducer::leavePinSet() {
    if (!mPinSet) return;
    const std::uint64_t id = listenerId();
    if (mPinSetType == PinSetType::Dataset) {
        // Pins that left the set meanwhile keep their listener; it holds the
        // producer weakly and its pin not at all.
        mPinSet->forEachPin([id](const std::shared_ptr<cPin>& pin) { pin->textVisibilityChanged.removeListener(id); });
    } else {
        mPinSet->pinsWillChange.removeListener(id);
        mPinSet->pinsDidChange.removeListener(id);
    }
}

void cPinUndoableProducer::joinPinSet() {
    if (!mPinSet) return;
    const std::uint64_t id = listenerId();
    if (mPinSetType == PinSetType::Dataset) {
        // Pins can outlive both the set and this producer, so the listener holds weak pointers and
        // does nothing once either the producer or the pin is gone.
        const std::weak_ptr<zemUtilities::cUndoableProducer> weakSelf = weak_from_this();
        mPinSet->forEachPin([id, &weakSelf](const std::shared_ptr<cPin>& pin) {
            const std::weak_ptr<cPin> weakPin = pin;
            pin->textVisibilityChanged.addListener(id, [weakSelf, weakPin](bool visible) {
                const auto producer = std::static_pointer_cast<cPinUndoableProducer>(weakSelf.lock());
                const auto held = weakPin.lock();
                if (producer && held) producer->onPinLabelVisibilityChanged(held, visible);
            });
        });
    } else {
        mPinSet->pinsWillChange.addListener(id, [this](zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin) {
            onPinsWillChange(type, pin);
        });
        mPinSet->pinsDidChange.addListener(id, [this](zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin) {
            onPinsDidChange(type, pin);
        });
    }
}

void cPinUndoableProducer::onPinsWillChange(zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin) {
    if (type == zemCore::ListChangeType::Changed) {
        // Counted even while ignoring, so that the pairs stay matched when the
        // flag changes between two changes.
        if (mChangeDepth++ == 0) mPinBeforeChange = isIgnoringChanges() ? nullptr : std::make_shared<cPin>(*pin);
        return;
    }
    if (isIgnoringChanges() || type != zemCore::ListChangeType::Cleared) return;
    // Taken while the pins are still there, under the set's mutex.
    std::vector<std::shared_ptr<cPin>> snapshot;
    // Clearing is recorded before it happens, since afterwards the set could no longer say which
    // pins it held or in what order.
    mPinSet->forEachPin([&snapshot](const std::shared_ptr<cPin>& held) { snapshot.push_back(held); });
    publish(std::make_shared<cPinUndoable>(self(), std::move(snapshot)));
}

void cPinUndoableProducer::onPinsDidChange(zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin) {
    switch (type) {
    case zemCore::ListChangeType::Changed:
        // A did-change without a counted will-change, such as one after the set was replaced, is
        // dropped here, and so the depth never goes below 0.
        if (mChangeDepth == 0 || --mChangeDepth > 0) return;
        // Both ends count: a change that starts or ends while ignoring leaves no record.
        if (isIgnoringChanges() || !mPinBeforeChange) return;
        publish(std::make_shared<cPinUndoable>(self(), pin, *mPinBeforeChange));
        return;
    case zemCore::ListChangeType::Cleared:
        return;
    case zemCore::ListChangeType::Added:
    case zemCore::ListChangeType::Removed:
        if (!isIgnoringChanges()) publish(std::make_shared<cPinUndoable>(self(), pin, type));
        return;
    }
}

void cPinUndoableProducer::onPinLabelVisibilityChanged(const std::shared_ptr<cPin>& pin, bool visible) {
    publish(std::make_shared<cPinUndoable>(self(), pin, visible));
}

void cPinUndoableProducer::apply(cPinUndoable& undoable, bool backwards) {
    if (!mPinSet) return;
    const zemUtilities::cIgnoredChangesScope ignoring(this);
    if (undoable.isLabelRecord()) {
        // Undo inverts the recorded state: a "shown" record gives true != true, so the label is
        // hidden, while a "hidden" one gives false != true, so it is shown. Redo leaves the state
        // as recorded.
        if (undoable.getPin()) undoable.getPin()->setTextVisible((undoable.getLabelVisibleState() == 1) != backwards);
        return;
    }
    applyListChange(undoable, backwards);
}

void cPinUndoableProducer::applyListChange(cPinUndoable& undoable, bool backwards) {
    const std::shared_ptr<cPin>& pin = undoable.getPin();
    switch (undoable.getChangeType()) {
    case zemCore::ListChangeType::Added:
    case zemCore::ListChangeType::Removed: {
        // Redoing an addition and undoing a removal both add the pin; the other two cases remove
        // it.
        const bool adds = (undoable.getChangeType() == zemCore::ListChangeType::Added) != backwards;
        if (!pin) return;
        if (adds && !mPinSet->contains(pin))
            mPinSet->addPin(pin);
        else if (!adds)
            mPinSet->removePin(pin);
        return;
    }
    case zemCore::ListChangeType::Changed:
        // The direction does not matter here, because the record swaps states and undo and redo
        // alternate.
        undoable.swapPinState();
        return;
    case zemCore::ListChangeType::Cleared:
        if (backwards)
            mPinSet->addPins(undoable.getClearedPins());
        else
            mPinSet->removeAllPins();
        return;
    }
}

}  // namespace zemVolumeApp
