/*
 * Changes made on planes, colour tables, the scene, pin sets and area events are turned into
 * history entries by an undo manager wired up as in the application, and the tests check that
 * undoing them puts the objects themselves back. The fixture fills the services first, creates the
 * manager last, and pumps the main loop wherever a switch or load ends later. Tests call
 * startRecording before the changes they count, because a fresh manager records nothing. History
 * size, cursor, group depth and labels are then read side by side, so that a stray or missing
 * entry shows.
 */
#include "state/cUndoManager.h"

#include "state/cApplicationUndoables.h"
#include "state/cApplicationUndoableProducers.h"
#include "state/tests/StateTestSupport.h"

#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "ui/menus/cMenuItem.h"
#include "volume/cDatasetManager.h"
#include "termdb/cColorTable.h"
#include "core/cGroupUndoable.h"
#include "core/text/LocalizedString.h"
#include "system/cThreadedProgressAction.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Lumivor;
using namespace LumivorStateTest;
using zemCore::cString;
using zemVolumeApp::PinSetType;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

const zemMath::Color4<unsigned char> kUndoRed(255, 0, 0, 255);

// The application with its areas, 3D scene and Edit menu items, and its undo
// manager made as the start-up makes it: recording resumed and the history
// cleared, unless told otherwise.
class cApplicationUndoTest : public testing::Test {
protected:
    cApplicationUndoTest() {
        auto& services = *environment.services;
        services.dissectionArea = std::make_shared<cRecordingDissectionArea>();
        for (std::int32_t axis = 0; axis < 3; ++axis)
            services.crossSectionAreas.push_back(std::make_shared<cTestCrossSectionArea>(axis));
        services.scene = std::make_shared<cTest3DScene>();
        // The service value and the scene start at the same opacity, and before the manager
        // exists. SkinOpacityLabelsCarryTheValues depends on this start: its oldest entry must
        // name 50%.
        services.skinOpacity = 0.5f;
        services.scene->setSkinOpacity(0.5f);
        for (const char* key : {"Undo", "Redo"})
            services.menuItems[key] = std::make_shared<zemUI::cMenuItem>(cString(key), zemUI::MenuItemKind::Plain);
        // Created last, so that the areas, the scene and the menu items are already among the
        // services when its constructor runs.
        services.undoManager = std::make_shared<cUndoManager>();
    }
    // The body runs before the environment member is destroyed, so a load that is still under way
    // can end while the objects it works on exist. The result of the wait is dropped: a timeout
    // here does not fail the test.
    ~cApplicationUndoTest() override {
        lumivorTesting::pumpUntil([] { return !zemUtilities::cThreadedProgressAction::isRunning(); });
    }

    // Clearing after the resume gives the test an empty history, so the sizes it expects count its
    // own changes only.
    void startRecording() {
        EXPECT_TRUE(manager().resumeRecording());
        manager().clear();
    }
    cUndoManager& manager() { return *environment.services->undoManager; }
    // Oldest entry first, so back() is the label of the latest one. Undone entries are listed too,
    // since undoing leaves them in the history.
    std::vector<std::string> undoLabels() {
        std::vector<std::string> labels;
        for (const auto& entry : manager().getHistory()) labels.push_back(entry->getUndoLabel().toStdString());
        return labels;
    }
    // What the Undo item shows when its menu opens.
    std::pair<bool, std::string> undoItem() {
        // Starts as true, the opposite of what an empty history must give: a false result can then
        // only come from the listener that fills in both variables.
        bool enabled = true;
        cString label;
        environment.services->menuItems["Undo"]->updateRequested.fire(enabled, label);
        return {enabled, label.toStdString()};
    }
    // Switches and waits until the dataset is the active one.
    void switchTo(const std::shared_ptr<cLumivorDataset>& dataset) {
        // A dataset that is already loaded becomes active within this call, and the wait below
        // ends at once; otherwise the loop has to run until the load is done. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        environment.manager->setActiveDataset(dataset);
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return environment.manager->getActiveDataset() == dataset; }));
    }
    // The areas were pushed in axis order, so the index is the axis. It is not checked and must be
    // 0 to 2.
    zemVolumeApp::cCrossSectionView& view(std::size_t axis) { return *environment.services->crossSectionAreas[axis]->view; }

    cStateTestEnvironment environment;
};

TEST_F(cApplicationUndoTest, RecordsNothingBeforeTheStartUpEnds) {
    auto& services = *environment.services;
    // This edit stays in force although it is not recorded. It is the value that the first
    // recorded entry must return to further down: Filled, not the state the plane had when the
    // environment was made.
    services.planes[0]->setDrawState(zemVolumeApp::PlaneDrawState::Filled);
    environment.one->getColorTable()->setCustomColor(1, kUndoRed);
    services.scene->setSkinOpacity(0.2f);
    EXPECT_FALSE(manager().canUndo());
    EXPECT_EQ(undoItem(), std::make_pair(false, std::string("Can't Undo")));
    EXPECT_EQ(manager().getRedoLabel(), zemCore::getLocalizedString(119));

    startRecording();
    services.planes[0]->setDrawState(zemVolumeApp::PlaneDrawState::Image);
    EXPECT_EQ(undoItem(), std::make_pair(true, zemCore::getLocalizedString(759).toStdString()));
    // Fired through the menu item instead of calling undo(), which also proves that the manager
    // listens to the item.
    services.menuItems["Undo"]->triggered.fire(*services.menuItems["Undo"]);
    EXPECT_EQ(services.planes[0]->getDrawState(), zemVolumeApp::PlaneDrawState::Filled);
    services.menuItems["Redo"]->triggered.fire(*services.menuItems["Redo"]);
    EXPECT_EQ(services.planes[0]->getDrawState(), zemVolumeApp::PlaneDrawState::Image);
    // Undo and redo only move the cursor. The entry stays, and setting the plane back and forth
    // has not recorded a second one.
    EXPECT_EQ(manager().getHistory().size(), 1u);
}

TEST_F(cApplicationUndoTest, ADatasetSwitchIsOneEntryThatUndoAndRedoTakeBackAndForth) {
    // Loaded already: the switch happens at once.
    environment.two->load(nullptr);
    startRecording();
    switchTo(environment.two);
    ASSERT_EQ(undoLabels(), std::vector<std::string>{"Undo Dataset Change"});
    // The setup of the new dataset joined the switch.
    EXPECT_GT(std::dynamic_pointer_cast<zemUtilities::cGroupUndoable>(manager().getHistory()[0])->getMembers().size(), 1u);
    manager().undo();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return environment.manager->getActiveDataset() == environment.one; }));
    manager().redo();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return environment.manager->getActiveDataset() == environment.two; }));
    EXPECT_EQ(manager().getHistory().size(), 1u);
    // The cursor counts the entries that are done. After undo and redo it is back at 1, equal to
    // the history size, so nothing is left to redo.
    EXPECT_EQ(manager().getCursor(), 1u);

    // Colours now go to the new dataset's table only.
    environment.one->getColorTable()->setCustomColor(1, kUndoRed);
    EXPECT_EQ(manager().getHistory().size(), 1u);
    // The manager has to move its listeners along with the switch. Had it stayed on the old table,
    // the edit above would have added an entry and this one none.
    environment.two->getColorTable()->setCustomColor(1, kUndoRed);
    EXPECT_EQ(undoLabels().back(), "Undo Highlight Color Changed");

    // Inside another action's group the switch keeps that group's labels.
    {
        // The group closes when the object leaves its scope, so its entry and label can be read
        // only after the block. Text 158 is the group's undo label and must win over the label of
        // the switch nested inside.
        cUndoGroup bookmark(158, 197);
        switchTo(environment.one);
    }
    EXPECT_EQ(undoLabels().back(), zemCore::getLocalizedString(158).toStdString());
    EXPECT_EQ(manager().getGroupDepth(), 0);
}

// With the dataset left unloaded, every switch loads: the load and the
// planes it moves are the switch's one entry, and the loads that undo and
// redo start record nothing, so that both histories stay.
TEST_F(cApplicationUndoTest, SwitchesThatLoadAreOneEntryEachAndTheirUndoKeepsBothHistories) {
    // With this set, a dataset is unloaded as soon as another one takes its place, so going back
    // to it means a real load and not the immediate switch of the test above.
    environment.application->unloadOnSwitch = true;
    writeStateTestDataset(environment.scratch / "three", "c.three");
    const auto three = openDataset(environment.scratch / "three");
    environment.manager->insertDataset(three, 2);
    startRecording();
    switchTo(environment.two);
    switchTo(three);
    const std::string undoSwitch = zemCore::getLocalizedString(121).toStdString();
    const std::string redoSwitch = zemCore::getLocalizedString(160).toStdString();
    const std::string cantUndo = zemCore::getLocalizedString(118).toStdString();
    const std::string cantRedo = zemCore::getLocalizedString(119).toStdString();
    ASSERT_EQ(undoLabels(), (std::vector<std::string>{undoSwitch, undoSwitch}));
    // Confirms the precondition of the steps below: the first undo returns to a dataset that must
    // be loaded again.
    EXPECT_EQ(environment.two->getLoadState(), DatasetLoadState::NotLoaded);

    // One undo or redo, the dataset that must be active after it, and the labels that the two menu
    // directions must then show.
    struct sStep {
        const char* what;
        bool undo;
        std::shared_ptr<cLumivorDataset> dataset;
        std::string undoLabel;
        std::string redoLabel;
    };
    // The cursor starts at 2 and goes 1, 0, 1, 2. At 0 nothing is left to undo, at 2 nothing to
    // redo, hence the two "can't" labels in the second and the last row.
    const sStep steps[] = {
        {"undo to two", true, environment.two, undoSwitch, redoSwitch},
        {"undo to one", true, environment.one, cantUndo, redoSwitch},
        {"redo to two", false, environment.two, undoSwitch, redoSwitch},
        {"redo to three", false, three, undoSwitch, cantRedo},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.undo)
            manager().undo();
        else
            manager().redo();
        // The right dataset being active is not enough: the load must have ended too, or something
        // it records late would slip past the counts below.
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] {
            return environment.manager->getActiveDataset() == step.dataset &&
                   !zemUtilities::cThreadedProgressAction::isRunning();
        }));
        EXPECT_EQ(manager().getHistory().size(), 2u);
        EXPECT_EQ(manager().getGroupDepth(), 0);
        // Whether the item is enabled follows from the label: it is disabled only where the text
        // is the one for nothing to undo.
        EXPECT_EQ(undoItem(), std::make_pair(step.undoLabel != cantUndo, step.undoLabel));
        EXPECT_EQ(manager().getRedoLabel().toStdString(), step.redoLabel);
    }
}

// The entry of a switch that throws is closed all the same: what comes
// after is recorded on its own.
TEST_F(cApplicationUndoTest, ASwitchThatThrowsStillEndsItsEntry) {
    // Loaded beforehand so that the switch, and with it the throwing listener, runs inside
    // setActiveDataset. In a switch that ends later, the exception would not pass through the call
    // under test.
    environment.two->load(nullptr);
    startRecording();
    environment.manager->datasetChanged.addListener(
        9, [](std::shared_ptr<cLumivorDataset>, std::shared_ptr<cLumivorDataset>) { throw std::runtime_error("refused"); });
    EXPECT_THROW(environment.manager->setActiveDataset(environment.two), std::runtime_error);
    environment.manager->datasetChanged.removeListener(9);
    EXPECT_EQ(manager().getGroupDepth(), 0);
    // The entry is kept even though the switch threw, so the history holds two entries once the
    // plane has been edited.
    ASSERT_EQ(undoLabels(), std::vector<std::string>{"Undo Dataset Change"});
    environment.services->planes[0]->setDrawState(zemVolumeApp::PlaneDrawState::Image);
    EXPECT_EQ(undoLabels().back(), zemCore::getLocalizedString(759).toStdString());
    EXPECT_EQ(manager().getHistory().size(), 2u);
}

TEST_F(cApplicationUndoTest, AProsectionLoadIsOneEntryOnceItHasEnded) {
    startRecording();
    const auto series = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(
        environment.manager->findProsectionSeries(cString("org.series")));
    int announcements = 0;
    environment.manager->prosectionChanged.addListener(9, [&](const cDatasetManager::Prosection&) { ++announcements; });
    environment.manager->activateProsection(series, series->findProsection(cString("heart")), false, 1);
    // The load runs: the group is open and the entry not yet there.
    EXPECT_TRUE(manager().getHistory().empty());
    // Depth 1 shows that the group outlives the call that opened it. It may close only when the
    // load is announced, which is why the entry is still absent.
    EXPECT_EQ(manager().getGroupDepth(), 1);
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements == 1; }));
    EXPECT_EQ(undoLabels(), std::vector<std::string>{"Undo Prosection Load"});
    EXPECT_EQ(manager().getGroupDepth(), 0);
    // Nothing was active before the load, so undoing it ends with no active prosection. That
    // change is announced as well and brings the counter to 2.
    manager().undo();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements == 2; }));
    EXPECT_EQ(environment.manager->getActiveProsection(), nullptr);

    // A load that fails is announced twice and still closes its one group.
    std::filesystem::remove(environment.scratch / "series/lung/lung.obj");
    environment.manager->activateProsection(series, series->findProsection(cString("lung")), false, 1);
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return announcements == 3; }));
    EXPECT_EQ(manager().getGroupDepth(), 0);
    // An edit made after the failure gets its own label. Were the group still open, the edit would
    // disappear into it.
    environment.services->planes[1]->setDrawState(zemVolumeApp::PlaneDrawState::Outlined);
    EXPECT_EQ(undoLabels().back(), zemCore::getLocalizedString(759).toStdString());
}

TEST_F(cApplicationUndoTest, FollowsTheUserPinSetThatIsRegistered) {
    startRecording();
    auto& pins = *environment.services->pinManager;
    const auto first = pins.getPinSet(PinSetType::User3D);
    first->addPin(std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, 12, nullptr));
    EXPECT_EQ(manager().getHistory().size(), 1u);
    pins.unregisterPinSet(PinSetType::User3D);
    // The old set still works and still announces its pins, but once unregistered it must no
    // longer reach the history.
    first->addPin(std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, 40, nullptr));
    EXPECT_EQ(manager().getHistory().size(), 1u);
    const auto second = std::make_shared<zemVolumeApp::cPinSet>(cString("User3DPins"), PinSetType::User3D, nullptr, nullptr);
    pins.registerPinSet(second, PinSetType::User3D);
    second->addPin(std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, 40, nullptr));
    EXPECT_EQ(manager().getHistory().size(), 2u);
}

TEST_F(cApplicationUndoTest, AGestureRecordsWhatItChanged) {
    // One gesture: the move is added to the plane translation, while rotation and width are
    // differences to the current values, with 0 leaving them untouched. The labels are the whole
    // history expected afterwards.
    struct sRow {
        const char* what;
        zemMath::Vector3<float> move;
        float rotation;
        float width;
        std::vector<std::string> labels;
    };
    // A rotation of 0.5 with a move gets the rotate label, while 0.25 together with 40 more of
    // width gets the general one. A shift of 0.005 on two axes counts as no change and records
    // nothing.
    const sRow rows[] = {
        {"rotate and move", {2, 0, 0}, 0.5f, 0.0f, {"Undo Rotate Cross-Sections"}},
        {"move", {0, 2, 0}, 0.0f, 0.0f, {"Undo Manipulate Cross-Sections"}},
        {"move and zoom", {0, 0, 2}, 0.25f, 40.0f, {"Undo Manipulate Cross-Sections"}},
        {"within the tolerance", {0.005f, 0, 0.005f}, 0.0f, 0.0f, {}},
    };
    startRecording();
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        manager().clear();
        auto& dataset = *environment.one;
        const Transform planes = dataset.getPlaneTransform();
        const float width = dataset.getViewWidthMM();
        auto& crossSection = view(2);
        const float angle = crossSection.getScene()->getRotation();
        // The two events enclose the gesture. The setters between them would otherwise record an
        // entry each, as the end of this test shows.
        crossSection.manipulationBegan.fire();
        dataset.setPlaneTransform(Transform(planes.getTranslation() + row.move, planes.getRotation()));
        if (row.rotation != 0.0f) crossSection.getScene()->setViewState(angle + row.rotation, {0.0f, 0.0f});
        if (row.width != 0.0f) dataset.setViewWidthMM(width + row.width);
        crossSection.manipulationEnded.fire();
        EXPECT_EQ(undoLabels(), row.labels);
        if (row.labels.empty()) {
            // There is no entry to undo here, so the planes are put back by hand. Whatever this
            // records is dropped by the next clear().
            dataset.setPlaneTransform(planes);
            continue;
        }
        manager().undo();
        // Compared exactly: the undo has to set the stored old values, as taking the differences
        // off again could leave rounding errors.
        EXPECT_EQ(dataset.getViewWidthMM(), width);
        EXPECT_EQ(dataset.getPlaneTransform().getTranslation(), planes.getTranslation());
        EXPECT_EQ(crossSection.getScene()->getRotation(), angle);
        // Recording was suspended: the undo added nothing.
        EXPECT_EQ(manager().getHistory().size(), 1u);
    }

    // Outside a gesture each change is an entry of its own.
    manager().clear();
    environment.one->setViewWidthMM(123.0f);
    view(0).getScene()->setViewState(0.75f, {0.0f, 0.0f});
    EXPECT_EQ(undoLabels(), (std::vector<std::string>{zemCore::getLocalizedString(127).toStdString(),
                                                      zemCore::getLocalizedString(726).toStdString()}));
    manager().undo();
    EXPECT_EQ(view(0).getScene()->getRotation(), 0.0f);
}

TEST_F(cApplicationUndoTest, SkinOpacityLabelsCarryTheValues) {
    startRecording();
    environment.services->scene->setSkinOpacity(0.4f);
    environment.services->scene->setSkinOpacity(0.3f);
    ASSERT_EQ(manager().getHistory().size(), 2u);
    // The undo label names the value that undoing leads back to, not the one just set. After 0.5,
    // 0.4 and 0.3 it reads 40%, and one undo later 50%, while the redo label names the 30% ahead.
    EXPECT_EQ(manager().getUndoLabel(), zemCore::getLocalizedString(123) + u": 40%");
    manager().undo();
    EXPECT_EQ(manager().getUndoLabel(), zemCore::getLocalizedString(123) + u": 50%");
    EXPECT_EQ(manager().getRedoLabel(), zemCore::getLocalizedString(162) + u": 30%");
    EXPECT_EQ(environment.services->log.back(), "opacity 0.4");
}

TEST_F(cApplicationUndoTest, UndoesColoursTransformsAndTheCamera) {
    startRecording();
    auto& colors = *environment.one->getColorTable();
    // Emptied first, with the history cleared afterwards, so that undoing the colour below must
    // remove it from the map and not merely set another one.
    colors.clearCustomColors();
    manager().clear();
    colors.setCustomColor(2, kUndoRed);
    manager().undo();
    EXPECT_TRUE(colors.getCustomColors().empty());
    manager().redo();
    EXPECT_EQ(colors.getCustomColor(2), kUndoRed);

    environment.one->setModelTransform(1, Transform(zemMath::Vector3<float>(5, 0, 0), zemMath::Quaternion()));
    EXPECT_EQ(manager().getUndoLabel(), cString("Undo Model Transform Changed"));
    manager().undo();
    EXPECT_EQ(environment.one->getModelTransform(1).getTranslation(), zemMath::Vector3<float>());

    // The camera undoable carries what the area's event gave.
    auto& area = *environment.services->dissectionArea;
    zemGraphics::cCamera before(zemGraphics::ProjectionType::Perspective, cString("before"));
    zemGraphics::cCamera after(zemGraphics::ProjectionType::Perspective, cString("after"));
    after.setPosition({1, 2, 3});
    after.focalDistance = 9.0f;
    // The new value comes first and the old one second, here and in the event below. Swapped, undo
    // and redo would go the wrong way.
    area.cameraChanged.fire(after, before);
    area.centerOfRotationChanged.fire({4, 5, 6}, {0, 0, 0});
    manager().undo();
    manager().undo();
    manager().redo();
    // Undo runs backwards: the pivot was changed last and returns first, then the camera goes to
    // the position and focal distance of "before". The redo then replays the older entry, the
    // camera. The last entry in the history is still the pivot's, although it is undone.
    EXPECT_EQ(area.log, (std::vector<std::string>{"pivot 0,0,0 animated", "camera 0,0,0 focal 5", "camera 1,2,3 focal 9"}));
    EXPECT_EQ(manager().getHistory().back()->getMemoryCost(), 36);
}

TEST_F(cApplicationUndoTest, SetsPlaneStatesInTheirOrderAndSurvivesAThrowingEdit) {
    startRecording();
    auto& plane = *environment.services->planes[0];
    plane.setDrawState(zemVolumeApp::PlaneDrawState::Image);
    plane.setClipState(zemVolumeApp::PlaneClipState::Enabled);
    std::vector<std::string> order;
    plane.drawStateChanged.addListener(3, [&order](zemVolumeApp::cPlane&, auto, auto) { order.push_back("draw"); });
    plane.clipStateChanged.addListener(3, [&order](zemVolumeApp::cPlane&, auto, auto) { order.push_back("clip"); });
    const auto producer = std::make_shared<cDatasetsUndoableProducer>();
    // For both clip and draw state the new value is passed before the old one. The edit is called
    // directly and not through the manager, so only its own order of steps is tested: redo sets
    // clip, then draw, and undo reverses that.
    cPlaneStateUndoable edit(producer, environment.services->planes[0], zemVolumeApp::PlaneClipState::Disabled,
                             zemVolumeApp::PlaneClipState::Enabled, zemVolumeApp::PlaneDrawState::Outlined,
                             zemVolumeApp::PlaneDrawState::Image);
    edit.redo();
    edit.undo();
    EXPECT_EQ(order, (std::vector<std::string>{"clip", "draw", "draw", "clip"}));
    EXPECT_EQ(plane.getClipState(), zemVolumeApp::PlaneClipState::Enabled);

    // An area that refuses the camera: the exception goes on, the producer
    // and the history listen again.
    class cRefusingArea : public cRecordingDissectionArea {
    public:
        void setCamera(const zemMath::Vector3<float>&, const zemMath::Quaternion&, float) override {
            throw std::runtime_error("refused");
        }
    };
    const auto refusing = std::make_shared<cRefusingArea>();
    environment.services->dissectionArea = refusing;
    // Replacing the service alone is not enough: the announcement makes the listeners move to the
    // new area, whose cameraChanged is fired next.
    environment.services->propertyChanged(StateProperty::UIManager);
    zemGraphics::cCamera camera(zemGraphics::ProjectionType::Perspective, cString("camera"));
    refusing->cameraChanged.fire(camera, camera);
    const auto recorded = manager().getHistory().back();
    EXPECT_THROW(manager().undo(), std::runtime_error);
    // Both flags are raised while an entry is undone, to keep the undo from recording itself. Left
    // raised by the exception, they would silently swallow later changes.
    EXPECT_FALSE(recorded->getProducer()->isIgnoringChanges());
    EXPECT_FALSE(manager().isRecordingSuspended());
}

}  // namespace
