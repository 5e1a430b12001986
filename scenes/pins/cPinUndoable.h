#pragma once

#include "scenes/pins/cPin.h"

#include "core/ListChangeType.h"
#include "core/cUndoable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zemVolumeApp {

class cPinUndoableProducer;

// One change to a pin set as an edit: a pin added, removed or changed, every
// pin removed at once, or (for the dataset's own pins) a pin's label shown
// or hidden. It keeps its pins and its producer alive for as long as the
// history holds it; its producer carries it out. Main thread only.
class cPinUndoable : public zemUtilities::cUndoable {
public:
    // labelVisibleState of every record that is not a label record.
    static constexpr std::int32_t NoLabelChange = 2;

    // An added or removed pin (or any other list change of one pin).
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::shared_ptr<cPin> pin,
                 zemCore::ListChangeType changeType);
    // A changed pin; the state is the pin's before the change, which the
    // first undo swaps back in.
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::shared_ptr<cPin> pin, const cPin& stateBefore);
    // Every pin removed: the set's pins in order just before.
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::vector<std::shared_ptr<cPin>> clearedPins);
    // The pin's label shown (true) or hidden.
    cPinUndoable(std::shared_ptr<cPinUndoableProducer> producer, std::shared_ptr<cPin> pin, bool labelVisible);
    ~cPinUndoable() override;

    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return true; }
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    void redo() override;
    void undo() override;
    // A cleared record also counts the pins it keeps, so that the history's
    // budget can let a large one go.
    int getMemoryCost() const override;

    const std::shared_ptr<cPin>& getPin() const { return mPin; }
    const std::vector<std::shared_ptr<cPin>>& getClearedPins() const { return mClearedPins; }
    zemCore::ListChangeType getChangeType() const { return mChangeType; }
    // 1 shown, 0 hidden for a label record; NoLabelChange otherwise.
    std::int32_t getLabelVisibleState() const { return mLabelVisibleState; }
    bool isLabelRecord() const { return mLabelVisibleState != NoLabelChange; }

    // The changed record's step: the pin takes the saved state, and the state
    // it had becomes the saved one, so that undo and redo alternate. Nothing
    // for other records.
    void swapPinState();

private:
    std::shared_ptr<cPin> mPin;
    std::vector<std::shared_ptr<cPin>> mClearedPins;
    zemCore::ListChangeType mChangeType = zemCore::ListChangeType::Changed;
    std::int32_t mLabelVisibleState = NoLabelChange;
    // Set for a changed record only.
    std::optional<cPin> mSavedPinState;
};

}  // namespace zemVolumeApp
