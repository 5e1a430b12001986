// The dissection area and its controller: the view on the dataset manager's
// dataset, the camera operations undo uses, the camera event through the UI
// manager, the structure label and the XR note; with LUMIVOR_SNAPSHOTS set,
// the area over the small sample dataset at 1280 x 800
// ("dissection-area.png").

#include "app/views/cDissectionArea.h"

#include "app/views/cDissectionAreaController.h"
#include "app/views/cModelManager.h"
#include "app/views/tests/ModelSceneViewTestSupport.h"

#include "app/core/cToolManager.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"
#include "volume/cDatasetObjectFactory.h"
#include "render/cRenderer.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "canvas/cTextRegion.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/windows/cFrame.h"
#include "system/cUtilityApplication.h"
#include "testing/SampleDataPaths.h"
#include "core/cApplication.h"
#include "core/threads/MainThread.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

using Lumivor::KVRProperty;
using zemCore::cString;
using zemMath::Vector3;

class cDissectionAreaTest : public LumivorTest::cModelSceneViewFixture {
protected:
    Lumivor::cModelSceneView& view() { return *area->getController()->getModelSceneView(); }
    zemGraphics::cTextRegion& label() { return *area->getController()->getStructureLabel(); }
    zemGraphics::cTextRegion& note() { return *area->getController()->getXRNoteLabel(); }

    std::shared_ptr<Lumivor::cDissectionArea> area = Lumivor::cDissectionArea::create();
};

TEST_F(cDissectionAreaTest, AnAreaNoSharedPointerHoldsCannotStart) {
    Lumivor::cDissectionArea alone;
    EXPECT_THROW(alone.init(), std::bad_weak_ptr);
}

// The dataset manager's dataset reaches the view; the view fills the panel;
// undo's camera and pivot calls reach the view.
TEST_F(cDissectionAreaTest, TheViewFollowsTheDatasetManagerAndTakesUndosCamera) {
    application.activate(data.dataset);
    EXPECT_EQ(view().getScene()->getDataset(), data.dataset);
    EXPECT_EQ(area->getViewComponent().get(), &view());

    root->insertComponent(area, zemUI::cContainer::kAppend);
    root->setDisplayable(true);
    const auto layout = std::dynamic_pointer_cast<zemUI::cBorderLayoutManager>(area->getLayoutManager());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getGap(), 0);
    EXPECT_EQ(layout->getRegionComponent(zemUI::cBorderLayoutManager::kCentre), area->getViewComponent());

    const zemMath::Quaternion turned = zemMath::Quaternion::fromAxisAngle(0.5f, {0.0f, 1.0f, 0.0f});
    area->setCamera({1.0f, 2.0f, 3.0f}, turned, 7.0f);
    const auto& camera = *view().getStereoCamera();
    EXPECT_EQ(camera.position(), (Vector3<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(camera.orientation() != turned);
    EXPECT_EQ(camera.focalDistance, 7.0f);
    EXPECT_EQ(view().getCameraSnapshot().position(), camera.position());
    area->setPivotPoint({4.0f, 5.0f, 6.0f}, false);
    EXPECT_EQ(view().pivotPoint(), (Vector3<float>{4.0f, 5.0f, 6.0f}));

    application.activate(nullptr);
    EXPECT_EQ(view().getScene()->getDataset(), nullptr);
}

// The parts that make this area, over the recording double.
class cAreaParts : public LumivorTest::cRecordingApplicationParts {
public:
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override {
        made = Lumivor::cDissectionArea::create();
        return made;
    }
    bool isDissectionArea(const zemUI::cComponent& area) override { return &area == made.get(); }
    std::shared_ptr<Lumivor::cDissectionArea> made;
};

// The camera event goes through the UI manager of property 40: nothing is
// fired (nor read) before it is published, and afterwards the area hears
// the camera with the one before the change.
TEST_F(cDissectionAreaTest, TheCameraEventWaitsForThePublishedUIManager) {
    zemCore::recordMainThread();
    auto parts = std::make_shared<cAreaParts>();
    Lumivor::installApplicationParts(parts);
    store().setValue(KVRProperty::LessonIndex, cString(u"https://lessons.example/start.html"));
    auto manager = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(cString(u"main")), nullptr,
                                                         [](std::function<void()>) {});
    ASSERT_NE(parts->made, nullptr);
    std::vector<std::pair<Vector3<float>, Vector3<float>>> heard;
    parts->made->cameraChanged.addListener(1, [&](const zemGraphics::cCamera& now, const zemGraphics::cCamera& before) {
        heard.emplace_back(now.position(), before.position());
    });
    auto& modelView = *parts->made->getController()->getModelSceneView();
    const Vector3<float> start = modelView.getStereoCamera()->position();

    modelView.setCameraPose({1.0f, 1.0f, 1.0f}, zemMath::IdentityRotation, 5.0f);
    EXPECT_TRUE(heard.empty()) << "no UI manager published";
    store().setValue(KVRProperty::UIManager, manager);
    modelView.setCameraPose({2.0f, 2.0f, 2.0f}, zemMath::IdentityRotation, 5.0f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, (Vector3<float>{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(heard[0].second, (Vector3<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_NE(start, heard[0].second);

    store().remove(KVRProperty::UIManager);
    manager.reset();
    parts->made->cameraChanged.removeListener(1);
    Lumivor::installApplicationParts(nullptr);
}

TEST_F(cDissectionAreaTest, TheXRNoteTurnsToWarningAboveEachBudget) {
    using Controller = Lumivor::cDissectionAreaController;
    EXPECT_EQ(Controller::xrNoteText(1000000), cString(u"Quest 3:\tOK\nQuest 2:\tWarning"));
    EXPECT_EQ(Controller::xrNoteText(1000001), cString(u"Quest 3:\tWarning\nQuest 2:\tWarning"));
    EXPECT_EQ(Controller::xrNoteText(550000), cString(u"Quest 3:\tOK\nQuest 2:\tOK"));
    EXPECT_EQ(Controller::xrNoteText(550001), cString(u"Quest 3:\tOK\nQuest 2:\tWarning"));
}

// Property 7 shows the note and lets every frame write it; off, the note
// hides and keeps its last text.
TEST_F(cDissectionAreaTest, TheXRNoteFollowsPropertySevenFromTheNextFrame) {
    application.activate(data.dataset);
    show(area->getController()->getModelSceneView());
    paint(view());
    paint(view());
    EXPECT_FALSE(note().isVisible());
    EXPECT_TRUE(note().text().isEmpty()) << "not written while off";

    store().setValue(KVRProperty::XRLiteSupport, true);
    EXPECT_TRUE(note().isVisible());
    paint(view());
    EXPECT_EQ(note().text(), Lumivor::cDissectionAreaController::xrNoteText(
                                 view().getRenderer()->stageTriangleCount(zemGraphics::cRenderer::WholeFrame)));

    store().setValue(KVRProperty::XRLiteSupport, false);
    EXPECT_FALSE(note().isVisible());
    note().setText(cString(u"kept"));
    paint(view());
    EXPECT_EQ(note().text(), cString(u"kept"));
}

// The name of the object under the pointer while the view is hover-active,
// with the identifiers under property 69; the label-size preview whatever
// lies under the pointer; the labels' bounds halve the view.
TEST_F(cDissectionAreaTest, TheStructureLabelNamesTheHoveredObjectOrPreviewsTheLabelSize) {
    application.activate(data.dataset);
    view().setBounds({0, 0, 200, 100});
    EXPECT_EQ(label().bounds(), (zemMath::Rectangle<int>{4, 4, 192, 42}));
    EXPECT_EQ(note().bounds(), (zemMath::Rectangle<int>{4, 54, 192, 42}));

    const auto tools = std::make_shared<Lumivor::cToolManager>();
    store().setValue(KVRProperty::ToolManager, tools);
    application.hovered->setValue(1);
    EXPECT_EQ(label().text(), cString(u"Femur"));
    EXPECT_FALSE(label().isVisible()) << "not hover-active";
    // The pointer comes in: the view's pointer handling tells its event.
    view().setMouseInside(true);
    view().getHoverActiveEvent().fire(true);
    EXPECT_TRUE(label().isVisible());
    store().setValue(KVRProperty::ShowLabels, false);
    EXPECT_FALSE(label().isVisible());
    store().setValue(KVRProperty::ShowLabels, true);
    store().setValue(KVRProperty::DisplayIds, true);
    application.hovered->setValue(2);
    EXPECT_EQ(label().text(), cString(u"Tibia (Structure Id: 40, Mask Id: 2)"));
    application.hovered->setValue(0);
    EXPECT_TRUE(label().text().isEmpty());
    EXPECT_FALSE(label().isVisible());

    view().setMouseInside(false);
    view().getHoverActiveEvent().fire(false);
    store().setValue(KVRProperty::LabelsAlwaysShown, true);
    EXPECT_EQ(label().text(), cString(u"Label Size: 12"));
    EXPECT_TRUE(label().isVisible());
    store().getFont(KVRProperty::LabelFont)->setSize(14);
    EXPECT_EQ(label().text(), cString(u"Label Size: 14"));
    store().setValue(KVRProperty::LabelsAlwaysShown, false);
    EXPECT_TRUE(label().text().isEmpty());
}

// The options live in the application, which a process makes once: the
// snapshot runs in a child process of its own.
class cSnapshotApplication : public zemCore::cApplication, public zemUtilities::cUtilityApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

class cSnapshotRows : public cDissectionAreaTest {
public:
    void TestBody() override {}

    // The small sample as the application's dataset: the built-in database
    // with the sample's structure map, every mapped object added and shown.
    std::shared_ptr<Lumivor::cLumivorDataset> sampleDataset() {
        const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Small);
        std::ifstream in(folder / "lumivor-dataset.json");
        std::ostringstream text;
        text << in.rdbuf();
        // Without its default state, which these tests cannot apply: the
        // view frames it.
        json11::Json::object description = zemImagingTest::parseFixtureJson(text.str()).object_items();
        description.erase("defaultState");
        auto dataset = std::make_shared<Lumivor::cLumivorDataset>(json11::Json(description),
                                                                  zemImagingTest::folderProducer(folder));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument), objects,
                                 false);
        EXPECT_TRUE(dataset->loadVolumes(nullptr));
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        dataset->buildModelPartitions();
        dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
        // The planes at the volume's centre, as a dataset switch puts them.
        dataset->setPlaneTransform({dataset->getColorVolume(0)->getCenter(), zemMath::IdentityRotation});
        const auto& state = dataset->getObjectStateModel();
        state->beginBatch();
        for (const auto& model : dataset->getModels()) state->setState(static_cast<std::uint16_t>(model->getIdentifier()), 3);
        state->endBatch();
        return dataset;
    }

    std::string draw() {
        const auto dataset = sampleDataset();
        auto models = std::make_shared<Lumivor::cModelManager>();
        store().setValue(KVRProperty::ModelManager, models);
        store().setValue(KVRProperty::XRLiteSupport, true);
        store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>{0.2f, 0.2f, 0.25f});
        for (const auto& plane : store().getPlaneManager(KVRProperty::PlaneManager)->getPlanes())
            plane->setDrawState(zemVolumeApp::PlaneDrawState::Outlined);
        application.activate(dataset);
        show(area->getController()->getModelSceneView(), 1280, 800);
        // The object under the middle of the view, as the pointer would hover it.
        const auto middle = dataset->getModels().at(dataset->getModels().size() / 2);
        application.hovered->setValue(static_cast<int>(middle->getIdentifier()));
        store().setValue(KVRProperty::ToolManager, std::make_shared<Lumivor::cToolManager>());
        view().setMouseInside(true);
        view().getHoverActiveEvent().fire(true);
        for (int frame = 0; frame < 3; ++frame) paint(view());
        const auto& frame = paint(view());
        keep(frame, "dissection-area.png");
        std::string problems;
        if (label().text().isEmpty()) problems += "no structure name; ";
        if (note().text().isEmpty()) problems += "no XR note; ";
        if (view().getOverlayText().text().indexOf(cString(u"Render time: ")) != 0) problems += "no statistics; ";
        application.activate(nullptr);
        return problems;
    }
};

TEST(cDissectionAreaSnapshotTest, DrawsTheSmallSampleWithItsLabelsAndStatistics) {
    if (!std::getenv("LUMIVOR_SNAPSHOTS")) GTEST_SKIP() << "only with LUMIVOR_SNAPSHOTS set";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zemCore::cApplication::setFactory([] { return std::make_unique<cSnapshotApplication>(); });
            dynamic_cast<cSnapshotApplication&>(*zemCore::cApplication::instance())
                .parseOptions({cString("lumivor"), cString("-debug-output"), cString("performance")}, 1, true);
            std::string problems;
            {
                cSnapshotRows rows;
                problems = rows.draw();
            }
            std::fputs(problems.c_str(), stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
