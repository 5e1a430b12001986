#pragma once

#include "volume/cDatasetObjectFactory.h"

namespace zemVolumeApp {

// The dataset object factory of the scenes, which the application installs
// at start-up: a dataset's "DatasetPins" set is a cMorphidexPinSet whose
// state applier switches the pinned state of the dataset's objects, and a
// prosection-series dataset's series is a cProsectionSeries.
class cScenesObjectFactory : public cDatasetObjectFactory {
public:
    ~cScenesObjectFactory() override;

    // The set and its applier point back at the dataset without owning it:
    // the dataset owns the set, and an owning pointer back would keep both
    // alive for ever.
    std::shared_ptr<cMorphidexPinSetInterface> makeDatasetPinSet(const zemCore::cString& name, int kind,
                                                                 std::shared_ptr<cVolumeAppDataset> dataset) override;
    // Throws, naming the file, when a prosection file cannot be read.
    std::shared_ptr<cProsectionSeriesInterface> makeProsectionSeries(const sProsectionSeriesSource& source) override;
};

}  // namespace zemVolumeApp
