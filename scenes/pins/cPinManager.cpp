/*
 * Keeps the pin sets by kind and runs selection, label editing, creation and mouse placement of
 * pins over them. Registered sets share one mutex and report list changes back here, which is how
 * a removed pin loses its selection. A placement runs from beginPinPlacement or startPinDrag
 * through updateInteractivePin, which stores each pick and poses one reusable preview pin, to
 * endPinPlacement, which turns the last stored hit into a new or moved pin. Selection and editing
 * each remember a pin together with its set, and both are cleared together. A new dataset replaces
 * the dataset and 3D user sets, while sets of other kinds stay registered.
 */
#include "scenes/pins/cPinManager.h"

#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/pins/PinHighlightState.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"
#include "scenes/pins/pinOrientation.h"

#include "ui/overlay/cColorPalette.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "render/cRenderer.h"
#include "canvas/image/cImage.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cNode.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/cExceptionBase.h"
#include "core/threads/cMutex.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zemVolumeApp {

using zemCore::ListChangeType;

namespace {

constexpr float PinManagerInteractivePinSize = 3.0f;
// The interactive pin over a plane point outside every structure: see
// through, since letting go there moves nothing.
constexpr float PinManagerOutsideTransparency = 0.8f;

bool pinManagerHitsGroup(const zemGraphics::NodeHit& hit, HitGroup group) {
    return hit.matchesGroup(static_cast<std::int32_t>(group));
}

// Hits on either model group give a pin the surface normal as its direction; section plane hits
// take the direction of the scene's orientation instead.
bool pinManagerIsModelHit(const zemGraphics::NodeHit& hit) {
    return pinManagerHitsGroup(hit, HitGroup::DatasetModel) || pinManagerHitsGroup(hit, HitGroup::ProsectionModel);
}

// Takes scene coordinates into the frame of a model's mesh node.
zemMath::RigidBodyTransformT<float> pinManagerSceneToMesh(const zemGraphics::cMeshNodeBase* meshNode) {
    // A missing node, or one without a transform of its own, yields the default transform, so
    // callers may pass the null that meshNodeOfObject returns for an unknown object.
    if (!meshNode || !meshNode->ownTransform()) return {};
    const auto& own = *meshNode->ownTransform();
    return zemMath::RigidBodyTransformT<float>(own.getTranslation(), own.getRotation()).inverse();
}

// The kinds the three pin commands act on, in the order they act.
const std::vector<PinSetType>& pinManagerCommandKinds() {
    // Built once on first use and shared by later calls. Kinds without a registered set may stand
    // here, since getPinSets skips them.
    static const std::vector<PinSetType> kinds{PinSetType::User3D, PinSetType::Dataset, PinSetType::UserProsection,
                                               PinSetType::Prosection};
    return kinds;
}

std::vector<zemMath::Color4<unsigned char>> pinManagerPaletteColors() {
    using Color = zemMath::Color4<unsigned char>;
    return {Color(255, 0, 0, 255),   Color(0, 255, 0, 255),     Color(0, 0, 255, 255),
            Color(0, 255, 255, 255), Color(255, 0, 255, 255),   Color(255, 255, 0, 255),
            Color(0, 0, 0, 255),     Color(127, 127, 127, 255), Color(255, 255, 255, 255)};
}

// The number whose decimal text the label is, whole: no sign, blank or
// leading zero. 0 for any other label. Labels longer than nine digits name
// numbers no search for a free one reaches.
std::uint32_t pinManagerNumberOfLabel(const zemCore::cString& label) {
    // The text "12" gives 1, then 1 * 10 + 2 = 12, while "012", "-3" and "3 " give 0. With at most
    // nine digits the largest result is 999999999, which fits 32 bits, so the loop needs no
    // overflow check.
    const std::string text = label.toStdString();
    if (text.empty() || text.size() > 9 || text.front() == '0') return 0;
    std::uint32_t number = 0;
    for (const char digit : text) {
        // One foreign character rejects the whole label, so "7a" does not count as 7 and leaves
        // that number free.
        if (digit < '0' || digit > '9') return 0;
        number = number * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return number;
}

// Half a label height above the graphic's label, in scene coordinates.
zemMath::Vector3<float> pinManagerLabelAnchor(const cGraphicalPin& graphic) {
    zemGraphics::cText& label = *graphic.label();
    const std::shared_ptr<zemImaging::cImage>& image = label.texture()->image();
    // Without a label image the height is 0 and the anchor falls on the label's own position.
    const float height = image ? static_cast<float>(image->height()) : 0.0f;
    // Head offset, label offset and half the label height add up in the main pin's frame. With a
    // pixelHeight of 0.1 and an image 40 pixels high, the last term lifts the anchor by 0.1 * 40 *
    // 0.5 = 2 units. The main pin's rotation and translation are applied to the finished sum.
    const zemMath::Vector3<float> local = graphic.headTranslation()->translation() + label.pose.getTranslation() +
                                          zemMath::Vector3<float>(0.0f, label.pixelHeight * height * 0.5f, 0.0f);
    const zemGraphics::cTransform& mainPin = *graphic.mainPin();
    return zemMath::RigidBodyTransformT<float>(mainPin.getTranslation(), mainPin.getRotation()).transformPoint(local);
}

}  // namespace

cPinManager::cPinManager()
    : mPalette(std::make_shared<zemUI::cColorPalette>(zemCore::cString(u"Pin Colors"))),
      mSharedMutex(std::make_shared<zemCore::cMutex>()) {
    // The preview graphic needs a pin to draw, so it gets one of its own that is bound to no
    // structure and joins no set. Set lookups such as findPinSetOf therefore do not find it.
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    mInteractivePin = std::make_shared<cGraphicalPin>(std::move(pin), hitGroupOfPinSetType(PinSetType::User3D), false,
                                                      zemCore::cString(u"Interactive Pin"));
    mInteractivePin->exportFlags |= zemGraphics::ExportCollapsed;
    mInteractivePin->setSize(PinManagerInteractivePinSize, true);
    // Stays disabled until hangInteractivePin, and updateInteractivePin moves it only while it is
    // enabled.
    mInteractivePin->setEnabled(false);
    // The preview sits right at the picked point, so it must not be hit itself, or the next pick
    // would find the pin and not the surface under it.
    mInteractivePin->hitTestingEnabled = false;
    mPalette->setColors(pinManagerPaletteColors());
}

cPinManager::~cPinManager() = default;

// The object's address serves as identifier: it differs between managers alive at the same time
// and stays the same for adding and removing a listener.
std::uint64_t cPinManager::listenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

// Takes the command as a plain integer and casts it back to PinStateCommand. Nothing happens while
// none of the command kinds has a registered set, as combinePinSets then returns null.
void cPinManager::applyToAllKinds(std::int32_t command) {
    if (const auto combined = combinePinSets(pinManagerCommandKinds()))
        combined->applyState(static_cast<PinStateCommand>(command));
}

void cPinManager::clearPins() {
    applyToAllKinds(static_cast<std::int32_t>(PinStateCommand::HidePins));
}

void cPinManager::hidePinLabels() {
    applyToAllKinds(static_cast<std::int32_t>(PinStateCommand::HideVisibleLabels));
}

void cPinManager::showPinLabels() {
    applyToAllKinds(static_cast<std::int32_t>(PinStateCommand::ShowVisibleLabels));
}

std::vector<std::shared_ptr<zemMorphidex::cStructure>> cPinManager::getRelatedStructures(const std::shared_ptr<cPin>&,
                                                                                        PinSetType, bool&) {
    return {};
}

// A set registered twice would take the selection listener twice, which the
// event refuses only after the set took the shared mutex and the map its new
// entry; refusing first leaves both as they were.
void cPinManager::registerPinSet(const std::shared_ptr<cPinSet>& pinSet, PinSetType type) {
    // Null is accepted silently, which setDataset relies on when its cast of the dataset's pins
    // fails.
    if (!pinSet) return;
    for (const auto& entry : mPinSets)
        if (entry.second == pinSet)
            throw zemCore::cExceptionBase(zemCore::cString::format("The pin set %s is registered already",
                                                                   pinSet->getName().toStdString().c_str()));
    pinSet->setMutex(mSharedMutex);
    mPinSets[type] = pinSet;
    pinSet->pinsDidChange.addListener(listenerId(), [this](ListChangeType change, const std::shared_ptr<cPin>& pin) {
        onPinsDidChange(change, pin);
    });
    // Fired last, so a listener already finds the set through getPinSet, with the shared mutex in
    // place.
    pinSetAdded.fire(pinSet, type);
}

void cPinManager::unregisterPinSet(PinSetType type) {
    const auto found = mPinSets.find(type);
    if (found == mPinSets.end()) return;
    // The local pointer keeps the set alive after the map entry is gone, for the steps below and
    // for the listeners of pinSetRemoved.
    const std::shared_ptr<cPinSet> pinSet = std::move(found->second);
    mPinSets.erase(found);
    pinSet->pinsDidChange.removeListener(listenerId());
    // A set that leaves gets a mutex of its own, so it no longer locks together with the sets that
    // remain.
    pinSet->setMutex(std::make_shared<zemCore::cMutex>());
    pinSetRemoved.fire(pinSet, type);
}

void cPinManager::observePinSets(std::uint64_t owner, const PinSetFunction& function) {
    // Subscribing and then replaying the registered sets lets an observer handle present and later
    // sets with one function, whichever side starts first.
    pinSetAdded.addListener(owner, function);
    // A copy: the function may register or unregister sets.
    const auto registered = mPinSets;
    for (const auto& [type, pinSet] : registered) function(pinSet, type);
}

// Both old sets leave before mDataset changes, so listeners of pinSetRemoved still run against the
// old dataset. A null dataset leaves the two kinds unregistered.
void cPinManager::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    if (dataset == mDataset) return;
    unregisterPinSet(PinSetType::Dataset);
    unregisterPinSet(PinSetType::User3D);
    mDataset = std::move(dataset);
    if (!mDataset) return;
    registerPinSet(std::dynamic_pointer_cast<cPinSet>(mDataset->getDatasetPins()), PinSetType::Dataset);
    // Each dataset starts with a fresh user set; the pins of the previous one leave the manager
    // with their set.
    auto userPins = std::make_shared<cPinSet>(zemCore::cString(u"User3DPins"), PinSetType::User3D,
                                              std::make_shared<cPinStateApplier>(true), mDataset);
    // Set before registration, so observers of pinSetAdded already see it. editPin refuses the
    // pins of a set without this permission.
    userPins->setAllowsEditButtons(true);
    registerPinSet(userPins, PinSetType::User3D);
}

std::shared_ptr<cPinSet> cPinManager::getPinSet(PinSetType type) const {
    const auto found = mPinSets.find(type);
    return found == mPinSets.end() ? nullptr : found->second;
}

std::shared_ptr<cPinSet> cPinManager::findPinSetOf(const std::shared_ptr<cPin>& pin) const {
    if (!pin) return nullptr;
    // Asks the sets one after another in map order and returns the first that contains the pin.
    for (const auto& entry : mPinSets)
        if (entry.second->contains(pin)) return entry.second;
    return nullptr;
}

PinSetType cPinManager::getPinSetType(const std::shared_ptr<cPinSet>& pinSet) const {
    for (const auto& entry : mPinSets)
        if (entry.second == pinSet) return entry.first;
    // Null or an unregistered set also answers Dataset, so this result does not prove that the set
    // is registered. isPinSetOfTypes inherits this.
    return PinSetType::Dataset;
}

bool cPinManager::isPinSetOfTypes(const std::shared_ptr<cPinSet>& pinSet, const std::vector<PinSetType>& types) const {
    return std::find(types.begin(), types.end(), getPinSetType(pinSet)) != types.end();
}

std::vector<std::shared_ptr<cPinSet>> cPinManager::getPinSets(const std::vector<PinSetType>& types) const {
    std::vector<std::shared_ptr<cPinSet>> sets;
    // The result follows the order of the requested kinds and leaves out unregistered ones; a kind
    // listed twice yields its set twice.
    for (const PinSetType type : types)
        if (auto pinSet = getPinSet(type)) sets.push_back(std::move(pinSet));
    return sets;
}

std::shared_ptr<cCombinedPinSets> cPinManager::combinePinSets(const std::vector<PinSetType>& types) const {
    std::vector<std::shared_ptr<cPinSet>> sets = getPinSets(types);
    // Callers get null, not an empty combination, when none of the kinds is registered, and have
    // to test for it.
    if (sets.empty()) return nullptr;
    return std::make_shared<cCombinedPinSets>(std::move(sets));
}

std::vector<std::int32_t> cPinManager::getPinHitGroups(const std::vector<PinSetType>& types,
                                                       const PinSetPredicate& predicate) const {
    std::vector<std::int32_t> groups;
    for (const PinSetType type : types) {
        // Only with a predicate must a kind have a registered set. Without one, the hit group of
        // each requested kind is returned, registered or not.
        if (predicate) {
            const auto pinSet = getPinSet(type);
            if (!pinSet || !predicate(type, pinSet)) continue;
        }
        groups.push_back(hitGroupOfPinSetType(type));
    }
    return groups;
}

void cPinManager::setEditButtonsShown(bool shown) {
    for (const auto& entry : mPinSets) entry.second->setEditButtonsShown(shown);
}

void cPinManager::setPinNameMethod(PinNameMethod method) {
    if (method == mPinNameMethod) return;
    mPinNameMethod = method;
    pinNameMethodChanged.fire(method);
}

zemCore::cString cPinManager::nameForPin(const std::shared_ptr<cPin>& pin, PinNameMethod method,
                                         const std::vector<PinSetType>& types) const {
    switch (method) {
    case PinNameMethod::StructureName:
        // Structure identifier 0 means no structure, so such a pin gets an empty name, as does any
        // pin while no dataset is set.
        if (!pin || pin->getStructureId() == 0 || !mDataset) return {};
        return mDataset->getStructureName(pin->getStructureId(), cPin::getLabelLanguage());
    case PinNameMethod::Number: {
        std::vector<bool> taken;
        if (const auto combined = combinePinSets(types)) {
            const auto& pins = combined->getAllPins();
            // Among n pins some number up to n + 1 is free.
            taken.assign(pins.size() + 2, false);
            for (const auto& other : pins) {
                // The pin's own label does not count, so renumbering a pin can give it back the
                // number it already has.
                if (other == pin) continue;
                // Labels that are no number come back as 0 and mark slot 0, which the search from
                // 1 never reads. Numbers beyond the table are dropped, as a smaller one must be
                // free.
                const std::uint32_t number = pinManagerNumberOfLabel(other->getLabel());
                if (number < taken.size()) taken[number] = true;
            }
        }
        // With four pins, the one being named and others labelled "1", "2" and "4", the table has
        // six slots and the search stops at 3. Without any set the table is empty and the name is
        // "1".
        std::uint64_t number = 1;
        while (number < taken.size() && taken[number]) ++number;
        return zemCore::cString(number);
    }
    default:
        return {};
    }
}

zemCore::cString cPinManager::nameForPin(const std::shared_ptr<cPin>& pin, PinNameMethod method,
                                         PinSetType type) const {
    return nameForPin(pin, method, std::vector<PinSetType>{type});
}

void cPinManager::onPinsDidChange(ListChangeType change, const std::shared_ptr<cPin>& pin) {
    if (!mSelectedPin) return;
    // A cleared list names no particular pin to compare, so the selection is dropped whichever
    // registered set was cleared. A removal deselects only when it concerns the selected pin
    // itself.
    if (change == ListChangeType::Cleared || (change == ListChangeType::Removed && pin == mSelectedPin))
        selectPin(nullptr);
}

void cPinManager::selectPin(const std::shared_ptr<cPin>& pin) {
    if (pin == mSelectedPin) return;
    // The old pin goes back to normal through its old set, so this must come before
    // mSelectedPinSet is overwritten.
    if (mSelectedPin && mSelectedPinSet) mSelectedPinSet->updatePinGraphics(mSelectedPin, PinHighlightState::Normal);
    if (pin) {
        // A pin that belongs to no registered set can still be selected; its set is then null and
        // no graphics are updated.
        mSelectedPinSet = findPinSetOf(pin);
        mSelectedPin = pin;
        if (mSelectedPinSet) {
            mSelectedPinSet->updatePinGraphics(pin, PinHighlightState::Selected);
            mSelectedPinSet->changed.fire();
        }
    } else {
        mSelectedPin.reset();
        mSelectedPinSet.reset();
    }
    // Fired after pin and set have both changed, so listeners see a matching pair.
    selectedPinChanged.fire(mSelectedPin);
}

void cPinManager::deleteSelectedPin() {
    if (!mSelectedPin) return;
    // Copies are needed because selectPin(nullptr) resets both members. Deselecting first also
    // means that onPinsDidChange finds nothing selected when the removal arrives.
    const std::shared_ptr<cPin> pin = mSelectedPin;
    const std::shared_ptr<cPinSet> pinSet = mSelectedPinSet;
    selectPin(nullptr);
    if (pinSet) {
        pinSet->removePin(pin);
        pinSet->changed.fire();
    }
    // selectPin has already announced the empty selection, but before the removal; this second
    // notice reaches listeners once the pin has left its set.
    selectedPinChanged.fire(nullptr);
}

void cPinManager::editPin(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene,
                          const std::shared_ptr<zemGraphics::NodeHit>& anchorHit) {
    if (pin == mEditedPin) return;
    // An edit in progress is closed before the new pin is checked, so passing null, or a pin that
    // may not be edited, just ends the current edit.
    if (mEditedPin) {
        endPinEditing();
        selectPin(nullptr);
        mEditedPin.reset();
        mEditedPinSet.reset();
    }
    std::shared_ptr<cPinSet> pinSet = findPinSetOf(pin);
    if (!pin || !pinSet || !pinSet->allowsEditButtons()) return;
    // Recorded before selectPin and pinEditRequested fire, so a listener that calls editPin with
    // the same pin returns at once.
    mEditedPin = pin;
    mEditedPinSet = pinSet;
    selectPin(pin);
    // The editor opens at the hit when one is given, else above the pin's label in this scene.
    // With neither, the default vector is passed on.
    zemMath::Vector3<float> anchor;
    if (anchorHit)
        anchor = anchorHit->location();
    else if (const auto graphic = pinSet->getGraphicalPin(pin, scene))
        anchor = pinManagerLabelAnchor(*graphic);
    pinEditRequested.fire(pin, getPinSetType(pinSet), scene, anchor);
}

void cPinManager::finishPinEdit(PinEditAction action) {
    // The set leaves edit mode while the pin is still in it; deselecting or deleting comes after.
    // mEditedPin is cleared last, so editPin for the same pin during those steps does nothing.
    endPinEditing();
    if (action == PinEditAction::Deselect)
        selectPin(nullptr);
    else if (action == PinEditAction::DeleteSelected)
        deleteSelectedPin();
    mEditedPin.reset();
    mEditedPinSet.reset();
}

void cPinManager::beginPinEditing(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene) {
    std::shared_ptr<cPinSet> pinSet = findPinSetOf(pin);
    // The comparison is by set, not by pin: a second pin of the set being edited does not start a
    // new edit. A pin in no set ends the current one.
    if (pinSet == mEditingSet) return;
    endPinEditing();
    mEditingSet = std::move(pinSet);
    if (mEditingSet) mEditingSet->beginPinEdit(pin, scene);
}

void cPinManager::endPinEditing() {
    if (mEditingSet) mEditingSet->endPinEdit();
    mEditingSet.reset();
}

std::shared_ptr<cPin> pinFromHit(const std::shared_ptr<zemGraphics::NodeHit>& hit) {
    // The cast of a null hit is null too, so callers need no test of their own.
    const auto* pinHit = dynamic_cast<const PinHit*>(hit.get());
    return pinHit ? pinHit->pin : nullptr;
}

cPinManager::sPinStructure cPinManager::structureOfObject(std::uint16_t objectId) const {
    return structureOfObject(mDataset.get(), objectId);
}

// Static and given its dataset, because startPinDrag asks about the scene's dataset, which need
// not be the manager's.
cPinManager::sPinStructure cPinManager::structureOfObject(const cVolumeAppDataset* dataset, std::uint16_t objectId) {
    sPinStructure found;
    if (!dataset || !dataset->getStateModel()) return found;
    const auto& stateModel = *dataset->getStateModel();
    found.id = stateModel.getStructureIdForObject(objectId);
    // An identifier can come back with a null structure, when no term database is there or it
    // returns none, so callers must not take a nonzero id as proof of a structure.
    if (found.id != 0 && stateModel.getMorphidex()) found.structure = stateModel.getMorphidex()->getStructure(found.id);
    return found;
}

std::shared_ptr<zemGraphics::cMeshNodeBase> cPinManager::meshNodeOfObject(std::uint16_t objectId) const {
    if (!mDataset) return nullptr;
    const std::shared_ptr<cMeshModel> model = mDataset->getModelForObject(objectId);
    return model ? model->getMeshNode() : nullptr;
}

std::shared_ptr<cPin> cPinManager::newPin(PinSetType type, const sPinStructure& structure,
                                          const zemCore::cString& label, const std::vector<PinSetType>& types) const {
    auto pin = std::make_shared<cPin>(type, structure.id, structure.structure);
    pin->setVisible(true);
    pin->setColor(mPinColor);
    // The label comes after the structure is bound, as naming by structure reads the pin's
    // structure identifier. The pin is in no set yet, so automatic numbering looks only at the
    // pins already present.
    pin->setLabel(label.isEmpty() ? nameForPin(pin, mPinNameMethod, types) : label);
    return pin;
}

std::shared_ptr<cPin> cPinManager::createPin(PinSetType type, std::uint16_t structureId,
                                             const zemCore::cString& label, const zemMath::Vector3<float>& position,
                                             const zemMath::Vector3<float>& direction,
                                             const std::shared_ptr<zemGraphics::cMeshNodeBase>& meshNode) {
    const std::shared_ptr<cPinSet> pinSet = getPinSet(type);
    if (!pinSet) return nullptr;
    // A given mesh node decides the frame; otherwise the set supplies the one of the structure's
    // model.
    const zemMath::RigidBodyTransformT<float> frame =
        meshNode ? pinManagerSceneToMesh(meshNode.get()) : pinSet->getModelFrame(structureId).sceneToModel;
    sPinStructure structure;
    structure.id = structureId;
    if (mDataset && mDataset->getStateModel() && mDataset->getStateModel()->getMorphidex())
        structure.structure = mDataset->getStateModel()->getMorphidex()->getStructure(structureId);
    auto pin = newPin(type, structure, label, {type});
    pin->setPosition(frame.transformPoint(position));
    // A direction takes only the rotation of the frame; applying the translation as for the
    // position would bend it.
    pin->setDirection(frame.getRotation().rotate(direction));
    pin->setTextVisible(true);
    // Added last, so the set and its listeners receive a pin that is already labelled and posed.
    pinSet->addPin(pin);
    return pin;
}

// Used when a placement or drag starts, from the hit stored last. Plane hits are told apart by
// type here, as the pin then needs the scene's direction.
void cPinManager::poseInteractivePinAt(const zemGraphics::NodeHit& hit, cPinScene& scene) {
    if (dynamic_cast<const PlaneHit*>(&hit)) {
        const sPinOrientation orientation = pinOrientationForScene(scene);
        mInteractivePin->setPose(hit.location(), orientation.direction, {}, false);
    } else {
        mInteractivePin->setPose(hit.location(), hit.normal(), {}, false);
    }
}

void cPinManager::hangInteractivePin() {
    // Needs mTargetSet and mPlacementScene, so both must be assigned first. Without a graph for
    // the scene the pin is still enabled, just not hung anywhere.
    if (const auto graph = mTargetSet->getSceneGraph(mPlacementScene)) graph->root->addNode(mInteractivePin);
    mInteractivePin->setEnabled(true);
}

void cPinManager::updateInteractivePin(const std::vector<PinSetType>&, const std::shared_ptr<cPinScene>& scene,
                                       zemGraphics::cRenderer& renderer, const std::shared_ptr<zemGraphics::cCamera>&,
                                       const std::shared_ptr<zemGraphics::cNode>& root,
                                       const std::shared_ptr<zemGraphics::NodeHit>& pick) {
    // Stored before any test, even when null or while nothing is being placed. A later placement
    // can thus start at the last pick, and a release over empty space has no hit to commit.
    mPlacementHit = pick;
    if (!pick || !mTargetSet || !mInteractivePin->isEnabled()) return;
    const bool onModel = pinManagerIsModelHit(*pick);
    if (!onModel && !pinManagerHitsGroup(*pick, HitGroup::SectionPlane)) return;
    // The pick in the coordinates of the target set's graph, where the
    // interactive pin hangs.
    std::shared_ptr<zemGraphics::NodeHit> local(static_cast<zemGraphics::NodeHit*>(pick->clone().release()));
    if (const auto graph = mTargetSet->getSceneGraph(scene)) {
        if (auto toGraph = renderer.nodeTransform(root, graph->root)) {
            // The inverse takes the pick from the frame of the picked root into that of the graph.
            // If the renderer finds no transform, the copy keeps the coordinates it came with.
            toGraph->invert();
            local->transform(*toGraph);
        }
    }
    // Replaces the raw pick, so that endPinPlacement commits the same coordinates the preview was
    // shown at.
    mPlacementHit = local;
    if (onModel) {
        mInteractivePin->setPose(local->location(), local->normal(), {}, false);
    } else {
        const sPinOrientation orientation = pinOrientationForScene(*scene);
        mInteractivePin->setPose(local->location(), orientation.direction, orientation.textNormal, true);
    }
    mTargetSet->changed.fire();
}

void cPinManager::beginPinPlacement(PinSetType type, const std::shared_ptr<cPinScene>& scene) {
    // A placement or drag still running is abandoned without commit, which also takes the preview
    // out of its old graph before it is hung in the new one.
    endPinPlacement(false, true);
    mTargetSet = getPinSet(type);
    if (!mTargetSet) return;
    mPlacing = true;
    mPlacementScene = scene;
    hangInteractivePin();
    mInteractivePin->headColor()->setColor(mPinColor);
    // A translucent pin left from a drag outside every structure would stay
    // so for every later placement.
    mInteractivePin->headColor()->setTransparency(0.0f);
    mInteractivePin->stemColor()->setTransparency(0.0f);
    // The hit outlives the previous placement, so the pin appears under the pointer at once and
    // does not wait for the next pick.
    if (mPlacementHit) poseInteractivePinAt(*mPlacementHit, *scene);
    mTargetSet->changed.fire();
}

void cPinManager::startPinDrag(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene) {
    if (!pin) return;
    endPinPlacement(false, true);
    const std::shared_ptr<cPinSet> pinSet = findPinSetOf(pin);
    if (!pinSet) throw zemCore::cExceptionBase(zemCore::cString(u"startPinDrag - Dragged pin not in set."));
    mTargetSet = pinSet;
    // A set mDraggedPin with mPlacing still false marks a move of an existing pin; endPinPlacement
    // tells it from a new placement by mPlacing.
    mDraggedPin = pin;
    mPlacementScene = scene;
    mInteractivePin->headColor()->setColor(pin->getColor());
    float transparency = 0.0f;
    if (mPlacementHit) {
        poseInteractivePinAt(*mPlacementHit, *scene);
        // Only a plane hit can turn the preview translucent, when its mask label leads to no
        // structure, that is to identifier 0. Over a model it stays opaque.
        const auto* planeHit = dynamic_cast<const PlaneHit*>(mPlacementHit.get());
        if (planeHit && structureOfObject(scene->getDataset().get(), planeHit->getMaskLabel()).id == 0)
            transparency = PinManagerOutsideTransparency;
    }
    mInteractivePin->headColor()->setTransparency(transparency);
    mInteractivePin->stemColor()->setTransparency(transparency);
    // The real graphic is detached and hidden while the preview moves, or the pin would show
    // twice. endPinPlacement enables it again, with or without a commit.
    if (const auto graphic = mTargetSet->getGraphicalPin(pin, scene)) {
        graphic->setModelNode(nullptr);
        graphic->setEnabled(false);
    }
    hangInteractivePin();
    mTargetSet->changed.fire();
}

void cPinManager::endPinPlacement(bool commit, bool reorientLabel) {
    // Does nothing when idle, which lets both start methods call it first. Past this line
    // mTargetSet is set, since mPlacing and mDraggedPin are assigned only after it.
    if (!mDraggedPin && !mPlacing) return;
    if (commit && mPlacementHit) {
        const PinSetType type = getPinSetType(mTargetSet);
        const auto* meshHit = dynamic_cast<const zemGraphics::GeometryHit*>(mPlacementHit.get());
        const auto* planeHit = dynamic_cast<const PlaneHit*>(mPlacementHit.get());
        std::shared_ptr<cPin> placed;
        // The hit group and the hit's type must both fit. If neither branch matches, a dragged pin
        // stays where it was and no new pin arises, but the cleanup below still runs.
        if (pinManagerIsModelHit(*mPlacementHit) && meshHit) {
            if (mPlacing)
                placed = pinFromMeshHit(*meshHit, type, {type}, {});
            else
                moveDraggedPinToMeshHit(*meshHit);
        } else if (pinManagerHitsGroup(*mPlacementHit, HitGroup::SectionPlane) && planeHit) {
            if (mPlacing)
                placed = pinFromPlaneHit(*planeHit, type, *mPlacementScene, {type}, {});
            else
                moveDraggedPinToPlaneHit(*planeHit, *mPlacementScene, reorientLabel);
        }
        if (placed) {
            // From here the new pin goes through the same final steps as a dragged one: its
            // graphic is enabled and its highlight refreshed.
            mDraggedPin = placed;
            // Adding must precede editPin, which looks the pin's set up and gives up when there is
            // none. editPin may also select the pin, which the highlight below takes into account.
            mTargetSet->addPin(placed);
            editPin(placed, mPlacementScene, nullptr);
        }
    }
    mInteractivePin->setEnabled(false);
    if (const auto graph = mTargetSet->getSceneGraph(mPlacementScene)) graph->root->removeNode(mInteractivePin);
    if (mDraggedPin) {
        if (const auto graphic = mTargetSet->getGraphicalPin(mDraggedPin, mPlacementScene))
            graphic->setEnabled(true);
        mTargetSet->updatePinGraphics(mDraggedPin, mDraggedPin == mSelectedPin ? PinHighlightState::Selected
                                                                               : PinHighlightState::Normal);
    }
    mTargetSet->changed.fire();
    mDraggedPin.reset();
    mTargetSet.reset();
    // The scene holds the manager: kept past the placement they would hold
    // each other for good.
    mPlacementScene.reset();
    mPlacing = false;
}

std::shared_ptr<cPin> cPinManager::pinFromMeshHit(const zemGraphics::GeometryHit& hit, PinSetType type,
                                                  const std::vector<PinSetType>& types,
                                                  const zemCore::cString& label) const {
    const auto objectId = static_cast<std::uint16_t>(hit.object());
    const zemMath::RigidBodyTransformT<float> frame = pinManagerSceneToMesh(meshNodeOfObject(objectId).get());
    auto pin = newPin(type, structureOfObject(objectId), label, types);
    pin->setPosition(frame.transformPoint(hit.location()));
    // The normal is only rotated into the mesh frame, while the position above is also shifted.
    pin->setDirection(frame.getRotation().rotate(hit.normal()));
    pin->setTextVisible(true);
    // Comes after setDirection because setNormalSpace derives the text normal again, from the
    // direction and the new axes.
    if (pinManagerHitsGroup(hit, HitGroup::ProsectionModel))
        pin->setNormalSpace({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    return pin;
}

std::shared_ptr<cPin> cPinManager::pinFromPlaneHit(const PlaneHit& hit, PinSetType type, cPinScene& scene,
                                                   const std::vector<PinSetType>& types,
                                                   const zemCore::cString& label) const {
    const sPinOrientation orientation = pinOrientationForScene(scene);
    auto pin = newPin(type, structureOfObject(hit.getMaskLabel()), label, types);
    // The plane location is stored as it is, without the change of frame that pinFromMeshHit
    // makes.
    pin->setPosition(hit.location());
    pin->setDirection(orientation.direction);
    pin->setTextVisible(true);
    return pin;
}

cPinManager::sPinStructure cPinManager::structureForDraggedPin(std::uint16_t objectId, bool& keptUnavailable) const {
    sPinStructure structure = structureOfObject(objectId);
    // A pin bound to structure 812 that this dataset lacks, dropped where no structure lies, keeps
    // 812 and sets the flag. Dropped on structure 5 it becomes bound to 5 and the flag is false. A
    // pin whose structure is available loses its binding when dropped outside.
    keptUnavailable = structure.id == 0 && !mDraggedPin->isStructureAvailable() && mDraggedPin->getStructureId() != 0;
    if (keptUnavailable) {
        structure.id = mDraggedPin->getStructureId();
        structure.structure = mDraggedPin->getStructure();
    }
    return structure;
}

void cPinManager::moveDraggedPinToMeshHit(const zemGraphics::GeometryHit& hit) {
    // In a scene that does not follow the models the hit's object is ignored; identifier 0 stands
    // for it in both the structure and the mesh node lookup.
    const std::uint16_t objectId =
        mPlacementScene->followsModels() ? static_cast<std::uint16_t>(hit.object()) : std::uint16_t{0};
    bool keptUnavailable = false;
    const sPinStructure structure = structureForDraggedPin(objectId, keptUnavailable);
    mTargetSet->placePin(mDraggedPin, structure.id, structure.structure, {}, hit.location(), hit.normal(),
                         meshNodeOfObject(objectId));
    // Written after placePin, so a kept structure ends up marked unavailable whatever the placing
    // did to the flag.
    if (keptUnavailable) mDraggedPin->setStructureAvailable(false);
}

void cPinManager::moveDraggedPinToPlaneHit(const PlaneHit& hit, cPinScene& scene, bool reorientLabel) {
    const std::uint16_t objectId = hit.getMaskLabel();
    bool keptUnavailable = false;
    const sPinStructure structure = structureForDraggedPin(objectId, keptUnavailable);
    const sPinOrientation orientation = pinOrientationForScene(scene);
    // Read before placing, because giving a pin a direction derives its text normal anew. It is
    // put back below when the label is to keep its orientation.
    const zemMath::Vector3<float> textNormal = mDraggedPin->getTextNormal();
    mTargetSet->placePin(mDraggedPin, structure.id, structure.structure, {}, hit.location(), orientation.direction,
                         meshNodeOfObject(objectId));
    if (!reorientLabel) mDraggedPin->setTextNormal(textNormal);
    if (keptUnavailable) mDraggedPin->setStructureAvailable(false);
}

}  // namespace zemVolumeApp
