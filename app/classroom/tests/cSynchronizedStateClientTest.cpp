/*
 * Checks how the shared workspace state of a classroom session is encoded, sent and applied. The
 * first three tests need no session: they call static functions of the client or apply a state
 * filled by hand. The others run joinAndFollow() before anything is sent. Local changes are made
 * on the application's own objects and read back through received(); peer changes are set on mRaw
 * and leave with sendLocalChanges(). Delivery takes time, so pumpUntil() waits for a result before
 * it is checked. Tests with a dataset make it active, wait until the switch is published and clear
 * the property at the end.
 */
#include "app/classroom/tests/SynchronizedStateClientTestSupport.h"

namespace LumivorTest {
namespace {

using namespace synchronized_state;

// The view settings as the application gives them and as they travel.
TEST(SynchronizedStateViewSettings, TheMaskSelectsWhatIsSentAndTheColourTravelsAsBytes) {
    // Each kind of setting gets a value here, so a zero field in a result below comes from the
    // mask.
    cSynchronizedStateClient::sViewSettingsSource source;
    source.labelsShown = true;
    source.axesShown = true;
    source.xrPanels[0] = true;
    source.xrPanels[2] = true;
    source.hasTouchMask = true;
    // Touch bits are renumbered on the way: bit 8 travels as flag 2 and bit 2 as flag 8.
    source.touchMask = 8 | 2;
    // The expected bytes are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.25
    // gives 63.75 and so 63, 1.0 gives 255.
    source.background = zemMath::Color3<float>(0.5f, 0.25f, 1.0f);
    source.labelFontSize = 14;
    struct sCase {
        const char* name;
        std::uint32_t mask;
        std::uint32_t flags;
        zemMath::Color3<std::uint8_t> background;
        std::uint32_t fontSize;
    };
    // Mask bits choose a setting and flag bits carry its value, and the two are numbered
    // differently: the labels are bit 1 in both, but the axes are mask bit 8 and flag 16. Panels 0
    // and 2 account for flags 32 and 128. Mask bit 32 selects the font size: 95 is 64 + 16 + 8 + 4
    // + 2 + 1 and lacks it, 63 has it.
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
        // The mask travels with the values, so a receiver can tell a setting that is off from one
        // that was not sent.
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
    // The trailing slash marks where the folder's name ends; "lessonsevil" begins with the same
    // letters but is another folder.
    const zemIO::cURI folder(zemCore::cString(u"file:///opt/lumivor/lessons/"), true);
    // The row with "lessons/../secrets" starts with the folder's exact text, so it is refused only
    // if the dots are resolved before the comparison. The row with "elsewhere" has the right path
    // on another host. For http and https any host will do.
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
    // Starts as false, so the true read at the end can only come from the applied view settings.
    scoped.store().setValue(KVRProperty::ShowLabels, false);
    cSynchronizedStateClient client(95, {3});
    KVRSharedWorkspaceState state;
    // Flag 1 switches the labels on and mask 95 includes their bit 1, which gives the apply a
    // visible effect ahead of the dataset that fails.
    state.viewFlags = 1;
    state.viewSettingsMask = 95;
    state.setChangeVersion(static_cast<std::uint8_t>(StateIdentifier::ViewSettings), 5);
    state.datasetIdentifier = zemCore::cString(u"org.example.unknown");
    state.setChangeVersion(static_cast<std::uint8_t>(StateIdentifier::Dataset), 6);
    try {
        client.applySharedState(state);
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(std::string(failure.message.utf8()), "New dataset 'org.example.unknown' not recognized.");
    }
    // The part before the dataset stays applied.
    EXPECT_TRUE(scoped.store().getBool(KVRProperty::ShowLabels));
}

// The user's pins travel one change at a time; emptying the set sends one
// Remove per pin, and the peer's changes reach the set of the pin's kind.
TEST_F(cSynchronizedStateClientTest, PinsTravelAsChangesAndARemoteRemoveAllEmptiesTheSet) {
    joinAndFollow();
    const auto first = newPin("apex");
    const auto second = newPin("base");
    mUserPins->addPin(first);
    mUserPins->addPin(second);
    // Collects over the whole test, so the counts given to hear() are running totals: two after
    // the adds, four after the removes, then five and six.
    std::vector<std::pair<zemVolumeApp::PinChangeAction, std::string>> heard;
    const auto hear = [&](std::size_t count) {
        return pumpUntil([&] {
            // Changes may arrive together or spread over several polls, so each poll appends what
            // it got and only the total is tested.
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
    // Order counts: the removes come in the order in which the pins were added.
    const std::vector<std::pair<Action, std::string>> expected = {
        {Action::Add, apex}, {Action::Add, base}, {Action::Remove, apex}, {Action::Remove, base}};
    EXPECT_EQ(heard, expected);

    const auto remote = newPin("tip");
    mRaw->addPinChange(Action::Add, remote);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return userPinLabels() == std::vector<std::string>{"tip"}; }));
    // The applied pin is not sent back.
    const auto local = newPin("root");
    // A change of the user's own serves as a marker: an echo of "tip" would come ahead of it and
    // take the fifth place, or push the total past six.
    mUserPins->addPin(local);
    ASSERT_TRUE(hear(5));
    EXPECT_EQ(heard.back(), std::make_pair(Action::Add, std::string(local->getPinId().utf8())));
    // The change names "tip" as its pin, yet the whole set is emptied, including "root", which was
    // added on this side.
    mRaw->addPinChange(Action::RemoveAll, remote);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return userPinLabels().empty(); }));
    // Nor is the applied emptying: the next thing heard is the next change.
    const auto last = newPin("last");
    mUserPins->addPin(last);
    ASSERT_TRUE(hear(6));
    EXPECT_EQ(heard.back(), std::make_pair(Action::Add, std::string(last->getPinId().utf8())));
    // Two adds, two removes, "root" and "last" make six; the peer's two changes are not among
    // them.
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
        // Kept outside the lambda because the check after the wait needs the same message that
        // ended it.
        heard = received();
        return lists(heard, StateIdentifier::PlaneStates) && heard.planeStates.contains(1);
    }));
    // Only the draw state was touched, yet the entry is a pair, so the peer gets both states of
    // the plane.
    EXPECT_EQ(heard.planeStates.at(1), std::make_pair(std::uint8_t{0}, std::uint8_t{2}));

    const auto transverse = mPlanes->getPlane(2);
    // Uses another plane than the local change above, so what is seen on it can only come from the
    // peer.
    mRaw->setPlaneState(2, 1, 3);
    mRaw->sendLocalChanges();
    // The clip state is set last, so once it is Enabled the draw state can be checked without a
    // second wait.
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
        // The limit of 9 lies just below the new x of 10 and passes over a camera message from
        // before the move, such as one with the focal distance alone.
        return lists(heard, StateIdentifier::Camera) && heard.cameraPose.getTranslation().x > 9.0f;
    }));
    EXPECT_NEAR(heard.cameraPose.getTranslation().y, 20.0f, 0.01f);
    EXPECT_NEAR(heard.cameraPose.getTranslation().z, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(heard.focalDistance, 7.5f);

    std::vector<bool> movedOnMain;
    // Notes the thread of each camera change, because a wrong thread would not show in the
    // camera's values.
    camera->changed.addListener(78, [&](zemGraphics::cCamera*) { movedOnMain.push_back(zemCore::isMainThread()); });
    mRaw->setCamera(zemMath::RigidBodyTransformT<float>(zemMath::Vector3<float>(-4, 5, 6), zemMath::Quaternion()), 3.0f,
                    0.5f, 900.0f);
    // Flag 16 with mask 8 means that the axes are on. Flag 1 is absent too, but it lies outside
    // the mask and so must not switch the labels off.
    mRaw->setViewSettings(16, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 8);
    mRaw->sendLocalChanges();
    // The camera left with the same sendLocalChanges() as the axes, so visible axes are the sign
    // that the message was applied.
    ASSERT_TRUE(pumpUntil([&] { return mCoordinator->axesVisible; }));
    EXPECT_NEAR(camera->position().x, -4.0f, 0.01f);
    EXPECT_FLOAT_EQ(camera->focalDistance, 3.0f);
    EXPECT_FLOAT_EQ(camera->farDistance(), 900.0f);
    // Without this the next comparison would also pass when no change was recorded, since two
    // empty vectors are equal.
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
    // Waits for the switch itself to go out, so that the changes made afterwards are those of the
    // dataset both sides know.
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::Dataset);
    }));
    EXPECT_EQ(std::string(heard.datasetIdentifier.utf8()), "views-test");

    // Toggled rather than set to true, so that it is a real change whatever state the test dataset
    // starts with.
    objects->setHighlighted(1, !objects->isHighlighted(1));
    // The message carries the whole state byte, not just the highlight, so the expected value is
    // read back after the toggle.
    const std::uint8_t highlighted = objects->getState(1);
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::StructureStates) && heard.structureStates.contains(1) &&
               heard.structureStates.at(1).first == highlighted;
    }));
    // The channels all differ, so a mixed-up order would show.
    const zemMath::Color4<std::uint8_t> mine(1, 2, 3, 255);
    colors->setCustomColor(2, mine);
    ASSERT_TRUE(pumpUntil([&] {
        heard = received();
        return lists(heard, StateIdentifier::CustomColors) && heard.customColors.contains(2);
    }));
    EXPECT_EQ(heard.customColors.at(2).first, mine);

    // The XOR flips the visibility bit alone and keeps the others, so the awaited byte is sure to
    // differ from the present one.
    const std::uint8_t hidden = objects->getState(2) ^ Bit::Visible;
    const zemMath::Color4<std::uint8_t> theirs(9, 8, 7, 255);
    // The peer changes structure 2 and colour 1, while this side changed structure 1 and colour 2,
    // so the wait cannot end on a local value.
    mRaw->setStructureState(2, hidden);
    mRaw->setCustomColor(1, theirs);
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return objects->getState(2) == hidden && colors->getCustomColor(1) == theirs; }));
    // Makes the store let go of the dataset while the local that provides it still exists; the
    // store belongs to the fixture and outlives the test body.
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// A model moved here travels by its object; a peer's move is applied to
// the model of that object, and a peer's identity transform resets it.
TEST_F(cSynchronizedStateClientTest, ModelTransformsTravelByObjectAndTheIdentityResets) {
    cViewsTestDataset views;
    const auto& dataset = views.dataset;
    // One model is moved here and another by the peer, so neither wait can be met by the other
    // side's move.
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
    // The dataset addresses its models by index, the message by identifier. That is why the peer's
    // model is mapped back with getModelIndex() below.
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
    // The move has to be seen before it is reset; otherwise the wait for a y near 0 could be met
    // at once by a model that never moved.
    ASSERT_TRUE(pumpUntil([&] { return std::abs(dataset->getModelTransform(secondIndex).getTranslation().y - 7.0f) < 1e-4f; }));
    mRaw->setModelTransform(second, Rigid());
    mRaw->sendLocalChanges();
    ASSERT_TRUE(pumpUntil([&] { return std::abs(dataset->getModelTransform(secondIndex).getTranslation().y) < 1e-4f; }));
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// Each change of the application reaches the other participant as its
// part; the same value again sends nothing.
TEST_F(cSynchronizedStateClientTest, EachChangeReachesThePeerAsItsPartAndTheSameValueAgainSendsNothing) {
    using Rigid = zemMath::RigidBodyTransformT<float>;
    using Vector = zemMath::Vector3<float>;
    using Action = zemVolumeApp::PinChangeAction;
    makeUIManager();
    // The touch view mask lives in the view template, so a UI manager is needed first; the cast
    // gives null for another kind of template.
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
    // Takes the Add out of the way, so that the message awaited by the pin update row holds one
    // pin change and not two.
    ASSERT_TRUE(pumpUntil([&] { return !received().pinChanges.empty(); }));
    const std::uint16_t firstModel = dataset->getModels()[0]->getIdentifier();

    struct sRow {
        const char* name;
        // Run twice unless the row is repeatable: the first run must send the part, the second
        // must not.
        std::function<void()> change;
        StateIdentifier part;
        // Judges the first message that lists the part.
        std::function<bool(const KVRSharedWorkspaceState&)> carries;
        // Pin changes are events, each of which travels.
        bool repeatable = false;
    };
    // The order matters: the reset has an effect only after the row that moves the model by 5.
    // Plane pose and view width share one part and are told apart by the value that each row looks
    // at.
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
             // A reset travels as an entry with a zero translation, not as a missing entry, so the
             // model must still be listed.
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
             // Copied from the pin so that only the label differs.
             zemVolumeApp::cPin moved(*pin);
             moved.setLabel(zemCore::cString(u"tip"));
             mUserPins->updatePin(pin, moved);
         },
         StateIdentifier::PinChanges,
         // One update of a pin is one entry.
         [](const auto& heard) {
             return heard.pinChanges.size() == 1 && heard.pinChanges[0].action == Action::Update &&
                    heard.pinChanges[0].pin->getLabel() == "tip";
         },
         true},
    };
    // This is the camera's x. It grows by 1 before each move, giving 11, 12 and so on, so each
    // move is a real change that the wait can rely on.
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
        // Made after the repeat, so its arrival shows that a message for the repeat would have
        // come by now. The wait also uses up what is pending, and the next row starts with nothing
        // left over.
        mCoordinator->camera->setPosition(Vector(focal += 1.0f, 0, 0));
        bool again = false;
        ASSERT_TRUE(pumpUntil([&] {
            heard = received();
            // Gathers over all polls, because the part could come in an earlier message than the
            // camera; the message with the camera is looked at too.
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

    // The numbers differ so that each can be traced to its place: y 4 comes from the pose, z 0.75
    // from the plane positions, 180 is the width.
    mRaw->setPlaneTransform(Rigid(Vector(3, 4, 5), zemMath::Quaternion()), Vector(0.25f, 0.5f, 0.75f), 180.0f);
    // Mask 2 carries the touch view mask alone: flags 2 and 8 are its bits 8 and 2.
    mRaw->setViewSettings(2 | 8 | 1, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 2);
    mRaw->sendLocalChanges();
    // Waits for both parts, since the width lands in the dataset and the flags in the touch view
    // template.
    ASSERT_TRUE(pumpUntil([&] { return dataset->getViewWidthMM() == 180.0f && touch->getFlags() == (8 | 2); }));
    EXPECT_NEAR(dataset->getPlaneTransform().getTranslation().y, 4.0f, 1e-3f);
    EXPECT_NEAR(mCoordinator->perAxis.z, 0.75f, 1e-3f);
    mProperties.store().setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

// A peer's lesson address opens in the lesson pane only as a web address
// or one of the program's lessons; anything else is dropped.
TEST_F(cSynchronizedStateClientTest, APeersLessonAddressOpensOnlyAsAWebAddressOrALesson) {
    makeUIManager();
    joinAndFollow();
    // The lesson lies below the application folder of the running test, so its address is built
    // here instead of being written out.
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
    // Has to equal the ShowLabels value that the test starts with. The first row then asks for
    // false, and its wait cannot end before the message is applied.
    bool labels = true;
    // Mirrors everything opened so far, and the whole list is compared each time. After the third
    // row it still holds two addresses, so a refused one that opened would show as an extra entry.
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
    // The exact comparison works because the same float is handed through without arithmetic.
    ASSERT_TRUE(pumpUntil([&] { return mCoordinator->skinOpacity == 0.4f; }));
    // The expected vector takes its length from the recorded one, so the number of calls is free
    // as long as each ran on the main thread.
    EXPECT_EQ(mCoordinator->skinOpacitySetOnMain,
              std::vector<bool>(mCoordinator->skinOpacitySetOnMain.size(), true));
}

}  // namespace
}  // namespace LumivorTest
