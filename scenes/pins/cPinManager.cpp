#include "scenes/pins/cPinManager.h"

#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/PinHighlightState.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"

#include "ui/overlay/cColorPalette.h"
#include "volume/cVolumeAppDataset.h"
#include "canvas/image/cImage.h"
#include "scene/hits/NodeHit.h"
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

// The kinds the three pin commands act on, in the order they act.
const std::vector<PinSetType>& pinManagerCommandKinds() {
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
    const std::string text = label.toStdString();
    if (text.empty() || text.size() > 9 || text.front() == '0') return 0;
    std::uint32_t number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return 0;
        number = number * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return number;
}

// Half a label height above the graphic's label, in scene coordinates.
zemMath::Vector3<float> pinManagerLabelAnchor(const cGraphicalPin& graphic) {
    zemGraphics::cText& label = *graphic.label();
    const std::shared_ptr<zemImaging::cImage>& image = label.texture()->image();
    const float height = image ? static_cast<float>(image->height()) : 0.0f;
    const zemMath::Vector3<float> local = graphic.headTranslation()->translation() + label.pose.getTranslation() +
                                          zemMath::Vector3<float>(0.0f, label.pixelHeight * height * 0.5f, 0.0f);
    const zemGraphics::cTransform& mainPin = *graphic.mainPin();
    return zemMath::RigidBodyTransformT<float>(mainPin.getTranslation(), mainPin.getRotation()).transformPoint(local);
}

}  // namespace

std::int32_t hitGroupOfPinSetType(PinSetType type) {
    switch (type) {
    case PinSetType::Dataset:
        return DatasetPinHitGroup;
    case PinSetType::Prosection:
        return ProsectionPinHitGroup;
    case PinSetType::User3D:
        return User3DPinHitGroup;
    case PinSetType::UserProsection:
        return UserProsectionPinHitGroup;
    default:
        return 0;
    }
}

cPinManager::cPinManager()
    : mPalette(std::make_shared<zemUI::cColorPalette>(zemCore::cString(u"Pin Colors"))),
      mSharedMutex(std::make_shared<zemCore::cMutex>()) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    mInteractivePin = std::make_shared<cGraphicalPin>(std::move(pin), User3DPinHitGroup, false,
                                                      zemCore::cString(u"Interactive Pin"));
    mInteractivePin->exportFlags |= zemGraphics::ExportCollapsed;
    mInteractivePin->setSize(PinManagerInteractivePinSize, true);
    mInteractivePin->setEnabled(false);
    mInteractivePin->hitTestingEnabled = false;
    mPalette->setColors(pinManagerPaletteColors());
}

cPinManager::~cPinManager() = default;

std::uint64_t cPinManager::listenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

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
    pinSetAdded.fire(pinSet, type);
}

void cPinManager::unregisterPinSet(PinSetType type) {
    const auto found = mPinSets.find(type);
    if (found == mPinSets.end()) return;
    const std::shared_ptr<cPinSet> pinSet = std::move(found->second);
    mPinSets.erase(found);
    pinSet->pinsDidChange.removeListener(listenerId());
    pinSet->setMutex(std::make_shared<zemCore::cMutex>());
    pinSetRemoved.fire(pinSet, type);
}

void cPinManager::observePinSets(std::uint64_t owner, const PinSetFunction& function) {
    pinSetAdded.addListener(owner, function);
    // A copy: the function may register or unregister sets.
    const auto registered = mPinSets;
    for (const auto& [type, pinSet] : registered) function(pinSet, type);
}

void cPinManager::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    if (dataset == mDataset) return;
    unregisterPinSet(PinSetType::Dataset);
    unregisterPinSet(PinSetType::User3D);
    mDataset = std::move(dataset);
    if (!mDataset) return;
    registerPinSet(std::dynamic_pointer_cast<cPinSet>(mDataset->getDatasetPins()), PinSetType::Dataset);
    auto userPins = std::make_shared<cPinSet>(zemCore::cString(u"User3DPins"), PinSetType::User3D,
                                              std::make_shared<cPinStateApplier>(true), mDataset);
    userPins->setAllowsEditButtons(true);
    registerPinSet(userPins, PinSetType::User3D);
}

std::shared_ptr<cPinSet> cPinManager::getPinSet(PinSetType type) const {
    const auto found = mPinSets.find(type);
    return found == mPinSets.end() ? nullptr : found->second;
}

std::shared_ptr<cPinSet> cPinManager::findPinSetOf(const std::shared_ptr<cPin>& pin) const {
    if (!pin) return nullptr;
    for (const auto& entry : mPinSets)
        if (entry.second->contains(pin)) return entry.second;
    return nullptr;
}

PinSetType cPinManager::getPinSetType(const std::shared_ptr<cPinSet>& pinSet) const {
    for (const auto& entry : mPinSets)
        if (entry.second == pinSet) return entry.first;
    return PinSetType::Dataset;
}

bool cPinManager::isPinSetOfTypes(const std::shared_ptr<cPinSet>& pinSet, const std::vector<PinSetType>& types) const {
    return std::find(types.begin(), types.end(), getPinSetType(pinSet)) != types.end();
}

std::vector<std::shared_ptr<cPinSet>> cPinManager::getPinSets(const std::vector<PinSetType>& types) const {
    std::vector<std::shared_ptr<cPinSet>> sets;
    for (const PinSetType type : types)
        if (auto pinSet = getPinSet(type)) sets.push_back(std::move(pinSet));
    return sets;
}

std::shared_ptr<cCombinedPinSets> cPinManager::combinePinSets(const std::vector<PinSetType>& types) const {
    std::vector<std::shared_ptr<cPinSet>> sets = getPinSets(types);
    if (sets.empty()) return nullptr;
    return std::make_shared<cCombinedPinSets>(std::move(sets));
}

std::vector<std::int32_t> cPinManager::getPinHitGroups(const std::vector<PinSetType>& types,
                                                       const PinSetPredicate& predicate) const {
    std::vector<std::int32_t> groups;
    for (const PinSetType type : types) {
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
        if (!pin || pin->getStructureId() == 0 || !mDataset) return {};
        return mDataset->getStructureName(pin->getStructureId(), cPin::getLabelLanguage());
    case PinNameMethod::Number: {
        std::vector<bool> taken;
        if (const auto combined = combinePinSets(types)) {
            const auto& pins = combined->getAllPins();
            // Among n pins some number up to n + 1 is free.
            taken.assign(pins.size() + 2, false);
            for (const auto& other : pins) {
                if (other == pin) continue;
                const std::uint32_t number = pinManagerNumberOfLabel(other->getLabel());
                if (number < taken.size()) taken[number] = true;
            }
        }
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
    if (change == ListChangeType::Cleared || (change == ListChangeType::Removed && pin == mSelectedPin))
        selectPin(nullptr);
}

void cPinManager::selectPin(const std::shared_ptr<cPin>& pin) {
    if (pin == mSelectedPin) return;
    if (mSelectedPin && mSelectedPinSet) mSelectedPinSet->updatePinGraphics(mSelectedPin, PinHighlightState::Normal);
    if (pin) {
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
    selectedPinChanged.fire(mSelectedPin);
}

void cPinManager::deleteSelectedPin() {
    if (!mSelectedPin) return;
    const std::shared_ptr<cPin> pin = mSelectedPin;
    const std::shared_ptr<cPinSet> pinSet = mSelectedPinSet;
    selectPin(nullptr);
    if (pinSet) {
        pinSet->removePin(pin);
        pinSet->changed.fire();
    }
    selectedPinChanged.fire(nullptr);
}

void cPinManager::editPin(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene,
                          const std::shared_ptr<zemGraphics::NodeHit>& anchorHit) {
    if (pin == mEditedPin) return;
    if (mEditedPin) {
        endPinEditing();
        selectPin(nullptr);
        mEditedPin.reset();
        mEditedPinSet.reset();
    }
    std::shared_ptr<cPinSet> pinSet = findPinSetOf(pin);
    if (!pin || !pinSet || !pinSet->allowsEditButtons()) return;
    mEditedPin = pin;
    mEditedPinSet = pinSet;
    selectPin(pin);
    zemMath::Vector3<float> anchor;
    if (anchorHit)
        anchor = anchorHit->location();
    else if (const auto graphic = pinSet->getGraphicalPin(pin, scene))
        anchor = pinManagerLabelAnchor(*graphic);
    pinEditRequested.fire(pin, getPinSetType(pinSet), scene, anchor);
}

void cPinManager::finishPinEdit(PinEditAction action) {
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
    if (pinSet == mEditingSet) return;
    endPinEditing();
    mEditingSet = std::move(pinSet);
    if (mEditingSet) mEditingSet->beginPinEdit(pin, scene);
}

void cPinManager::endPinEditing() {
    if (mEditingSet) mEditingSet->endPinEdit();
    mEditingSet.reset();
}

}  // namespace zemVolumeApp
