/*
 * Drives a cState against a recording application: captures what the application shows, applies
 * the result and captures again. setUpApplication writes one of two differing variants into the
 * shared environment, so a state taken from variant 0 can be applied over variant 1 and must bring
 * variant 0 back. expectSameParts then compares the two captured states part by part. The other
 * tests pin down when a capture must leave the state as it was and which parts it keeps or drops.
 */
#include "state/cState.h"

#include "state/tests/StateTestSupport.h"

#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"
#include "termdb/cColorTable.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexStateModelState.h"
#include "system/cThreadedProgressAction.h"
#include "system/cUUID.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Lumivor;
using namespace LumivorStateTest;
using zemCore::cString;
using zemVolumeApp::PinSetType;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

std::shared_ptr<zemVolumeApp::cPinSet> userPinsOf(cRecordingStateServices& services) {
    return services.pinManager->getPinSet(PinSetType::User3D);
}

// Gives the application a view to capture; a second variant gives another.
void setUpApplication(cStateTestEnvironment& environment, int variant) {
    // Variant 0 hides object 2 and variant 1 hides object 1. Making everything visible first keeps
    // a second call from adding its hidden object to that of the first.
    auto& services = *environment.services;
    auto& dataset = *environment.one;
    const auto& objects = dataset.getStateModel()->getObjectStateModel();
    objects->setAllVisible(true);
    objects->setVisible(variant == 0 ? 2 : 1, false);
    dataset.setModelTransform(0, Transform(zemMath::Vector3<float>(float(variant), 2, 3), zemMath::Quaternion()));
    // The colour is set in both variants and then cleared in variant 1, so variant 0 ends with one
    // custom colour and variant 1 with none.
    dataset.getColorTable()->setCustomColors({{1, zemMath::Color4<unsigned char>(9, 8, 7, 255)}});
    if (variant != 0) dataset.getColorTable()->clearCustomColors();
    std::dynamic_pointer_cast<zemVolumeApp::cPinSet>(dataset.getDatasetPins())
        ->forEachPin([variant](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
            // The two comparisons swap the labelled pins between the variants. A pin of 12 gives
            // false == true in variant 0, so its text is hidden, and false == false in variant 1,
            // so it is shown; pins of 40 go the other way.
            pin->setTextVisible((pin->getStructureId() == 40) == (variant == 0));
        });
    services.camera = {{float(variant), 5, 5}, {0, 0, 0}, {0, 1, 0}, 40.0f, 30.0f};
    services.center = {1, 1, float(variant)};
    services.skinOpacity = variant == 0 ? 0.25f : 1.0f;
    services.pose = Transform(zemMath::Vector3<float>(3, float(variant), 3), zemMath::Quaternion(0, 0, 0.6f, 0.8f));
    // The sum has to stay a float: the capture casts this value to its exact type, and a double
    // here makes it throw, as the failing-read test shows.
    services.viewWidth = 180.0f + float(variant);
    services.planes[0]->setDrawState(variant == 0 ? zemVolumeApp::PlaneDrawState::Image : zemVolumeApp::PlaneDrawState::Filled);
    services.planes[0]->setClipState(zemVolumeApp::PlaneClipState::Inverted);
    services.axisValues = {{0, 50.0f + float(variant)}, {1, 60.0f}, {2, 70.0f}};
    services.viewState = cViewState(variant == 0 ? ViewMode::Classic : ViewMode::Touch);
    // Both variants use the same pin set, so the pins of an earlier call must go first.
    userPinsOf(services)->removeAllPins();
    auto shown = std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, 40, nullptr);
    shown->setVisible(true);
    shown->setPosition({float(variant), 1, 2});
    // The pin of 12 is never made visible. It is there so that a capture which also took hidden
    // pins would yield a second entry.
    userPinsOf(services)->addPins({shown, std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, 12, nullptr)});
}

// Gives pins as text such as "40 at 0,1,2", so that two states holding separate pin objects can be
// compared by value. Only structure and position take part.
std::vector<std::string> pinsOf(const cPinState& part) {
    std::vector<std::string> pins;
    for (const auto& pin : part.pins)
        pins.push_back(std::to_string(pin->getStructureId()) + " at " + text(pin->getPosition()));
    return pins;
}

// Compares values, not pointers, since each state holds its own parts. Apart from the prosection,
// which is compared only by being present or absent, every part is dereferenced unchecked, so both
// states must have them all.
void expectSameParts(const cState& a, const cState& b) {
    EXPECT_EQ(a.getDatasetReference().getIdentifier(), b.getDatasetReference().getIdentifier());
    EXPECT_EQ(a.getStructureState()->toJson().dump(), b.getStructureState()->toJson().dump());
    EXPECT_EQ(a.getStructureState()->getIdentifiedPins(), b.getStructureState()->getIdentifiedPins());
    EXPECT_EQ(*a.get3DState(), *b.get3DState());
    EXPECT_EQ(a.getMPRState()->transform.getTranslation(), b.getMPRState()->transform.getTranslation());
    EXPECT_TRUE(zemMath::Quaternion::isEquivalent(a.getMPRState()->transform.getRotation(),
                                                  b.getMPRState()->transform.getRotation()));
    EXPECT_EQ(a.getMPRState()->viewWidthMM, b.getMPRState()->viewWidthMM);
    EXPECT_EQ(a.getPlanesState()->planes, b.getPlanesState()->planes);
    EXPECT_EQ(pinsOf(*a.getUserPinState()), pinsOf(*b.getUserPinState()));
    EXPECT_EQ(*a.getViewState(), *b.getViewState());
    EXPECT_EQ(a.getCustomColorState()->colors, b.getCustomColorState()->colors);
    EXPECT_EQ(a.getProsectionState() == nullptr, b.getProsectionState() == nullptr);
}

TEST(cStateCaptureTest, CapturesTheApplicationAndGivesItBackThroughApply) {
    cStateTestEnvironment environment;
    setUpApplication(environment, 0);
    auto first = std::make_shared<cState>();
    first->setName(cString("Mine"));
    // The identifier is noted before the capture, which must fill the state without giving it a
    // new identity or name.
    const cString identifier = first->getIdentifier();
    std::vector<int> changes;
    first->changed.addListener(1, [&changes](StateType type) { changes.push_back(static_cast<int>(type)); });
    // Statuses share one list with the part types, so that their order relative to each other is
    // checked. They are stored as -value - 1 to stay negative: status 0 becomes -1 and cannot be
    // mistaken for a type.
    first->statusChanged.addListener(1, [&changes](StateStatus status) { changes.push_back(-static_cast<int>(status) - 1); });
    first->captureFromApplication();

    EXPECT_EQ(changes, (std::vector<int>{128, -1, 16}));
    EXPECT_EQ(first->getStatus(), StateStatus::Content);
    EXPECT_EQ(first->getIdentifier(), identifier);
    EXPECT_EQ(first->getName(), cString("Mine"));
    EXPECT_FALSE(first->getCreated().isNull());
    EXPECT_EQ(first->getDatasetReference().getIdentifier(), cString("a.one"));
    // Labels shown on both pins of 40, hidden on 12.
    EXPECT_EQ(first->getStructureState()->getIdentifiedPins(), (std::vector<std::uint16_t>{40, 40}));
    // Object 1 stands for structures 12 and 13: the model's transform and
    // the object's colour go to the smaller id.
    ASSERT_EQ(first->getStructureState()->getTransforms().size(), 1u);
    EXPECT_EQ(first->getStructureState()->getTransforms().begin()->first, 12);
    EXPECT_EQ(first->getCustomColorState()->colors.size(), 1u);
    EXPECT_EQ(first->getCustomColorState()->colors.begin()->first, 12);
    EXPECT_EQ(first->get3DState()->skinOpacity, 0.25f);
    EXPECT_EQ(first->getPlanesState()->planes[0], (sPlaneRecord{0, 3, 2, 50.0f}));
    // Only the shown user pin, as a copy.
    EXPECT_EQ(pinsOf(*first->getUserPinState()), std::vector<std::string>{"40 at 0,1,2"});
    EXPECT_FALSE(first->getProsectionState());

    // Without this change to the other variant, the comparison below would pass even if apply did
    // nothing.
    setUpApplication(environment, 1);
    std::vector<int> results;
    first->apply([&results](StateApplyResult result) { results.push_back(static_cast<int>(result)); },
                 StateApplyFlag::AllButSwitch, false);
    // The result is checked straight after the call: apply must have reported exactly once before
    // it returned.
    ASSERT_EQ(results, std::vector<int>{0});
    auto second = std::make_shared<cState>();
    second->captureFromApplication();
    expectSameParts(*first, *second);

    // Only the events of the second capture count from here, and of these only the last is fixed.
    changes.clear();
    first->captureFromApplication();
    EXPECT_EQ(changes.back(), 16);
}

TEST(cStateCaptureTest, ChangesNothingWithoutADatasetOrWhenAReadFails) {
    cStateTestEnvironment environment;
    cState state;
    std::vector<int> changes;
    state.changed.addListener(1, [&changes](StateType type) { changes.push_back(static_cast<int>(type)); });
    const auto current = environment.services->currentDataset;
    environment.services->currentDataset = nullptr;
    state.captureFromApplication();
    EXPECT_EQ(state.getStatus(), StateStatus::Empty);
    EXPECT_TRUE(changes.empty());

    environment.services->currentDataset = current;
    // The pose is held as a std::any, so it takes an int without complaint and fails only when the
    // capture casts it to a transform.
    environment.services->pose = 5;
    EXPECT_THROW(state.captureFromApplication(), std::bad_any_cast);
    // A valid pose is put back so that the second failure can come only from the width, now a
    // double where a float is expected.
    environment.services->pose = Transform();
    environment.services->viewWidth = 300.0;
    EXPECT_THROW(state.captureFromApplication(), std::bad_any_cast);
    // Neither failed capture may leave a trace. This holds only if everything is read before the
    // first part is set or announced.
    EXPECT_EQ(state.getStatus(), StateStatus::Empty);
    EXPECT_TRUE(state.getCreated().isNull());
    EXPECT_TRUE(state.getDatasetReference().isEmpty());
    EXPECT_FALSE(state.getStructureState() || state.get3DState());
    EXPECT_TRUE(changes.empty());
}

TEST(cStateCaptureTest, KeepsTheUserPinsWhileTheyAreOffAndCapturesTheProsection) {
    cStateTestEnvironment environment;
    setUpApplication(environment, 0);
    // The application does have a shown user pin at this point. While user pins are off, the
    // capture must ignore it and leave this very object in the state, which is why pointers are
    // compared below.
    auto kept = std::make_shared<cPinState>(PinSetType::User3D);
    cState state;
    state.setUserPinState(kept);
    environment.services->userPinsEnabled = false;

    const auto series = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(
        environment.manager->findProsectionSeries(cString("org.series")));
    const auto heart = series->findProsection(cString("heart"));
    int announcements = 0;
    environment.manager->prosectionChanged.addListener(9, [&](const cDatasetManager::Prosection&) { ++announcements; });
    environment.manager->activateProsection(series, heart, false, 1);
    // Activation is announced through the main loop, so the loop must run before the pins and the
    // capture can rely on the prosection.
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements > 0; }));
    heart->findPin(zemUtilities::cUUID(cString("H-1")))->setVisible(true);
    heart->findPin(zemUtilities::cUUID(cString("H-2")))->setVisible(false);
    // Differs from the main camera at (0, 5, 5), so the captured position shows which of the two
    // cameras was read.
    environment.services->prosectionCamera.position = {7, 7, 7};

    state.captureFromApplication();
    EXPECT_EQ(state.getUserPinState(), kept);
    const auto part = state.getProsectionState();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->identifier, cString("org.series.heart"));
    EXPECT_EQ(part->version.toString(2), cString("2.1"));
    EXPECT_EQ(part->position, zemMath::Vector3<float>(7, 7, 7));
    ASSERT_EQ(part->pins.size(), 1u);
    EXPECT_EQ(part->pins[0].getPinId(), cString("H-1"));
    // No user pins on the prosection: no part for them.
    EXPECT_FALSE(part->userPins);

    // Applied to the application it names the active prosection again.
    heart->findPin(zemUtilities::cUUID(cString("H-2")))->setVisible(true);
    state.apply([](StateApplyResult) {}, StateApplyFlag::Prosection, false);
    EXPECT_FALSE(heart->findPin(zemUtilities::cUUID(cString("H-2")))->isVisible());
    EXPECT_FALSE(zemUtilities::cThreadedProgressAction::isRunning());

    // Deactivating is announced as well, hence the wait for a second announcement. Unlike the user
    // pins above, the old prosection part must then be dropped by the next capture.
    environment.manager->activateProsection(nullptr, nullptr, true, 0);
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements > 1; }));
    state.captureFromApplication();
    EXPECT_FALSE(state.getProsectionState());
}

}  // namespace
