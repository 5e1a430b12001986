/*
 * Splits the commands in two: hiding and showing go to the pinned bit in the dataset's object
 * state model, the others to the base's label handling.
 */
#include "scenes/pins/cDatasetPinStateApplier.h"

#include "volume/cVolumeAppDataset.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

namespace zemVolumeApp {

// Dataset pins are never deleted, so the base's clearing is never consulted.
cDatasetPinStateApplier::cDatasetPinStateApplier(std::shared_ptr<cVolumeAppDataset> dataset)
    : cPinStateApplier(true), mDataset(std::move(dataset)) {}

cDatasetPinStateApplier::~cDatasetPinStateApplier() = default;

void cDatasetPinStateApplier::apply(PinStateCommand command, cPinSet& pinSet) {
    if (command != PinStateCommand::HidePins && command != PinStateCommand::ShowPins) {
        applyLabelCommand(command, pinSet);
        return;
    }
    // Without a dataset or a state model, hiding and showing do nothing; label commands have
    // returned above.
    if (!mDataset) return;
    const auto objects = mDataset->getObjectStateModel();
    // ShowPins sets the bit, HidePins clears it.
    if (objects) objects->setBitForAll(zemMorphidex::ObjectStateBit::Pinned, command == PinStateCommand::ShowPins);
}

}  // namespace zemVolumeApp
