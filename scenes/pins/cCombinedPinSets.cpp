/*
 * Passes requests on to a fixed list of pin sets, one set after the other in list order. Listing
 * gathers the pins in a member buffer, the search for a graphic stops at the first set that has
 * one, and label scaling locks the sets in turn.
 */
#include "scenes/pins/cCombinedPinSets.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"

#include "scenes/cGraphicalPin.h"
#include "core/threads/cMutex.h"

#include <mutex>
#include <utility>

namespace zemVolumeApp {

cCombinedPinSets::cCombinedPinSets(std::vector<std::shared_ptr<cPinSet>> pinSets) : mPinSets(std::move(pinSets)) {}

cCombinedPinSets::~cCombinedPinSets() = default;

// The reference is to the member buffer, so a caller that needs the list beyond the next call has
// to copy it.
const std::vector<std::shared_ptr<cPin>>& cCombinedPinSets::getAllPins() {
    mAllPins.clear();
    for (const auto& set : mPinSets)
        set->forEachPin([this](const std::shared_ptr<cPin>& pin) { mAllPins.push_back(pin); });
    return mAllPins;
}

void cCombinedPinSets::removeAllPins() {
    for (const auto& set : mPinSets) set->removeAllPins();
}

std::shared_ptr<cGraphicalPin> cCombinedPinSets::findGraphicalPin(const std::shared_ptr<cPin>& pin,
                                                                  const std::shared_ptr<cPinScene>& scene) const {
    for (const auto& set : mPinSets)
        if (auto graphic = set->getGraphicalPin(pin, scene)) return graphic;
    return nullptr;
}

// Never two sets' mutexes at once: a set outside the pin manager has its own.
void cCombinedPinSets::scaleLabels(const zemMath::RigidBodyTransformT<float>& camera,
                                   const std::shared_ptr<cPinScene>& scene) {
    for (const auto& set : mPinSets) {
        // The local pointer keeps the mutex alive until the guard has unlocked it: the guard is
        // declared later and so destroyed first.
        const std::shared_ptr<zemCore::cMutex> mutex = set->getMutex();
        std::lock_guard<zemCore::cMutex> lock(*mutex);
        set->forEachPinInScene(scene, [&set, camera](const std::shared_ptr<cPin>& pin,
                                                     const std::shared_ptr<sPinSetGraph>& graph) {
            set->scalePinLabel(camera, pin, graph);
        });
    }
}

void cCombinedPinSets::applyState(PinStateCommand command) {
    for (const auto& set : mPinSets) set->applyState(command);
}

}  // namespace zemVolumeApp
