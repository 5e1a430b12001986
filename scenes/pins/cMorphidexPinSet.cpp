/*
 * Keeps a map from dataset object ids to pins in step with the pin list, by listening to the set's
 * own pinsWillChange event and translating structure ids through the dataset's state model.
 * loadPins builds pins from JSON, adds them together and sorts the list by address, after which
 * contains can bisect it until an insertion breaks the order. setDataset swaps the state model and
 * builds the map again.
 */
#include "scenes/pins/cMorphidexPinSet.h"

#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"

#include "volume/cVolumeAppDataset.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "core/threads/cMutex.h"

#include <algorithm>
#include <utility>

namespace zemVolumeApp {

using zemCore::ListChangeType;

namespace {

std::shared_ptr<zemMorphidex::cMorphidexStateModel> stateModelOf(const std::shared_ptr<cVolumeAppDataset>& dataset) {
    return dataset ? dataset->getStateModel() : nullptr;
}

}  // namespace

// The dataset is copied into the base, not moved, because the state model is read from it
// afterwards.
cMorphidexPinSet::cMorphidexPinSet(const zemCore::cString& name, PinSetType type,
                                   std::shared_ptr<cPinStateApplier> stateApplier,
                                   std::shared_ptr<cVolumeAppDataset> dataset)
    : cPinSet(name, type, std::move(stateApplier), dataset), mStateModel(stateModelOf(dataset)) {
    pinsWillChange.addListener(listenerId(), [this](ListChangeType change, const std::shared_ptr<cPin>& pin) {
        onListChange(change, pin);
    });
}

cMorphidexPinSet::~cMorphidexPinSet() = default;

void cMorphidexPinSet::addToScene(std::shared_ptr<cPinScene> scene) {
    cPinSet::addToScene(scene);
    // Comes after the base call, since it works on the graphics found in the scene's graph; a pin
    // without one is passed over.
    forEachPinInScene(scene, [](const std::shared_ptr<cPin>& pin, const std::shared_ptr<sPinSetGraph>& graph) {
        const auto found = graph->graphicalPins.find(pin);
        if (found != graph->graphicalPins.end()) found->second->stopFollowingModelEnabled();
    });
}

void cMorphidexPinSet::insertPin(const std::shared_ptr<cPin>& pin) {
    // Tested before the base inserts, while back() is still the former last pin. Once cleared, the
    // flag stays so until loadPins sorts again.
    if (!mPins.empty() && !(mPins.back() < pin)) mInAddressOrder = false;
    cPinSet::insertPin(pin);
    for (const auto& [scene, graph] : mSceneGraphs) {
        const auto found = graph->graphicalPins.find(pin);
        if (found != graph->graphicalPins.end()) found->second->stopFollowingModelEnabled();
    }
}

void cMorphidexPinSet::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    cPinSet::setDataset(dataset);
    // The new model must be in place before the pins are registered, as registerPin asks it for
    // the object ids. The map is emptied whole because the new model cannot tell under which ids
    // the old one had filed the pins.
    mStateModel = stateModelOf(dataset);
    mPinsByObject.clear();
    for (const auto& pin : mPins) registerPin(pin);
}

bool cMorphidexPinSet::contains(const std::shared_ptr<cPin>& pin) const {
    if (!mInAddressOrder) return cPinSet::contains(pin);
    const auto found = std::lower_bound(mPins.begin(), mPins.end(), pin);
    // The bisection stops at the first pin whose address is not lower, which may be a different
    // pin, hence the comparison.
    return found != mPins.end() && *found == pin;
}

void cMorphidexPinSet::loadPins(const json11::Json& pins) {
    const auto& morphidex = mStateModel ? mStateModel->getMorphidex() : nullptr;
    // One addition of all the file's pins: one pin at a time would look
    // through the list for each.
    std::vector<std::shared_ptr<cPin>> loaded;
    loaded.reserve(pins.array_items().size());
    for (const json11::Json& element : pins.array_items()) {
        std::shared_ptr<cPin> pin = cPin::constructFromJson(PinSetType::Dataset, element);
        if (morphidex) {
            if (auto structure = morphidex->getStructure(pin->getStructureId())) {
                // The text state comes first: setStructure reads it to decide whether the label
                // takes the structure's name. A pin whose structure is not found stays in the list
                // unbound.
                pin->setStructureTextState(true);
                pin->setStructure(std::move(structure));
            }
        }
        pin->setVisible(false);
        loaded.push_back(std::move(pin));
    }
    addPins(loaded);
    // Readers on other threads hold the mutex while they read the list.
    const std::shared_ptr<zemCore::cMutex> mutex = getMutex();
    mutex->lock();
    // Orders by the pointers' own less-than, the comparison that contains and insertPin also use;
    // the three have to agree.
    std::sort(mPins.begin(), mPins.end());
    mInAddressOrder = true;
    mutex->unlock();
}

std::shared_ptr<cPin> cMorphidexPinSet::getPinForObject(std::uint16_t objectId) const {
    const auto found = mPinsByObject.find(objectId);
    return found == mPinsByObject.end() ? nullptr : found->second;
}

std::shared_ptr<cPin> cMorphidexPinSet::getPinForStructure(std::uint16_t structureId) const {
    if (!mStateModel) return nullptr;
    return getPinForObject(mStateModel->getObjectIdForStructure(structureId));
}

// A pin whose structure changes stays indexed under its former object: the
// dataset's pins keep their structures.
void cMorphidexPinSet::onListChange(ListChangeType type, const std::shared_ptr<cPin>& pin) {
    switch (type) {
    case ListChangeType::Added:
        registerPin(pin);
        break;
    case ListChangeType::Removed:
        unregisterPin(*pin);
        break;
    case ListChangeType::Cleared:
        // Relies on the event coming before the list is emptied, while mPins still holds the pins
        // to take out.
        for (const auto& held : mPins) unregisterPin(*held);
        break;
    default:
        break;
    }
}

std::uint16_t cMorphidexPinSet::objectIdOf(const cPin& pin) const {
    return mStateModel ? mStateModel->getObjectIdForStructure(pin.getStructureId()) : 0;
}

void cMorphidexPinSet::registerPin(const std::shared_ptr<cPin>& pin) {
    const std::uint16_t objectId = objectIdOf(*pin);
    // Id 0 stands for no object and is kept out of the map. When two pins map to one object, the
    // one registered last is found.
    if (objectId != 0) mPinsByObject[objectId] = pin;
}

void cMorphidexPinSet::unregisterPin(const cPin& pin) {
    // For a pin without an object this erases key 0, which registerPin never stores, so nothing
    // happens.
    mPinsByObject.erase(objectIdOf(pin));
}

}  // namespace zemVolumeApp
