#include "scenes/pins/cCombinedPinSets.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"

#include <utility>

namespace zemVolumeApp {

cCombinedPinSets::cCombinedPinSets(std::vector<std::shared_ptr<cPinSet>> pinSets) : mPinSets(std::move(pinSets)) {}

cCombinedPinSets::~cCombinedPinSets() = default;

const std::vector<std::shared_ptr<cPin>>& cCombinedPinSets::getAllPins() {
    mAllPins.clear();
    for (const auto& set : mPinSets)
        set->forEachPin([this](const std::shared_ptr<cPin>& pin) { mAllPins.push_back(pin); });
    return mAllPins;
}

void cCombinedPinSets::removeAllPins() {
    for (const auto& set : mPinSets) set->removeAllPins();
}

void cCombinedPinSets::applyState(PinStateCommand command) {
    for (const auto& set : mPinSets) set->applyState(command);
}

}  // namespace zemVolumeApp
