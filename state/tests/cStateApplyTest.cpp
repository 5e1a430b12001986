/*
 * A state is applied to a small environment, and the tests check both how the objects end up and
 * in what order they were changed. Listeners and services write into one shared log, the
 * completion can add its result there, and the log is compared with the expected lines. Flags
 * choose the parts. An apply to the active dataset runs at once between "begin update" and "end
 * update"; one that has to wait for a load calls its completion a second time later. A fixture of
 * its own covers prosections, whose activation can end after the apply has returned.
 */
#include "state/cState.h"

#include "state/readStateText.h"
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
#include "core/cExceptionBase.h"
#include "system/cThreadedProgressAction.h"
#include "system/cUUID.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Lumivor;
using namespace LumivorStateTest;
using zemCore::cString;
using zemVolumeApp::PinSetType;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

const zemMath::Color4<unsigned char> kRed(255, 0, 0, 255);
const zemMath::Color4<unsigned char> kBlue(0, 0, 255, 255);
const zemMath::Color4<unsigned char> kGreen(0, 255, 0, 255);

// The dataset hands out its pins under a more general type, so they are cast down here. The cast
// gives null for a different kind of set, and the callers use the result unchecked.
std::shared_ptr<zemVolumeApp::cPinSet> datasetPinsOf(const cLumivorDataset& dataset) {
    return std::dynamic_pointer_cast<zemVolumeApp::cPinSet>(dataset.getDatasetPins());
}

// A state of dataset "a.one" with every part: object 2 hidden, structure 12
// moved, its dataset pin identified, colours for 12, 13 (the same object)
// and 40, and one user pin.
std::shared_ptr<cState> fullState(cStateTestEnvironment& environment) {
    auto state = std::make_shared<cState>();
    state->setDatasetReference(environment.one->getReference());
    const auto& model = environment.one->getStateModel();
    // The live model serves as the source: object 2 is hidden, the model captured, and everything
    // shown again. Without the last step the apply would find object 2 hidden already and the
    // visibility check would prove nothing.
    model->getObjectStateModel()->setVisible(2, false);
    auto structures = std::make_shared<zemMorphidex::cMorphidexStateModelState>();
    structures->capture(model);
    model->getObjectStateModel()->setAllVisible(true);
    // Set on the captured copy, so the dataset's own models have not moved yet. Structure 12
    // belongs to model 0, which is where the tests expect the translation 1,2,3.
    structures->getTransforms()[12] = Transform(zemMath::Vector3<float>(1, 2, 3), zemMath::Quaternion());
    structures->getIdentifiedPins() = {12};
    state->setStructureState(structures);
    auto colors = std::make_shared<cCustomColorState>();
    colors->colors = {{12, kRed}, {13, kBlue}, {40, kGreen}};
    state->setCustomColorState(colors);
    auto view = std::make_shared<cViewState>(ViewMode::Classic);
    view->setMainView(ViewKind::Coronal);
    state->setViewState(view);
    auto view3D = std::make_shared<c3DState>();
    view3D->position = {1, 2, 3};
    view3D->target = {0, 0, 0};
    view3D->up = {0, 0, 1};
    view3D->centerOfRotation = {4, 5, 6};
    view3D->skinOpacity = 0.5f;
    state->set3DState(view3D);
    auto crossSections = std::make_shared<cMPRState>();
    crossSections->transform = Transform(zemMath::Vector3<float>(7, 8, 9), zemMath::Quaternion());
    crossSections->viewWidthMM = 250.0f;
    state->setMPRState(crossSections);
    auto planes = std::make_shared<cPlanesState>();
    // Axis, draw state, clip state and view width. The first entry therefore gives the log lines
    // "plane 0 3" and "axis 0 100" and turns clipping on for plane 0.
    planes->planes = {{0, 3, 1, 100.0f}, {1, 1, 0, 110.0f}, {2, 2, 0, 120.0f}};
    state->setPlanesState(planes);
    auto userPins = std::make_shared<cPinState>(PinSetType::User3D);
    userPins->pins.push_back(std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, 40, nullptr));
    state->setUserPinState(userPins);
    // Set to Content because a state with another status, such as Empty or LinkOnly, ends its
    // apply without touching anything.
    state->setStatus(StateStatus::Content);
    return state;
}

// The changes of the application's objects, into the services' log beside
// the coordinator's calls, and the state's end.
void watch(cStateTestEnvironment& environment, cState& state) {
    auto& log = environment.services->log;
    const auto& dataset = *environment.one;
    dataset.getColorTable()->colorsChanged.addListener(7, [&log](const zemMorphidex::ColorMap&) { log.push_back("colours"); });
    environment.one->modelTransformChanged.addListener(
        7, [&log](unsigned index, const Transform&, const Transform&) { log.push_back("transform " + std::to_string(index)); });
    dataset.getStateModel()->stateChanged.addListener(7, [&log](const zemMorphidex::cMorphidexStateModelEvent&) {
        log.push_back("structures");
    });
    datasetPinsOf(dataset)->pinsDidChange.addListener(
        7, [&log](zemCore::ListChangeType, const std::shared_ptr<zemVolumeApp::cPin>&) { log.push_back("dataset pins"); });
    // Only the draw state is watched. A change of the clip state leaves no line, so the tests read
    // it from the plane instead.
    for (const auto& plane : environment.services->planes)
        plane->drawStateChanged.addListener(7, [&log](zemVolumeApp::cPlane& changed, zemVolumeApp::PlaneDrawState state,
                                                      zemVolumeApp::PlaneDrawState) {
            log.push_back("plane " + std::to_string(changed.getAxis()) + " " + std::to_string(static_cast<int>(state)));
        });
    environment.services->pinManager->getPinSet(PinSetType::User3D)
        ->pinsDidChange.addListener(7, [&log](zemCore::ListChangeType, const std::shared_ptr<zemVolumeApp::cPin>&) {
            log.push_back("user pins");
        });
    state.applied.addListener(7, [&log] { log.push_back("applied"); });
}

// The log with runs of one line (a pin set announces each pin) told once.
std::vector<std::string> steps(std::vector<std::string> log) {
    log.erase(std::unique(log.begin(), log.end()), log.end());
    return log;
}

// Both vectors are held by reference and must outlive the state's wait, since the completion may
// be called again long after apply has returned. Writing into the shared log also fixes the place
// of the completion, after "end update" and "applied".
cState::Completion recordCompletion(std::vector<std::string>& log, std::vector<int>& results) {
    return [&log, &results](StateApplyResult result) {
        log.push_back("completion " + std::to_string(static_cast<int>(result)));
        results.push_back(static_cast<int>(result));
    };
}

struct sStep {
    const char* line;
    // The flag that brings the line; 0 for every application.
    std::uint32_t flag;
};

// The order is part of the contract: AppliesThePartsInOrderAndLeavesOutEachFlagsPart filters this
// table by flag and compares the rest line by line. A step added to the apply needs its line here
// at the place where it runs.
const sStep kFullSteps[] = {
    {"begin update", 0},
    {"colours", StateApplyFlag::CustomColors},
    {"transform 0", StateApplyFlag::ModelTransforms},
    {"structures", StateApplyFlag::Structures},
    {"dataset pins", StateApplyFlag::UserPins},
    {R"(view "classic:coronal")", StateApplyFlag::ViewLayout},
    {"camera 1,2,3", StateApplyFlag::ThreeDView},
    {"centre 4,5,6", StateApplyFlag::ThreeDView},
    {"opacity 0.5", StateApplyFlag::ThreeDView},
    {"property 3 7,8,9", StateApplyFlag::CrossSectionView},
    {"property 6 250", StateApplyFlag::CrossSectionView},
    {"plane 0 3", StateApplyFlag::Planes},
    {"axis 0 100", StateApplyFlag::Planes},
    {"plane 1 1", StateApplyFlag::Planes},
    {"axis 1 110", StateApplyFlag::Planes},
    {"plane 2 2", StateApplyFlag::Planes},
    {"axis 2 120", StateApplyFlag::Planes},
    {"user pins", StateApplyFlag::UserPins},
    {"reset prosection view false", StateApplyFlag::Prosection},
    {"end update", 0},
    {"applied", 0},
    {"completion 0", 0},
};

// The dataset pins are recognised by their text because their flag, UserPins, also stands on the
// "user pins" line, which comes later and does not depend on the structures.
bool inStructureBlock(const sStep& step) {
    return step.flag == StateApplyFlag::CustomColors || step.flag == StateApplyFlag::ModelTransforms ||
           step.flag == StateApplyFlag::Structures || std::string(step.line) == "dataset pins";
}

TEST(cStateApplyTest, AppliesThePartsInOrderAndLeavesOutEachFlagsPart) {
    // The leading 0 takes no flag away and so tests the complete list. The other rounds leave out
    // one part at a time.
    const std::uint32_t bits[] = {0,
                                  StateApplyFlag::Structures,
                                  StateApplyFlag::ModelTransforms,
                                  StateApplyFlag::CustomColors,
                                  StateApplyFlag::ThreeDView,
                                  StateApplyFlag::CrossSectionView,
                                  StateApplyFlag::ViewLayout,
                                  StateApplyFlag::Planes,
                                  StateApplyFlag::UserPins,
                                  StateApplyFlag::Prosection};
    for (const std::uint32_t off : bits) {
        SCOPED_TRACE("without flag " + std::to_string(off));
        // A fresh environment for each round: what one apply has coloured, moved or hidden would
        // otherwise hide or add events in the next.
        cStateTestEnvironment environment;
        const auto state = fullState(environment);
        watch(environment, *state);
        const std::uint32_t flags = StateApplyFlag::AllButSwitch & ~off;
        std::vector<int> results;
        state->apply(recordCompletion(environment.services->log, results), flags, false);

        std::vector<std::string> expected;
        for (const sStep& step : kFullSteps) {
            if (step.flag != 0 && (flags & step.flag) == 0) continue;
            // The Structures flag governs its whole block. Without it the colours, transforms and
            // dataset pins are skipped although their own flags are set.
            if (inStructureBlock(step) && (flags & StateApplyFlag::Structures) == 0) continue;
            expected.push_back(step.line);
            // Without the structure block the moved models go back.
            if (std::string(step.line) == "begin update" && (flags & StateApplyFlag::Structures) == 0)
                expected.push_back("reset model transforms true");
        }
        EXPECT_EQ(steps(environment.services->log), expected);
        EXPECT_EQ(results, std::vector<int>{0});
        EXPECT_EQ(environment.manager->getActiveDataset(), environment.one);
    }
}

TEST(cStateApplyTest, PutsBackColoursTransformsStructuresAndPins) {
    cStateTestEnvironment environment;
    const auto state = fullState(environment);
    auto& dataset = *environment.one;
    state->apply([](StateApplyResult) {}, StateApplyFlag::AllButSwitch, false);

    // Structures 12 and 13 share object 1: the smaller id's colour wins.
    const auto& colors = dataset.getColorTable()->getCustomColors();
    // Three entries in the state become two colours in the table, which is keyed by object: 12 and
    // 13 both fall on object 1, and 40 on object 2.
    EXPECT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors.at(1), kRed);
    EXPECT_EQ(colors.at(2), kGreen);
    EXPECT_EQ(dataset.getModelTransform(0).getTranslation(), zemMath::Vector3<float>(1, 2, 3));
    EXPECT_FALSE(dataset.getStateModel()->getObjectStateModel()->isVisible(2));
    std::vector<std::string> labels;
    datasetPinsOf(dataset)->forEachPin([&labels](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
        labels.push_back(pin->getPinId().toStdString() + (pin->isTextVisible() ? " shown" : " hidden"));
    });
    // The set's order is its own.
    std::sort(labels.begin(), labels.end());
    // Only structure 12 was listed as identified, so the label of its pin is shown and those of
    // the two pins of 40 are hidden.
    EXPECT_EQ(labels, (std::vector<std::string>{"P-12 shown", "P-40 hidden", "P-40B hidden"}));
    EXPECT_EQ(environment.services->planes[0]->getClipState(), zemVolumeApp::PlaneClipState::Enabled);

    // The user pins are copies: editing the shown pin leaves the state alone.
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> shown;
    environment.services->pinManager->getPinSet(PinSetType::User3D)
        ->forEachPin([&shown](const std::shared_ptr<zemVolumeApp::cPin>& pin) { shown.push_back(pin); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], state->getUserPinState()->pins[0]);
    shown[0]->setStructureId(12);
    EXPECT_EQ(state->getUserPinState()->pins[0]->getStructureId(), 40);

    // Without a colour part the custom colours go; with the colour flag off
    // they stay.
    state->setCustomColorState(nullptr);
    // The state now lacks colours, but the colour flag is off, so the two colours from the first
    // apply must survive. The next call sets the flag and empties the table.
    state->apply([](StateApplyResult) {}, StateApplyFlag::Structures, false);
    EXPECT_EQ(dataset.getColorTable()->getCustomColors().size(), 2u);
    state->apply([](StateApplyResult) {}, StateApplyFlag::Structures | StateApplyFlag::CustomColors, false);
    EXPECT_TRUE(dataset.getColorTable()->getCustomColors().empty());

    // Without the user-pins property neither pins nor labels change.
    environment.services->userPinsEnabled = false;
    state->setUserPinState(nullptr);
    // With the property on, an empty list would hide the label of P-12, and the missing user pins
    // would leave nothing to show. Both being unchanged afterwards proves that the property blocks
    // the two steps.
    state->getStructureState()->getIdentifiedPins().clear();
    state->apply([](StateApplyResult) {}, StateApplyFlag::AllButSwitch, false);
    EXPECT_TRUE(datasetPinsOf(dataset)->findPinByUuid(zemUtilities::cUUID(cString("P-12")))->isTextVisible());
    shown.clear();
    environment.services->pinManager->getPinSet(PinSetType::User3D)
        ->forEachPin([&shown](const std::shared_ptr<zemVolumeApp::cPin>& pin) { shown.push_back(pin); });
    EXPECT_EQ(shown.size(), 1u);
}

TEST(cStateApplyTest, SkipsATransformWithoutAModelAndResetsWhatTheStateLacks) {
    cStateTestEnvironment environment;
    const auto state = fullState(environment);
    // Structure 77 maps to object 5, which has no model here.
    state->getStructureState()->getTransforms()[77] = Transform(zemMath::Vector3<float>(5, 5, 5), zemMath::Quaternion());
    state->apply([](StateApplyResult) {}, StateApplyFlag::AllButSwitch, false);
    EXPECT_EQ(environment.one->getModelTransform(0).getTranslation(), zemMath::Vector3<float>(1, 2, 3));
    // Just the model of structure 12 counts as moved. The transform of structure 77 is dropped
    // without an error and does not stop the steps after it.
    EXPECT_EQ(environment.one->getMovedModels().count(), 1u);
    EXPECT_EQ(environment.services->viewState, *state->getViewState());

    // No planes part: every plane hidden and unclipped, widths 0.
    state->setPlanesState(nullptr);
    environment.services->log.clear();
    state->apply([](StateApplyResult) {}, StateApplyFlag::Planes, false);
    for (const auto& plane : environment.services->planes) {
        EXPECT_EQ(plane->getDrawState(), zemVolumeApp::PlaneDrawState::Hidden);
        EXPECT_EQ(plane->getClipState(), zemVolumeApp::PlaneClipState::Disabled);
    }
    // Only services write here, as watch() was not called: the planes change without a line of
    // their own. The widths are still passed on, as 0 for each axis.
    EXPECT_EQ(environment.services->log,
              (std::vector<std::string>{"begin update", "axis 0 0", "axis 1 0", "axis 2 0", "end update"}));

    // An empty transform map and the transform flag: the models go back.
    state->getStructureState()->getTransforms().clear();
    environment.services->log.clear();
    state->apply([](StateApplyResult) {}, StateApplyFlag::Structures | StateApplyFlag::ModelTransforms, false);
    // Index 1 is the line after "begin update". An empty map therefore means putting moved models
    // back and not leaving them where they are.
    EXPECT_EQ(environment.services->log[1], "reset model transforms true");
}

TEST(cStateApplyTest, ViewPartsTheDocumentLacksLeaveTheViewsAsTheyAre) {
    cStateTestEnvironment environment;
    // As a dataset's default state often is: its structures and nothing of
    // the views.
    const auto state = readStateText(R"({"version": "3.0", "state": {"anatomy": {"visible": [12]}}})", cString("test"));
    // The reader creates both view parts although the text names neither, so their presence says
    // nothing. What they hold decides whether they are applied.
    ASSERT_TRUE(state && state->get3DState() && state->getMPRState());
    EXPECT_FALSE(state->placesCamera());
    state->apply([](StateApplyResult) {}, StateApplyFlag::ThreeDView | StateApplyFlag::CrossSectionView, false);
    // The flags are set and the parts exist, yet the update stays empty: an unset camera, pose or
    // width must not overwrite the current views.
    EXPECT_EQ(environment.services->log, (std::vector<std::string>{"begin update", "end update"}));

    // A part with only the pose, or only the width, applies what it holds.
    state->getMPRState()->transform = Transform(zemMath::Vector3<float>(7, 8, 9), zemMath::Quaternion());
    environment.services->log.clear();
    state->apply([](StateApplyResult) {}, StateApplyFlag::CrossSectionView, false);
    EXPECT_EQ(environment.services->log, (std::vector<std::string>{"begin update", "property 3 7,8,9", "end update"}));
    // A quaternion of four zeros is no rotation at all and marks the pose as absent. An identity
    // quaternion would count as a pose and bring back the "property 3" line.
    state->getMPRState()->transform = Transform(zemMath::Vector3<float>(), zemMath::Quaternion(0, 0, 0, 0));
    state->getMPRState()->viewWidthMM = 250.0f;
    environment.services->log.clear();
    state->apply([](StateApplyResult) {}, StateApplyFlag::CrossSectionView, false);
    EXPECT_EQ(environment.services->log, (std::vector<std::string>{"begin update", "property 6 250", "end update"}));
    // A position alone is enough for the state to count as placing the camera; target and up
    // vector are not set here.
    state->get3DState()->position = {1, 2, 3};
    EXPECT_TRUE(state->placesCamera());
}

TEST(cStateApplyTest, AStateWithoutContentOrDatasetAppliesNothing) {
    const StateStatus statuses[] = {StateStatus::LinkOnly, StateStatus::Empty, StateStatus::NotTakenOver};
    for (const StateStatus status : statuses) {
        SCOPED_TRACE(static_cast<int>(status));
        cStateTestEnvironment environment;
        const auto state = fullState(environment);
        state->setStatus(status);
        bool applied = false;
        state->applied.addListener(1, [&applied] { applied = true; });
        std::vector<int> results;
        // The completion gets 1 in the very call, and not even an empty update is begun, so the
        // log holds the completion's line and nothing else.
        state->apply(recordCompletion(environment.services->log, results), true, true);
        EXPECT_EQ(results, std::vector<int>{1});
        EXPECT_EQ(environment.services->log, std::vector<std::string>{"completion 1"});
        EXPECT_FALSE(applied);
    }

    cStateTestEnvironment environment;
    const auto state = fullState(environment);
    // The status is fine here, but no dataset with this reference is registered. That gives result
    // 2, not the 1 of a state without content.
    state->setDatasetReference(zemImaging::cDatasetReference(cString("z.missing"), zemCore::cVersion()));
    std::vector<int> results;
    state->apply(recordCompletion(environment.services->log, results), true, false);
    EXPECT_EQ(results, std::vector<int>{2});
    EXPECT_EQ(environment.services->log, std::vector<std::string>{"completion 2"});
}

TEST(cStateApplyTest, EndsTheUpdateWhenAStepThrows) {
    cStateTestEnvironment environment;
    const auto state = fullState(environment);
    // Makes the view step throw, which runs in the middle of the update, after the structure block
    // and before the camera.
    environment.services->refuseViewState = true;
    std::vector<int> results;
    EXPECT_THROW(state->apply(recordCompletion(environment.services->log, results), StateApplyFlag::AllButSwitch, false),
                 zemCore::cExceptionBase);
    // The update is closed while the exception passes through, or the application would stay in
    // its update state. The completion is not called, so a caller learns of the failure by the
    // exception alone.
    EXPECT_EQ(environment.services->log.back(), "end update");
    EXPECT_TRUE(results.empty());
}

TEST(cStateApplyTest, WaitsForADatasetThatLoadsFirst) {
    cStateTestEnvironment environment;
    auto state = fullState(environment);
    // The second dataset is neither active nor loaded, so the apply has to start a load and keep
    // the state until it ends.
    state->setDatasetReference(environment.two->getReference());
    auto& log = environment.services->log;
    state->applied.addListener(7, [&log] { log.push_back("applied"); });
    std::vector<int> results;
    state->apply(recordCompletion(log, results), true, false);
    // The same completion is called twice: at once with 1, as nothing has been applied yet, and
    // with 0 after the load. A caller must not take the first 1 as final.
    EXPECT_EQ(results, std::vector<int>{1});
    // Has to be off by the time apply returns, while the load is still to finish, so that the
    // dataset's initial state does not compete with the one waiting.
    EXPECT_FALSE(environment.two->getApplyInitialState());
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    EXPECT_EQ(environment.manager->getActiveDataset(), environment.two);
    // The state was captured from the first dataset. Object 2 hidden in the second one shows that
    // the content was really applied after the load.
    EXPECT_EQ(environment.two->getStateModel()->getObjectStateModel()->isVisible(2), false);
    EXPECT_NE(std::find(log.begin(), log.end(), "applied"), log.end());
    // The wait is over: the state is held only here.
    EXPECT_EQ(state.use_count(), 1);
}

TEST(cStateApplyTest, ADeferralEndsWhenAnotherDatasetBecomesCurrent) {
    cStateTestEnvironment environment;
    // Takes a file away that the load needs, so the dataset does not become ready and the waiting
    // state cannot be applied.
    std::filesystem::remove(environment.scratch / "two/color.vol");
    auto state = fullState(environment);
    state->setDatasetReference(environment.two->getReference());
    std::vector<int> results;
    state->apply(recordCompletion(environment.services->log, results), true, false);
    ASSERT_TRUE(lumivorTesting::pumpUntil([] { return !zemUtilities::cThreadedProgressAction::isRunning(); }));
    // The failed load alone does not end the wait: the completion has had its first call and no
    // other. Only the dataset chosen next settles it, with result 2, and releases the state.
    EXPECT_EQ(results, std::vector<int>{1});
    environment.manager->setActiveDataset(environment.one);
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<int>{1, 2}));
    EXPECT_EQ(state.use_count(), 1);
}

// Counts the announcements of prosection changes, because an activation ends some time after the
// call that starts it. The environment is declared first, so the constructor can fetch the series
// from it, and it is destroyed last.
class cStateProsectionApplyTest : public testing::Test {
protected:
    cStateProsectionApplyTest() {
        series = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(
            environment.manager->findProsectionSeries(cString("org.series")));
        // An empty set for the user's prosection pins has to be registered first: the state adds
        // its pins there, and userProsectionPins counts them.
        environment.services->pinManager->registerPinSet(
            std::make_shared<zemVolumeApp::cPinSet>(cString("UserProsectionPins"), PinSetType::UserProsection, nullptr,
                                                    nullptr),
            PinSetType::UserProsection);
        environment.manager->prosectionChanged.addListener(
            9, [this](const cDatasetManager::Prosection&) { ++announcements; });
    }
    // The listener holds this object, so a running load must finish and announce itself here,
    // while the members still exist.
    ~cStateProsectionApplyTest() override {
        lumivorTesting::pumpUntil([] { return !zemUtilities::cThreadedProgressAction::isRunning(); });
    }

    void show(const std::shared_ptr<zemVolumeApp::cProsection>& prosection) {
        // Waits for one announcement more than before and not for a fixed number, so the helper
        // can be called at any point of a test.
        const int before = announcements;
        environment.manager->activateProsection(series, prosection, false, 1);
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements > before; }));
        ASSERT_EQ(environment.manager->getActiveProsection(), prosection);
    }

    // A state of only a prosection part naming it, with the pin H-2 and its
    // label hidden, and one user pin.
    std::shared_ptr<cState> prosectionState(const char* identifier, const char* version) {
        auto state = std::make_shared<cState>();
        auto part = std::make_shared<cProsectionState>();
        part->identifier = cString(identifier);
        part->version = zemCore::cVersion(cString(version));
        part->position = {9, 9, 9};
        zemVolumeApp::cPin pin(PinSetType::Prosection, 40, nullptr);
        // Written in lower case on purpose, while the prosection's pin is looked up as "H-2": the
        // ids must match regardless of case.
        pin.setPinId(cString("h-2"));
        pin.setTextVisible(false);
        part->pins.push_back(pin);
        part->userPins = std::make_shared<cPinState>(PinSetType::UserProsection);
        part->userPins->pins.push_back(std::make_shared<zemVolumeApp::cPin>(PinSetType::UserProsection, 12, nullptr));
        state->setProsectionState(part);
        state->setStatus(StateStatus::Content);
        return state;
    }

    std::size_t userProsectionPins() {
        std::size_t count = 0;
        environment.services->pinManager->getPinSet(PinSetType::UserProsection)
            ->forEachPin([&count](const std::shared_ptr<zemVolumeApp::cPin>&) { ++count; });
        return count;
    }

    cStateTestEnvironment environment;
    std::shared_ptr<zemVolumeApp::cProsectionSeries> series;
    int announcements = 0;
};

TEST_F(cStateProsectionApplyTest, ShowsThePinsAndCameraOfTheActiveProsection) {
    const auto heart = series->findProsection(cString("heart"));
    show(heart);
    // The identifier is the series' name, a dot and the prosection's name. The version "2.1.0" is
    // accepted here just as "2.1" is in the last test, while "2.2" is refused.
    const auto state = prosectionState("org.series.heart", "2.1.0");
    environment.services->log.clear();
    const int before = announcements;
    state->apply([](StateApplyResult) {}, StateApplyFlag::Prosection, false);
    EXPECT_EQ(environment.services->log,
              (std::vector<std::string>{"begin update", "prosection camera 9,9,9", "end update"}));
    // Pins that the state does not list are hidden. H-2 is listed and shown, with its label hidden
    // as stored.
    EXPECT_FALSE(heart->findPin(zemUtilities::cUUID(cString("H-1")))->isVisible());
    const auto shown = heart->findPin(zemUtilities::cUUID(cString("H-2")));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isTextVisible());
    EXPECT_EQ(userProsectionPins(), 1u);
    // The prosection was active already, so it must not be activated again: that would start
    // another load and announce it.
    EXPECT_EQ(announcements, before);

    // Without the prosection flag only the camera.
    environment.services->log.clear();
    // No flag is set, yet the camera is still placed, since the prosection shown is the one the
    // state names. The part's flag governs the pins and the activation, not the camera.
    state->apply([](StateApplyResult) {}, 0u, false);
    EXPECT_EQ(environment.services->log,
              (std::vector<std::string>{"begin update", "prosection camera 9,9,9", "end update"}));
}

TEST_F(cStateProsectionApplyTest, AnotherSeriesVersionChangesNothing) {
    const auto state = prosectionState("org.series.heart", "2.2");
    environment.services->log.clear();
    state->apply([](StateApplyResult) {}, StateApplyFlag::Prosection, false);
    EXPECT_EQ(environment.services->log, (std::vector<std::string>{"begin update", "end update"}));
    // Checked besides the log because an activation runs in the background: a load started by
    // mistake would leave no line in the update.
    EXPECT_FALSE(zemUtilities::cThreadedProgressAction::isRunning());
    EXPECT_EQ(environment.manager->getActiveProsection(), nullptr);
}

TEST_F(cStateProsectionApplyTest, StartsTheActivationAndAddsTheUserPinsWhenItIsAnnounced) {
    auto state = prosectionState("org.series.lung", "2.1");
    std::vector<int> results;
    state->apply([&results](StateApplyResult result) { results.push_back(static_cast<int>(result)); },
                 StateApplyFlag::Prosection, false);
    // The completion reports success before the prosection is there. It tells that the state was
    // applied and the activation started, not that the load has ended, so the user pins are still
    // missing.
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(userProsectionPins(), 0u);
    // The listener holds the part: the state may go meanwhile.
    state.reset();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements > 0; }));
    EXPECT_EQ(environment.manager->getActiveProsection(), series->findProsection(cString("lung")));
    EXPECT_EQ(userProsectionPins(), 1u);
    // Only once.
    environment.services->pinManager->getPinSet(PinSetType::UserProsection)->removeAllPins();
    show(series->findProsection(cString("heart")));
    EXPECT_EQ(userProsectionPins(), 0u);
}

}  // namespace
