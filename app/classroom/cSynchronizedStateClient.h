#pragma once

#include "app/classroom/KVRSharedWorkspaceState.h"
#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"
#include "io/cURI.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace zemUtilities {
class cTimer;
}
namespace zemGraphics {
class cCamera;
class cFont;
}
namespace zemUI {
class cGraphicsView3D;
}
namespace zemVolumeApp {
class KVRSharedWorkspaceStateIO_V9;
class c3DScene;
class cPin;
class cPinManager;
class cPinSet;
class cPlane;
}
namespace Lumivor {

class cApplicationStateCoordinator;
class cKVR3DScene;
class cLumivorDataset;
class cTouchViewTemplate;
class cXRStateController;

// Joins the running application to one classroom
// (KVRProperty::SynchronizedStateClient): every shared change of the local user
// goes into the protocol object's local record, the others' changes are applied
// every 100 ms, a remote dataset switch is followed, and the other participants
// show as pointers in the 3D scene (cSynchronizedStateMapping.cpp maps the
// application's events and objects onto the twelve parts).
//
// The application's objects change on the main thread only: the tick takes
// the remote changes on its own thread and hands the apply to the main
// thread, where the capture listeners then write too; the protocol object's
// events (network thread) hand their work over the same way. connect and
// disconnect may run on any thread.
class cSynchronizedStateClient {
public:
    enum class ConnectionStatus : std::int32_t { Disconnected = 0, Connected = 1, Error = 2 };

    // (status, participant count, message); fired on the thread that made
    // the change (connect's caller, the main thread for the rest).
    zemCore::EventBase<ConnectionStatus, unsigned short, const zemCore::cString&> statusChanged;
    // On connect's thread with each new protocol object, before its network
    // timer starts: the protocol object's events have no lock, so whoever
    // follows them joins here, before a pass can fire one.
    zemCore::EventBase<zemVolumeApp::KVRSharedWorkspaceStateIO_V9&> workspaceStarting;

    // The mask's bits: 1 labels shown, 2 touch view mask, 4 XR panels, 8
    // axes shown, 16 background colour, 32 label font size.
    cSynchronizedStateClient(int sharedFeatures, const std::vector<std::uint8_t>& excludedStateIds);
    cSynchronizedStateClient(const cSynchronizedStateClient&) = delete;
    cSynchronizedStateClient& operator=(const cSynchronizedStateClient&) = delete;
    virtual ~cSynchronizedStateClient();

    // False after firing Error with the connection's text.
    bool connect(const zemCore::cString& host, std::uint16_t port, std::span<const unsigned char> serverPublicKey,
                 const zemCore::cString& password);
    void disconnect();
    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] zemCore::cString getLastErrorText() const;
    // The protocol object of the connection; empty while there is none.
    [[nodiscard]] std::shared_ptr<zemVolumeApp::KVRSharedWorkspaceStateIO_V9> getSharedWorkspace() const { return io(); }

    // The remote state waiting for the dataset it switched to; empty (no
    // part listed) while the client follows. Main thread.
    [[nodiscard]] const zemVolumeApp::KVRSharedWorkspaceState& getPendingState() const { return mPendingState; }

    // --- The mapping onto the application (main thread) ---
    void attachApplicationListeners();
    void detachApplicationListeners();
    void publishFullState();
    void resetSharedView();
    // Throws cExceptionBase "New dataset '%s' not recoginized." for a dataset
    // the dataset manager does not know; the parts before it stay applied.
    void applySharedState(const zemVolumeApp::KVRSharedWorkspaceState& state);
    void captureViewSettings();
    void captureCamera();
    void capturePlanes();
    void onDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset);
    void onDatasetLoaded();
    // Before a User3D set is emptied: one Remove per pin it still holds.
    void onPinsChanging(const zemVolumeApp::cPinSet& set, zemCore::ListChangeType change,
                        const std::shared_ptr<zemVolumeApp::cPin>& pin);

    // A peer's lesson address opens only as an http or https address, or a
    // file address inside the lessons folder (a folder address).
    [[nodiscard]] static bool isLessonAddressAllowed(const zemIO::cURI& address, const zemIO::cURI& lessonsFolder);
    // The view flags and the background bytes of the shared view settings,
    // from the sender's mask.
    struct sViewSettingsSource {
        bool labelsShown = false;
        bool axesShown = false;
        bool xrPanels[3] = {false, false, false};
        bool hasTouchMask = false;
        std::int32_t touchMask = 0;
        zemMath::Color3<float> background;
        std::uint32_t labelFontSize = 0;
    };
    [[nodiscard]] static zemVolumeApp::sViewSettings encodeViewSettings(const sViewSettingsSource& source,
                                                                       std::uint32_t mask);

private:
    [[nodiscard]] std::shared_ptr<zemVolumeApp::KVRSharedWorkspaceStateIO_V9> io() const;
    [[nodiscard]] std::shared_ptr<zemVolumeApp::KVRSharedWorkspaceStateIO_V9> recordingObject() const;
    void onConnected(unsigned participantCount);
    void onTick();
    void applyRemoteChanges(const zemVolumeApp::KVRSharedWorkspaceState& fresh, std::uint32_t newest);
    void onConnectionLost();
    void onRemoteUserAdded(const zemCore::cString& name, const zemVolumeApp::KVRUserState& state);
    void onRemoteUserRemoved(const zemCore::cString& name);
    void fillLocalPointer(zemVolumeApp::KVRUserState& state);
    void refreshLocalPointer();
    void updateRemotePointers();
    [[nodiscard]] std::shared_ptr<cKVR3DScene> scene() const;
    [[nodiscard]] std::shared_ptr<zemUI::cGraphicsView3D> modelSceneView() const;
    void attachDataset(const std::shared_ptr<cLumivorDataset>& dataset);
    void detachDataset();
    void applyViewSettings(const zemVolumeApp::sViewSettings& settings);
    void applyPlaneStates(const zemVolumeApp::KVRSharedWorkspaceState& state);
    void writePlaneState(const zemVolumeApp::cPlane& plane, std::uint8_t clipState, std::uint8_t drawState);
    void setRecording(bool on);
    void followPinSet(const std::shared_ptr<zemVolumeApp::cPinSet>& set);
    void leavePinSet(const std::shared_ptr<zemVolumeApp::cPinSet>& set);
    void applyPinChanges(const zemVolumeApp::KVRSharedWorkspaceState& state);
    [[nodiscard]] const void* owner() const { return this; }
    [[nodiscard]] std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    const std::uint32_t mSharedFeatures;
    const std::vector<std::uint8_t> mExcludedStateIds;

    // Guards the protocol object's pointer, the timer and the last error
    // text; the object itself is shared with the calls that run meanwhile.
    mutable std::mutex mLinkLock;
    std::shared_ptr<zemVolumeApp::KVRSharedWorkspaceStateIO_V9> mIO;
    std::unique_ptr<zemUtilities::cTimer> mTimer;
    zemCore::cString mLastErrorText;
    // Counts the connections, so that work handed to the main thread for
    // one connection does nothing after it has gone.
    std::atomic<std::uint64_t> mGeneration{0};
    std::shared_ptr<cKVR3DScene> mPointerScene;
    // The local user's presence, taken on the main thread for the network
    // thread's asking.
    zemMath::RigidBodyTransformT<float> mLocalHead;
    std::uint16_t mLocalStructure = 0;
    // Tells a delayed call on the main thread whether the client still lives.
    const std::shared_ptr<int> mAlive = std::make_shared<int>(0);
    std::atomic<std::uint32_t> mAppliedVersion{0};

    // Re-entrant: the listeners that fire while the client changes the
    // application take it again on the same thread.
    std::recursive_mutex mClientMutex;

    // Main thread only.
    std::shared_ptr<cLumivorDataset> mDataset;
    zemVolumeApp::KVRSharedWorkspaceState mPendingState;
    std::shared_ptr<cApplicationStateCoordinator> mCoordinator;
    std::shared_ptr<zemUI::cGraphicsView3D> mSceneView;
    bool mListenersAttached = false;
    zemCore::cString mLastLessonAddress;
    // What the listeners joined, to leave it again.
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> mPlanes;
    std::shared_ptr<zemGraphics::cCamera> mCamera;
    std::shared_ptr<zemVolumeApp::c3DScene> m3DScene;
    std::shared_ptr<zemGraphics::cFont> mLabelFont;
    std::shared_ptr<cXRStateController> mXRState;
    std::shared_ptr<cTouchViewTemplate> mTouchTemplate;
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager;
    std::vector<std::shared_ptr<zemVolumeApp::cPinSet>> mPinSets;  // of User3D

    // Last: destroyed first, dropping the hand-overs that have not run.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace Lumivor
