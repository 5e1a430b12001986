/*
 * Keeps a sorted list of the structures marked as added in the active dataset, together with their
 * parts. The dataset manager arrives through the property store, its active dataset supplies the
 * state model, and each new model rebuilds the list from scratch. Changes inside a model are
 * passed on through stateChanged without a rebuild, while listChanged tells of a new list. Each
 * source is left before the next one is joined, so at most one manager and one model are connected
 * at a time.
 */
#include "app/views/cMorphidexList.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/RelationshipType.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

using zemMorphidex::cStructure;
using zemMorphidex::RelationshipType;

constexpr std::uint8_t kAddedFlag = 1;

// Enters the structure and, unless it was there already (its parts then
// are too), its parts, recursively; the check also ends cyclic data.
void enterWithParts(const std::shared_ptr<cStructure>& structure, bool withParts,
                    std::vector<std::shared_ptr<cStructure>>& byIdentifier) {
    const std::uint16_t id = structure->getIdentifier();
    // The table grows only as far as the ids need: with 3 slots, an id of 7 resizes it to 8, and
    // the slots between stay null until their structures arrive.
    if (id >= byIdentifier.size()) byIdentifier.resize(static_cast<std::size_t>(id) + 1);
    if (byIdentifier[id]) return;
    // Entered before its parts are visited, so a part that leads back here finds the slot taken.
    byIdentifier[id] = structure;
    if (!withParts) return;
    for (const auto& part : structure->getChildren({RelationshipType::PartOf}, nullptr, false))
        enterWithParts(part, true, byIdentifier);
}

}  // namespace

cMorphidexList::cMorphidexList() {
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any& value) {
        onDatasetManagerPublished(value.has_value() ? std::any_cast<std::shared_ptr<cDatasetManager>>(value)
                                                    : nullptr);
    });
}

cMorphidexList::~cMorphidexList() {
    // The store and the signals hold this raw pointer, so all of them must be left before the
    // object is gone. The manager is held weakly and may already have been destroyed.
    cPropertyStore::instance().removeListeners(this);
    if (const auto manager = mDatasetManager.lock())
        manager->datasetChanged.disconnect(this, &cMorphidexList::onActiveDatasetChanged);
    if (mStateModel) mStateModel->stateChanged.disconnect(this, &cMorphidexList::onStateChanged);
}

void cMorphidexList::onDatasetManagerPublished(const std::shared_ptr<cDatasetManager>& manager) {
    if (const auto joined = mDatasetManager.lock())
        joined->datasetChanged.disconnect(this, &cMorphidexList::onActiveDatasetChanged);
    mDatasetManager = manager;
    if (!manager) return;
    manager->datasetChanged.connect(this, &cMorphidexList::onActiveDatasetChanged);
    // The dataset may have become active before this list joined, so its model is fetched now
    // instead of waiting for the next change.
    if (const auto active = manager->getActiveDataset()) setStateModel(active->getStateModel());
}

void cMorphidexList::onActiveDatasetChanged(std::shared_ptr<cLumivorDataset> now, std::shared_ptr<cLumivorDataset>) {
    setStateModel(now ? now->getStateModel() : nullptr);
}

void cMorphidexList::onStateChanged(const zemMorphidex::cMorphidexStateModelEvent& event) { stateChanged.fire(event); }

void cMorphidexList::setStateModel(std::shared_ptr<zemMorphidex::cMorphidexStateModel> model) {
    // The same model again causes no rebuild and no listChanged.
    if (model == mStateModel) return;
    if (mStateModel) mStateModel->stateChanged.disconnect(this, &cMorphidexList::onStateChanged);
    mStateModel = std::move(model);
    mStructures.clear();
    if (mStateModel) {
        mStateModel->stateChanged.connect(this, &cMorphidexList::onStateChanged);
        if (const auto& database = mStateModel->getMorphidex()) {
            // Without a part-of index the database has no parts to offer:
            // the added structures enter alone.
            const bool withParts = database->getRelationshipIndex(RelationshipType::PartOf, false) != nullptr;
            // A flat table by identifier: its order is the identifier order
            // the sort starts from.
            std::vector<std::shared_ptr<cStructure>> byIdentifier;
            for (const auto& structure : database->getStructures())
                if (structure && mStateModel->hasStructureState(structure, kAddedFlag))
                    enterWithParts(structure, withParts, byIdentifier);
            // Skips the empty slots between identifiers. The pointers can be moved out, as the
            // table isn't used again.
            for (auto& structure : byIdentifier)
                if (structure) mStructures.push_back(std::move(structure));
            // Stable, so structures that compare as equal stay in identifier order: 12 remains
            // before 40.
            std::stable_sort(mStructures.begin(), mStructures.end(),
                             [](const std::shared_ptr<cStructure>& a, const std::shared_ptr<cStructure>& b) {
                                 return a->compare(*b) < 0;
                             });
        }
    }
    // Also fires when the model is null, so listeners learn that the list is now empty.
    listChanged.fire();
}

}  // namespace Lumivor
