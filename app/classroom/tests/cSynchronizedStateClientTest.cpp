#include "app/classroom/cSynchronizedStateClient.h"

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/tests/ClassroomTestSupport.h"
#include "app/classroom/tests/SharedStateTestSupport.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cScopedPropertyStore.h"
#include "app/views/cPlaneManager.h"
#include "app/views/testing/cViewsTestDataset.h"
#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cStateInterface.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "volume/cMeshModel.h"
#include "scenes/cKVR3DScene.h"
#include "scenes/testing/cFakeSceneServices.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/nodes/cCamera.h"
#include "scenes/cPlane.h"
#include "core/cExceptionBase.h"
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

namespace LumivorTest {
namespace {

using namespace std::chrono_literals;
using Lumivor::cSynchronizedStateClient;
using Lumivor::KVRProperty;
using Status = cSynchronizedStateClient::ConnectionStatus;
using IO = zemVolumeApp::KVRSharedWorkspaceStateIO_V9;
using zemVolumeApp::KVRSharedWorkspaceState;
using zemVolumeApp::StateIdentifier;

// The view settings as the application gives them and as they travel.
TEST(SynchronizedStateViewSettings, TheMaskSelectsWhatIsSentAndTheColourTravelsAsBytes) {
    cSynchronizedStateClient::sViewSettingsSource source;
    source.labelsShown = true;
    source.axesShown = true;
    source.xrPanels[0] = true;
    source.xrPanels[2] = true;
    source.hasTouchMask = true;
    source.touchMask = 8 | 2;
    source.background = zemMath::Color3<float>(0.5f, 0.25f, 1.0f);
    source.labelFontSize = 14;
    struct sCase {
        const char* name;
        std::uint32_t mask;
        std::uint32_t flags;
        zemMath::Color3<std::uint8_t> background;
        std::uint32_t fontSize;
    };
    const sCase cases[] = {
        // 95: the label font size is not shared.
        {"application's mask", 95, 1 | 2 | 8 | 16 | 32 | 128, {127, 63, 255}, 0},
        {"everything", 63, 1 | 2 | 8 | 16 | 32 | 128, {127, 63, 255}, 14},
        {"labels and axes only", 1 | 8, 1 | 16, {0, 0, 0}, 0},
        {"nothing", 0, 0, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = cSynchronizedStateClient::encodeViewSettings(source, c.mask);
        EXPECT_EQ(settings.viewFlags, c.flags);
        EXPECT_EQ(settings.viewSettingsMask, c.mask);
        EXPECT_EQ(settings.backgroundColor.red, c.background.red);
        EXPECT_EQ(settings.backgroundColor.green, c.background.green);
        EXPECT_EQ(settings.backgroundColor.blue, c.background.blue);
        EXPECT_EQ(settings.labelFontSize, c.fontSize);
    }
}

// A peer's lesson address reaches every participant's lesson pane, whose
// pages can call the bookmark functions.
TEST(SynchronizedStateLessonAddress, OnlyWebAddressesAndTheLessonsFolderOpen) {
    const zemIO::cURI folder(zemCore::cString(u"file:///opt/lumivor/lessons/"), true);
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://www.lumivor.test/lesson/heart.html", true},
        {"http://lessons.example/anatomy", true},
        {"file:///opt/lumivor/lessons/heart/index.html", true},
        {"file:///opt/lumivor/lessons/../secrets/index.html", false},
        {"file:///opt/lumivor/lessonsevil/index.html", false},
        {"file:///etc/passwd", false},
        {"file://elsewhere/opt/lumivor/lessons/index.html", false},
        {"javascript:alert(1)", false},
        {"lumivor://bookmark/delete", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(cSynchronizedStateClient::isLessonAddressAllowed(zemIO::cURI(zemCore::cString(c.address), true),
                                                                   folder),
                  c.opens);
    }
}

TEST(SynchronizedStateApply, AnUnknownDatasetStopsTheApplyWithItsText) {
    cScopedPropertyStore scoped;
    scoped.store().setValue(KVRProperty::ShowLabels, false);
    cSynchronizedStateClient client(95, {3});
    KVRSharedWorkspaceState state;
    state.viewFlags = 1;
    state.viewSettingsMask = 95;
    state.setChangeVersion(static_cast<std::uint8_t>(StateIdentifier::ViewSettings), 5);
    state.datasetIdentifier = zemCore::cString(u"org.example.unknown");
    state.setChangeVersion(static_cast<std::uint8_t>(StateIdentifier::Dataset), 6);
    try {
        client.applySharedState(state);
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(std::string(failure.message.utf8()), "New dataset 'org.example.unknown' not recoginized.");
    }
    // The part before the dataset stays applied.
    EXPECT_TRUE(scoped.store().getBool(KVRProperty::ShowLabels));
}

// Published values, no secret: the P-256 key pair of RFC 6979's test
// vectors (A.2.5).
std::vector<unsigned char> hex(const char* text) {
    std::vector<unsigned char> bytes;
    for (const char* p = text; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}
const std::vector<unsigned char> kPrivateKey = hex("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
const std::vector<unsigned char> kPublicKey = hex("60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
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
class cCameraCoordinator final : public Lumivor::cApplicationStateCoordinator {
public:
    void beginLayoutChange() override {}
    void endLayoutChange() override {}
    void reservedHook() override {}
    void setAxesVisible(bool visible) override { axesVisible = visible; }
    bool areAxesVisible() override { return axesVisible; }
    void resetCrossSectionViews() override {}
    void setPerAxisValues(const zemMath::Vector3<float>& values) override { perAxis = values; }
    void setAxisValue(std::int32_t, float) override {}
    zemMath::Vector3<float> getPerAxisValues() override { return perAxis; }
    float getAxisValue(std::int32_t) override { return 0; }
    float getSkinOpacity() override { return skinOpacity; }
    void setSkinOpacity(float opacity) override {
        skinOpacity = opacity;
        skinOpacitySetOnMain.push_back(zemCore::isMainThread());
    }
    void setBackfaceCulling(bool) override {}
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override { return scene; }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() const override { return scene; }
    void get3DCameraParameters(zemMath::Vector3<float>&, zemMath::Vector3<float>&, zemMath::Vector3<float>&,
                               zemMath::Vector2<float>&) override {}
    void set3DCamera(const zemMath::Vector3<float>&, const zemMath::Vector3<float>&, const zemMath::Vector3<float>&,
                     const zemMath::Vector2<float>&) override {}
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() override { return camera; }
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() const override { return camera; }
    void setPivotPoint(const zemMath::Vector3<float>&) override {}
    zemMath::Vector3<float> getPivotPoint() override { return {}; }
    void resetViews(bool) override {}
    void getScenePlacement(zemMath::Vector3<float>&, zemMath::Quaternion&, float&) override {}
    void setScenePlacement(const zemMath::Vector3<float>&, const zemMath::Quaternion&, float) override {}
    void resetModelTransforms(bool) override {}
    void showAllStructures(bool) override {}
    void hideAllStructures(bool) override {}
    void setAllStructureBits(std::uint8_t, bool, bool) override {}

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
    void SetUp() override {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        ASSERT_NE(ensureTestApplication(), nullptr);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        auto& store = mProperties.store();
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
        mClient.statusChanged.addListener(1, [this](Status status, unsigned short count, const zemCore::cString& text) {
            mStatuses.push_back({status, count, text.utf8(), zemCore::isMainThread()});
        });
    }
    void TearDown() override {
        mClient.disconnect();
        mRaw.reset();
        mServer.reset();
        if (mUI) mProperties.store().remove(KVRProperty::UIManager);
        mUI.reset();
        Lumivor::installApplicationParts(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
    }

    // A UI manager over the recording parts, published as property 40: the
    // dissection area's model scene view and the parts' lesson view, whose
    // openURL calls the parts record.
    void makeUIManager() {
        mPeers.emplace();
        // The touch view template is current with the table layout.
        mProperties.store().setValue(KVRProperty::TableLayout, true);
        mProperties.store().setValue(KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
        mUI = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"main")), nullptr,
                                                    [](std::function<void()>) {});
        mProperties.store().setValue(KVRProperty::UIManager, mUI);
    }
    std::shared_ptr<zemUI::cGraphicsView3D> modelSceneView() const {
        return mParts->getModelSceneView(*mUI->getDissectionArea());
    }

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
    std::vector<std::string> userPinLabels() const {
        std::vector<std::string> labels;
        mUserPins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { labels.push_back(pin->getLabel().utf8()); });
        return labels;
    }

    // Runs the main thread's messages until `done`; false when the guard
    // passed first.
    static bool pumpUntil(const std::function<bool()>& done) {
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        host::MSG message;
        while (!done()) {
            if (host::peekMessage(message, host::PM_REMOVE)) {
                native.handleMessage(message);
                continue;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            host::waitMessage(2ms);
        }
        return true;
    }
    // What the raw client received of the application since its last look.
    KVRSharedWorkspaceState received() {
        KVRSharedWorkspaceState state;
        std::uint32_t newest = mRawSeen;
        if (mRaw->takeRemoteChanges(state, mRawSeen, newest)) mRawSeen = newest;
        return state;
    }
    static bool lists(const KVRSharedWorkspaceState& state, StateIdentifier id) {
        for (const auto& entry : state.changeVersions)
            if (entry.first == static_cast<std::uint8_t>(id)) return true;
        return false;
    }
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
    std::uint32_t mRawSeen = 0;
    std::shared_ptr<cPlaneParts> mParts = std::make_shared<cPlaneParts>();
    std::optional<zemUITest::cRecordingPeerScope> mPeers;
    std::shared_ptr<Lumivor::cUIManager> mUI;
    cSynchronizedStateClient mClient{95, {3}};
    std::vector<sStatus> mStatuses;
};

TEST_F(cSynchronizedStateClientTest, AnUnreachableServerFiresErrorAndDisconnectDoesNothing) {
    const std::uint16_t closed = zemVolumeApp::classroom_testing::freePort();
    EXPECT_FALSE(mClient.connect("127.0.0.1", closed, kPublicKey, "pw"));
    ASSERT_EQ(mStatuses.size(), 1u);
    EXPECT_EQ(mStatuses[0].status, Status::Error);
    EXPECT_FALSE(mStatuses[0].text.empty());
    EXPECT_EQ(mClient.getLastErrorText().utf8(), mStatuses[0].text);
    EXPECT_FALSE(mClient.isConnected());
    mClient.disconnect();
    EXPECT_EQ(mStatuses.size(), 1u);
}

// A later participant resets, follows the classroom's state (applied on the
// main thread, nothing echoed), and then sends its own changes.
TEST_F(cSynchronizedStateClientTest, AJoiningClientFollowsTheClassroomAndThenSendsItsChanges) {
    joinRaw();
    mRaw->setViewSettings(1 | 64, zemMath::Color3<std::uint8_t>(127, 63, 255), 30, 95);
    mRaw->sendLocalChanges();
    std::vector<bool> appliedOnMain;
    mProperties.store().getEvent(KVRProperty::BackgroundColor).addListener(77, [&](KVRProperty, std::any) {
        appliedOnMain.push_back(zemCore::isMainThread());
    });

    // What this participant shows before it joins, cleared on joining.
    mPlanes->getPlane(1)->setDrawState(zemVolumeApp::PlaneDrawState::Filled);
    mCoordinator->skinOpacity = 0.3f;
    mUserPins->addPin(newPin("mine"));

    ASSERT_TRUE(connectClient());
    ASSERT_TRUE(pumpUntil([&] { return connectedStatus(); }));
    EXPECT_TRUE(mStatuses.back().onMainThread);
    EXPECT_GE(mStatuses.back().count, 2);
    ASSERT_TRUE(pumpUntil([&] { return !appliedOnMain.empty(); }));
    EXPECT_EQ(mPlanes->getPlane(1)->getDrawState(), zemVolumeApp::PlaneDrawState::Hidden);
    EXPECT_FLOAT_EQ(mCoordinator->skinOpacity, 0.0f);
    EXPECT_TRUE(userPinLabels().empty());
    EXPECT_EQ(appliedOnMain, std::vector<bool>{true});
    const auto background =
        std::any_cast<zemMath::Color3<float>>(mProperties.store().valueSlot(KVRProperty::BackgroundColor));
    EXPECT_FLOAT_EQ(background.red, 127 / 255.0f);
    EXPECT_FLOAT_EQ(background.green, 63 / 255.0f);
    EXPECT_FLOAT_EQ(background.blue, 1.0f);
    EXPECT_TRUE(mProperties.store().getBool(KVRProperty::ShowLabels));
    EXPECT_TRUE(mXRState->isPanelVisible(static_cast<Lumivor::PanelType>(1)));
    EXPECT_FALSE(mXRState->isPanelVisible(static_cast<Lumivor::PanelType>(0)));

    // The applied values were written back with recording off: the first
    // view settings the raw client hears are the ones the user changes next.
    mXRState->setPanelVisible(static_cast<Lumivor::PanelType>(2), true);
    KVRSharedWorkspaceState heard;
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::ViewSettings);
    }));
    EXPECT_EQ(heard.viewFlags, 1u | 64u | 128u);
    EXPECT_EQ(heard.viewSettingsMask, 95u);
    EXPECT_EQ(heard.labelFontSize, 0u);
    // Nor did the reset go out.
    EXPECT_FALSE(lists(heard, StateIdentifier::PlaneStates));
    EXPECT_FALSE(lists(heard, StateIdentifier::SceneValue));
    EXPECT_TRUE(heard.pinChanges.empty());

    // The lesson address goes as it is; the same value again sends nothing.
    const zemIO::cURI lesson(zemCore::cString(u"https://www.lumivor.test/lessons/heart.html"), true);
    mXRState->notifyLessonURLChanged(lesson);
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::LessonURL);
    }));
    EXPECT_EQ(std::string(heard.lessonURL.toString().utf8()), std::string(lesson.toString().utf8()));
    mXRState->notifyLessonURLChanged(lesson);
    mProperties.store().setValue(KVRProperty::ShowLabels, false);
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::ViewSettings);
    }));
    EXPECT_FALSE(lists(heard, StateIdentifier::LessonURL));
    EXPECT_EQ(heard.viewFlags, 64u | 128u);
}

// The user's pins travel one change at a time; emptying the set sends one
// Remove per pin, and the peer's changes reach the set of the pin's kind.
TEST_F(cSynchronizedStateClientTest, PinsTravelAsChangesAndARemoteRemoveAllEmptiesTheSet) {
    joinAndFollow();
    const auto first = newPin("apex");
    const auto second = newPin("base");
    mUserPins->addPin(first);
    mUserPins->addPin(second);
    std::vector<std::pair<zemVolumeApp::PinChangeAction, std::string>> heard;
    const auto hear = [&](std::size_t count) {
        return pumpUntil([&] {
            for (const auto& change : received().pinChanges)
                heard.emplace_back(change.action, change.pin->getPinId().utf8());
            return heard.size() >= count;
        });
    };
    ASSERT_TRUE(hear(2));
    mUserPins->removeAllPins();
    ASSERT_TRUE(hear(4));
    using Action = zemVolumeApp::PinChangeAction;
    const std::string apex = first->getPinId().utf8(), base = second->getPinId().utf8();
    const std::vector<std::pair<Action, std::string>> expected = {
        {Action::Add, apex}, {Action::Add, base}, {Action::Remove, apex}, {Action::Remove, base}};
    EXPECT_EQ(heard, expected);

    const auto remote = newPin("tip");
    mRaw->addPinChange(Action::Add, remote);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return userPinLabels() == std::vector<std::string>{"tip"}; }));
    // The applied pin is not sent back.
    const auto local = newPin("root");
    mUserPins->addPin(local);
    ASSERT_TRUE(hear(5));
    EXPECT_EQ(heard.back(), std::make_pair(Action::Add, std::string(local->getPinId().utf8())));
    mRaw->addPinChange(Action::RemoveAll, remote);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return userPinLabels().empty(); }));
    // Nor is the applied emptying: the next thing heard is the next change.
    const auto last = newPin("last");
    mUserPins->addPin(last);
    ASSERT_TRUE(hear(6));
    EXPECT_EQ(heard.back(), std::make_pair(Action::Add, std::string(last->getPinId().utf8())));
    EXPECT_EQ(heard.size(), 6u);
}

// A plane's draw and clip states travel as one entry; a remote clip state
// needs the draw state set before it.
TEST_F(cSynchronizedStateClientTest, PlaneStatesTravelAndApplyTheDrawStateFirst) {
    using zemVolumeApp::PlaneClipState;
    using zemVolumeApp::PlaneDrawState;
    joinAndFollow();
    const auto coronal = mPlanes->getPlane(1);
    coronal->setDrawState(PlaneDrawState::Filled);
    KVRSharedWorkspaceState heard;
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::PlaneStates) && heard.planeStates.contains(1);
    }));
    EXPECT_EQ(heard.planeStates.at(1), std::make_pair(std::uint8_t{0}, std::uint8_t{2}));

    const auto transverse = mPlanes->getPlane(2);
    mRaw->setPlaneState(2, 1, 3);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return transverse->getClipState() == PlaneClipState::Enabled; }));
    EXPECT_EQ(transverse->getDrawState(), PlaneDrawState::Image);
}

// The 3D camera travels with its distances and is applied on the main
// thread; the axes follow the sender's mask.
TEST_F(cSynchronizedStateClientTest, TheCameraAndTheAxesTravelBothWays) {
    joinAndFollow();
    const auto& camera = mCoordinator->camera;
    camera->setFocalDistance(7.5f);
    camera->setPosition(zemMath::Vector3<float>(10, 20, 30));
    KVRSharedWorkspaceState heard;
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::Camera) && heard.cameraPose.getTranslation().x > 9.0f;
    }));
    EXPECT_NEAR(heard.cameraPose.getTranslation().y, 20.0f, 0.01f);
    EXPECT_NEAR(heard.cameraPose.getTranslation().z, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(heard.focalDistance, 7.5f);

    std::vector<bool> movedOnMain;
    camera->changed.addListener(78, [&](zemGraphics::cCamera*) { movedOnMain.push_back(zemCore::isMainThread()); });
    mRaw->setCamera(zemMath::RigidBodyTransformT<float>(zemMath::Vector3<float>(-4, 5, 6), zemMath::Quaternion()), 3.0f,
                    0.5f, 900.0f);
    mRaw->setViewSettings(16, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 8);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return mCoordinator->axesVisible; }));
    EXPECT_NEAR(camera->position().x, -4.0f, 0.01f);
    EXPECT_FLOAT_EQ(camera->focalDistance, 3.0f);
    EXPECT_FLOAT_EQ(camera->farDistance(), 900.0f);
    ASSERT_FALSE(movedOnMain.empty());
    EXPECT_EQ(movedOnMain, std::vector<bool>(movedOnMain.size(), true));
    // Mask 8 carried only the axes: the labels stay as they were.
    EXPECT_TRUE(mProperties.store().getBool(KVRProperty::ShowLabels));
}

// The active dataset's structure states and custom colours travel both
// ways once a local switch to it has been published.
TEST_F(cSynchronizedStateClientTest, StructureStatesAndCustomColoursTravelBothWays) {
    namespace Bit = zemMorphidex::ObjectStateBit;
    cViewsTestDataset views;
    const auto& dataset = views.dataset;
    const auto objects = dataset->getObjectStateModel();
    const auto colors = dataset->getColorTable();
    ASSERT_NE(objects, nullptr);
    ASSERT_NE(colors, nullptr);
    joinAndFollow();
    mProperties.store().setValue(KVRProperty::ActiveDataset, dataset);
    dataset->setLoadState(Lumivor::DatasetLoadState::InitialStateApplied);
    KVRSharedWorkspaceState heard;
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::Dataset);
    }));
    EXPECT_EQ(std::string(heard.datasetIdentifier.utf8()), "views-test");

    objects->setHighlighted(1, !objects->isHighlighted(1));
    const std::uint8_t highlighted = objects->getState(1);
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::StructureStates) && heard.structureStates.contains(1) &&
               heard.structureStates.at(1).first == highlighted;
    }));
    const zemMath::Color4<std::uint8_t> mine(1, 2, 3, 255);
    colors->setCustomColor(2, mine);
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::CustomColors) && heard.customColors.contains(2);
    }));
    EXPECT_EQ(heard.customColors.at(2).first, mine);

    const std::uint8_t hidden = objects->getState(2) ^ Bit::Visible;
    const zemMath::Color4<std::uint8_t> theirs(9, 8, 7, 255);
    mRaw->setStructureState(2, hidden);
    mRaw->setCustomColor(1, theirs);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return objects->getState(2) == hidden && colors->getCustomColor(1) == theirs; }));
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// A model moved here travels by its object; a peer's move is applied to
// the model of that object, and a peer's identity transform resets it.
TEST_F(cSynchronizedStateClientTest, ModelTransformsTravelByObjectAndTheIdentityResets) {
    cViewsTestDataset views;
    const auto& dataset = views.dataset;
    ASSERT_GE(dataset->getModels().size(), 2u);
    joinAndFollow();
    mProperties.store().setValue(KVRProperty::ActiveDataset, dataset);
    dataset->setLoadState(Lumivor::DatasetLoadState::InitialStateApplied);
    KVRSharedWorkspaceState heard;
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::Dataset);
    }));

    using Rigid = zemMath::RigidBodyTransformT<float>;
    const std::uint16_t first = dataset->getModels()[0]->getIdentifier();
    dataset->setModelTransform(0, Rigid(zemMath::Vector3<float>(5, 0, 0), zemMath::Quaternion()));
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::ModelTransforms) && heard.modelTransforms.contains(first);
    }));
    EXPECT_NEAR(heard.modelTransforms.at(first).first.getTranslation().x, 5.0f, 1e-4f);

    const std::uint16_t second = dataset->getModels()[1]->getIdentifier();
    const unsigned secondIndex = dataset->getModelIndex(second);
    mRaw->setModelTransform(second, Rigid(zemMath::Vector3<float>(0, 7, 0), zemMath::Quaternion()));
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return std::abs(dataset->getModelTransform(secondIndex).getTranslation().y - 7.0f) < 1e-4f; }));
    mRaw->setModelTransform(second, Rigid());
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return std::abs(dataset->getModelTransform(secondIndex).getTranslation().y) < 1e-4f; }));
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// A dataset's initial view, applied when the test says so.
class cInitialView final : public Lumivor::cStateInterface {
public:
    std::int32_t getStateType() const override { return 1; }
    void setDatasetReference(const zemImaging::cDatasetReference&) override {}
    void captureFromApplication() override {}
    void apply(bool, std::function<void()> done) override { applied = std::move(done); }
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>&) override {}
    std::function<void()> applied;
};

// As the application makes a dataset current: property 9, and the
// dataset's initial view.
class cCurrentDatasetApplication final : public cQuietApplicationInterface {
public:
    explicit cCurrentDatasetApplication(Lumivor::cPropertyStore& store) : mStore(store) {}
    void setCurrentDataset(std::shared_ptr<Lumivor::cLumivorDataset> dataset) override {
        mStore.setValue(KVRProperty::ActiveDataset, dataset);
    }
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset&) override { return initial; }
    const std::shared_ptr<cInitialView> initial = std::make_shared<cInitialView>();

private:
    Lumivor::cPropertyStore& mStore;
};

// A peer switches the dataset: what it changes while the other dataset
// loads joins the waiting state, which applies once, in one pass, when the
// load has applied its initial view; the switch is not sent back.
TEST_F(cSynchronizedStateClientTest, ARemoteDatasetSwitchWaitsForTheLoadAndKeepsWhatArrivesMeanwhile) {
    namespace Bit = zemMorphidex::ObjectStateBit;
    auto& store = mProperties.store();
    const auto application = std::make_shared<cCurrentDatasetApplication>(store);
    Lumivor::installApplicationInterface(application);
    cViewsTestDataset first;
    cViewsTestDataset second(true, "views-other");
    const auto datasets = std::make_shared<Lumivor::cDatasetManager>();
    datasets->insertDataset(first.dataset, 0);
    datasets->insertDataset(second.dataset, 1);
    store.setValue(KVRProperty::DatasetManager, datasets);
    store.setValue(KVRProperty::ActiveDataset, first.dataset);
    first.dataset->setLoadState(Lumivor::DatasetLoadState::InitialStateApplied);
    joinAndFollow();
    const auto objects = second.dataset->getObjectStateModel();
    const std::uint8_t hidden = Bit::Added;
    const std::uint8_t highlighted = Bit::Added | Bit::Visible | Bit::Highlighted;

    mRaw->setDataset(zemCore::cString(u"views-other"));
    mRaw->setSceneValue(0.25f);
    mRaw->setStructureState(2, hidden);
    mRaw->addPinChange(zemVolumeApp::PinChangeAction::Add, newPin("apex"));
    mRaw->sendLocalChanges();
    const auto& pending = mClient.getPendingState();
    ASSERT_TRUE(pumpUntil([&] { return !pending.changeVersions.empty(); }));
    EXPECT_EQ(datasets->getActiveDataset(), second.dataset);
    EXPECT_FALSE(mClient.getSharedWorkspace()->isRecordingChanges());
    const std::size_t opacitySets = mCoordinator->skinOpacitySetOnMain.size();

    mRaw->setSceneValue(0.5f);
    mRaw->setStructureState(1, highlighted);
    mRaw->addPinChange(zemVolumeApp::PinChangeAction::Add, newPin("base"));
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return pending.sceneValue == 0.5f; }));
    // Merged, nothing applied yet, and the older entries kept.
    EXPECT_EQ(pending.structureStates.size(), 2u);
    EXPECT_EQ(pending.pinChanges.size(), 2u);
    EXPECT_EQ(mCoordinator->skinOpacitySetOnMain.size(), opacitySets);
    EXPECT_TRUE(userPinLabels().empty());

    ASSERT_TRUE(application->initial->applied);
    application->initial->applied();
    EXPECT_TRUE(pending.changeVersions.empty());
    EXPECT_EQ(mCoordinator->skinOpacitySetOnMain.size(), opacitySets + 1);
    EXPECT_FLOAT_EQ(mCoordinator->skinOpacity, 0.5f);
    EXPECT_EQ(objects->getState(2), hidden);
    EXPECT_EQ(objects->getState(1), highlighted);
    EXPECT_EQ(userPinLabels(), (std::vector<std::string>{"apex", "base"}));
    EXPECT_TRUE(mClient.getSharedWorkspace()->isRecordingChanges());

    // The next thing heard is the user's next change, not the dataset.
    store.setValue(KVRProperty::ShowLabels, !store.getBool(KVRProperty::ShowLabels));
    bool datasetHeard = false;
    ASSERT_TRUE(pumpUntil([&] {
        const KVRSharedWorkspaceState heard = received();
        datasetHeard = datasetHeard || lists(heard, StateIdentifier::Dataset);
        return lists(heard, StateIdentifier::ViewSettings);
    }));
    EXPECT_FALSE(datasetHeard);
    mClient.disconnect();
    store.setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
    Lumivor::installApplicationInterface(nullptr);
}

// Each change of the application reaches the other participant as its
// part; the same value again sends nothing.
TEST_F(cSynchronizedStateClientTest, EachChangeReachesThePeerAsItsPartAndTheSameValueAgainSendsNothing) {
    using Rigid = zemMath::RigidBodyTransformT<float>;
    using Vector = zemMath::Vector3<float>;
    using Action = zemVolumeApp::PinChangeAction;
    makeUIManager();
    const auto touch = std::dynamic_pointer_cast<Lumivor::cTouchViewTemplate>(mUI->getCurrentViewTemplate());
    ASSERT_NE(touch, nullptr);
    cViewsTestDataset views;
    const auto& dataset = views.dataset;
    joinAndFollow();
    mProperties.store().setValue(KVRProperty::ActiveDataset, dataset);
    dataset->setLoadState(Lumivor::DatasetLoadState::InitialStateApplied);
    ASSERT_TRUE(pumpUntil([&] { return lists(received(), StateIdentifier::Dataset); }));
    const auto pin = newPin("apex");
    mUserPins->addPin(pin);
    ASSERT_TRUE(pumpUntil([&] { return !received().pinChanges.empty(); }));
    const std::uint16_t firstModel = dataset->getModels()[0]->getIdentifier();

    struct sRow {
        const char* name;
        std::function<void()> change;
        StateIdentifier part;
        std::function<bool(const KVRSharedWorkspaceState&)> carries;
        // Pin changes are events, each of which travels.
        bool repeatable = false;
    };
    const sRow rows[] = {
        {"plane pose", [&] { dataset->setPlaneTransform(Rigid(Vector(1, 2, 3), zemMath::Quaternion())); },
         StateIdentifier::PlaneTransform,
         [](const auto& heard) { return std::abs(heard.planeTransform.getTranslation().x - 1.0f) < 1e-3f; }},
        {"view width", [&] { dataset->setViewWidthMM(250.0f); }, StateIdentifier::PlaneTransform,
         [](const auto& heard) { return heard.viewWidthMM == 250.0f; }},
        {"model moved", [&] { dataset->setModelTransform(0, Rigid(Vector(5, 0, 0), zemMath::Quaternion())); },
         StateIdentifier::ModelTransforms,
         [&](const auto& heard) {
             return heard.modelTransforms.contains(firstModel) &&
                    std::abs(heard.modelTransforms.at(firstModel).first.getTranslation().x - 5.0f) < 1e-3f;
         }},
        {"model reset", [&] { dataset->resetModelTransform(0); }, StateIdentifier::ModelTransforms,
         [&](const auto& heard) {
             return heard.modelTransforms.contains(firstModel) &&
                    heard.modelTransforms.at(firstModel).first.getTranslation() == Vector();
         }},
        {"background", [&] { mProperties.store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.5f, 0.25f, 1.0f)); },
         StateIdentifier::ViewSettings,
         [](const auto& heard) {
             return heard.backgroundColor.red == 127 && heard.backgroundColor.green == 63 && heard.backgroundColor.blue == 255;
         }},
        {"touch view mask", [&] { touch->setFlags(8); }, StateIdentifier::ViewSettings,
         [](const auto& heard) { return (heard.viewFlags & (2u | 4u | 8u)) == 2u; }},
        {"pin updated",
         [&] {
             zemVolumeApp::cPin moved(*pin);
             moved.setLabel(zemCore::cString(u"tip"));
             mUserPins->updatePin(pin, moved);
         },
         StateIdentifier::PinChanges,
         // The set reports an update of a pin as often as it changes it.
         [](const auto& heard) {
             return !heard.pinChanges.empty() &&
                    std::all_of(heard.pinChanges.begin(), heard.pinChanges.end(), [](const auto& change) {
                        return change.action == Action::Update && change.pin->getLabel() == "tip";
                    });
         },
         true},
    };
    float focal = 10.0f;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        KVRSharedWorkspaceState heard;
        ASSERT_TRUE(pumpUntil([&] {
            heard = received();
            return lists(heard, row.part);
        }));
        EXPECT_TRUE(row.carries(heard));
        if (row.repeatable) continue;
        // Again, then a camera move: what arrives up to the move lists only it.
        row.change();
        mCoordinator->camera->setPosition(Vector(focal += 1.0f, 0, 0));
        bool again = false;
        ASSERT_TRUE(pumpUntil([&] {
            heard = received();
            again = again || lists(heard, row.part);
            return lists(heard, StateIdentifier::Camera);
        }));
        EXPECT_FALSE(again);
    }
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// The peer's plane pose, plane positions and view width, and its touch view
// mask, reach the dataset, the views and the touch view template.
TEST_F(cSynchronizedStateClientTest, ThePeersPlanePoseAndTouchViewMaskApply) {
    using Rigid = zemMath::RigidBodyTransformT<float>;
    using Vector = zemMath::Vector3<float>;
    makeUIManager();
    const auto touch = std::dynamic_pointer_cast<Lumivor::cTouchViewTemplate>(mUI->getCurrentViewTemplate());
    ASSERT_NE(touch, nullptr);
    cViewsTestDataset views;
    const auto& dataset = views.dataset;
    joinAndFollow();
    mProperties.store().setValue(KVRProperty::ActiveDataset, dataset);
    dataset->setLoadState(Lumivor::DatasetLoadState::InitialStateApplied);
    ASSERT_TRUE(pumpUntil([&] { return lists(received(), StateIdentifier::Dataset); }));

    mRaw->setPlaneTransform(Rigid(Vector(3, 4, 5), zemMath::Quaternion()), Vector(0.25f, 0.5f, 0.75f), 180.0f);
    // Mask 2 carries the touch view mask alone: flags 2 and 8 are its bits 8 and 2.
    mRaw->setViewSettings(2 | 8 | 1, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 2);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return dataset->getViewWidthMM() == 180.0f && touch->getFlags() == (8 | 2); }));
    EXPECT_NEAR(dataset->getPlaneTransform().getTranslation().y, 4.0f, 1e-3f);
    EXPECT_NEAR(mCoordinator->perAxis.z, 0.75f, 1e-3f);
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// Another participant shows as a pointer of the 3D scene at the pose of
// its first presence; from the next draw of the 3D view on, the pointer
// follows its presence through the scene's composition and points at its
// structure; it goes with the participant.
TEST_F(cSynchronizedStateClientTest, AParticipantShowsAsAPointerAtItsRawPoseFirstAndThenFollowsTheDraws) {
    Lumivor::installSceneServices(std::make_shared<LumivorTest::cFakeSceneServices>());
    const auto scene = std::make_shared<Lumivor::cKVR3DScene>(zemGraphics::cDXRenderer::create());
    mCoordinator->scene = scene;
    makeUIManager();
    ASSERT_TRUE(connectClient());
    ASSERT_TRUE(pumpUntil([&] { return connectedStatus(); }));

    using Rigid = zemMath::RigidBodyTransformT<float>;
    using Vector = zemMath::Vector3<float>;
    // The presence the other participant sends, asked on its network thread.
    std::mutex presenceLock;
    zemVolumeApp::KVRUserState presence;
    presence.headPose = Rigid(Vector(1, 2, 3), zemMath::Quaternion());
    presence.pointerPose = Rigid(Vector(4, 5, 6), zemMath::Quaternion());
    presence.pointerLength = 2.0f;
    presence.pointerShown = true;
    IO::ConnectResult joined = IO::connectToServer("127.0.0.1", mPort, kPublicKey, "pw", [&](IO& io) {
        io.userStateRequested.addListener(1, [&](zemVolumeApp::KVRUserState& state) {
            std::lock_guard lock(presenceLock);
            state = presence;
        });
    });
    ASSERT_NE(joined.object, nullptr);
    mRaw = std::move(joined.object);
    mRaw->setUserStateMode(2);
    ASSERT_TRUE(pumpUntil([&] { return scene->copyUserPointers().size() == 1; }));
    const auto pointer = scene->copyUserPointers().begin()->second;
    // Positions travel quantised.
    const bool placed = pumpUntil([&] { return std::abs(pointer->getHeadTransform()->getTranslation().x - 1.0f) < 0.01f; });
    const auto head = pointer->getHeadTransform()->getTranslation();
    const auto ray = pointer->getRayTransform()->getTranslation();
    ASSERT_TRUE(placed) << head.x << " " << head.y << " " << head.z << " / " << ray.x << " " << ray.y << " " << ray.z;
    EXPECT_NEAR(head.y, 2.0f, 0.01f);
    EXPECT_NEAR(ray.x, 4.0f, 0.01f);
    EXPECT_NEAR(ray.z, 6.0f, 0.01f);

    {
        std::lock_guard lock(presenceLock);
        presence.pointerPose = Rigid(Vector(7, 8, 9), zemMath::Quaternion());
        presence.structureId = 12;
    }
    const auto heard = [&] {
        for (const auto& [name, user] : mClient.getSharedWorkspace()->getRemoteUsers())
            if (user.structureId == 12) return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil(heard));
    // Only a draw moves the pointer on.
    EXPECT_NEAR(pointer->getRayTransform()->getTranslation().x, 4.0f, 0.01f);
    EXPECT_EQ(pointer->getPointedObject(), 0);
    modelSceneView()->willRender.fire();
    const auto followed = pointer->getRayTransform()->getTranslation();
    EXPECT_NEAR(followed.x, 7.0f, 0.01f);
    EXPECT_NEAR(followed.y, 8.0f, 0.01f);
    EXPECT_NEAR(followed.z, 9.0f, 0.01f);
    EXPECT_EQ(pointer->getPointedObject(), 12);

    mRaw.reset();
    ASSERT_TRUE(pumpUntil([&] { return scene->copyUserPointers().empty(); }));
    mClient.disconnect();
    mCoordinator->scene.reset();
    Lumivor::installSceneServices(nullptr);
}

// A peer's lesson address opens in the lesson pane only as a web address
// or one of the program's lessons; anything else is dropped.
TEST_F(cSynchronizedStateClientTest, APeersLessonAddressOpensOnlyAsAWebAddressOrALesson) {
    makeUIManager();
    joinAndFollow();
    const std::string lesson =
        zemIO::cUNCPath(zemIO::getSpecialFolder(zemIO::SpecialFolder::Application), zemIO::cUNCPath("lessons/heart/index.html"))
            .toURI()
            .toString()
            .utf8();
    const struct {
        std::string address;
        bool opens;
    } cases[] = {
        {"https://www.lumivor.test/lessons/heart.html", true},
        {lesson, true},
        {"file:///etc/passwd", false},
    };
    bool labels = true;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The labels travel in the same message and show that it was applied.
        labels = !labels;
        mRaw->setLessonURL(zemIO::cURI(zemCore::cString(c.address), true));
        mRaw->setViewSettings(labels ? 1 : 0, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 1);
        mRaw->sendLocalChanges();
        ASSERT_TRUE(pumpUntil([&] { return mProperties.store().getBool(KVRProperty::ShowLabels) == labels; }));
        if (c.opens) expected.push_back(c.address);
        EXPECT_EQ(mParts->opened, expected);
    }
}

// The skin's opacity travels as the scene value.
TEST_F(cSynchronizedStateClientTest, TheSkinOpacityOfThePeerIsAppliedOnTheMainThread) {
    joinAndFollow();
    mRaw->setSceneValue(0.4f);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return mCoordinator->skinOpacity == 0.4f; }));
    EXPECT_EQ(mCoordinator->skinOpacitySetOnMain,
              std::vector<bool>(mCoordinator->skinOpacitySetOnMain.size(), true));
}

// The machine's steady clock an hour behind.
class cHourBehindClock final : public host::cClock {
public:
    TimePoint now() const override { return mClock.now() - std::chrono::hours(1); }
    std::shared_ptr<void> watchMoves(std::function<void()>) const override { return nullptr; }

private:
    host::cSteadyClock mClock;
};

// The other participant's clock runs an hour behind this machine's: what
// either changes still counts as newer than what came before.
TEST_F(cSynchronizedStateClientTest, TheChangesOfAParticipantWhoseClockIsAnHourBehindCountBothWays) {
    ASSERT_TRUE(connectClient());
    ASSERT_TRUE(pumpUntil([&] { return connectedStatus(); }));
    joinRaw(std::make_shared<cHourBehindClock>());
    auto& store = mProperties.store();
    mRaw->setViewSettings(1, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 1);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return store.getBool(KVRProperty::ShowLabels); }));
    mRaw->setViewSettings(0, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 1);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return !store.getBool(KVRProperty::ShowLabels); }));

    const auto panel = static_cast<Lumivor::PanelType>(2);
    const bool shown = !mXRState->isPanelVisible(panel);
    mXRState->setPanelVisible(panel, shown);
    KVRSharedWorkspaceState heard;
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::ViewSettings) && ((heard.viewFlags & 128u) != 0) == shown;
    }));
}

// A classroom server this program does not run itself may count only its
// clients: with a count of 1 the application is the first participant,
// keeps its view and publishes it whole, recording from then on.
TEST_F(cSynchronizedStateClientTest, TheFirstParticipantPublishesItsWholeViewAndKeepsIt) {
    using zemVolumeApp::ID_REMOTE_CHANGES;
    host::cPeer foreign;
    const std::uint16_t port = zemVolumeApp::classroom_testing::freePort();
    ASSERT_TRUE(foreign.startup(4, port, "127.0.0.1"));
    ASSERT_TRUE(foreign.initializeSecurity(kPublicKey, kPrivateKey));
    foreign.setMaximumIncomingConnections(4);
    const std::string password = "pw";
    foreign.setIncomingPassword({reinterpret_cast<const unsigned char*>(password.data()), password.size()});
    mProperties.store().setValue(KVRProperty::ShowLabels, true);
    mPlanes->getPlane(1)->setDrawState(zemVolumeApp::PlaneDrawState::Filled);
    mCoordinator->skinOpacity = 0.3f;

    ASSERT_TRUE(mClient.connect("127.0.0.1", port, kPublicKey, "pw"));
    KVRSharedWorkspaceState published;
    bool acknowledged = false;
    ASSERT_TRUE(pumpUntil([&] {
        while (const auto packet = foreign.receive()) {
            if (packet->data.empty()) continue;
            if (packet->data[0] == static_cast<unsigned char>(host::PeerMessage::NewIncomingConnection)) {
                foreign.send(zemVolumeApp::writeConnectionAcknowledged({zemVolumeApp::kMessagingVersion, 1}).getData(),
                             packet->systemAddress, host::Recipients::Target);
                acknowledged = true;
                continue;
            }
            host::cBitStream stream(packet->data);
            const auto start = zemVolumeApp::readMessageStart(stream);
            if (start && start->id == ID_REMOTE_CHANGES)
                zemVolumeApp::readRemoteChanges(stream, start->timestamp.value_or(0), published, {},
                                                zemVolumeApp::ProtocolRole::Server);
        }
        return acknowledged && lists(published, StateIdentifier::ViewSettings) &&
               lists(published, StateIdentifier::PlaneStates) && lists(published, StateIdentifier::SceneValue);
    }));
    EXPECT_TRUE(connectedStatus());
    EXPECT_EQ(mStatuses.back().count, 1);
    EXPECT_EQ(published.viewFlags & 1u, 1u);
    EXPECT_FLOAT_EQ(published.sceneValue, 0.3f);
    ASSERT_TRUE(published.planeStates.contains(1));
    EXPECT_EQ(published.planeStates.at(1).second, static_cast<std::uint8_t>(zemVolumeApp::PlaneDrawState::Filled));
    // Kept, not reset.
    EXPECT_TRUE(mProperties.store().getBool(KVRProperty::ShowLabels));
    EXPECT_EQ(mPlanes->getPlane(1)->getDrawState(), zemVolumeApp::PlaneDrawState::Filled);
    EXPECT_FLOAT_EQ(mCoordinator->skinOpacity, 0.3f);
    EXPECT_TRUE(mClient.getSharedWorkspace()->isRecordingChanges());
    mClient.disconnect();
    foreign.shutdown(std::chrono::milliseconds(100));
}

// The connection ends: the timer stops, and the client disconnects from the
// main thread a little later.
TEST_F(cSynchronizedStateClientTest, ALostConnectionIsTakenDownFromTheMainThread) {
    ASSERT_TRUE(connectClient());
    ASSERT_TRUE(pumpUntil([&] { return connectedStatus(); }));
    mServer.reset();
    ASSERT_TRUE(pumpUntil([&] { return mStatuses.back().status != Status::Connected; }));
    EXPECT_TRUE(mStatuses.back().status == Status::Disconnected || mStatuses.back().status == Status::Error);
    EXPECT_TRUE(mStatuses.back().onMainThread);
    EXPECT_FALSE(mClient.isConnected());
}

}  // namespace
}  // namespace LumivorTest
