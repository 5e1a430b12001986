#include "app/classroom/tests/SynchronizedStateClientTestSupport.h"

namespace LumivorTest {
namespace {

using namespace synchronized_state;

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

// As the application makes a dataset current: KVRProperty::ActiveDataset, and
// the dataset's initial view.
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

// Another participant shows as a pointer of the 3D scene at the pose of
// its first presence; from the next draw of the 3D view on, the pointer
// follows its presence through the scene's composition and points at its
// structure; it goes with the participant.
TEST_F(cSynchronizedStateClientTest, AParticipantShowsAsAPointerAtItsRawPoseFirstAndThenFollowsTheDraws) {
    Lumivor::installSceneServices(std::make_shared<LumivorTest::cFakeSceneServices>());
    const auto scene = std::make_shared<Lumivor::cKVR3DScene>(zemGraphics::cDXRenderer::create());
    mCoordinator->scene = scene;
    makeUIManager();
    // The pointers are nodes the main thread draws: the network thread that
    // hears a user come and go hands them over and touches none. Joined
    // after the client's own listeners, these look right after them.
    std::atomic<int> heardAdded{0}, heardRemoved{0}, touchedOnTheNetworkThread{0};
    mClient.workspaceStarting.addListener(7, [&](IO& io) {
        io.userAdded.addListener(7, [&](const zemCore::cString& name, const zemVolumeApp::KVRUserState&) {
            if (scene->copyUserPointers().contains(name)) ++touchedOnTheNetworkThread;
            ++heardAdded;
        });
        io.userRemoved.addListener(7, [&](const zemCore::cString& name) {
            if (!scene->copyUserPointers().contains(name)) ++touchedOnTheNetworkThread;
            ++heardRemoved;
        });
    });
    // Waits without running the main thread's messages.
    const auto heard = [](const std::atomic<int>& count) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (count == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return count > 0;
    };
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
    mRaw->setUserStateMode(zemVolumeApp::KVRSharedWorkspaceStateIO_V9::kUserStateSendsPresence);
    ASSERT_TRUE(heard(heardAdded));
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
    const auto structureHeard = [&] {
        for (const auto& [name, user] : mClient.getSharedWorkspace()->getRemoteUsers())
            if (user.structureId == 12) return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil(structureHeard));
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
    ASSERT_TRUE(heard(heardRemoved));
    ASSERT_TRUE(pumpUntil([&] { return scene->copyUserPointers().empty(); }));
    EXPECT_EQ(touchedOnTheNetworkThread, 0);
    mClient.disconnect();
    mCoordinator->scene.reset();
    Lumivor::installSceneServices(nullptr);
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
