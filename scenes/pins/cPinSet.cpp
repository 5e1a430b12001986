/*
 * Keeps an ordered list of shared pins and, for every scene it was added to, a separator node with
 * one graphical pin per pin while the set is shown. A change to a pin reaches the set through the
 * listeners connectPin installs; onPinChangeEnd then refreshes that pin's graphics in each scene
 * and passes the notice on. Changes to the list or to a pin go out as a pair, pinsWillChange
 * before and pinsDidChange after, while changed tells that the drawn state may differ. Adding,
 * removing, placing and updating pins hold the recursive mutex while their listeners run, so a
 * listener may call back into the set; lookups, scene changes and the edit session take no lock.
 * An edit between beginPinEdit and endPinEdit, like an updatePin call, is folded into one such
 * pair.
 */
#include "scenes/pins/cPinSet.h"

#include "scenes/pins/HitGroup.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/pinOrientation.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"

#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "termdb/RelationshipType.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"
#include "ui/overlay/TemplateImageSets.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTransform.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "system/cUUID.h"
#include "core/cExceptionBase.h"
#include "core/threads/cMutex.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>
#include <utility>

namespace zemVolumeApp {

using zemCore::ListChangeType;
using zemGraphics::cMeshNodeBase;
using Pose = zemMath::RigidBodyTransformT<float>;

namespace {

// Holds the mutex it took, not the set's current one: the pin manager may
// replace the set's mutex while an operation runs.
class cPinSetLock {
public:
    explicit cPinSetLock(std::shared_ptr<zemCore::cMutex> mutex) : mMutex(std::move(mutex)) { mMutex->lock(); }
    // Runs on an exception too, so a throwing listener or a refused pin does not leave the mutex
    // locked.
    ~cPinSetLock() { mMutex->unlock(); }
    cPinSetLock(const cPinSetLock&) = delete;
    cPinSetLock& operator=(const cPinSetLock&) = delete;

private:
    std::shared_ptr<zemCore::cMutex> mMutex;
};

// The pose of a model's mesh node in the scene; the identity without one.
Pose pinSetModelPlacement(const cMeshNodeBase* modelNode) {
    // Only translation and rotation are taken over; a scale in the node's transform has no part in
    // the result.
    if (!modelNode || !modelNode->ownTransform()) return Pose();
    return Pose(modelNode->ownTransform()->getTranslation(), modelNode->ownTransform()->getRotation());
}

// Labels are drawn at this fraction of their pixel size in scene units at
// the far distance, and until the first scaling.
constexpr float pinSetLabelScale = 0.25f;

}  // namespace

// The set starts with a mutex of its own, so the locking methods can rely on one before setMutex
// is ever called.
cPinSet::cPinSet(const zemCore::cString& name, PinSetType type, std::shared_ptr<cPinStateApplier> stateApplier,
                 std::shared_ptr<cVolumeAppDataset> dataset)
    : mPinSetType(type),
      mName(name),
      mStateApplier(std::move(stateApplier)),
      mDataset(std::move(dataset)),
      mMutex(std::make_shared<zemCore::cMutex>()) {}

// Pins are shared and may outlive the set, while their listeners hold it by raw address, so both
// listeners must go here. Each pin that was visible gives one visiblePinsChanged.
cPinSet::~cPinSet() {
    for (const auto& pin : mPins) {
        pin->willChange.removeListener(listenerId());
        pin->changed.removeListener(listenerId());
        if (mVisiblePins.erase(pin) == 0) continue;
        // A destructor lets nothing out; a failing listener only loses the
        // notices still to come.
        try {
            visiblePinsChanged.fire();
        } catch (...) {
        }
    }
}

// The address identifies the set for as long as it lives. One id serves all its pins, so listeners
// can be removed without a stored handle for each connection.
std::uint64_t cPinSet::listenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

// Only the pointer changes: graphics already built keep their model node until something refreshes
// them.
void cPinSet::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    mDataset = std::move(dataset);
}

bool cPinSet::contains(const std::shared_ptr<cPin>& pin) const {
    return findPin(pin) != -1;
}

// Compares pointers, not pin identifiers: a copy of a pin counts as another pin. The index holds
// only until the list next changes, so callers that act on it must hold the lock across both
// steps.
std::int64_t cPinSet::findPin(const std::shared_ptr<cPin>& pin) const {
    const auto found = std::find(mPins.begin(), mPins.end(), pin);
    return found == mPins.end() ? -1 : static_cast<std::int64_t>(found - mPins.begin());
}

void cPinSet::setMutex(std::shared_ptr<zemCore::cMutex> mutex) {
    assert(mutex && "a pin set always has a mutex");
    mMutex = std::move(mutex);
}

// The observation of a pin joins its events under the set's identifier, which
// the events refuse a second time; refusing here keeps the list and the
// listeners' view of it unchanged.
void cPinSet::refuseHeldPin(const cPin& pin) const {
    // Control never comes back from here, which is why the callers go straight on without a
    // return. The temporary strings live until the whole throw expression is evaluated, so the
    // character pointers stay valid for the formatting.
    throw zemCore::cExceptionBase(zemCore::cString::format(
        "The pin set %s already holds the pin %s", mName.toStdString().c_str(), pin.getPinId().toStdString().c_str()));
}

// The duplicate check comes before the first event, so a refused pin causes no notice. The changed
// event comes from addPinToScene, once per scene; a hidden set, or one without scenes, takes the
// pin with no changed notice.
void cPinSet::addPin(std::shared_ptr<cPin> pin) {
    assert(pin && "a pin set holds pins, not empty pointers");
    cPinSetLock lock(mMutex);
    if (findPin(pin) != -1) refuseHeldPin(*pin);
    pinsWillChange.fire(ListChangeType::Added, pin);
    insertPin(pin);
    pinsDidChange.fire(ListChangeType::Added, pin);
}

// The whole batch is checked before the first event, so it is refused as a whole. With A in the
// set, adding B, C, B throws at the second B, and neither B nor C is added or announced.
void cPinSet::addPins(const std::vector<std::shared_ptr<cPin>>& pins) {
    cPinSetLock lock(mMutex);
    // One pass over the list and the new pins, not a search per pin.
    std::unordered_set<const cPin*> held;
    held.reserve(mPins.size() + pins.size());
    for (const auto& pin : mPins) held.insert(pin.get());
    for (const auto& pin : pins) {
        assert(pin && "a pin set holds pins, not empty pointers");
        // The insert fails both for a pin the set already holds and for one given twice in the
        // batch.
        if (!held.insert(pin.get()).second) refuseHeldPin(*pin);
    }
    for (const auto& pin : pins) pinsWillChange.fire(ListChangeType::Added, pin);
    for (const auto& pin : pins) insertPin(pin);
    for (const auto& pin : pins) pinsDidChange.fire(ListChangeType::Added, pin);
}

void cPinSet::insertPin(const std::shared_ptr<cPin>& pin) {
    mPins.push_back(pin);
    if (mShown) {
        // addPinToScene fires changed, and a listener may add or remove a scene. The copy keeps
        // the iteration valid and the graphs alive meanwhile.
        const auto graphs = mSceneGraphs;
        for (const auto& [scene, graph] : graphs) addPinToScene(pin, scene, *graph);
    }
    connectPin(pin);
}

void cPinSet::removePin(const std::shared_ptr<cPin>& pin) {
    // Found and removed in one locked step (the lock is recursive): another
    // thread's change in between would leave the index naming another pin.
    cPinSetLock lock(mMutex);
    const std::int64_t index = findPin(pin);
    if (index != -1) removePinAt(static_cast<std::size_t>(index));
}

// An index past the end is ignored. The listeners and graphics go before the list entry, so from
// pinsDidChange on nothing in the set refers to the pin.
void cPinSet::removePinAt(std::size_t index) {
    cPinSetLock lock(mMutex);
    if (index >= mPins.size()) return;
    // A copy, not a reference into the list: it keeps the pin alive after the erase, until the
    // last event has gone out.
    const std::shared_ptr<cPin> pin = mPins[index];
    pinsWillChange.fire(ListChangeType::Removed, pin);
    disconnectPin(*pin);
    removePinGraphics(pin);
    // A will-change listener may have changed the list; erase the pin where
    // it stands now.
    const std::int64_t at = findPin(pin);
    if (at != -1) mPins.erase(mPins.begin() + at);
    changed.fire();
    pinsDidChange.fire(ListChangeType::Removed, pin);
}

// Listeners get a single Cleared pair with an empty pin instead of one Removed pair per pin, so
// they must not dereference the pin for that type. An empty set stays silent.
void cPinSet::removeAllPins() {
    cPinSetLock lock(mMutex);
    if (mPins.empty()) return;
    pinsWillChange.fire(ListChangeType::Cleared, nullptr);
    // disconnectPin can fire visiblePinsChanged, whose listeners may touch the list, so the loop
    // walks a copy.
    const std::vector<std::shared_ptr<cPin>> removed = mPins;
    for (const auto& pin : removed) disconnectPin(*pin);
    for (const auto& [scene, graph] : mSceneGraphs) clearGraph(*graph);
    mPins.clear();
    changed.fire();
    pinsDidChange.fire(ListChangeType::Cleared, nullptr);
}

// Identifiers are compared as text without regard to case, so the spelling of the hexadecimal
// digits does not matter. The first match in list order wins; no match gives null.
std::shared_ptr<cPin> cPinSet::findPinByUuid(const zemUtilities::cUUID& identifier) const {
    const zemCore::cString text = identifier.toString();
    for (const auto& pin : mPins)
        if (pin->getPinId().compareIgnoreCase(text) == 0) return pin;
    return nullptr;
}

void cPinSet::forEachPin(const PinFunction& function) const {
    // The function may add or remove pins, since it runs over a copy. A pin it removes on the way
    // is still visited, and one it adds is not.
    const std::vector<std::shared_ptr<cPin>> pins = mPins;
    for (const auto& pin : pins) function(pin);
}

void cPinSet::forEachVisiblePin(const PinFunction& function) const {
    // The order is that of the visible set's container, which need not be the list order.
    const std::vector<std::shared_ptr<cPin>> pins(mVisiblePins.begin(), mVisiblePins.end());
    for (const auto& pin : pins) function(pin);
}

void cPinSet::connectPin(const std::shared_ptr<cPin>& pin) {
    // The pin owns these listeners, so they hold it weakly; the set removes
    // them before it dies, so they may hold the set by address.
    const std::weak_ptr<cPin> weakPin = pin;
    pin->willChange.addListener(listenerId(), [this, weakPin] {
        if (auto held = weakPin.lock()) onPinWillChange(held);
    });
    pin->changed.addListener(listenerId(), [this, weakPin] {
        if (auto held = weakPin.lock()) onPinChangeEnd(held);
    });
    // Later visibility changes arrive through the changed listener; the state the pin has now must
    // be recorded here, or a pin that is already visible would be missing from mVisiblePins.
    setVisibleInSet(pin, pin->isVisible());
}

void cPinSet::disconnectPin(cPin& pin) {
    pin.willChange.removeListener(listenerId());
    pin.changed.removeListener(listenerId());
    // Takes the pin out of the visible set even though the pin itself may stay visible.
    // shared_from_this needs a pin owned by a shared_ptr, as those in the list are.
    setVisibleInSet(pin.shared_from_this(), false);
}

// Fires only when membership really changes: turning a pin on twice inserts it once and gives one
// event.
void cPinSet::setVisibleInSet(const std::shared_ptr<cPin>& pin, bool on) {
    const bool changedSet = on ? mVisiblePins.insert(pin).second : mVisiblePins.erase(pin) > 0;
    if (changedSet) visiblePinsChanged.fire();
}

void cPinSet::onPinWillChange(const std::shared_ptr<cPin>& pin) {
    // The pin's own notices are held back while it is edited or updated, because endPinEdit and
    // updatePin send one pair for the whole change.
    if (!isEditedPin(*pin) && !isUpdatedPin(*pin)) pinsWillChange.fire(ListChangeType::Changed, pin);
}

// For a pin under edit the graphics follow at once and changed fires, but pinsDidChange and the
// visible set are left alone, so the edit shows live without being reported step by step.
void cPinSet::onPinChangeEnd(const std::shared_ptr<cPin>& pin) {
    const std::shared_ptr<cMeshNodeBase> modelNode = modelNodeForPin(*pin);
    if (!isEditedPin(*pin)) {
        setVisibleInSet(pin, pin->isVisible());
        refreshPinGraphics(pin, modelNode);
        if (!isUpdatedPin(*pin)) pinsDidChange.fire(ListChangeType::Changed, pin);
        changed.fire();
    } else {
        // The model that the pin editor's pin sits on stays while it is
        // edited, as long as it lives.
        const auto graphs = mSceneGraphs;
        for (const auto& [scene, graph] : graphs) {
            const auto found = graph->graphicalPins.find(pin);
            if (found == graph->graphicalPins.end()) continue;
            std::shared_ptr<cMeshNodeBase> node;
            if (scene->followsModels()) {
                node = std::dynamic_pointer_cast<cMeshNodeBase>(found->second->getModelNode());
                if (!node) node = modelNode;
            }
            refreshPinGraphic(*found->second, node, *scene);
        }
        changed.fire();
    }
    // A copy, because getScenes returns a reference to the cache, which addToScene and
    // removeFromScene clear and a refresh might lead to either.
    const std::vector<std::shared_ptr<cPinScene>> scenes = getScenes();
    for (const auto& scene : scenes)
        if (scene->followsModels()) scene->refresh();
}

// Starting on the same pin again keeps the first snapshot, so the edit is still measured from its
// beginning. Another pin first ends and reports the running edit; an empty pin only ends it.
void cPinSet::beginPinEdit(std::shared_ptr<cPin> pin, std::shared_ptr<cPinScene> scene) {
    if (pin == mEditedPin) return;
    if (mEditedPin) endPinEdit();
    if (!pin) return;
    mEditSnapshot = std::make_shared<cPin>(*pin);
    mEditedPin = std::move(pin);
    mEditScene = scene;
}

// Every attribute counts, not only the label and the structure: a colour
// changed in the pin editor must reach undo and the classroom too.
void cPinSet::endPinEdit() {
    if (!mEditedPin) return;
    // The session is closed before any event fires: a listener that calls endPinEdit again returns
    // at once, and one that changes the pin is reported in the normal way.
    const std::shared_ptr<cPin> pin = std::move(mEditedPin);
    const std::shared_ptr<cPin> snapshot = std::move(mEditSnapshot);
    mEditedPin.reset();
    mEditSnapshot.reset();
    // Only the net difference counts: a pin turned from red to blue and back to red ends its edit
    // without a notice.
    if (pin->sameAttributes(*snapshot)) return;
    // The pin already has its new values, so the will-change notice carries the snapshot with the
    // old ones and pinsDidChange the pin itself. The two pointers differ, and listeners cannot
    // match the pair by pointer.
    pinsWillChange.fire(ListChangeType::Changed, snapshot);
    if (const auto graphic = getGraphicalPin(pin, mEditScene.lock())) refreshPinLabel(*graphic, *pin);
    pinsDidChange.fire(ListChangeType::Changed, pin);
}

// Builds the graph and registers it; a scene added again gets a fresh graph in place of its former
// one. sceneAdded comes last, when a listener can already find the graph filled.
void cPinSet::addToScene(std::shared_ptr<cPinScene> scene) {
    auto graph = std::make_shared<sPinSetGraph>();
    graph->root = std::make_shared<zemGraphics::cSeparator>(mName);
    graph->root->exportFlags = zemGraphics::ExportCollapsed;
    mSceneGraphs[scene] = graph;
    mSceneCache.clear();
    if (mShown) {
        const std::vector<std::shared_ptr<cPin>> pins = mPins;
        for (const auto& pin : pins) addPinToScene(pin, scene, *graph);
    }
    sceneAdded.fire(scene);
}

void cPinSet::removeFromScene(const std::shared_ptr<cPinScene>& scene) {
    const auto found = mSceneGraphs.find(scene);
    if (found != mSceneGraphs.end()) {
        // The root is emptied before the map lets go of it, so whoever still holds the root node
        // has no pins below it.
        clearGraph(*found->second);
        mSceneGraphs.erase(found);
    }
    mSceneCache.clear();
}

std::shared_ptr<sPinSetGraph> cPinSet::getSceneGraph(const std::shared_ptr<cPinScene>& scene) const {
    const auto found = mSceneGraphs.find(scene);
    return found == mSceneGraphs.end() ? nullptr : found->second;
}

// Gives null for an unknown scene or pin, and also while the set is hidden, since hiding empties
// the graphs.
std::shared_ptr<cGraphicalPin> cPinSet::getGraphicalPin(const std::shared_ptr<cPin>& pin,
                                                        const std::shared_ptr<cPinScene>& scene) const {
    const std::shared_ptr<sPinSetGraph> graph = getSceneGraph(scene);
    if (!graph) return nullptr;
    const auto found = graph->graphicalPins.find(pin);
    return found == graph->graphicalPins.end() ? nullptr : found->second;
}

const std::vector<std::shared_ptr<cPinScene>>& cPinSet::getScenes() {
    // Comparing sizes is enough only because addToScene and removeFromScene clear the cache.
    // Without that, swapping one of two scenes for another would leave 2 against 2 and the old
    // scene in the list.
    if (mSceneCache.size() != mSceneGraphs.size()) {
        mSceneCache.clear();
        for (const auto& [scene, graph] : mSceneGraphs) mSceneCache.push_back(scene);
    }
    return mSceneCache;
}

// While the set is hidden the function is still called for each pin, with a graph that has no
// graphic for it, so it must look the pin up as scalePinLabel does.
void cPinSet::forEachPinInScene(const std::shared_ptr<cPinScene>& scene, const PinGraphFunction& function) const {
    const std::shared_ptr<sPinSetGraph> graph = getSceneGraph(scene);
    if (!graph) return;
    const std::vector<std::shared_ptr<cPin>> pins = mPins;
    for (const auto& pin : pins) function(pin, graph);
}

// The pin must not be in the graph yet: a second call would leave two graphics under the root
// while the map knows only the later one, and removal would miss the first.
void cPinSet::addPinToScene(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene,
                            sPinSetGraph& graph) {
    const std::shared_ptr<cGraphicalPin> graphic = createGraphicalPin(pin, modelNodeForPin(*pin), *scene);
    // A graphic made after setEditButtonsShown was called has to catch up with the set's current
    // state here.
    if (mAllowsEditButtons && graphic->editButtonShown != mEditButtonsShown) {
        graphic->editButtonShown = mEditButtonsShown;
        graphic->updateEditButtonImage();
    }
    graph.root->addNode(graphic);
    graph.graphicalPins[pin] = graphic;
    changed.fire();
}

std::shared_ptr<cGraphicalPin> cPinSet::createGraphicalPin(const std::shared_ptr<cPin>& pin,
                                                           const std::shared_ptr<cMeshNodeBase>& modelNode,
                                                           cPinScene& scene) const {
    const std::int32_t kind = scene.getSceneKind();
    const bool facesCamera = kind == cPinScene::ApplicationSceneKind || kind == cPinScene::ProsectionSceneKind;
    auto graphic = std::make_shared<cGraphicalPin>(pin, hitGroupOfPinSetType(mPinSetType), facesCamera, "Pin");
    graphic->label()->pixelWidth = graphic->label()->pixelHeight = pinSetLabelScale;
    graphic->label()->setTextRegion(zemGraphics::defaultTextRegion());
    if (mAllowsEditButtons && graphic->editButtonImages != editButtonImages()) {
        graphic->editButtonImages = editButtonImages();
        graphic->updateEditButtonImage();
    }
    refreshPinGraphic(*graphic, scene.followsModels() ? modelNode : nullptr, scene);
    return graphic;
}

// The one place that brings a graphic fully in line with its pin. It resets the colour to the
// pin's own, so a highlight colour from updatePinGraphics does not survive a refresh.
void cPinSet::refreshPinGraphic(cGraphicalPin& graphic, const std::shared_ptr<cMeshNodeBase>& modelNode,
                                cPinScene& scene) {
    const cPin& pin = *graphic.getPin();
    refreshPinLabel(graphic, pin);
    graphic.headColor()->setColor(pin.getColor());
    graphic.setModelNode(modelNode);
    if (scene.getPlaneAxis() == cPinScene::NoPlaneAxis) {
        graphic.setPose(pin.getPosition(), pin.getDirection(), pin.getTextNormal(), true);
    } else {
        // In a scene with a plane axis the pin keeps its position, but direction and text normal
        // come from the scene instead of the pin.
        const sPinOrientation orientation = pinOrientationForScene(scene);
        graphic.setPose(pin.getPosition(), orientation.direction, orientation.textNormal, true);
    }
    // Must follow refreshPinLabel, which enables the label whenever there is text: a pin labelled
    // "Rib" with its text switched off is enabled there and disabled again here.
    graphic.label()->setEnabled(pin.isTextVisible());
    graphic.updateVisibility();
}

// The border takes the text's colour while the label is shown, else the
// default border: both read now, so a changed default reaches the next refresh.
void cPinSet::refreshPinLabel(cGraphicalPin& graphic, const cPin& pin) {
    zemGraphics::cText& label = *graphic.label();
    const zemCore::cString text = pin.getLabel();
    label.textRegion().setText(text);
    if (text.isEmpty()) {
        label.setEnabled(false);
        return;
    }
    label.setEnabled(true);
    const zemGraphics::cTextRegion& defaults = zemGraphics::defaultTextRegion();
    label.textRegion().setBorderColor(pin.isTextVisible() ? defaults.textColor() : defaults.borderColor());
}

void cPinSet::refreshPinGraphics(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cMeshNodeBase>& modelNode) {
    const auto graphs = mSceneGraphs;
    for (const auto& [scene, graph] : graphs) {
        const auto found = graph->graphicalPins.find(pin);
        if (found != graph->graphicalPins.end())
            refreshPinGraphic(*found->second, scene->followsModels() ? modelNode : nullptr, *scene);
    }
}

// Zero stands for no object and is also the answer without a dataset or state model;
// modelNodeForPin takes it as the sign to look further up.
std::uint16_t cPinSet::objectIdForStructure(std::uint16_t structureId) const {
    const auto* stateModel = mDataset ? mDataset->getStateModel().get() : nullptr;
    return stateModel ? stateModel->getObjectIdForStructure(structureId) : 0;
}

std::shared_ptr<cMeshNodeBase> cPinSet::modelNodeForObject(std::uint16_t objectId) const {
    const std::shared_ptr<cMeshModel> model = mDataset ? mDataset->getModelForObject(objectId) : nullptr;
    return model ? model->getMeshNode() : nullptr;
}

// A structure without a model of its own (a part of a larger one) takes the
// model of the nearest structure it is part of that the dataset has added.
std::shared_ptr<cMeshNodeBase> cPinSet::modelNodeForPin(const cPin& pin) const {
    if (!mDataset) return nullptr;
    std::uint16_t objectId = objectIdForStructure(pin.getStructureId());
    const auto& stateModel = mDataset->getStateModel();
    // The walk is only for a structure without an object id of its own; one that has an id goes
    // straight to the model lookup, whether or not its object is added.
    if (objectId == 0 && pin.isStructureAvailable() && stateModel && stateModel->getMorphidex()) {
        const auto& morphidex = stateModel->getMorphidex();
        const auto partOf = morphidex->getRelationshipIndex(zemMorphidex::RelationshipType::PartOf, false);
        const auto& objects = stateModel->getObjectStateModel();
        if (partOf) {
            std::uint16_t structureId = pin.getStructureId();
            // Say structure 12 has no object, is part of 7, and 7 is added: 12 fails the test, its
            // parent 7 passes, and the pin gets the model of 7. The walk also ends at a structure
            // without a parent, so it relies on the part-of relation having no cycles.
            while (structureId != 0) {
                if (objects && objects->isAdded(objectIdForStructure(structureId))) break;
                const auto structure = morphidex->getStructure(structureId);
                const auto parent = structure ? partOf->getParent(structure, 0) : nullptr;
                if (!parent) break;
                structureId = parent->getIdentifier();
            }
            objectId = structureId == 0 ? 0 : objectIdForStructure(structureId);
        }
    }
    return modelNodeForObject(objectId);
}

void cPinSet::removePinGraphics(const std::shared_ptr<cPin>& pin) {
    for (const auto& [scene, graph] : mSceneGraphs) {
        const auto found = graph->graphicalPins.find(pin);
        if (found == graph->graphicalPins.end()) continue;
        graph->root->removeNode(found->second);
        graph->graphicalPins.erase(found);
    }
}

// Nodes and map are emptied together; entries left in the map would name graphics that are no
// longer drawn.
void cPinSet::clearGraph(sPinSetGraph& graph) {
    graph.root->removeAllNodes();
    graph.graphicalPins.clear();
}

const std::shared_ptr<zemUI::cImageButtonImageSet>& cPinSet::editButtonImages() {
    static std::shared_ptr<zemUI::cImageButtonImageSet> images;
    // Built on first use and then shared by all sets, which lets createGraphicalPin compare image
    // sets by pointer.
    if (!images) images = zemUI::makeGreyButtonImageSet("EditFavoriteIconTemplate", 1.0f, 0.4f, 0.1f, 0.7f);
    return images;
}

// Hiding destroys the graphics but keeps pins, scenes and the visible set; showing builds new
// graphics from the pins, so highlights are not restored.
void cPinSet::setShown(bool shown) {
    if (shown == mShown) return;
    mShown = shown;
    const auto graphs = mSceneGraphs;
    if (shown) {
        const std::vector<std::shared_ptr<cPin>> pins = mPins;
        for (const auto& [scene, graph] : graphs)
            for (const auto& pin : pins) addPinToScene(pin, scene, *graph);
    } else {
        for (const auto& [scene, graph] : graphs) clearGraph(*graph);
    }
    changed.fire();
}

void cPinSet::setAllowsEditButtons(bool allows) {
    if (allows == mAllowsEditButtons) return;
    mAllowsEditButtons = allows;
    // The permission is withdrawn first, and hiding is allowed without it. Granting it again does
    // not bring the buttons back; that takes another setEditButtonsShown.
    if (!allows) setEditButtonsShown(false);
}

void cPinSet::setEditButtonsShown(bool shown) {
    if (shown == mEditButtonsShown || (shown && !mAllowsEditButtons)) return;
    mEditButtonsShown = shown;
    for (const auto& [scene, graph] : mSceneGraphs) {
        for (const auto& [pin, graphic] : graph->graphicalPins) {
            if (graphic->editButtonShown == shown) continue;
            graphic->editButtonShown = shown;
            graphic->updateEditButtonImage();
        }
    }
    changed.fire();
}

void cPinSet::updatePinGraphics(const std::shared_ptr<cPin>& pin, PinHighlightState state) {
    bool updated = false;
    for (const auto& [scene, graph] : mSceneGraphs) {
        const auto found = graph->graphicalPins.find(pin);
        if (found == graph->graphicalPins.end()) continue;
        cGraphicalPin& graphic = *found->second;
        zemMath::Color3<float> color = pin->getColor();
        // Starts from the pin's colour, not the graphic's, so repeated highlights do not grow ever
        // paler. A component of 0.2 becomes 1 - 0.8 * 0.5 = 0.6, and 1 stays 1.
        if (state == PinHighlightState::LabelHovered || state == PinHighlightState::Selected) {
            // Half way to white.
            color = {1.0f - (1.0f - color.red) * 0.5f, 1.0f - (1.0f - color.green) * 0.5f,
                     1.0f - (1.0f - color.blue) * 0.5f};
        }
        // A hovered head is three times the normal size and a selected pin's head one and a half
        // times; every other state returns to 2.5, so no separate reset is needed.
        const float headSize = state == PinHighlightState::HeadHovered ? 7.5f
                               : state == PinHighlightState::Selected  ? 3.75f
                                                                       : 2.5f;
        // Hovering shows a label whose text is switched off; the next call with another state
        // hides it again.
        const bool labelShown = pin->isTextVisible() || state == PinHighlightState::LabelHovered;
        std::int32_t buttonState = cGraphicalPin::EditButtonNormal;
        if (state == PinHighlightState::EditButtonHovered) buttonState = cGraphicalPin::EditButtonHovered;
        if (state == PinHighlightState::EditButtonPressed) buttonState = cGraphicalPin::EditButtonPressed;
        // A look it has already is no change: a cross-section view asks for
        // the hover again after every frame, and a change would draw the
        // next frame, without end while the pointer rests on a pin.
        if (graphic.head()->radius == headSize && graphic.headColor()->diffuseColor() == color &&
            graphic.headColor()->ambientColor() == color && graphic.label()->isEnabled() == labelShown &&
            graphic.editButtonState == buttonState)
            continue;
        graphic.setSize(headSize, false);
        graphic.headColor()->setColor(color);
        graphic.label()->setEnabled(labelShown);
        if (buttonState != graphic.editButtonState) {
            graphic.editButtonState = buttonState;
            graphic.updateEditButtonImage();
        }
        updated = true;
    }
    if (updated) changed.fire();
}

void cPinSet::scalePinLabel(const Pose& camera, const std::shared_ptr<cPin>& pin,
                            const std::shared_ptr<sPinSetGraph>& graph) {
    if (!graph) return;
    const auto found = graph->graphicalPins.find(pin);
    if (found == graph->graphicalPins.end()) return;
    cGraphicalPin& graphic = *found->second;
    zemGraphics::cText& label = *graphic.label();
    if (!graphic.isEnabled() || !label.isEnabled()) return;
    // The inverse camera pose takes the pin from scene into camera coordinates, so the vector's
    // length is the distance to the camera.
    const zemMath::Vector3<float> seen = camera.inverse().transformPoint(graphic.mainPin()->getTranslation());
    // The camera looks along its own -z: nothing to size behind it.
    if (seen.z >= 0.0f) return;
    if (const auto& font = label.textRegion().font()) font->setSize(mLabelFontSize);
    // std::clamp needs the near distance to be no greater than the far one; otherwise its
    // behaviour is undefined.
    const float distance = std::clamp(zemMath::length(seen), mLabelNearDistance, mLabelFarDistance);
    // With near 100 and far 400, a pin at 200 gets 200 * 0.25 / 400 = 0.125, one at 400 or beyond
    // 0.25, and one at 100 or closer 0.0625. Growing with distance, the label keeps its apparent
    // size between the limits in a perspective view.
    label.pixelWidth = label.pixelHeight = distance * pinSetLabelScale / mLabelFarDistance;
    graphic.layoutLabel(false);
}

// Position and direction come in scene coordinates and are stored in the frame of the model node,
// or unchanged without one. Structure id 0 marks the structure as unavailable.
void cPinSet::placePin(const std::shared_ptr<cPin>& pin, std::uint16_t structureId,
                       std::shared_ptr<zemMorphidex::cStructure> structure, const zemCore::cString& label,
                       const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& direction,
                       const std::shared_ptr<cMeshNodeBase>& modelNode) {
    cPinSetLock lock(mMutex);
    // One batch: the steps make one will-change and one changed notice, and
    // the changed notice comes last, with the graphics already placed.
    pin->beginBatch();
    try {
        if (pin->getStructureId() != structureId) pin->setStructureId(structureId);
        pin->setStructure(structure);
        pin->setStructureAvailable(structureId != 0);
        // A given label wins. Without one, only a pin whose text follows its structure takes the
        // structure's name; any other pin keeps the label it has.
        if (!label.isEmpty())
            pin->setLabel(label);
        else if (pin->getStructureTextState() == cPin::StructureText && structure)
            pin->setLabel(structure->getName(cPin::getLabelLanguage()));
        // For a model moved by (10, 0, 0) without rotation, the scene point (12, 0, 0) is stored
        // as (2, 0, 0). The direction is only rotated, since a shift must not alter it.
        const Pose sceneToModel = modelNode ? pinSetModelPlacement(modelNode.get()).inverse() : Pose();
        pin->setPosition(sceneToModel.transformPoint(position));
        pin->setDirection(sceneToModel.getRotation().rotate(direction));
        refreshPinGraphics(pin, modelNode);
    } catch (...) {
        // The batch has to be closed on failure too, or the pin would stay inside it and hold back
        // its later notices.
        pin->endBatch();
        throw;
    }
    pin->endBatch();
}

void cPinSet::updatePin(const std::shared_ptr<cPin>& pin, const cPin& source) {
    cPinSetLock lock(mMutex);
    pinsWillChange.fire(ListChangeType::Changed, pin);
    // The pin announces its own change inside this pair; it goes out as the
    // pair only, so that one update reaches the listeners once.
    const cPin* const outerUpdate = mUpdatedPin;
    mUpdatedPin = pin.get();
    try {
        pin->assign(source);
    } catch (...) {
        mUpdatedPin = outerUpdate;
        throw;
    }
    mUpdatedPin = outerUpdate;
    // The pin's own model, without the part-of walk.
    const std::shared_ptr<cMeshNodeBase> modelNode =
        mDataset && pin->getStructureId() != 0 ? modelNodeForObject(objectIdForStructure(pin->getStructureId()))
                                               : nullptr;
    // Runs after the refresh that the pin's own change notice caused, so the model node chosen
    // here is the one the graphics keep.
    refreshPinGraphics(pin, modelNode);
    pinsDidChange.fire(ListChangeType::Changed, pin);
}

void cPinSet::orientPinLabel(const std::shared_ptr<cPin>& pin, const zemMath::Vector3<float>& direction) {
    cPinSetLock lock(mMutex);
    bool turned = false;
    const auto graphs = mSceneGraphs;
    for (const auto& [scene, graph] : graphs) {
        const auto found = graph->graphicalPins.find(pin);
        if (found == graph->graphicalPins.end() || !found->second->getModelNode()) continue;
        // Fired just before the first label turns, and only once however many scenes follow. If no
        // scene shows the pin on a model, neither notice goes out.
        if (!turned) pinsWillChange.fire(ListChangeType::Changed, pin);
        found->second->setTextNormal(direction);
        turned = true;
    }
    if (turned) pinsDidChange.fire(ListChangeType::Changed, pin);
}

// Looks up the structure's own model without the part-of walk. The object id is filled in even
// when no model exists, so callers must test the model before relying on the transform.
sPinModelFrame cPinSet::getModelFrame(std::uint16_t structureId) const {
    sPinModelFrame frame;
    if (!mDataset) return frame;
    frame.objectId = objectIdForStructure(structureId);
    const std::shared_ptr<cMeshModel> model = mDataset->getModelForObject(frame.objectId);
    if (!model) return frame;
    frame.model = model;
    const std::shared_ptr<cMeshNodeBase> meshNode = model->getMeshNode();
    frame.sceneToModel = pinSetModelPlacement(meshNode.get()).inverse();
    return frame;
}

void cPinSet::applyState(PinStateCommand command) {
    if (mStateApplier) mStateApplier->apply(command, *this);
}

void cPinSet::setLabelScaling(float nearDistance, float farDistance, float referenceSize) {
    mLabelNearDistance = nearDistance;
    mLabelFarDistance = farDistance;
    mLabelReferenceSize = referenceSize;
    // With near 100, far 400 and reference 12 the font size is 48; at the near distance
    // scalePinLabel uses 0.0625, and 48 * 0.0625 equals 12 * 0.25, the reference size at full
    // label scale. Fractions are cut off, and the near distance must not be zero. Labels take the
    // new values at their next scalePinLabel.
    mLabelFontSize = static_cast<std::int32_t>(farDistance * referenceSize / nearDistance);
}

}  // namespace zemVolumeApp
