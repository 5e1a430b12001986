/*
 * Ties the base pin manager to the objects the property store publishes. The tool manager and the
 * dataset manager arrive as properties, and each replacement leaves the old object's events before
 * joining the new one's. A tool change sets the edit buttons of the pin sets, and a prosection
 * change takes the old prosection's two pin sets out and registers new ones. The editor popup
 * passes through two members, the current and the retired one, so that it is not destroyed while
 * one of its own events is running.
 */
#include "app/views/cKVRPinManager.h"

#include "app/core/CoreManagers.h"
#include "app/views/cPinEditorPopup.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "state/cUndoManager.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"
#include "scenes/prosections/cProsection.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "ui/cComponent.h"
#include "ui/windows/cWindow.h"
#include "termdb/RelationshipType.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cRelationshipFilter.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"
#include "canvas/cTextRegion.h"
#include "core/cLocale.h"
#include "core/math/Color4.h"
#include "core/text/languageFromCode.h"

#include <algorithm>
#include <any>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumivor {

using zemVolumeApp::PinSetType;

namespace {

constexpr std::int32_t kUndoClearPins = 1026;
constexpr std::int32_t kRedoClearPins = 1027;
constexpr std::int32_t kUndoHidePinLabels = 1028;
constexpr std::int32_t kRedoHidePinLabels = 1029;
constexpr std::int32_t kUndoShowPinLabels = 1030;
constexpr std::int32_t kRedoShowPinLabels = 1031;
// The language of the structures' stored default names, by which the
// offered structures are sorted.
constexpr std::int32_t kDefaultNameLanguage = 2;
// Every pin set's labels: full size up to 400 units from the camera, font
// size 120 (4000 x 12 / 400).
constexpr float kLabelNearDistance = 400.0f;
constexpr float kLabelFarDistance = 4000.0f;
constexpr float kLabelReferenceSize = 12.0f;

// Whether the dataset shows the structure by itself: its object is added.
bool isAddedStructure(const zemMorphidex::cMorphidexStateModel& stateModel,
                      const std::shared_ptr<zemMorphidex::cStructure>& structure) {
    // Object id 0 counts as not added, and so does a null structure or a state model without
    // object states.
    const auto& objects = stateModel.getObjectStateModel();
    if (!objects || !structure) return false;
    const std::uint16_t object = stateModel.getObjectIdForStructure(structure);
    return object != 0 && objects->isAdded(object);
}

}  // namespace

cKVRPinManager::cKVRPinManager() : mStore(cPropertyStore::instance()) {
    // Read once, at construction: nothing here follows a later change of locale.
    zemVolumeApp::cPin::setLabelLanguage(zemCore::languageFromCode(zemCore::cLocale::current().getCode()));
    // Set before the label colours are connected: their handler copies the text colour into the
    // border, and connecting can run it at once.
    zemGraphics::defaultTextRegion().setTextColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The border follows the text colour, whichever of the two fired.
    mStore.connectMany({KVRProperty::LabelBackgroundColor, KVRProperty::LabelBorderColor}, this,
                       [this](KVRProperty, const std::any&) {
                           // The background comes from the property's slot, not from the event's
                           // value, because either of the two properties may have fired. The cast
                           // throws std::bad_any_cast if the slot holds anything but a
                           // Color4<float>.
                           zemGraphics::cTextRegion& style = zemGraphics::defaultTextRegion();
                           style.setBackgroundColor(std::any_cast<zemMath::Color4<float>>(
                               mStore.valueSlot(KVRProperty::LabelBackgroundColor)));
                           style.setBorderColor(style.textColor());
                       });
    mStore.connect(KVRProperty::ToolManager, this,
                   [this](KVRProperty, const std::any&) { onToolManager(toolManager(mStore)); });
    mStore.connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any&) {
        onDatasetManager(datasetManager(mStore));
    });
    // A new pin set gets the common label scale and then the edit button state of the current
    // tool. followToolInPinSets dereferences mToolManager, hence the check.
    pinSetAdded.addListener(owner(), [this](const std::shared_ptr<zemVolumeApp::cPinSet>& pinSet, PinSetType) {
        pinSet->setLabelScaling(kLabelNearDistance, kLabelFarDistance, kLabelReferenceSize);
        if (mToolManager) followToolInPinSets();
    });
    // Selecting another pin, or none, hides the editor; selecting the pin being edited leaves it
    // open. Hiding leads to onPopupVisibleChanged, which moves the popup to mRetiredPopup and so
    // keeps it alive until setVisible returns.
    selectedPinChanged.addListener(owner(), [this](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
        if (mPinEditorPopup && mPinEditorPopup->isVisible() && pin != mPinEditorPopup->getPin())
            mPinEditorPopup->setVisible(false);
    });
}

cKVRPinManager::~cKVRPinManager() {
    // The store goes first, so that no property handler can join a new manager during the rest of
    // the destructor.
    mStore.removeListeners(this);
    // Null runs only the leaving half of onToolManager and onDatasetManager.
    onToolManager(nullptr);
    onDatasetManager(nullptr);
    if (mPinEditorPopup) retirePopup();
    releaseRetiredPopup();
}

void cKVRPinManager::onToolManager(std::shared_ptr<cToolManager> tools) {
    if (mToolManager) mToolManager->toolChanged.removeListener(owner());
    mToolManager = std::move(tools);
    if (!mToolManager) return;
    mToolManager->toolChanged.addListener(owner(), [this](ToolType) { followToolInPinSets(); });
}

// Needs mToolManager: it is called from that manager's own event, or after a check.
void cKVRPinManager::followToolInPinSets() {
    setEditButtonsShown(mToolManager->getTool() == ToolType::Pins);
}

void cKVRPinManager::onDatasetManager(std::shared_ptr<cDatasetManager> datasets) {
    if (mDatasetManager) {
        mDatasetManager->prosectionWillChange.removeListener(owner());
        mDatasetManager->prosectionChanged.removeListener(owner());
    }
    mDatasetManager = std::move(datasets);
    if (!mDatasetManager) return;
    // Runs with the outgoing prosection. Without one there are no prosection pin sets to take out.
    // When the new prosection is empty, the sets go and onProsectionLoaded adds none.
    mDatasetManager->prosectionWillChange.addListener(
        owner(), [this](const cDatasetManager::Prosection&, const cDatasetManager::Prosection& previous) {
            if (!previous) return;
            unregisterPinSet(PinSetType::Prosection);
            unregisterPinSet(PinSetType::UserProsection);
        });
    mDatasetManager->prosectionChanged.addListener(
        owner(), [this](const cDatasetManager::Prosection& prosection) { onProsectionLoaded(prosection); });
}

void cKVRPinManager::onProsectionLoaded(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& prosection) {
    if (!prosection) return;
    // A prosection of another class brings no pin set of its own, but still gets the user's set
    // below.
    if (const auto* shown = dynamic_cast<const zemVolumeApp::cProsection*>(prosection.get()))
        registerPinSet(shown->getPinSet(), PinSetType::Prosection);
    auto userPins = std::make_shared<zemVolumeApp::cPinSet>(zemCore::cString(u"UserProsectionPins"),
                                                            PinSetType::UserProsection,
                                                            std::make_shared<zemVolumeApp::cPinStateApplier>(true),
                                                            nullptr);
    // Allowed before registering, because the pinSetAdded listener sets the edit button state of
    // the pin sets.
    userPins->setAllowsEditButtons(true);
    registerPinSet(userPins, PinSetType::UserProsection);
}

void cKVRPinManager::clearPins() {
    // The group must stay a named local: it closes at the end of the method, so whatever the base
    // call records falls inside it. A temporary would close before the call.
    cUndoGroup group(kUndoClearPins, kRedoClearPins);
    zemVolumeApp::cPinManager::clearPins();
}

void cKVRPinManager::hidePinLabels() {
    cUndoGroup group(kUndoHidePinLabels, kRedoHidePinLabels);
    zemVolumeApp::cPinManager::hidePinLabels();
}

void cKVRPinManager::showPinLabels() {
    cUndoGroup group(kUndoShowPinLabels, kRedoShowPinLabels);
    zemVolumeApp::cPinManager::showPinLabels();
}

// Climbs from the pin's structure to the nearest added one, lists the parts below that, and sorts.
// Say structure 7 is part of 5, 5 is part of 3, and only 3 is added: added goes 7, 5, 3; the parts
// of 3 not added themselves are collected, 7 is erased, 3 is appended, the list is sorted, and 7
// goes in front.
std::vector<std::shared_ptr<zemMorphidex::cStructure>> cKVRPinManager::getRelatedStructures(
    const std::shared_ptr<zemVolumeApp::cPin>& pin, PinSetType type, bool& fullList) {
    using zemMorphidex::cStructure;
    using zemMorphidex::RelationshipType;
    const auto database = mStore.getMorphidex(KVRProperty::TermDatabase);
    if (!database) {
        fullList = true;
        return {};
    }
    // Without a dataset or state model nothing counts as added, so the climb ends empty and the
    // full list is returned.
    const auto dataset = activeDataset(mStore);
    const auto stateModel = dataset ? dataset->getStateModel() : nullptr;

    std::shared_ptr<cStructure> structure;
    std::shared_ptr<cStructure> added;
    if (pin && pin->getStructureId() != 0 && type != PinSetType::UserProsection) {
        structure = database->getStructure(pin->getStructureId());
        const auto partOf = database->getRelationshipIndex(RelationshipType::PartOf, false);
        // Part-of data may run in a circle: a structure met again ends the
        // climb with nothing found.
        std::unordered_set<const cStructure*> climbed;
        added = structure;
        // The pin's own structure is tested first, so added may stay equal to structure. If the
        // database does not know the id, added is null, the loop is skipped and the full list
        // follows.
        while (added && !(stateModel && isAddedStructure(*stateModel, added))) {
            // With 7 part of 5 and 5 part of 7, neither added, the third insert fails on 7 and the
            // climb gives up.
            if (!climbed.insert(added.get()).second || !partOf) {
                added.reset();
                break;
            }
            added = partOf->getParent(added, 0);
        }
    }

    std::vector<std::shared_ptr<cStructure>> related;
    if (added) {
        fullList = false;
        const auto partOf = database->getRelationshipIndex(RelationshipType::PartOf, false);
        // The filter dereferences stateModel unchecked: the climb leaves added set only after a
        // test that needed a state model. It can only narrow the verdict it is given, never widen
        // it.
        auto filter = std::make_shared<zemMorphidex::cCustomRelationshipFilter>(
            partOf, added,
            [stateModel](const zemMorphidex::cRelationshipFilter&, std::shared_ptr<cStructure> child,
                         RelationshipType, bool verdict) { return verdict && !isAddedStructure(*stateModel, child); });
        related = added->getChildren({RelationshipType::PartOf}, filter, true);
        // When the climb went up, the pin's structure is itself not added and may be among the
        // parts; erasing it keeps it from appearing twice once it is put in front. The added
        // structure joins before the sort, so it lands in name order.
        if (added != structure) {
            std::erase(related, structure);
            related.push_back(added);
        }
    } else {
        fullList = true;
        related = database->getStructures();
    }
    // Stable, so structures with equal names keep the order they came in. The pin's own structure
    // is inserted after the sort, or its name would move it from the front.
    std::stable_sort(related.begin(), related.end(), [](const auto& one, const auto& other) {
        return one->getName(kDefaultNameLanguage).compare(other->getName(kDefaultNameLanguage)) < 0;
    });
    // Only the short list leads with the pin's own structure: the whole
    // database holds it already.
    if (added) related.insert(related.begin(), structure);
    return related;
}

void cKVRPinManager::showPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin,
                                   const std::shared_ptr<zemVolumeApp::cPinScene>& scene,
                                   const zemMath::Point2<float>& point,
                                   const std::shared_ptr<zemUI::cComponent>& anchor, ClosedFunction onClosed) {
    releaseRetiredPopup();
    // Listeners are joined only when a popup is made. Joining them again for one still showing
    // would report its closing twice.
    if (!mPinEditorPopup) {
        auto window = anchor ? std::dynamic_pointer_cast<zemUI::cWindow>(anchor->getTopLevelContainer()) : nullptr;
        mPinEditorPopup = cPinEditorPopup::create(std::move(window));
        // Captured raw: a shared pointer inside the popup's own listener would keep the popup
        // alive until that listener was removed.
        cPinEditorPopup* popup = mPinEditorPopup.get();
        popup->visibleChanged.addListener(owner(), [this, popup, onClosed](bool visible) {
            onPopupVisibleChanged(*popup, visible, onClosed);
        });
        std::weak_ptr<zemUI::cComponent> weakAnchor = anchor;
        popup->displayableChanged.addListener(owner(), [this, popup, onClosed, weakAnchor](bool displayable) {
            onPopupDisplayableChanged(*popup, displayable, onClosed, weakAnchor);
        });
    }
    mPinEditorPopup->setPin(pin, getPinSetType(findPinSetOf(pin)), scene);
    // The anchor is a one by one rectangle, its coordinates cut towards zero: a point of (10.9,
    // 20.2) gives {10, 20, 1, 1}.
    mPinEditorPopup->setAnchor(anchor, {static_cast<int>(point.x), static_cast<int>(point.y), 1, 1});
    mPinEditorPopup->setVisible(true);
    mPinEditorPopup->setDisplayable(true);
}

void cKVRPinManager::onPopupVisibleChanged(cPinEditorPopup& popup, bool visible, const ClosedFunction& onClosed) {
    // A popup let go when it stopped being displayable has reported already.
    if (visible || mPinEditorPopup.get() != &popup) return;
    // The edit action is read before the pin is taken from the popup, while the popup still has
    // its editing state.
    if (onClosed) onClosed(popup.getEditAction());
    popup.setPin(nullptr, PinSetType::None, nullptr);
    retirePopup();
}

void cKVRPinManager::onPopupDisplayableChanged(cPinEditorPopup& popup, bool displayable,
                                               const ClosedFunction& onClosed,
                                               const std::weak_ptr<zemUI::cComponent>& anchor) {
    if (displayable) return;
    // A popup that hid first has reported and been retired, so this test fails and only the
    // repaint remains. One still visible reports here, and retiring it keeps onPopupVisibleChanged
    // from reporting again.
    if (mPinEditorPopup.get() == &popup) {
        if (popup.isVisible() && onClosed) onClosed(popup.getEditAction());
        retirePopup();
    }
    if (const auto shown = anchor.lock()) shown->repaint();
}

// Only moves the popup, since this can run inside one of its listeners and removing that listener
// would destroy the function being run. An earlier retired popup is released first, or the
// assignment would drop it with its listeners still joined.
void cKVRPinManager::retirePopup() {
    releaseRetiredPopup();
    mRetiredPopup = std::move(mPinEditorPopup);
}

void cKVRPinManager::releaseRetiredPopup() {
    if (!mRetiredPopup) return;
    // The listeners capture this, and the popup may have other owners, so they are removed before
    // the pointer is dropped.
    mRetiredPopup->visibleChanged.removeListener(owner());
    mRetiredPopup->displayableChanged.removeListener(owner());
    mRetiredPopup.reset();
}

}  // namespace Lumivor
