/*
 * Carries object display states, table colours and the hovered object over to the models of the
 * active dataset. A published dataset manager announces datasets; each new dataset has its state
 * model and colour table joined, and once its models are loaded they are all brought in step.
 * Later events touch only the objects they name. Each tint is worked out anew in applyHighlight
 * from the highlight flag it is given, the table and the hover, so refreshing an object twice adds
 * nothing to its colour. Joining a dataset uses weak_from_this, so a shared pointer must own the
 * manager by then.
 */
#include "app/views/cModelManager.h"

#include "app/core/CoreManagers.h"
#include "app/core/cPropertyStore.h"

#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/cPin.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "volume/cMeshModel.h"
#include "volume/cModel.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "core/Number.h"
#include "core/threads/cThreadBoundary.h"

#include <any>
#include <cassert>
#include <limits>

namespace Lumivor {

using zemMorphidex::cColorTable;
using zemMorphidex::ObjectStateBit::Highlighted;
using zemMorphidex::ObjectStateBit::Pinned;
using zemMorphidex::ObjectStateBit::Visible;
using zemVolumeApp::cModel;
using zemVolumeApp::cVolumeAppDataset;

namespace {

// The share of the highlight colour in a model's surface colour, once for
// the highlight and once more for the hover.
constexpr float kHighlightShare = 0.35f;

// KVRProperty::HoveredStructure holds an int; only the object ids of the masks
// name a model.
std::uint16_t objectIdOf(int value) {
    // Out of range values become 0, which names no object: 300 stays 300, -1 and 70000 give 0. A
    // bare cast would turn 70000 into 4464, the id of some other object.
    return value > 0 && value <= std::numeric_limits<std::uint16_t>::max() ? static_cast<std::uint16_t>(value) : 0;
}

const zemMath::Color4<unsigned char>& tableColor(const cColorTable* table, std::uint16_t object, bool ignoreCustom) {
    return table ? table->getColor(object, ignoreCustom) : cColorTable::noColor;
}

}  // namespace

cModelManager::cModelManager() : mBoundary(std::make_shared<zemCore::cThreadBoundary>()) {
    cPropertyStore& store = cPropertyStore::instance();
    store.connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any& value) {
        // An empty property counts as no manager; a value of any other type makes the cast throw
        // std::bad_any_cast.
        onDatasetManagerPublished(value.has_value() ? std::any_cast<std::shared_ptr<cDatasetManager>>(value)
                                                    : nullptr);
    });
    // Kept as a shared pointer, so the destructor can disconnect from the same Number whatever the
    // store holds by then.
    mHoveredObject = store.getIntNumber(KVRProperty::HoveredStructure);
    assert(mHoveredObject && "the application makes KVRProperty::HoveredStructure before any manager");
    mHoveredObject->changed.connect(this, &cModelManager::onHoveredObjectChanged);
}

cModelManager::~cModelManager() {
    if (const auto manager = mDatasetManager.lock())
        manager->datasetChanged.disconnect(this, &cModelManager::onActiveDatasetChanged);
    mHoveredObject->changed.disconnect(this, &cModelManager::onHoveredObjectChanged);
    cPropertyStore::instance().removeListeners(this);
    // A manager replaced while a dataset is active leaves that dataset's
    // events too, so that they never reach a manager that is gone.
    if (mObjectStateModel) mObjectStateModel->stateChanged.disconnect(this, &cModelManager::onObjectStatesChanged);
    if (const auto table = mColorTable.lock()) table->colorsChanged.removeListener(listenerIdentifier());
    mObjectStateModel.reset();
}

void cModelManager::setAutoHighlight(bool on) {
    if (on == mAutoHighlight) return;
    // Set before the refresh, because applyHighlight reads it to decide on the hover share.
    mAutoHighlight = on;
    if (!on) return;
    if (const std::uint16_t hovered = objectIdOf(mHoveredObject->getValue())) refreshObject(hovered, true);
}

void cModelManager::refreshObject(std::uint16_t object, bool forceLit) {
    if (object == 0) return;
    const auto dataset = activeDataset();
    if (!dataset) return;
    const auto model = dataset->getModelForObject(object);
    if (!model) return;
    // forceLit is not stored anywhere, so the next refresh without it falls back to the display
    // state. Without a joined state model only forceLit can light the object.
    const bool flagged = mObjectStateModel && (mObjectStateModel->getState(object) & Highlighted) != 0;
    const bool highlighted = flagged || forceLit;
    const auto table = dataset->getColorTable();
    applyHighlight(*model, highlighted, table.get());
}

void cModelManager::onDatasetManagerPublished(const std::shared_ptr<cDatasetManager>& manager) {
    if (const auto joined = mDatasetManager.lock())
        joined->datasetChanged.disconnect(this, &cModelManager::onActiveDatasetChanged);
    mDatasetManager = manager;
    // Ahead of the views, so that they draw models already brought in step.
    if (manager) manager->datasetChanged.connectFirst(this, &cModelManager::onActiveDatasetChanged);
}

// applyHighlight compares each object with the current hover value, so the object entered gains
// the hover share and the one left loses it. Moving from object 12 to nothing gives ids 0 and 12:
// the first call returns at once, the second rewrites 12.
void cModelManager::onHoveredObjectChanged(int now, int before) {
    refreshObject(objectIdOf(now), false);
    refreshObject(objectIdOf(before), false);
}

void cModelManager::onActiveDatasetChanged(std::shared_ptr<cLumivorDataset> now, std::shared_ptr<cLumivorDataset>) {
    // Everything joined on the previous dataset is left before the new one is looked at, so a null
    // dataset leaves the manager joined to no state model or table.
    if (mObjectStateModel) mObjectStateModel->stateChanged.disconnect(this, &cModelManager::onObjectStatesChanged);
    mObjectStateModel.reset();
    // The table joined is the previous dataset's as it was then: a reload
    // may since have given that dataset another.
    if (const auto table = mColorTable.lock()) table->colorsChanged.removeListener(listenerIdentifier());
    mColorTable.reset();
    if (!now) return;

    mObjectStateModel = now->getObjectStateModel();
    if (mObjectStateModel) mObjectStateModel->stateChanged.connectFirst(this, &cModelManager::onObjectStatesChanged);
    // The table belongs to the dataset: the listener holds the dataset
    // weakly, or the two would keep each other.
    const std::weak_ptr<cVolumeAppDataset> weakDataset = now;
    if (const auto table = now->getColorTable()) {
        mColorTable = table;
        table->colorsChanged.addListener(listenerIdentifier(),
                                         [this, weakDataset](const zemMorphidex::ColorMap& previous) {
                                             if (const auto dataset = weakDataset.lock())
                                                 onColorsChanged(dataset, previous);
                                         });
    }

    // At once when the models are there; otherwise the loading thread
    // completes the load and the boundary brings it to the main thread,
    // only while this manager lives.
    const std::weak_ptr<cModelManager> self = weak_from_this();
    assert(!self.expired() && "the model manager is made with make_shared");
    const std::weak_ptr<zemCore::cThreadBoundary> boundary = mBoundary;
    // May run on the loading thread, so it touches only weak pointers and the boundary. The
    // boundary belongs to the manager: once that is gone the lock fails and nothing is posted. The
    // bool is not looked at, so the models are brought in step for either value.
    now->whenLoaded([self, boundary, weakDataset](bool) {
        const auto carrier = boundary.lock();
        if (!carrier) return;
        carrier->post([self, weakDataset] {
            // Locked here, when the task runs, because the manager or the dataset may have gone
            // since it was posted.
            const auto manager = self.lock();
            const auto dataset = weakDataset.lock();
            if (manager && dataset) manager->onModelsLoaded(dataset);
        });
    });
}

// Works only from the dataset it is given, not from mObjectStateModel. A load that finishes after
// another dataset became active thus writes to its own models with its own states and colours.
void cModelManager::onModelsLoaded(const std::shared_ptr<cVolumeAppDataset>& dataset) {
    const auto objects = dataset->getObjectStateModel();
    if (!objects) return;
    const auto table = dataset->getColorTable();
    const auto& models = dataset->getModels();
    for (std::size_t index = 0; index < models.size(); ++index) {
        cModel& model = *models[index];
        // Identifier 0 names no object. It must not reach applyHighlight either: with nothing
        // hovered objectIdOf gives 0 as well, and the model would be tinted as the hovered one.
        if (model.getIdentifier() == 0) continue;
        const std::uint8_t flags = objects->getState(model.getIdentifier());
        applyModelState(model, flags, table.get());
        if ((flags & Visible) == 0) dataset->resetModelTransform(static_cast<unsigned>(index));
    }
}

void cModelManager::onObjectStatesChanged(const zemMorphidex::cIdentifiableObjectStateModelEvent& event) {
    const auto dataset = activeDataset();
    if (!dataset || !mObjectStateModel) return;
    const auto table = dataset->getColorTable();
    const auto pins = std::dynamic_pointer_cast<zemVolumeApp::cMorphidexPinSet>(dataset->getDatasetPins());
    for (const auto& [object, change] : event.changes) {
        const auto model = dataset->getModelForObject(object);
        if (!model) continue;
        // The flags are read from the state model as they are now; the change carried by the event
        // is not used.
        const std::uint8_t flags = mObjectStateModel->getState(object);
        if ((flags & Visible) != 0) {
            applyModelState(*model, flags, table.get());
        } else {
            // A hidden model comes back where the dataset put it.
            const unsigned index = dataset->getModelIndex(object);
            // The largest unsigned value marks an object without a model index.
            if (index != std::numeric_limits<unsigned>::max()) dataset->resetModelTransform(index);
            model->setVisible(false);
            // Only the model's flag is cleared here and the material keeps its last tint;
            // applyModelState rewrites it when the object is shown again.
            model->setHighlighted(false);
        }
        if (!pins) continue;
        // The pin follows the Pinned bit alone, so hiding an object leaves the pin of a pinned one
        // visible.
        if (const auto pin = pins->getPinForObject(object)) pin->setVisible((flags & Pinned) != 0);
    }
}

void cModelManager::onColorsChanged(const std::shared_ptr<cVolumeAppDataset>& dataset,
                                    const zemMorphidex::ColorMap& previous) {
    const auto table = dataset->getColorTable();
    const auto objects = dataset->getObjectStateModel();
    // The map serves only to name the objects whose colour changed. Its colours are the old ones;
    // applyHighlight reads the new ones from the table.
    for (const auto& [object, colour] : previous) {
        const auto model = dataset->getModelForObject(object);
        if (!model) continue;
        const bool highlighted = objects && (objects->getState(object) & Highlighted) != 0;
        applyHighlight(*model, highlighted, table.get());
        // The flag may not have changed, but the tint has: the views that
        // follow the model redraw on this event.
        model->highlightChanged.fire(*model, highlighted);
    }
}

void cModelManager::applyModelState(cModel& model, std::uint8_t flags, const cColorTable* table) {
    model.setVisible((flags & Visible) != 0);
    applyHighlight(model, (flags & Highlighted) != 0, table);
}

// Each of highlight and hover adds 1 to the weight, and the tint's alpha is the weight times
// kHighlightShare: 0.35 for either one, 0.7 for both, no tint for neither. Hover also replaces the
// table colour with the highlight colour.
void cModelManager::applyHighlight(cModel& model, bool highlighted, const cColorTable* table) {
    // Set before the material is looked for, so a model without a mesh node or material still
    // carries the flag.
    model.setHighlighted(highlighted);
    const auto meshNode = model.getMeshNode();
    const auto& material = meshNode ? meshNode->ownMaterial() : nullptr;
    if (!material) return;
    material->setEnabled(highlighted);

    const std::uint16_t object = model.getIdentifier();
    float weight = highlighted ? 1.0f : 0.0f;
    zemMath::Color4<unsigned char> colour = tableColor(table, object, false);
    if (mAutoHighlight && objectIdOf(mHoveredObject->getValue()) == object) {
        weight += 1.0f;
        // Read on each call, so a new highlight colour shows when the hovered object is next
        // refreshed.
        const auto hover = std::any_cast<zemMath::Color4<unsigned char>>(
            cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor));
        // The no-colour value asks for the object's own default colour,
        // whatever colour the user gave it.
        colour = hover == cColorTable::noColor ? tableColor(table, object, true) : hover;
    }
    // An exact comparison holds here, since the weight can only be 0, 1 or 2.
    if (weight == 0.0f) {
        material->setPropertyMask(0);
        return;
    }
    // Byte channels become fractions, 51 giving 0.2. The colour's own alpha is dropped, because
    // alpha carries the tint's share here.
    material->setHighlightColor(zemMath::Color4<float>(colour.red / 255.0f, colour.green / 255.0f,
                                                       colour.blue / 255.0f, kHighlightShare * weight));
    material->setPropertyMask(zemGraphics::cMaterial::HighlightColorBit);
}

// Adding and removing a listener must use the same number; the object's address stays the same for
// its whole life, and no other living manager shares it.
std::uint64_t cModelManager::listenerIdentifier() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

}  // namespace Lumivor
