/*
 * Turns events of the application's services into entries of the base class's undo history. The
 * constructor builds the producers and subscribes to four service properties; when one changes,
 * its handler drops the listeners on the old service and hooks the new one. Edits flow from a
 * producer's undoableCreated signal into addUndoable, which discards them while a replayed dataset
 * switch runs. Dataset switches and prosection changes arrive as begin and end events, and the
 * state kept between the two decides what is recorded and whether a group must be closed.
 * Listeners capture this under the key owner(), so they must be removed before the object goes.
 */
#include "state/cUndoManager.h"

#include "state/cApplicationUndoableProducers.h"
#include "state/cStateServices.h"

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinUndoableProducer.h"
#include "ui/menus/cMenuItem.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "volume/cMeshModel.h"
#include "termdb/cColorTable.h"
#include "termdb/cIdentifiableObjectStateModelUndoableProducer.h"
#include "termdb/cMorphidexStateModel.h"
#include "core/text/LocalizedString.h"

#include <any>
#include <array>
#include <cstddef>
#include <utility>

namespace Lumivor {

using zemVolumeApp::PinSetType;

namespace {

// Every producer's edits are offered to the history ahead of any other
// listener of the producer.
template <typename Producer>
std::shared_ptr<Producer> makeProducer(cUndoManager* manager, std::shared_ptr<Producer> producer) {
    // The cast makes the object match the base class's member pointer. addUndoable is virtual, so
    // the call still lands in the override of this class and its replay check. The destructor
    // disconnects with the same pair of object and method.
    producer->undoableCreated.connectFirst(static_cast<zemUtilities::cUndoManager*>(manager),
                                           &zemUtilities::cUndoManager::addUndoable);
    return producer;
}

// The prosection labels are literal text, while those of the dataset switch group are looked up by
// id through getLocalizedString.
const zemCore::cString kProsectionUndoLabel(u"Undo Prosection Load");
const zemCore::cString kProsectionRedoLabel(u"Redo Prosection Load");

}  // namespace

// The producers are made before the listeners are registered, because the handlers use the
// producer pointers without a null check.
cUndoManager::cUndoManager()
    : zemUtilities::cUndoManager(zemCore::getLocalizedString(118), zemCore::getLocalizedString(119)),
      mServices(getStateServices()) {
    mStructureStateProducer =
        makeProducer(this, std::make_shared<zemMorphidex::cIdentifiableObjectStateModelUndoableProducer>());
    mDatasetsProducer = makeProducer(this, std::make_shared<cDatasetsUndoableProducer>());
    mCrossSectionAreaProducer = makeProducer(this, std::make_shared<cCrossSectionAreaUndoableProducer>());
    mDissectionAreaProducer = makeProducer(this, std::make_shared<cDissectionAreaUndoableProducer>());
    mPlaneStateProducer = makeProducer(this, std::make_shared<cPlaneStateUndoableProducer>());
    mHighlightColorProducer = makeProducer(this, std::make_shared<cHighlightColorUndoableProducer>());
    mModelTransformProducer = makeProducer(this, std::make_shared<cModelTransformUndoableProducer>());
    mDatasetPinProducer = makeProducer(this, std::make_shared<zemVolumeApp::cPinUndoableProducer>(PinSetType::Dataset));
    mUserPinProducer = makeProducer(this, std::make_shared<zemVolumeApp::cPinUndoableProducer>(PinSetType::User3D));
    mProsectionPinProducer =
        makeProducer(this, std::make_shared<zemVolumeApp::cPinUndoableProducer>(PinSetType::Prosection));
    mUserProsectionPinProducer =
        makeProducer(this, std::make_shared<zemVolumeApp::cPinUndoableProducer>(PinSetType::UserProsection));

    // A handler reads the current service itself, so one function serves a service that appears,
    // is replaced or goes away.
    mServices->addPropertyListener(owner(), StateProperty::DatasetManager, [this] { onDatasetManager(); });
    mServices->addPropertyListener(owner(), StateProperty::MenuManager, [this] { onMenuManager(); });
    mServices->addPropertyListener(owner(), StateProperty::UIManager, [this] { onUIManager(); });
    mServices->addPropertyListener(owner(), StateProperty::PinManager, [this] { onPinManager(); });
}

// The property listeners go first, so that a property change during the teardown cannot hook a
// service again. The leave functions then use the stored pointers to find what is still attached
// and skip what is null.
cUndoManager::~cUndoManager() {
    mServices->removePropertyListeners(owner());
    leaveDatasetManager();
    leaveMenuItems();
    if (mPinManager) {
        mPinManager->pinSetAdded.removeListener(owner());
        mPinManager->pinSetRemoved.removeListener(owner());
    }
    // The producers leave their own sources as they go, the structure
    // producer its model, the pin producers their sets.
    for (const auto& producer :
         std::initializer_list<std::shared_ptr<zemUtilities::cUndoableProducer>>{
             mStructureStateProducer, mDatasetsProducer, mCrossSectionAreaProducer, mDissectionAreaProducer,
             mPlaneStateProducer, mHighlightColorProducer, mModelTransformProducer, mDatasetPinProducer,
             mUserPinProducer, mProsectionPinProducer, mUserProsectionPinProducer})
        producer->undoableCreated.disconnect(static_cast<zemUtilities::cUndoManager*>(this),
                                             &zemUtilities::cUndoManager::addUndoable);
}

// The depth before and after beginGroup tells whether a group was really opened: 0 then 1 gives
// true, 0 then 0 gives false. Callers keep the result and call endGroup on true alone, which keeps
// begin and end in balance.
bool cUndoManager::openGroup(const zemCore::cString& undoLabel, const zemCore::cString& redoLabel) {
    const std::int32_t depth = getGroupDepth();
    beginGroup(undoLabel, redoLabel);
    return getGroupDepth() > depth;
}

// The dataset is left before the null check, so its listeners go even when no manager is held.
// Resetting the pointers makes a second call harmless, which matters because both onDatasetManager
// and the destructor call this.
void cUndoManager::leaveDatasetManager() {
    leaveDataset();
    if (!mDatasetManager) return;
    mDatasetManager->datasetWillChange.removeListener(owner());
    mDatasetManager->datasetChanged.removeListener(owner());
    mDatasetManager->switchBegan.removeListener(owner());
    mDatasetManager->switchEnded.removeListener(owner());
    mDatasetManager->prosectionWillChange.removeListener(owner());
    mDatasetManager->prosectionChanged.removeListener(owner());
    mDatasetManager.reset();
}

// Leaving the old manager first keeps one set of listeners when the property fires again, even for
// the same manager; otherwise one switch would be counted and recorded twice.
void cUndoManager::onDatasetManager() {
    leaveDatasetManager();
    mDatasetManager = mServices->getDatasetManager();
    if (!mDatasetManager) return;
    // This event comes while the old dataset is still followed, and its handler stops that;
    // datasetChanged then attaches the new one.
    mDatasetManager->datasetWillChange.addListener(
        owner(), [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset> previous) {
            onDatasetWillChange(dataset, previous);
        });
    mDatasetManager->datasetChanged.addListener(
        owner(), [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset> previous) {
            onDatasetChanged(dataset, previous);
        });
    // Only the origin is needed at the beginning. The dataset that is really current is taken from
    // switchEnded, since the load may fail on the way.
    mDatasetManager->switchBegan.addListener(
        owner(), [this](std::shared_ptr<cLumivorDataset>, std::shared_ptr<cLumivorDataset> origin) {
            onSwitchBegan(origin);
        });
    mDatasetManager->switchEnded.addListener(
        owner(), [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset>) {
            onSwitchEnded(dataset);
        });
    mDatasetManager->prosectionWillChange.addListener(
        owner(), [this](Prosection prosection, Prosection previous) { onProsectionWillChange(prosection, previous); });
    mDatasetManager->prosectionChanged.addListener(owner(),
                                                   [this](Prosection prosection) { onProsectionChanged(prosection); });
    // A dataset active before the manager came is followed as if it had just
    // become active.
    attachDataset(mDatasetManager->getActiveDataset());
}

// Works for any mix of found and missing items. The loop runs over copies of the pointers, and the
// members are reset after it.
void cUndoManager::leaveMenuItems() {
    for (const auto& item : {mUndoItem, mRedoItem}) {
        if (!item) continue;
        item->triggered.removeListener(owner());
        item->updateRequested.removeListener(owner());
    }
    mUndoItem.reset();
    mRedoItem.reset();
}

// The items are looked up by their names, and either may be missing, so they are wired
// independently.
void cUndoManager::onMenuManager() {
    leaveMenuItems();
    mUndoItem = mServices->getMenuItem(zemCore::cString(u"Undo"));
    mRedoItem = mServices->getMenuItem(zemCore::cString(u"Redo"));
    if (mUndoItem) {
        mUndoItem->triggered.addListener(owner(), [this](const zemUI::cMenuItem&) { undo(); });
        // The item asks for its state when it needs it and gets the answer through the two
        // references. The history therefore does not have to tell the menu about every change.
        mUndoItem->updateRequested.addListener(owner(), [this](bool& enabled, zemCore::cString& text) {
            enabled = canUndo();
            text = getUndoLabel();
        });
    }
    if (mRedoItem) {
        mRedoItem->triggered.addListener(owner(), [this](const zemUI::cMenuItem&) { redo(); });
        mRedoItem->updateRequested.addListener(owner(), [this](bool& enabled, zemCore::cString& text) {
            enabled = canRedo();
            text = getRedoLabel();
        });
    }
}

void cUndoManager::onUIManager() {
    std::shared_ptr<cDissectionAreaInterface> dissection;
    std::array<std::shared_ptr<cCrossSectionAreaInterface>, 3> crossSections;
    // The property also fires as the UI manager goes (removed, or set to
    // none): its areas are then let go, not asked for.
    try {
        // The areas are gathered into locals before any producer is touched. If one lookup throws,
        // the catch clears those already found too, so the producers get either the whole set or
        // nulls.
        dissection = mServices->getDissectionArea();
        for (std::int32_t axis = 0; axis < 3; ++axis)
            crossSections[static_cast<std::size_t>(axis)] = mServices->getCrossSectionArea(axis);
    } catch (const std::bad_any_cast&) {
        dissection.reset();
        crossSections = {};
    }
    // The dissection producer is simply given its new area, also when that is null. The
    // cross-section producer takes three areas through separate calls, so the old ones are
    // detached first or they would stay beside the new ones.
    mDissectionAreaProducer->attachArea(std::move(dissection));
    mCrossSectionAreaProducer->detachAreas();
    for (auto& area : crossSections) mCrossSectionAreaProducer->attachArea(std::move(area));
}

// The old manager is left before the pointer is replaced, since the pointer is the one way back to
// its signals.
void cUndoManager::onPinManager() {
    if (mPinManager) {
        mPinManager->pinSetAdded.removeListener(owner());
        mPinManager->pinSetRemoved.removeListener(owner());
    }
    mPinManager = mServices->getPinManager();
    if (!mPinManager) return;
    // The sets registered already are reported at once.
    mPinManager->observePinSets(
        owner(), [this](std::shared_ptr<zemVolumeApp::cPinSet> pinSet, PinSetType type) { onPinSetAdded(pinSet, type); });
    // Removal needs a plain listener: there is nothing from the past to report, unlike the sets
    // that already exist.
    mPinManager->pinSetRemoved.addListener(
        owner(), [this](std::shared_ptr<zemVolumeApp::cPinSet>, PinSetType type) { onPinSetRemoved(type); });
}

// Maps a set type to the producer that records its pins. Other types give null, and both callers
// then ignore the set.
std::shared_ptr<zemVolumeApp::cPinUndoableProducer> cUndoManager::pinProducerOf(PinSetType type) const {
    switch (type) {
        case PinSetType::Dataset: return mDatasetPinProducer;
        case PinSetType::User3D: return mUserPinProducer;
        case PinSetType::Prosection: return mProsectionPinProducer;
        case PinSetType::UserProsection: return mUserProsectionPinProducer;
        default: return nullptr;
    }
}

void cUndoManager::onPinSetAdded(const std::shared_ptr<zemVolumeApp::cPinSet>& pinSet, PinSetType type) {
    const auto producer = pinProducerOf(type);
    if (!producer) return;
    // The set is in place before recording is turned on. This also lifts the ignoring that
    // onPinSetRemoved left behind when an earlier set of the same type went.
    producer->setPinSet(pinSet);
    producer->setIgnoringChanges(false);
}

void cUndoManager::onPinSetRemoved(PinSetType type) {
    // The dataset's producer keeps its set until the next dataset's comes.
    if (type == PinSetType::Dataset) return;
    const auto producer = pinProducerOf(type);
    if (!producer) return;
    // Recording stops before the set is taken away, so that changes seen while the producer lets
    // go of it do not become user edits.
    producer->setIgnoringChanges(true);
    producer->setPinSet(nullptr);
}

// The held pointer keeps the dataset alive until its listeners are gone. The color table may be
// missing. With no dataset held nothing happens, as when attachDataset runs after
// onDatasetWillChange has already left the old one.
void cUndoManager::leaveDataset() {
    if (!mDataset) return;
    if (const auto colorTable = mDataset->getColorTable()) colorTable->colorsChanged.removeListener(owner());
    mDataset->modelTransformChanged.removeListener(owner());
    mDataset.reset();
}

// The single gate for what the producers create. While mReplayingSwitch is set, an edit is a side
// effect of an undo or redo, and recording it would add a new entry to the history being replayed.
void cUndoManager::addUndoable(std::shared_ptr<zemUtilities::cUndoable> undoable) {
    if (mReplayingSwitch) return;
    zemUtilities::cUndoManager::addUndoable(std::move(undoable));
}

// Only the outermost switch acts: the counter goes 0 to 1 and the function continues, while a
// nested switch takes it from 1 to 2 and returns. The choice between replaying and opening a group
// is thus made once and holds for the nested switches.
void cUndoManager::onSwitchBegan(const std::shared_ptr<cLumivorDataset>& origin) {
    if (mSwitchDepth++ > 0) return;
    mSwitchOrigin = origin;
    // Inside an undo or redo: its load may end after the call has returned
    // and lifted the suspension.
    if (isRecordingSuspended())
        mReplayingSwitch = true;
    else
        mDatasetGroupOpen = openGroup(zemCore::getLocalizedString(121), zemCore::getLocalizedString(160));
}

void cUndoManager::onSwitchEnded(const std::shared_ptr<cLumivorDataset>& dataset) {
    // An end without a beginning is ignored, and the first test keeps the counter from going below
    // 0. With two nested switches the inner end takes it from 2 to 1 and returns; the outer one
    // reaches 0 and finishes the work.
    if (mSwitchDepth == 0 || --mSwitchDepth > 0) return;
    // A load that failed, or a switch that threw before the new dataset was
    // announced, still changed the dataset.
    // Recorded last, so that a redo sets the new dataset's view up before it
    // loads that dataset on another thread, and an undo switches back before
    // it takes the setup back.
    if (dataset != mSwitchOrigin) mDatasetsProducer->recordDatasetChange(dataset, mSwitchOrigin);
    // The origin was needed for the comparison and the record above; holding it longer would keep
    // the old dataset alive.
    mSwitchOrigin.reset();
    // Cleared after recordDatasetChange, so that the entry of a replayed switch is still dropped
    // by addUndoable. The group is closed last, so that the entry of an ordinary switch falls
    // inside it.
    mReplayingSwitch = false;
    closeDatasetGroup();
}

void cUndoManager::onDatasetWillChange(const std::shared_ptr<cLumivorDataset>&,
                                       const std::shared_ptr<cLumivorDataset>&) {
    // From here until attachDataset runs, color and transform changes of the outgoing dataset are
    // no longer recorded.
    leaveDataset();
}

void cUndoManager::onDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset,
                                    const std::shared_ptr<cLumivorDataset>& previous) {
    // Within a switch its entry records the change once it has ended.
    if (mSwitchDepth == 0) mDatasetsProducer->recordDatasetChange(dataset, previous);
    attachDataset(dataset);
}

// Also called with null, for no active dataset. The state model is set before the early return, so
// that the structure producer lets go of the old model in that case too.
void cUndoManager::attachDataset(const std::shared_ptr<cLumivorDataset>& dataset) {
    leaveDataset();
    mStructureStateProducer->setStateModel(dataset && dataset->getStateModel()
                                               ? dataset->getStateModel()->getObjectStateModel()
                                               : nullptr);
    mDataset = dataset;
    if (!mDataset) return;
    if (const auto colorTable = mDataset->getColorTable())
        colorTable->colorsChanged.addListener(owner(), [this](const zemMorphidex::ColorMap& previousColors) {
            mHighlightColorProducer->recordColorChange(previousColors);
        });
    // The new transform is not passed on; the producer is given the previous one.
    mDataset->modelTransformChanged.addListener(
        owner(), [this](unsigned index, const zemMath::RigidBodyTransformT<float>&,
                        const zemMath::RigidBodyTransformT<float>& previousTransform) {
            onModelTransformChanged(index, previousTransform);
        });
}

void cUndoManager::closeDatasetGroup() {
    // A group of another action is left open.
    if (!mDatasetGroupOpen) return;
    // The flag is cleared before endGroup, so that a call coming back in from there cannot end a
    // second group.
    mDatasetGroupOpen = false;
    endGroup();
}

// The index is a position in the dataset's model list, valid from 0 to size - 1: with 3 models,
// index 3 is dropped. It is turned into the model's identifier and then into a structure id, which
// is what the producer records.
void cUndoManager::onModelTransformChanged(unsigned index, const zemMath::RigidBodyTransformT<float>& previous) {
    if (!mDataset || index >= mDataset->getModels().size() || !mDataset->getStateModel()) return;
    const std::uint16_t object = mDataset->getModels()[index]->getIdentifier();
    mModelTransformProducer->recordTransformChange(mDataset->getStateModel()->getStructureIdForObject(object), previous);
}

void cUndoManager::onProsectionWillChange(const Prosection&, const Prosection& previous) {
    // An abandoned change is announced again (none, failed) before it ends:
    // the first announcement opened the group.
    if (mProsectionChangePending) return;
    mProsectionChangePending = true;
    // The series and the previous prosection are kept from the first announcement, because the
    // final event carries the new prosection alone.
    mPendingProsectionSeries = mDatasetManager ? mDatasetManager->getActiveProsectionSeries() : nullptr;
    mPendingPreviousProsection = previous;
    mProsectionGroupOpen = openGroup(kProsectionUndoLabel, kProsectionRedoLabel);
}

// A change that was not announced has no previous state to go back to and is skipped. The record
// is made before endGroup, so that it belongs to the group.
void cUndoManager::onProsectionChanged(const Prosection& prosection) {
    if (!mProsectionChangePending) return;
    mProsectionChangePending = false;
    mDatasetsProducer->recordProsectionChange(prosection, std::move(mPendingProsectionSeries),
                                              std::move(mPendingPreviousProsection));
    // std::move by itself empties nothing, so the resets make sure that neither object is held
    // after the change.
    mPendingProsectionSeries.reset();
    mPendingPreviousProsection.reset();
    if (mProsectionGroupOpen) {
        mProsectionGroupOpen = false;
        endGroup();
    }
}

// The base gets a plain pointer taken from the shared one, so the group does not keep the manager
// alive; the manager must outlast the group.
cUndoGroup::cUndoGroup(std::int32_t undoLabelId, std::int32_t redoLabelId)
    : zemUtilities::cUndoGroup(getStateServices()->getUndoManager().get(), undoLabelId, redoLabelId) {}

cUndoGroup::~cUndoGroup() = default;

}  // namespace Lumivor
