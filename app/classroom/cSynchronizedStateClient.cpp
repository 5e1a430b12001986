/*
 * Keeps the application in step with a shared workspace through a protocol object and a repeating
 * timer. Network events and timer ticks arrive on other threads and post their application work to
 * the main thread through mBoundary; each tick also sends the local changes. Posted connection
 * work carries the generation it was made in and does nothing once connect or disconnect has moved
 * mGeneration on. mLinkLock guards the members shared between threads, such as the protocol
 * object, the timer, the pointer scene and the local pose. Recording is off while remote changes
 * are applied, so that they are not taken for local ones.
 */
#include "app/classroom/cSynchronizedStateClient.h"

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/Number.h"
#include "scene/nodes/cCamera.h"
#include "scenes/VRControlPointer.h"
#include "scenes/cKVR3DScene.h"
#include "system/cFutureAction.h"
#include "system/cTimer.h"
#include "ui/views/cGraphicsView3D.h"
#include "volume/cLumivorDataset.h"

#include <utility>

namespace Lumivor {

namespace {

using zemVolumeApp::KVRSharedWorkspaceState;
using zemVolumeApp::KVRSharedWorkspaceStateIO_V9;
using zemVolumeApp::KVRUserState;
using Rigid = zemMath::RigidBodyTransformT<float>;

constexpr std::uint64_t kTickIntervalMs = 100;
// Pause between a lost connection and the disconnect() that clears up after it.
constexpr std::uint64_t kLostConnectionDelayMs = 200;

// Keeps translation and rotation and drops whatever else the transform holds, so that poses can be
// inverted and chained as rigid motions.
Rigid rigidPart(const zemMath::TransformT<float>& transform) {
    return Rigid(transform.getTranslation(), transform.getRotation());
}

sXRPose xrPose(const Rigid& pose) { return {pose.getTranslation(), pose.getRotation()}; }

}  // namespace

cSynchronizedStateClient::cSynchronizedStateClient(int sharedFeatures, const std::vector<std::uint8_t>& excludedStateIds)
    : mSharedFeatures(static_cast<std::uint32_t>(sharedFeatures)), mExcludedStateIds(excludedStateIds) {}

cSynchronizedStateClient::~cSynchronizedStateClient() { disconnect(); }

// Hands out a shared pointer copied under the lock, so a caller can go on using the object while
// disconnect() empties mIO. Callers test the copy, since mIO may change right after.
std::shared_ptr<KVRSharedWorkspaceStateIO_V9> cSynchronizedStateClient::io() const {
    std::lock_guard lock(mLinkLock);
    return mIO;
}

bool cSynchronizedStateClient::isConnected() const {
    const auto object = io();
    return object && object->isConnected();
}

zemCore::cString cSynchronizedStateClient::getLastErrorText() const {
    std::lock_guard lock(mLinkLock);
    return mLastErrorText;
}

// Ends an earlier connection first. False means that no protocol object came back, and Error has
// then already been fired; after true, the Connected status follows later from onConnected.
bool cSynchronizedStateClient::connect(const zemCore::cString& host, std::uint16_t port,
                                       std::span<const unsigned char> serverPublicKey,
                                       const zemCore::cString& password) {
    disconnect();
    // Marks work posted for earlier connections as stale. Reconnecting from generation 1 gives 2
    // in disconnect() and 3 here, so a post that still carries 1 does nothing.
    const std::uint64_t generation = ++mGeneration;
    // The protocol object's events fire on its network thread; everything
    // they start that touches the application is handed to the main thread.
    auto join = [this, generation](KVRSharedWorkspaceStateIO_V9& object) {
        object.setExcludedStateIds(mExcludedStateIds);
        object.connected.addListener(listenerId(), [this, generation](unsigned count) {
            mBoundary.post([this, generation, count] {
                // Compared when the post runs, not when it is made: the connection may have ended
                // in between.
                if (generation == mGeneration) onConnected(count);
            });
        });
        object.disconnected.addListener(listenerId(), [this, generation] {
            // disconnect() raises the generation before it releases the object, so an event fired
            // by that release stops here.
            if (generation != mGeneration) return;
            onConnectionLost();
            mBoundary.post([this, generation] {
                zemUtilities::performAfter(kLostConnectionDelayMs, [this, generation, alive = std::weak_ptr(mAlive)] {
                    // The client itself may be destroyed during the delay, so mAlive is checked
                    // before mGeneration, which is a member of it.
                    if (alive.lock() && generation == mGeneration) disconnect();
                });
            });
        });
        object.userStateRequested.addListener(listenerId(), [this](KVRUserState& state) { fillLocalPointer(state); });
        // The pointers are scene nodes, which the main thread draws.
        object.userAdded.addListener(listenerId(), [this, generation](const zemCore::cString& name,
                                                                      const KVRUserState& state) {
            // Name and state are copied into the post, because the references need not outlive the
            // event.
            mBoundary.post([this, generation, name, state] {
                if (generation == mGeneration) onRemoteUserAdded(name, state);
            });
        });
        object.userRemoved.addListener(listenerId(), [this, generation](const zemCore::cString& name) {
            mBoundary.post([this, generation, name] {
                if (generation == mGeneration) onRemoteUserRemoved(name);
            });
        });
        // Fired last, when the excluded ids are set and the listeners above are attached.
        workspaceStarting.fire(object);
    };
    KVRSharedWorkspaceStateIO_V9::ConnectResult result =
        KVRSharedWorkspaceStateIO_V9::connectToServer(host, port, serverPublicKey, password, join);
    if (!result.object) {
        {
            std::lock_guard lock(mLinkLock);
            mLastErrorText = result.errorText;
        }
        // The lock's scope has ended, so listeners run without mLinkLock held, and the error text
        // is already stored for them.
        statusChanged.fire(ConnectionStatus::Error, 0, result.errorText);
        return false;
    }
    auto timer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, kTickIntervalMs, true,
                                                        zemCore::cString(u"SyncUpdateTimer"));
    timer->tickEvent.addListener(listenerId(), [this](zemUtilities::cTimer&) { onTick(); });
    // Object and timer are stored under one lock, so that another thread sees both or neither.
    std::lock_guard lock(mLinkLock);
    mIO = std::move(result.object);
    mTimer = std::move(timer);
    return true;
}

// Main thread. Sets up the application's side of the link and starts the timer last, so that ticks
// find the scene, the local pose and the listeners in place.
void cSynchronizedStateClient::onConnected(unsigned participantCount) {
    const auto object = io();
    // An acknowledgement that came with an error (another messaging
    // version) leaves the client idle until the connection ends.
    if (!object || !object->getErrorText().isEmpty()) return;
    statusChanged.fire(ConnectionStatus::Connected, static_cast<unsigned short>(participantCount), {});
    mCoordinator = stateCoordinator();
    {
        std::lock_guard lock(mLinkLock);
        // Null when the 3D scene is of another type; the pointer methods then do nothing.
        mPointerScene = mCoordinator ? std::dynamic_pointer_cast<cKVR3DScene>(mCoordinator->get3DScene()) : nullptr;
    }
    // Gives fillLocalPointer a current pose before the first frame is drawn.
    refreshLocalPointer();
    mSceneView = modelSceneView();
    if (mSceneView) mSceneView->willRender.addListener(listenerId(), [this] { updateRemotePointers(); });
    setRecording(false);
    attachApplicationListeners();
    // The first participant defines the shared state: it records and publishes its own. With a
    // count of 3 the view is reset instead, and recording is left to applyRemoteChanges, which
    // turns it on after applying a state that leaves nothing pending.
    if (participantCount == 1) {
        setRecording(true);
        publishFullState();
    } else {
        resetSharedView();
    }
    std::lock_guard lock(mLinkLock);
    if (mTimer) mTimer->start();
}

// Runs on the timer. Work for the main thread has to be posted, not waited for: disconnect() waits
// for a running tick, possibly on the main thread, and the two would block each other.
void cSynchronizedStateClient::onTick() {
    const auto object = io();
    if (!object) return;
    KVRSharedWorkspaceState fresh;
    std::uint32_t newest = 0;
    if (object->takeRemoteChanges(fresh, mAppliedVersion, newest)) {
        // Moved on as soon as the changes are taken, before the main thread applies them, so that
        // the next tick asks for newer ones.
        mAppliedVersion = newest;
        // Shared and constant, so that the post keeps the changes after this tick has returned.
        auto taken = std::make_shared<const KVRSharedWorkspaceState>(fresh);
        mBoundary.post([this, generation = mGeneration.load(), taken, newest] {
            if (generation == mGeneration) applyRemoteChanges(*taken, newest);
        });
    }
    object->sendLocalChanges();
    std::shared_ptr<cKVR3DScene> pointerScene;
    {
        std::lock_guard lock(mLinkLock);
        pointerScene = mPointerScene;
    }
    // Asks for a redraw on each tick while another user's pointer is in the scene, because those
    // pointers move without any local change.
    if (pointerScene && !pointerScene->copyUserPointers().empty())
        mBoundary.post([pointerScene] { pointerScene->sceneChanged.fire(false); });
}

// Main thread. Applies remote changes at once, or merges them into mPendingState while that still
// lists changes.
void cSynchronizedStateClient::applyRemoteChanges(const KVRSharedWorkspaceState& fresh, std::uint32_t newest) {
    if (!mPendingState.changeVersions.empty()) {
        // A dataset switch is loading: refresh what the pending state lists.
        mPendingState.mergeChanges(fresh, newest);
        return;
    }
    std::lock_guard lock(mClientMutex);
    // Without this, the changes applied below would be recorded as local ones and sent back.
    setRecording(false);
    try {
        applySharedState(fresh);
    } catch (const zemCore::cExceptionBase& failure) {
        // Recording resumes after a failure too, unless the apply has left changes pending.
        if (mPendingState.changeVersions.empty()) setRecording(true);
        // Reported as a failing tick would be.
        zemCore::cApplication::setLastException(failure);
        return;
    }
    if (mPendingState.changeVersions.empty()) setRecording(true);
}

void cSynchronizedStateClient::setRecording(bool on) {
    if (const auto object = io()) object->setRecordingChanges(on);
}

// Runs on the network thread, so it just stops the ticks; the rest is left to the delayed
// disconnect().
void cSynchronizedStateClient::onConnectionLost() {
    std::lock_guard lock(mLinkLock);
    if (mTimer) mTimer->stop();
}

// Tears the link down in a fixed order: members out under the lock, posted work made stale, the
// application's side detached, the timer ended, then the object released. Without a link it
// returns at once and fires no status, so repeated calls do no harm.
void cSynchronizedStateClient::disconnect() {
    std::shared_ptr<KVRSharedWorkspaceStateIO_V9> object;
    std::unique_ptr<zemUtilities::cTimer> timer;
    std::shared_ptr<cKVR3DScene> pointerScene;
    {
        std::lock_guard lock(mLinkLock);
        if (!mIO) return;
        // Once moved out, io() and scene() return null to other threads, and a second disconnect()
        // running at the same time finds nothing to do.
        object = std::move(mIO);
        timer = std::move(mTimer);
        pointerScene = std::move(mPointerScene);
    }
    ++mGeneration;
    if (pointerScene) pointerScene->clearUserPointers();
    // The application's side goes on the main thread (at once when this is it).
    mBoundary.send([this] {
        detachApplicationListeners();
        if (mSceneView) mSceneView->willRender.removeListener(listenerId());
        mSceneView.reset();
        mCoordinator.reset();
        // A leftover pending state would make applyRemoteChanges merge the next connection's
        // changes instead of applying them.
        mPendingState = KVRSharedWorkspaceState();
    });
    // Waits for a tick in progress, which never waits for the main thread.
    timer.reset();
    // Read before the object is released; an empty text decides below for Disconnected, any other
    // for Error.
    const zemCore::cString text = object->getErrorText();
    object.reset();
    {
        std::lock_guard lock(mLinkLock);
        mLastErrorText = text;
    }
    if (text.isEmpty())
        statusChanged.fire(ConnectionStatus::Disconnected, 0, {});
    else
        statusChanged.fire(ConnectionStatus::Error, 0, text);
}

std::shared_ptr<zemUI::cGraphicsView3D> cSynchronizedStateClient::modelSceneView() const {
    const auto ui = uiManager();
    if (!ui) return nullptr;
    const auto area = ui->getDissectionArea();
    return area ? getApplicationParts().getModelSceneView(*area) : nullptr;
}

std::shared_ptr<cKVR3DScene> cSynchronizedStateClient::scene() const {
    std::lock_guard lock(mLinkLock);
    return mPointerScene;
}

void cSynchronizedStateClient::onRemoteUserAdded(const zemCore::cString& name, const KVRUserState& state) {
    const auto pointerScene = scene();
    if (!pointerScene) return;
    const auto pointer = pointerScene->addUserPointer(name);
    pointer->setRayPose(xrPose(state.pointerPose), state.pointerLength);
    pointer->setHMDPose(xrPose(state.headPose));
    pointer->setVisible(state.pointerShown);
}

void cSynchronizedStateClient::onRemoteUserRemoved(const zemCore::cString& name) {
    if (const auto pointerScene = scene()) pointerScene->removeUserPointer(name);
}

// Main thread. Stores the camera pose relative to the scene's placement, for fillLocalPointer to
// hand out. Without rotation, a scene at (0,0,5) and a camera at (0,0,7) give a head at (0,0,2).
void cSynchronizedStateClient::refreshLocalPointer() {
    const auto pointerScene = scene();
    if (!pointerScene) return;
    const Rigid placement = rigidPart(pointerScene->getWorldTransform());
    Rigid head;
    if (const auto camera = mCoordinator ? mCoordinator->get3DCamera() : nullptr)
        head = placement.inverse().multiply(camera->transform());
    // Stays 0 when there is no hovered-structure property.
    std::int32_t structure = 0;
    if (const auto hovered = cPropertyStore::instance().getIntNumber(KVRProperty::HoveredStructure))
        structure = hovered->getValue();
    // Taken after the poses are worked out, so the network thread waits for no more than two
    // assignments.
    std::lock_guard lock(mLinkLock);
    mLocalHead = head;
    mLocalStructure = static_cast<std::uint16_t>(structure);
}

void cSynchronizedStateClient::fillLocalPointer(KVRUserState& state) {
    // Asked on the network thread, which must not wait for the main thread
    // (that may be shutting the connection down): the pose the main thread
    // last took.
    std::lock_guard lock(mLinkLock);
    state.headPose = mLocalHead;
    // The ray starts at the head and shares its direction; no separate pointer pose is kept.
    state.pointerPose = mLocalHead;
    state.pointerLength = 1.0f;
    state.pointerShown = true;
    state.structureId = mLocalStructure;
}

// Runs before each render of the model view: refreshes the local pose, then moves the other users'
// pointers to their latest poses.
void cSynchronizedStateClient::updateRemotePointers() {
    const auto object = io();
    const auto pointerScene = scene();
    if (!object || !pointerScene) return;
    refreshLocalPointer();
    const Rigid placement = rigidPart(pointerScene->getWorldTransform());
    Rigid datasetPose;
    if (const auto dataset = pointerScene->getDataset()) datasetPose = dataset->getPlacement();
    // The dataset's own pose, carried over into the space the scene is placed in. Without rotation
    // the placement cancels out: a dataset moved by (1,0,0) shifts a user's ray by (1,0,0),
    // wherever the scene stands.
    const Rigid relative = placement.multiply(datasetPose).multiply(placement.inverse());
    // A copy, so adding pointers in the loop does not disturb the lookup.
    const auto pointers = pointerScene->copyUserPointers();
    for (const auto& [name, user] : object->getRemoteUsers()) {
        const auto found = pointers.find(name);
        std::shared_ptr<VRControlPointer> pointer;
        if (found == pointers.end()) {
            // A user can be listed before the posted onRemoteUserAdded has run; the pointer is
            // then made here.
            pointer = pointerScene->addUserPointer(name);
            pointer->setRayPose(xrPose(user.pointerPose), user.pointerLength);
        } else {
            pointer = found->second;
            pointer->setRayPose(xrPose(relative.multiply(user.pointerPose)), user.pointerLength);
            pointer->setPointedObject(user.structureId);
        }
        pointer->setHMDPose(xrPose(user.headPose));
        pointer->setVisible(user.pointerShown);
    }
}

}  // namespace Lumivor
