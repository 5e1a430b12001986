// How the synchronised-state client maps the application onto the shared
// parts: the listeners that capture the local user's changes, seeding a
// classroom, resetting before following one, and applying a remote state.
// Main thread.
#include "app/classroom/cSynchronizedStateClient.h"

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/views/ViewsManagers.h"
#include "canvas/cFont.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "io/SpecialFolder.h"
#include "io/cUNCPath.h"
#include "scene/nodes/cCamera.h"
#include "scenes/c3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/cXRStateController.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "system/cUUID.h"
#include "termdb/cColorTable.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "volume/c3DImage.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "volume/cMeshModel.h"

#include <algorithm>
#include <any>
#include <limits>

namespace Lumivor {

namespace {

using zemVolumeApp::KVRSharedWorkspaceState;
using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;
using zemVolumeApp::PinChangeAction;
using zemVolumeApp::PinSetType;
using zemVolumeApp::StateIdentifier;

// The kShare bits say which settings a client shares and travel in viewSettingsMask; the kFlag
// bits below say what the shared settings are and travel in viewFlags. The two numberings differ,
// so a bit of one must not be tested against the other: axes are shared by 8 but shown by 16.
// encodeViewSettings and applyViewSettings both rely on these values, and so does any peer that
// reads the mask.
constexpr std::uint32_t kShareLabels = 1;
constexpr std::uint32_t kShareTouchMask = 2;
constexpr std::uint32_t kShareXRPanels = 4;
constexpr std::uint32_t kShareAxes = 8;
constexpr std::uint32_t kShareBackground = 16;
constexpr std::uint32_t kShareLabelFontSize = 32;

constexpr std::uint32_t kFlagLabels = 1;
// The touch view's own bits 8, 4 and 2 travel in the opposite order, as 2, 4 and 8. A touch mask
// of 12 (8 + 4) therefore goes out as 2 + 4 = 6, and applyViewSettings turns it back.
constexpr std::uint32_t kFlagTouch8 = 2;
constexpr std::uint32_t kFlagTouch4 = 4;
constexpr std::uint32_t kFlagTouch2 = 8;
constexpr std::uint32_t kFlagAxes = 16;
// The first of three neighbouring bits. Shifting by the panel index gives 32, 64 and 128, so a
// further panel would need 256, and no other flag may use the bits above 16.
constexpr std::uint32_t kFlagXRPanel0 = 32;

constexpr int kPanelCount = 3;

cPropertyStore& propertyStore() { return cPropertyStore::instance(); }

// Expects a channel from 0 to 1, since a product that does not fit a byte has no defined result.
// The cast cuts the fraction off: 1.0 gives 255, and 0.5 gives 127.5 and so 127.
std::uint8_t byte(float channel) { return static_cast<std::uint8_t>(channel * 255.0f); }

// The object id of a dataset's model index; 0 when there is no such model.
std::uint16_t objectOfModel(const zemVolumeApp::cVolumeAppDataset& dataset, unsigned index) {
    // Shared records name a model by its object id rather than by its index in the dataset;
    // applySharedState turns the id back with getModelIndex. An index past the end and an empty
    // slot both give 0.
    const auto& models = dataset.getModels();
    return index < models.size() && models[index] ? models[index]->getIdentifier() : 0;
}

zemIO::cURI lessonsFolder() {
    return zemIO::cUNCPath(zemIO::getSpecialFolder(zemIO::SpecialFolder::Application), zemIO::cUNCPath("lessons/"))
        .toURI();
}

}  // namespace

// Builds the record from plain values without touching the application. A setting outside the mask
// keeps its default, even if the source has a value for it. For example, mask 13 (labels 1, panels
// 4, axes 8) with labels, axes and panel 1 shown gives the flags 1 + 16 + 64 = 81, and the
// background and font size are left alone.
zemVolumeApp::sViewSettings cSynchronizedStateClient::encodeViewSettings(const sViewSettingsSource& source,
                                                                         std::uint32_t mask) {
    zemVolumeApp::sViewSettings settings;
    // The mask travels with the values, because a cleared flag is ambiguous without it: it can
    // mean hidden or not shared.
    settings.viewSettingsMask = mask;
    if ((mask & kShareLabels) && source.labelsShown) settings.viewFlags |= kFlagLabels;
    if (mask & kShareXRPanels)
        for (int panel = 0; panel < kPanelCount; ++panel)
            if (source.xrPanels[panel]) settings.viewFlags |= kFlagXRPanel0 << panel;
    if ((mask & kShareAxes) && source.axesShown) settings.viewFlags |= kFlagAxes;
    // Only the bits 8, 4 and 2 of the touch mask have a place in the shared flags; other bits of
    // it are not sent. Without a touch view the three flags stay clear.
    if ((mask & kShareTouchMask) && source.hasTouchMask) {
        if (source.touchMask & 8) settings.viewFlags |= kFlagTouch8;
        if (source.touchMask & 4) settings.viewFlags |= kFlagTouch4;
        if (source.touchMask & 2) settings.viewFlags |= kFlagTouch2;
    }
    if (mask & kShareBackground)
        settings.backgroundColor = zemMath::Color3<std::uint8_t>(byte(source.background.red), byte(source.background.green),
                                                                 byte(source.background.blue));
    if (mask & kShareLabelFontSize) settings.labelFontSize = source.labelFontSize;
    return settings;
}

// Decides whether applySharedState may open the address a peer sent. The scheme is compared
// without regard to case; any scheme other than the three tested here is refused.
bool cSynchronizedStateClient::isLessonAddressAllowed(const zemIO::cURI& address, const zemIO::cURI& folder) {
    const zemCore::cString scheme = address.getScheme();
    // A web address needs a host; one without it is refused here and does not fall through to the
    // file rule.
    if (scheme.equalsIgnoreCase(zemCore::cString(u"http")) || scheme.equalsIgnoreCase(zemCore::cString(u"https")))
        return !address.getHost().isEmpty();
    // A file address with an authority names another machine, so only addresses with an empty
    // authority go on to the folder check.
    if (!scheme.equalsIgnoreCase(zemCore::cString(u"file")) || !address.getAuthority().isEmpty()) return false;
    // The paths are resolved when parsed, so ".." cannot lead out of the folder.
    zemCore::cString prefix = folder.getPath().toString();
    // The prefix must end in a slash, or a neighbour whose name merely begins the same way would
    // match: with "/app/lessons" as the prefix, "/app/lessons2/a.html" would pass, while
    // "/app/lessons/" keeps it out.
    if (!prefix.endsWith(zemCore::cString(u"/"))) prefix = prefix + zemCore::cString(u"/");
    return address.getPath().toString().startsWith(prefix);
}

// Joins the events of the application's objects, with the property store keyed by owner() and the
// other events by listenerId(). Each object joined is kept in a member, because
// detachApplicationListeners must leave that same object even if the application has replaced it
// meanwhile. The dataset's own events are not joined here but in attachDataset, once its data has
// loaded.
void cSynchronizedStateClient::attachApplicationListeners() {
    // A second call does nothing, so no change is captured twice.
    if (mListenersAttached) return;
    auto& properties = propertyStore();
    properties.connect(KVRProperty::ActiveDataset, owner(),
                       [this](KVRProperty, std::any) { onDatasetChanged(activeDataset(propertyStore())); });

    if (const auto planes = planeManager(properties)) {
        mPlanes = getApplicationParts().getPlanes(*planes);
        for (const auto& plane : mPlanes) {
            // A plane's two states are shared as one record, but each event carries only its own.
            // The new value comes from the event and the other half is read from the plane, here
            // and in the clip listener below.
            plane->drawStateChanged.addListener(listenerId(), [this](zemVolumeApp::cPlane& changed, PlaneDrawState drawn,
                                                                     PlaneDrawState) {
                writePlaneState(changed, static_cast<std::uint8_t>(changed.getClipState()),
                                static_cast<std::uint8_t>(drawn));
            });
            plane->clipStateChanged.addListener(listenerId(), [this](zemVolumeApp::cPlane& changed,
                                                                     PlaneClipState clipped, PlaneClipState) {
                writePlaneState(changed, static_cast<std::uint8_t>(clipped),
                                static_cast<std::uint8_t>(changed.getDrawState()));
            });
        }
    }

    // Without a coordinator the skin opacity, the camera and the cross-section view are not
    // followed; the remaining listeners still join.
    if (mCoordinator) {
        if ((m3DScene = mCoordinator->get3DScene()))
            m3DScene->skinOpacityChanged.addListener(listenerId(), [this](float opacity) {
                std::lock_guard lock(mClientMutex);
                // The protocol object is asked for at the time of the event and not captured, so
                // the listener writes to the connection of that moment and does nothing while
                // there is none.
                if (const auto object = io()) object->setSceneValue(opacity);
            });
        if ((mCamera = mCoordinator->get3DCamera()))
            mCamera->changed.addListener(listenerId(), [this](zemGraphics::cCamera*) { captureCamera(); });
        // The event's values are ignored: capturePlanes reads the whole plane record afresh, since
        // the plane transform, the per-axis values and the view width are shared together.
        mCoordinator->crossSectionViewChanged.addListener(
            listenerId(), [this](std::int32_t, float, zemMath::Vector2<float>, float, zemMath::Vector2<float>) {
                capturePlanes();
            });
    }

    // Only User3D sets are followed; changes to pins in sets of another type are not captured
    // through these listeners.
    if ((mPinManager = pinManager(properties))) {
        mPinManager->observePinSets(listenerId(), [this](std::shared_ptr<zemVolumeApp::cPinSet> set, PinSetType type) {
            if (type == PinSetType::User3D) followPinSet(set);
        });
        mPinManager->pinSetRemoved.addListener(listenerId(),
                                               [this](std::shared_ptr<zemVolumeApp::cPinSet> set, PinSetType type) {
                                                   if (type == PinSetType::User3D) leavePinSet(set);
                                               });
    }

    if (const auto ui = uiManager(properties))
        if ((mTouchTemplate = std::dynamic_pointer_cast<cTouchViewTemplate>(ui->getCurrentViewTemplate())))
            mTouchTemplate->flagsChanged.addListener(listenerId(), [this](TouchViewType) { captureViewSettings(); });

    // One listener serves these properties, because captureViewSettings reads all the view
    // settings again whichever of them changed.
    const auto viewSettingsChanged = [this](KVRProperty, std::any) { captureViewSettings(); };
    properties.connect(KVRProperty::CrossSectionAxesShown, owner(), viewSettingsChanged);
    properties.connect(KVRProperty::BackgroundColor, owner(), viewSettingsChanged);
    properties.connect(KVRProperty::ShowLabels, owner(), viewSettingsChanged);
    if ((mLabelFont = properties.getFont(KVRProperty::LabelFont)))
        mLabelFont->sizeChanged.addListener(listenerId(), [this](int) { captureViewSettings(); });
    properties.connect(KVRProperty::XRStateController, owner(), [this](KVRProperty, std::any) {
        // The controller can be replaced while the client listens. The old one is left before the
        // member is overwritten; afterwards there would be no pointer to leave it by.
        if (mXRState) {
            mXRState->panelVisibilityChanged.removeListener(listenerId());
            mXRState->lessonURLChanged.removeListener(listenerId());
        }
        mXRState = xrStateController(propertyStore());
        // With no controller, captureViewSettings reports the three panels as hidden.
        if (!mXRState) return;
        mXRState->panelVisibilityChanged.addListener(listenerId(), [this](PanelType, bool) { captureViewSettings(); });
        // The address is written without the client mutex. The protocol
        // object marks every address it is given, so the same one again is
        // not passed on.
        mXRState->lessonURLChanged.addListener(listenerId(), [this](const zemIO::cURI& address) {
            const zemCore::cString text = address.toString();
            // applySharedState stores a remote address in the same member before opening it, so
            // the event that opening may raise carries a known text and ends here instead of going
            // back to the sender.
            if (text == mLastLessonAddress) return;
            mLastLessonAddress = text;
            if (const auto object = io()) object->setLessonURL(address);
        });
    });
    mListenersAttached = true;
}

// Undoes attachApplicationListeners on the objects kept in the members. The listeners hold a plain
// pointer to this client, so they must be gone before it is. mCoordinator is left but not reset
// here.
void cSynchronizedStateClient::detachApplicationListeners() {
    if (!mListenersAttached) return;
    propertyStore().removeListeners(owner());
    for (const auto& plane : mPlanes) {
        plane->drawStateChanged.removeListener(listenerId());
        plane->clipStateChanged.removeListener(listenerId());
    }
    // publishFullState and resetSharedView walk this list, so after this point they touch no plane
    // until the listeners are attached again.
    mPlanes.clear();
    if (m3DScene) m3DScene->skinOpacityChanged.removeListener(listenerId());
    if (mCamera) mCamera->changed.removeListener(listenerId());
    if (mCoordinator) mCoordinator->crossSectionViewChanged.removeListener(listenerId());
    if (mTouchTemplate) mTouchTemplate->flagsChanged.removeListener(listenerId());
    if (mPinManager) {
        // pinSetAdded and pinSetRemoved are left before the sets themselves, so that no new set
        // can be followed while the list below is being emptied.
        mPinManager->pinSetAdded.removeListener(listenerId());
        mPinManager->pinSetRemoved.removeListener(listenerId());
    }
    while (!mPinSets.empty()) leavePinSet(mPinSets.back());
    mPinManager.reset();
    if (mLabelFont) mLabelFont->sizeChanged.removeListener(listenerId());
    if (mXRState) {
        mXRState->panelVisibilityChanged.removeListener(listenerId());
        mXRState->lessonURLChanged.removeListener(listenerId());
    }
    m3DScene.reset();
    mCamera.reset();
    mTouchTemplate.reset();
    mLabelFont.reset();
    mXRState.reset();
    // Must come before mDataset is reset, because detachDataset finds the dataset to leave through
    // that member.
    detachDataset();
    mDataset.reset();
    // Forgetting the address lets the first one after the next attach be passed on, even if it is
    // the same as before.
    mLastLessonAddress = zemCore::cString();
    mListenersAttached = false;
}

// The protocol object appends a pin change also while it does not record,
// and that entry would then travel with the next recorded one: an applied
// change would go back to its sender. Pin changes are written only while
// recording.
std::shared_ptr<zemVolumeApp::KVRSharedWorkspaceStateIO_V9> cSynchronizedStateClient::recordingObject() const {
    // The local shared pointer keeps the object alive between the test and the caller's use, even
    // if disconnect drops it on another thread meanwhile.
    auto object = io();
    return object && object->isRecordingChanges() ? object : nullptr;
}

// The pin sets fire under their own lock, which the client takes while it
// holds its mutex (resetting, applying): their listeners write without the
// client mutex, so the two are never taken in the other order. Every
// writer runs on the main thread, and the protocol object locks its records.
void cSynchronizedStateClient::followPinSet(const std::shared_ptr<zemVolumeApp::cPinSet>& set) {
    // A set that is already followed is skipped; joining it twice would record each pin change
    // twice.
    if (!set || std::find(mPinSets.begin(), mPinSets.end(), set) != mPinSets.end()) return;
    mPinSets.push_back(set);
    // The set owns the listener, so a shared pointer captured in it would keep the set alive for
    // good. The plain pointer is enough, since the listener runs only while the set is firing.
    zemVolumeApp::cPinSet* const followed = set.get();
    // Needed beside pinsDidChange because of emptying: once the set is cleared, its pins can no
    // longer be listed.
    set->pinsWillChange.addListener(listenerId(), [this, followed](zemCore::ListChangeType change,
                                                                   std::shared_ptr<zemVolumeApp::cPin> pin) {
        onPinsChanging(*followed, change, pin);
    });
    set->pinsDidChange.addListener(listenerId(), [this](zemCore::ListChangeType change,
                                                        std::shared_ptr<zemVolumeApp::cPin> pin) {
        // An emptying went out as one Remove per pin before it.
        if (change == zemCore::ListChangeType::Cleared || !pin) return;
        // The cast carries the number over unchanged, so ListChangeType and PinChangeAction must
        // agree on the value of each kind of change that gets this far.
        if (const auto object = recordingObject()) object->addPinChange(static_cast<PinChangeAction>(change), pin);
    });
}

void cSynchronizedStateClient::leavePinSet(const std::shared_ptr<zemVolumeApp::cPinSet>& set) {
    const auto found = std::find(mPinSets.begin(), mPinSets.end(), set);
    if (found == mPinSets.end()) return;
    // The listeners are left before the erase because the set argument may refer to an element of
    // mPinSets itself: detachApplicationListeners passes mPinSets.back(). After the erase that
    // reference must not be used.
    set->pinsWillChange.removeListener(listenerId());
    set->pinsDidChange.removeListener(listenerId());
    mPinSets.erase(found);
}

void cSynchronizedStateClient::onPinsChanging(const zemVolumeApp::cPinSet& set, zemCore::ListChangeType change,
                                              const std::shared_ptr<zemVolumeApp::cPin>&) {
    // The other changes are recorded by pinsDidChange, after they have happened; recording them
    // here too would send them twice.
    if (change != zemCore::ListChangeType::Cleared) return;
    const auto object = recordingObject();
    if (!object) return;
    set.forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { object->addPinChange(PinChangeAction::Remove, pin); });
}

// Applies the changes in the order of the list, so a pin that is added and later updated or
// removed within one state ends up right. Each change finds its set through the type stored in its
// pin, so a state can touch sets of several types.
void cSynchronizedStateClient::applyPinChanges(const KVRSharedWorkspaceState& state) {
    if (!mPinManager) return;
    for (const auto& change : state.pinChanges) {
        // Even RemoveAll needs a pin here, since the pin's type tells which set to empty.
        if (!change.pin) continue;
        const auto set = mPinManager->getPinSet(change.pin->getPinSetType());
        if (!set) continue;
        if (change.action == PinChangeAction::RemoveAll) {
            set->removeAllPins();
            continue;
        }
        if (change.action == PinChangeAction::Add) {
            // The set gets a copy of its own, so a later update of the pin in the set does not
            // reach into the shared state, which may still be held elsewhere.
            set->addPin(std::make_shared<zemVolumeApp::cPin>(*change.pin));
            continue;
        }
        // Remove and update look the pin up by its id, because the sender's object and the local
        // one are different objects. A pin that is already gone is skipped without an error.
        const auto pin = set->findPinByUuid(zemUtilities::cUUID(change.pin->getPinId()));
        if (!pin) continue;
        if (change.action == PinChangeAction::Remove)
            set->removePin(pin);
        else
            set->updatePin(pin, *change.pin);
    }
}

void cSynchronizedStateClient::writePlaneState(const zemVolumeApp::cPlane& plane, std::uint8_t clipState,
                                               std::uint8_t drawState) {
    // May be entered with the mutex already held: applying or resetting sets the planes, and their
    // listeners come back here on the same thread.
    std::lock_guard lock(mClientMutex);
    if (const auto object = io()) object->setPlaneState(static_cast<std::uint8_t>(plane.getAxis()), clipState, drawState);
}

void cSynchronizedStateClient::onDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset) {
    // Works on the old mDataset, so it must run before the new one is stored. Otherwise the old
    // dataset would keep its listeners and go on writing to the shared state.
    detachDataset();
    mDataset = dataset;
    if (!dataset) return;
    // Called on the thread that moves the load state on; the hand-over runs
    // on the main thread, for this dataset if it is still the one followed.
    dataset->whenLoadState(DatasetLoadState::InitialStateApplied,
                           [this, generation = mGeneration.load(), weak = std::weak_ptr(dataset)](bool) {
                               mBoundary.post([this, generation, weak] {
                                   const auto loaded = weak.lock();
                                   if (generation == mGeneration && loaded && loaded == mDataset) onDatasetLoaded();
                               });
                           });
}

// Runs with mDataset set, as the hand-over has checked. With no remote state waiting, a client
// that is already recording publishes its own state; one that is not recording only starts to.
// With a state waiting, that state is applied instead and nothing is published.
void cSynchronizedStateClient::onDatasetLoaded() {
    const auto object = io();
    if (object && object->isConnected()) {
        // An empty version list is the mark that no remote state waits; a state without listed
        // parts would have nothing to apply anyway.
        if (mPendingState.changeVersions.empty()) {
            if (object->isRecordingChanges()) publishFullState();
        } else {
            object->setDataset(mDataset->getReference().getIdentifier());
            // Applied from a copy with the member cleared first, because applySharedState takes
            // its argument by reference and may store a new pending state while it runs. Clearing
            // early also means that a failed apply is not tried again at the next load.
            const KVRSharedWorkspaceState pending = mPendingState;
            mPendingState = KVRSharedWorkspaceState();
            try {
                applySharedState(pending);
            } catch (const zemCore::cExceptionBase& failure) {
                // The failure is noted but not passed on, so recording still starts and the
                // dataset's listeners are still joined below.
                zemCore::cApplication::setLastException(failure);
            }
        }
        object->setRecordingChanges(true);
    }
    // Joined last, so that the model, plane, structure and colour changes made by applying the
    // waiting state do not come back through these listeners. Runs without a connection too; the
    // listeners then find no protocol object.
    attachDataset(mDataset);
}

void cSynchronizedStateClient::attachDataset(const std::shared_ptr<cLumivorDataset>& dataset) {
    if (!dataset) return;
    // Takes whatever arguments an event passes and ignores them, so one lambda fits both events.
    const auto planesMoved = [this](const auto&...) { capturePlanes(); };
    dataset->planeTransformChanged.addListener(listenerId(), planesMoved);
    dataset->viewWidthChanged.addListener(listenerId(), planesMoved);
    // The listener belongs to the dataset, so it holds the dataset weakly; a shared pointer would
    // tie the two together and keep the dataset from being freed. The colour listener below does
    // the same with its table.
    dataset->modelTransformChanged.addListener(
        listenerId(), [this, weak = std::weak_ptr(dataset)](unsigned index, const cLumivorDataset::Transform& transform,
                                                            const cLumivorDataset::Transform&) {
            const auto moved = weak.lock();
            std::lock_guard lock(mClientMutex);
            if (const auto object = io(); object && moved)
                object->setModelTransform(objectOfModel(*moved, index), transform);
        });
    if (const auto objects = dataset->getObjectStateModel())
        objects->stateChanged.addListener(listenerId(), [this](const zemMorphidex::cIdentifiableObjectStateModelEvent& event) {
            std::lock_guard lock(mClientMutex);
            // One event can carry several structures, and each is written on its own with its new
            // flags.
            if (const auto object = io())
                for (const auto& [id, change] : event.changes) object->setStructureState(id, change.newFlags);
        });
    if (const auto colors = dataset->getColorTable())
        colors->colorsChanged.addListener(listenerId(), [this, weak = std::weak_ptr(colors)](const zemMorphidex::ColorMap& changed) {
            const auto table = weak.lock();
            std::lock_guard lock(mClientMutex);
            // The event only tells which ids changed; the colour to share is read back from the
            // table, so it is the one valid now.
            if (const auto object = io(); object && table)
                for (const auto& entry : changed) object->setCustomColor(entry.first, table->getColor(entry.first, false));
        });
}

// May run for a dataset whose listeners never joined, since they join only after loading. mDataset
// itself stays set; the callers replace or reset it.
void cSynchronizedStateClient::detachDataset() {
    if (!mDataset) return;
    mDataset->planeTransformChanged.removeListener(listenerId());
    mDataset->viewWidthChanged.removeListener(listenerId());
    mDataset->modelTransformChanged.removeListener(listenerId());
    if (const auto objects = mDataset->getObjectStateModel()) objects->stateChanged.removeListener(listenerId());
    if (const auto colors = mDataset->getColorTable()) colors->colorsChanged.removeListener(listenerId());
}

void cSynchronizedStateClient::captureCamera() {
    // Comes before the early return, so the local pointer is refreshed even when there is no
    // connection to write the camera to.
    refreshLocalPointer();
    const auto camera = mCoordinator ? mCoordinator->get3DCamera() : nullptr;
    const auto object = io();
    if (!camera || !object) return;
    std::lock_guard lock(mClientMutex);
    object->setCamera(camera->transform(), camera->focalDistance, camera->nearDistance(), camera->farDistance());
}

// Writes the whole plane record: the transform and the view width come from the dataset, the
// per-axis values from the coordinator. If either is missing nothing is written, so no half-filled
// record goes out.
void cSynchronizedStateClient::capturePlanes() {
    const auto object = io();
    if (!object || !mDataset || !mCoordinator) return;
    std::lock_guard lock(mClientMutex);
    object->setPlaneTransform(mDataset->getPlaneTransform(), mCoordinator->getPerAxisValues(),
                              mDataset->getViewWidthMM());
}

// Reads every view setting afresh and writes them as one record. Sources that do not exist keep
// the defaults of sViewSettingsSource: no XR controller means no panel shown, no label font means
// size 0.
void cSynchronizedStateClient::captureViewSettings() {
    const auto object = io();
    if (!object) return;
    auto& properties = propertyStore();
    sViewSettingsSource source;
    source.labelsShown = properties.getBool(KVRProperty::ShowLabels);
    source.axesShown = properties.getBool(KVRProperty::CrossSectionAxesShown);
    if (mXRState)
        for (int panel = 0; panel < kPanelCount; ++panel)
            source.xrPanels[panel] = mXRState->isPanelVisible(static_cast<PanelType>(panel));
    if (const auto ui = uiManager(properties))
        if (const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(ui->getCurrentViewTemplate())) {
            source.hasTouchMask = true;
            source.touchMask = touch->getFlags();
        }
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing; the background then keeps its default.
    if (const auto* background = std::any_cast<zemMath::Color3<float>>(&properties.valueSlot(KVRProperty::BackgroundColor)))
        source.background = *background;
    if (const auto font = properties.getFont(KVRProperty::LabelFont))
        source.labelFontSize = static_cast<std::uint32_t>(font->size());
    const zemVolumeApp::sViewSettings settings = encodeViewSettings(source, mSharedFeatures);
    // Taken only for the write. publishFullState already holds the mutex when it calls this, which
    // works because the mutex is re-entrant.
    std::lock_guard lock(mClientMutex);
    object->setViewSettings(settings.viewFlags, settings.backgroundColor, settings.labelFontSize,
                            settings.viewSettingsMask);
}

// Seeds the classroom with the local user's view: the dataset and its object states, moved models
// and custom colours, then planes, skin opacity, view settings, camera and pins. Without a
// dataset, the parts that depend on it are left out.
void cSynchronizedStateClient::publishFullState() {
    const auto object = io();
    if (!object) return;
    std::lock_guard lock(mClientMutex);
    KVRSharedWorkspaceState dropped;
    std::uint32_t newest = 0;
    // Takes what the others have sent, counted from version 0, and drops it before the local state
    // is written, so the seed rests on the application alone.
    object->takeRemoteChanges(dropped, 0, newest);
    if (mDataset) {
        object->setDataset(mDataset->getReference().getIdentifier());
        if (const auto objects = mDataset->getObjectStateModel())
            for (const std::uint16_t id : objects->objectsWithState(0xFF)) object->setStructureState(id, objects->getState(id));
        const auto& moved = mDataset->getMovedModels();
        for (std::uint64_t i = 0; i < moved.count(); ++i) {
            // The list holds model indexes, which count only within this dataset; the object id is
            // what goes out.
            const unsigned index = moved.data()[i];
            object->setModelTransform(objectOfModel(*mDataset, index), mDataset->getModelTransform(index));
        }
        if (const auto colors = mDataset->getColorTable())
            for (const auto& [id, color] : colors->getCustomColors()) object->setCustomColor(id, color);
    }
    for (const auto& plane : mPlanes)
        object->setPlaneState(static_cast<std::uint8_t>(plane->getAxis()), static_cast<std::uint8_t>(plane->getClipState()),
                              static_cast<std::uint8_t>(plane->getDrawState()));
    if (mCoordinator) object->setSceneValue(mCoordinator->getSkinOpacity());
    captureViewSettings();
    captureCamera();
    capturePlanes();
    // Each pin already present goes out as an Add, because the shared state carries pins as a list
    // of changes and has no list of existing pins to fill.
    for (const auto& set : mPinSets)
        set->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { object->addPinChange(PinChangeAction::Add, pin); });
    object->sendLocalChanges();
}

void cSynchronizedStateClient::resetSharedView() {
    std::lock_guard lock(mClientMutex);
    // Recording stops first, so the clearing below is not shared: emptying the pin set, for one,
    // would otherwise go out as a Remove for each pin. It is not switched on again here;
    // onDatasetLoaded does that.
    setRecording(false);
    if (mDataset) {
        mDataset->resetModelTransforms();
        cLumivorDataset::Transform planes;
        // The planes go to the centre of the first colour volume; a dataset without one gets the
        // default transform.
        if (mDataset->getColorVolumeCount() > 0)
            if (const auto volume = mDataset->getColorVolume(0)) planes.setTranslation(volume->getCenter());
        mDataset->setPlaneTransform(planes);
    }
    for (const auto& plane : mPlanes) {
        plane->setDrawState(PlaneDrawState::Hidden);
        plane->setClipState(PlaneClipState::Disabled);
    }
    if (mCoordinator) mCoordinator->setSkinOpacity(0.0f);
    if (const auto pins = mPinManager ? mPinManager->getPinSet(PinSetType::User3D) : nullptr) pins->removeAllPins();
    mAppliedVersion = 0;
}

// Applies only the parts listed in changeVersions, in the order of that list; the version numbers
// themselves are not looked at. An id without a case below is passed over. Parts whose target
// object does not exist are skipped, while an unknown dataset ends the call with an exception.
void cSynchronizedStateClient::applySharedState(const KVRSharedWorkspaceState& state) {
    for (const auto& [id, version] : state.changeVersions) {
        switch (static_cast<StateIdentifier>(id)) {
        case StateIdentifier::Dataset: {
            const auto datasets = datasetManager(propertyStore());
            const auto found = datasets ? datasets->findDataset(state.datasetIdentifier, false) : nullptr;
            if (!found)
                throw zemCore::cExceptionBase(zemCore::cString::format("New dataset '%s' not recognized.",
                                                                       state.datasetIdentifier.utf8()));
            // The dataset is already active, so the remaining parts can be applied at once. This
            // is also the way a waiting state gets through on its second pass, when
            // onDatasetLoaded calls again after the switch.
            if (found == datasets->getActiveDataset()) break;
            // The rest applies once the dataset has loaded.
            mPendingState = state;
            // The state is stored before the switch, because the switch changes ActiveDataset, and
            // the work that follows from it ends in onDatasetLoaded, which looks for the waiting
            // state. The whole state is kept, so parts handled before this one are applied a
            // second time.
            datasets->setActiveDataset(found);
            return;
        }
        case StateIdentifier::SceneValue:
            if (mCoordinator) mCoordinator->setSkinOpacity(state.sceneValue);
            break;
        case StateIdentifier::Camera:
            if (const auto camera = mCoordinator ? mCoordinator->get3DCamera() : nullptr) {
                camera->setPosition(state.cameraPose.getTranslation());
                camera->setOrientation(state.cameraPose.getRotation());
                camera->setFocalDistance(state.focalDistance);
                camera->setNearDistance(state.nearDistance);
                camera->setFarDistance(state.farDistance);
            }
            break;
        case StateIdentifier::AuxiliaryPose:
            break;
        case StateIdentifier::PlaneStates:
            applyPlaneStates(state);
            break;
        // The counterpart of capturePlanes. The dataset's and the coordinator's values are applied
        // independently, so one is still set when the other object is missing.
        case StateIdentifier::PlaneTransform:
            if (mDataset) {
                mDataset->setPlaneTransform(state.planeTransform);
                mDataset->setViewWidthMM(state.viewWidthMM);
            }
            if (mCoordinator) mCoordinator->setPerAxisValues(state.planeAxisValues);
            break;
        case StateIdentifier::StructureStates:
            if (const auto objects = mDataset ? mDataset->getObjectStateModel() : nullptr) {
                objects->beginBatch();
                for (const auto& [object, flags] : state.structureStates) objects->setState(object, flags.first);
                objects->endBatch();
            }
            break;
        case StateIdentifier::ModelTransforms:
            if (mDataset)
                for (const auto& [object, entry] : state.modelTransforms) {
                    const unsigned index = mDataset->getModelIndex(object);
                    // The largest unsigned value means that this dataset has no model for the
                    // object; the entry is skipped and the others still apply.
                    if (index == std::numeric_limits<unsigned>::max()) continue;
                    const auto& pose = entry.first;
                    // A model that is back in its place is reset instead of being given a
                    // transform that moves it nowhere.
                    if (pose.getTranslation() == zemMath::Vector3<float>() &&
                        zemMath::Quaternion::isEquivalent(pose.getRotation(), zemMath::Quaternion()))
                        mDataset->resetModelTransform(index);
                    else
                        mDataset->setModelTransform(index, pose);
                }
            break;
        case StateIdentifier::PinChanges:
            applyPinChanges(state);
            break;
        case StateIdentifier::ViewSettings:
            applyViewSettings(state.getViewSettings());
            break;
        case StateIdentifier::CustomColors:
            if (const auto colors = mDataset ? mDataset->getColorTable() : nullptr)
                for (const auto& [object, entry] : state.customColors) colors->setCustomColor(object, entry.first);
            break;
        case StateIdentifier::LessonURL: {
            // Stored before the address is judged and opened, even if it is then refused, so that
            // the lesson listener recognises the text and does not send it out again.
            mLastLessonAddress = state.lessonURL.toString();
            const auto ui = uiManager(propertyStore());
            if (ui && ui->getLessonView() && isLessonAddressAllowed(state.lessonURL, lessonsFolder()))
                getApplicationParts().openURL(*ui->getLessonView(), state.lessonURL);
            break;
        }
        }
    }
}

void cSynchronizedStateClient::applyPlaneStates(const KVRSharedWorkspaceState& state) {
    const auto planes = planeManager(propertyStore());
    if (!planes) return;
    // The kind is the axis number that writePlaneState recorded. Planes are looked up in the
    // manager and not in mPlanes, so this does not depend on the listeners being attached; a kind
    // without a plane is skipped.
    for (const auto& [kind, states] : state.planeStates) {
        const auto plane = getApplicationParts().getPlane(*planes, kind);
        if (!plane) continue;
        // The draw state first: a plane clips only while it shows its image.
        plane->setDrawState(static_cast<PlaneDrawState>(states.second));
        // The pair is stored as clip state first and draw state second, the reverse of the order
        // in which the two are applied.
        plane->setClipState(static_cast<PlaneClipState>(states.first));
    }
}

// The counterpart of encodeViewSettings. A setting whose bit is missing from the mask is left as
// the local user has it, and the receiver's own mSharedFeatures plays no part.
void cSynchronizedStateClient::applyViewSettings(const zemVolumeApp::sViewSettings& settings) {
    // The sender's mask says what it shares.
    const std::uint32_t mask = settings.viewSettingsMask;
    const std::uint32_t flags = settings.viewFlags;
    auto& properties = propertyStore();
    // Turns the reversed bits back: flags 6 (2 + 4) give the touch mask 8 + 4 = 12. The result
    // replaces the whole mask, so local bits other than these three are cleared.
    if (mask & kShareTouchMask)
        if (const auto ui = uiManager(properties))
            if (const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(ui->getCurrentViewTemplate()))
                touch->setFlags(((flags & kFlagTouch8) ? 8 : 0) | ((flags & kFlagTouch4) ? 4 : 0) |
                                ((flags & kFlagTouch2) ? 2 : 0));
    if ((mask & kShareAxes) && mCoordinator) mCoordinator->setAxesVisible((flags & kFlagAxes) != 0);
    // Stored as Color3<float>, the exact type captureViewSettings asks for; with another type it
    // would find no background. A byte of 255 becomes 1.0, and 127 about 0.498.
    if (mask & kShareBackground)
        properties.setValue(KVRProperty::BackgroundColor,
                            zemMath::Color3<float>(settings.backgroundColor.red / 255.0f, settings.backgroundColor.green / 255.0f,
                                                   settings.backgroundColor.blue / 255.0f));
    if (mask & kShareLabelFontSize)
        if (const auto font = properties.getFont(KVRProperty::LabelFont))
            font->setSize(static_cast<int>(settings.labelFontSize));
    if (mask & kShareLabels) properties.setValue(KVRProperty::ShowLabels, (flags & kFlagLabels) != 0);
    // All three panels are set, the hidden ones too: the flag 64 alone shows panel 1 and hides
    // panels 0 and 2.
    if ((mask & kShareXRPanels) && mXRState)
        for (int panel = 0; panel < kPanelCount; ++panel)
            mXRState->setPanelVisible(static_cast<PanelType>(panel), (flags & (kFlagXRPanel0 << panel)) != 0);
}

}  // namespace Lumivor
