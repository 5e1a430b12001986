/*
 * Sets up the surroundings in which the synchronised-state client runs for its tests. SetUp fills
 * a scoped property store with the managers, the coordinator and the starting values, installs the
 * recording parts and starts a server on a free port. A test then connects mClient and usually a
 * raw client, changes something on one side and pumps the main thread's messages until the other
 * side shows it. TearDown ends the connections before it takes down the global hooks.
 */
#pragma once

#include "app/core/testing/cQuietStateCoordinator.h"
#include "app/classroom/cSynchronizedStateClient.h"

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/tests/ClassroomTestSupport.h"
#include "app/classroom/tests/SharedStateTestSupport.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cScopedPropertyStore.h"
#include "app/views/cPlaneManager.h"
#include "app/core/testing/cViewsTestDataset.h"
#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "volume/cStateInterface.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "volume/cMeshModel.h"
#include "scenes/cKVR3DScene.h"
#include "scenes/testing/cFakeSceneServices.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/nodes/cCamera.h"
#include "scenes/cPlane.h"
#include "core/cExceptionBase.h"
#include "core/testing/MessagePump.h"
#include "core/threads/MainThread.h"
#include "scenes/cXRStateController.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/cPeer.h"
#include "io/SpecialFolder.h"
#include "io/cUNCPath.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/windows/cFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The synchronised-state client's tests: the application's side on the
// test's main thread, a classroom server on 127.0.0.1 and a raw protocol
// client as the other participant.
namespace LumivorTest::synchronized_state {

using namespace std::chrono_literals;
using Lumivor::cSynchronizedStateClient;
using Lumivor::KVRProperty;
using Status = cSynchronizedStateClient::ConnectionStatus;
using IO = zemVolumeApp::KVRSharedWorkspaceStateIO_V9;
using zemVolumeApp::KVRSharedWorkspaceState;
using zemVolumeApp::StateIdentifier;

// Published values, no secret: the P-256 key pair of RFC 6979's test
// vectors (A.2.5).
inline std::vector<unsigned char> hex(const char* text) {
    std::vector<unsigned char> bytes;
    // Both characters of a pair are tested, so the loop stops at the terminator and an odd last
    // digit is dropped. "c9af" gives 0xc9, 0xaf.
    for (const char* p = text; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}
inline const std::vector<unsigned char> kPrivateKey = hex("c9a293c34be6be57c3a75dc1d94913f4a5d50efee38e74ddc832cdeb8799b990");
// 128 digits, which make 64 bytes: the two 32-byte coordinates of the point one after the other,
// with no format byte in front.
inline const std::vector<unsigned char> kPublicKey = hex("60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
                                                  "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");

// The recording parts seam, answering the plane manager's planes.
class cPlaneParts : public LumivorTest::cRecordingApplicationParts {
public:
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(Lumivor::cPlaneManager& planes) override {
        return planes.getPlanes();
    }
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(Lumivor::cPlaneManager& planes, int kind) override {
        return planes.getPlane(kind);
    }
    void openURL(Lumivor::cLessonView&, const zemIO::cURI& address) override {
        opened.push_back(address.toString().utf8());
    }
    // What the lesson view was asked to open.
    std::vector<std::string> opened;
};

// The views as the client reaches them: a 3D camera and the axes; no 3D
// scene.
class cCameraCoordinator final : public LumivorTest::cQuietStateCoordinator {
public:
    void setAxesVisible(bool visible) override { axesVisible = visible; }
    bool areAxesVisible() override { return axesVisible; }
    void setPerAxisValues(const zemMath::Vector3<float>& values) override { perAxis = values; }
    zemMath::Vector3<float> getPerAxisValues() override { return perAxis; }
    float getSkinOpacity() override { return skinOpacity; }
    void setSkinOpacity(float opacity) override {
        skinOpacity = opacity;
        // One entry for each call, telling whether it came on the main thread. It relies on
        // recordMainThread having been called in SetUp.
        skinOpacitySetOnMain.push_back(zemCore::isMainThread());
    }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override { return scene; }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() const override { return scene; }
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() override { return camera; }
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() const override { return camera; }

    std::shared_ptr<zemGraphics::cCamera> camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    bool axesVisible = false;
    zemMath::Vector3<float> perAxis;
    float skinOpacity = 0;
    std::vector<bool> skinOpacitySetOnMain;
    // None unless a test gives one.
    std::shared_ptr<zemVolumeApp::c3DScene> scene;
};

// The application's side on the test's main thread (its property store, the
// XR state controller), a keyed classroom server on the loopback address,
// and a raw protocol client as the other participant.
class cSynchronizedStateClientTest : public testing::Test {
protected:
    // A failed ASSERT in here skips the test's body but not TearDown, which must therefore cope
    // with a server, a raw client or a UI manager that was never made.
    void SetUp() override {
        // Must run on the test's own thread and before anything asks isMainThread, as the status
        // listener and the coordinator do.
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        ASSERT_NE(ensureTestApplication(), nullptr);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        auto& store = mProperties.store();
        // joinAndFollow waits for this value to turn true, so it has to start out false; otherwise
        // the wait would end before anything had arrived.
        store.setValue(KVRProperty::ShowLabels, false);
        store.setValue(KVRProperty::CrossSectionAxesShown, false);
        store.setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0, 0, 0));
        store.setValue(KVRProperty::XRStateController, mXRState);
        mPinManager->registerPinSet(mUserPins, zemVolumeApp::PinSetType::User3D);
        Lumivor::installApplicationParts(mParts);
        mPlanes = std::make_shared<Lumivor::cPlaneManager>();
        store.setValue(KVRProperty::PlaneManager, mPlanes);
        store.setValue(KVRProperty::StateCoordinator,
                       std::static_pointer_cast<Lumivor::cApplicationStateCoordinator>(mCoordinator));
        store.setValue(KVRProperty::PinManager, mPinManager);
        mPort = zemVolumeApp::classroom_testing::freePort();
        mServer = IO::startServer("127.0.0.1", mPort, kPublicKey, kPrivateKey, "pw");
        ASSERT_NE(mServer, nullptr);
        // Notes the calls in order, together with the thread they came on, so that tests can check
        // both the sequence and the delivery on the main thread.
        mClient.statusChanged.addListener(1, [this](Status status, unsigned short count, const zemCore::cString& text) {
            mStatuses.push_back({status, count, text.utf8(), zemCore::isMainThread()});
        });
    }
    void TearDown() override {
        // First of all, while the listener's target is still there: mStatuses is declared after
        // mClient and so would be destroyed before it.
        mClient.disconnect();
        mRaw.reset();
        mServer.reset();
        // The store holds a reference of its own, so the property has to go as well for the reset
        // below to release the UI manager.
        if (mUI) mProperties.store().remove(KVRProperty::UIManager);
        mUI.reset();
        // These hooks outlive the fixture. Clearing them keeps the next test from finding this
        // one's parts, timer check or application instance.
        Lumivor::installApplicationParts(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
    }

    // A UI manager over the recording parts, published as
    // KVRProperty::UIManager: the dissection area's model scene view and the
    // parts' lesson view, whose openURL calls the parts record.
    void makeUIManager() {
        // The recording peers must be in place before the frame and the UI manager are created
        // below.
        mPeers.emplace();
        // The touch view template is current with the table layout.
        mProperties.store().setValue(KVRProperty::TableLayout, true);
        mProperties.store().setValue(KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
        // The last argument takes a function and drops it without running it, so work handed over
        // this way does not happen in these tests.
        mUI = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"main")), nullptr,
                                                    [](std::function<void()>) {});
        mProperties.store().setValue(KVRProperty::UIManager, mUI);
    }
    // Needs makeUIManager first, as it dereferences mUI.
    std::shared_ptr<zemUI::cGraphicsView3D> modelSceneView() const {
        return mParts->getModelSceneView(*mUI->getDissectionArea());
    }

    // A returned object does not yet mean a connection: the join completes while messages are
    // pumped, hence the wait for isConnected. The helper returns void because the ASSERT macros
    // require it.
    void joinRaw(std::shared_ptr<const host::cClock> clock = nullptr) {
        IO::ConnectResult joined = IO::connectToServer("127.0.0.1", mPort, kPublicKey, "pw", {}, std::move(clock));
        ASSERT_NE(joined.object, nullptr) << joined.errorText.utf8();
        mRaw = std::move(joined.object);
        ASSERT_TRUE(pumpUntil([&] { return mRaw->isConnected(); }));
    }
    bool connectClient() { return mClient.connect("127.0.0.1", mPort, kPublicKey, "pw"); }
    // The raw client seeds the classroom; the application joins and has
    // applied it, so that it records its own changes again.
    void joinAndFollow() {
        // The order matters: the raw client's settings are sent before the application joins, so
        // the application meets a classroom that already has a state. Labels were switched off in
        // SetUp, so seeing them on proves that this state has been applied.
        joinRaw();
        mRaw->setViewSettings(1, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 1);
        mRaw->sendLocalChanges();
        ASSERT_TRUE(connectClient());
        ASSERT_TRUE(pumpUntil([&] { return mProperties.store().getBool(KVRProperty::ShowLabels); }));
    }
    static std::shared_ptr<zemVolumeApp::cPin> newPin(const char* label) {
        auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
        pin->setLabel(zemCore::cString(label));
        return pin;
    }
    // The labels come in the order in which the set visits its pins.
    std::vector<std::string> userPinLabels() const {
        std::vector<std::string> labels;
        mUserPins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { labels.push_back(pin->getLabel().utf8()); });
        return labels;
    }

    // Runs the main thread's messages until `done`; false when the guard
    // passed first.
    static bool pumpUntil(const std::function<bool()>& done) {
        // The tests run on the main thread themselves, so merely sleeping would hold up the work
        // that is waiting for that thread. The 20 seconds bound a failing wait; a successful one
        // ends as soon as the condition holds.
        return zemCoreTest::pumpMessagesUntil(done, 20s);
    }
    // What the raw client received of the application since its last look.
    KVRSharedWorkspaceState received() {
        // Each call asks for what is newer than mRawSeen and then moves that mark forward, so a
        // change is handed out once and a caller must keep what it still needs. With nothing new
        // the mark stays and the state comes back empty.
        KVRSharedWorkspaceState state;
        std::uint32_t newest = mRawSeen;
        if (mRaw->takeRemoteChanges(state, mRawSeen, newest)) mRawSeen = newest;
        return state;
    }
    // Goes by the part's entry in changeVersions and not by its value, so a part that was sent
    // with a default value is found too.
    static bool lists(const KVRSharedWorkspaceState& state, StateIdentifier id) {
        for (const auto& entry : state.changeVersions)
            if (entry.first == static_cast<std::uint8_t>(id)) return true;
        return false;
    }
    // Searches the whole history: once connected, it stays true even after a later disconnect.
    bool connectedStatus() const {
        for (const auto& status : mStatuses)
            if (status.status == Status::Connected) return true;
        return false;
    }

    struct sStatus {
        Status status;
        unsigned short count;
        std::string text;
        bool onMainThread;
    };
    // Declared first and therefore destroyed last, so the store is still there while the client
    // and the managers below are destroyed.
    cScopedPropertyStore mProperties;
    std::shared_ptr<Lumivor::cXRStateController> mXRState = std::make_shared<Lumivor::cXRStateController>();
    std::shared_ptr<Lumivor::cPlaneManager> mPlanes;
    std::shared_ptr<cCameraCoordinator> mCoordinator = std::make_shared<cCameraCoordinator>();
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager = std::make_shared<zemVolumeApp::cPinManager>();
    std::shared_ptr<zemVolumeApp::cPinSet> mUserPins =
        std::make_shared<zemVolumeApp::cPinSet>("User3DPins", zemVolumeApp::PinSetType::User3D, nullptr, nullptr);
    std::uint16_t mPort = 0;
    std::unique_ptr<IO> mServer;
    std::unique_ptr<IO> mRaw;
    // The newest version that received() has handed out; 0 means that nothing has been taken yet,
    // as versions of real changes start above it.
    std::uint32_t mRawSeen = 0;
    std::shared_ptr<cPlaneParts> mParts = std::make_shared<cPlaneParts>();
    // Empty until makeUIManager. Declared before mUI, so the peers outlive the UI manager that was
    // built over them.
    std::optional<zemUITest::cRecordingPeerScope> mPeers;
    std::shared_ptr<Lumivor::cUIManager> mUI;
    cSynchronizedStateClient mClient{95, {3}};
    std::vector<sStatus> mStatuses;
};

}  // namespace LumivorTest::synchronized_state
