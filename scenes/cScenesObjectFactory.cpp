/*
 * Builds the scenes' own pin sets and prosection series for datasets that know them only through
 * their interfaces.
 */
#include "scenes/cScenesObjectFactory.h"

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cDatasetPinStateApplier.h"
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/prosections/cProsectionSeries.h"

#include "volume/cVolumeAppDataset.h"

namespace zemVolumeApp {

cScenesObjectFactory::~cScenesObjectFactory() = default;

std::shared_ptr<cMorphidexPinSetInterface> cScenesObjectFactory::makeDatasetPinSet(
    const zemCore::cString& name, int kind, std::shared_ptr<cVolumeAppDataset> dataset) {
    // Aliases an empty shared_ptr: get() returns the dataset, but the use count is 0 and nothing
    // is kept alive. The pointer is valid only as long as the dataset lives, and a weak_ptr made
    // from it would count as expired.
    const std::shared_ptr<cVolumeAppDataset> backPointer(std::shared_ptr<cVolumeAppDataset>(), dataset.get());
    return std::make_shared<cMorphidexPinSet>(name, static_cast<PinSetType>(kind),
                                              std::make_shared<cDatasetPinStateApplier>(backPointer), backPointer);
}

std::shared_ptr<cProsectionSeriesInterface> cScenesObjectFactory::makeProsectionSeries(
    const sProsectionSeriesSource& source) {
    return std::make_shared<cProsectionSeries>(source);
}

}  // namespace zemVolumeApp
