#pragma once

#include "scenes/pins/cPinStateApplier.h"

#include <memory>

namespace zemVolumeApp {

class cVolumeAppDataset;

// The applier of the dataset's own pins: they show through the pinned state
// of their structures, so hiding and showing switch the pinned bit of every
// object present in the dataset and change no pin; the state model's change
// notice lets the application update what is shown. Label commands act on
// the pins as for any set.
class cDatasetPinStateApplier : public cPinStateApplier {
public:
    explicit cDatasetPinStateApplier(std::shared_ptr<cVolumeAppDataset> dataset);
    ~cDatasetPinStateApplier() override;

    void apply(PinStateCommand command, cPinSet& pinSet) override;

private:
    std::shared_ptr<cVolumeAppDataset> mDataset;
};

}  // namespace zemVolumeApp
