// The dissection area and its controller: the view on the dataset manager's
// dataset, the camera operations undo uses, the camera event through the UI
// manager, the structure label and the XR note; the area over the small
// sample dataset at 1280 x 800, probed, and with LUMIVOR_SNAPSHOTS set kept
// there ("dissection-area.png").

#include "app/views/cDissectionArea.h"

#include "app/views/cDissectionAreaController.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cModelManager.h"
#include "app/views/cPinEditorPopup.h"
#include "app/views/tests/ModelSceneViewTestSupport.h"

#include "app/core/cApplicationStateServices.h"
#include "app/core/cToolManager.h"
#include "state/cStateServices.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"
#include "volume/c3DImage.h"
#include "volume/cDatasetObjectFactory.h"
#include "render/cRenderer.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "canvas/cTextRegion.h"
#include "platform/win32/installNativePeers.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scene/hits/NodeHit.h"
#include "ui/cNativePeerFactory.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "host/gdi/snapshots.h"
#include "host/gfx/dxgi.h"
#include "host/window/windowPos.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "system/cTimer.h"
#include "ui/windows/cFrame.h"
#include "system/cUtilityApplication.h"
#include "testing/SampleDataPaths.h"
#include "core/cApplication.h"
#include "core/threads/MainThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

using Lumivor::KVRProperty;
using zemCore::cString;
using zemMath::Vector3;

// Each test gets a new area, whose view and labels are reached through its controller. The
// accessors dereference without a check, so they count on create() having built the controller
// with its view and both labels.
class cDissectionAreaTest : public LumivorTest::cModelSceneViewFixture {
protected:
    Lumivor::cModelSceneView& view() { return *area->getController()->getModelSceneView(); }
    zemGraphics::cTextRegion& label() { return *area->getController()->getStructureLabel(); }
    zemGraphics::cTextRegion& note() { return *area->getController()->getXRNoteLabel(); }

    // A default member initialiser runs after the base fixture's constructor, so what that
    // constructor builds exists before the area does.
    std::shared_ptr<Lumivor::cDissectionArea> area = Lumivor::cDissectionArea::create();
};

// init() needs a shared_ptr that already owns the area. A stack object has no such owner, so
// asking it for one throws std::bad_weak_ptr; everything else here makes its area through
// create().
TEST_F(cDissectionAreaTest, AnAreaNoSharedPointerHoldsCannotStart) {
    Lumivor::cDissectionArea alone;
    EXPECT_THROW(alone.init(), std::bad_weak_ptr);
}

// The dataset manager's dataset reaches the view; the view fills the panel;
// undo's camera and pivot calls reach the view.
TEST_F(cDissectionAreaTest, TheViewFollowsTheDatasetManagerAndTakesUndosCamera) {
    // The area is in no container yet, so this also shows that the dataset arrives without the
    // area being displayed.
    application.activate(data.dataset);
    EXPECT_EQ(view().getScene()->getDataset(), data.dataset);
    EXPECT_EQ(area->getViewComponent().get(), &view());

    root->insertComponent(area, zemUI::cContainer::kAppend);
    root->setDisplayable(true);
    const auto layout = std::dynamic_pointer_cast<zemUI::cBorderLayoutManager>(area->getLayoutManager());
    ASSERT_NE(layout, nullptr);
    // No size is measured here. A gap of 0 and the view in the centre region are what stands for
    // the view filling the panel.
    EXPECT_EQ(layout->getGap(), 0);
    EXPECT_EQ(layout->getRegionComponent(zemUI::cBorderLayoutManager::kCentre), area->getViewComponent());

    const zemMath::Quaternion turned = zemMath::Quaternion::fromAxisAngle(0.5f, {0.0f, 1.0f, 0.0f});
    area->setCamera({1.0f, 2.0f, 3.0f}, turned, 7.0f);
    const auto& camera = *view().getStereoCamera();
    EXPECT_EQ(camera.position(), (Vector3<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(camera.orientation() != turned);
    EXPECT_EQ(camera.focalDistance, 7.0f);
    // No frame is painted between setCamera and this line, so the snapshot must follow the stereo
    // camera at once and not at the next paint.
    EXPECT_EQ(view().getCameraSnapshot().position(), camera.position());
    area->setPivotPoint({4.0f, 5.0f, 6.0f}, false);
    EXPECT_EQ(view().pivotPoint(), (Vector3<float>{4.0f, 5.0f, 6.0f}));

    // Null is a valid value to activate: the scene gives up its dataset instead of staying on the
    // last one.
    application.activate(nullptr);
    EXPECT_EQ(view().getScene()->getDataset(), nullptr);
}

// The parts that make this area, over the recording double.
class cAreaParts : public LumivorTest::cRecordingApplicationParts {
public:
    // Keeps the area it hands out, because the caller gets it only as a cComponent while the test
    // needs the concrete type for cameraChanged and the controller.
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override {
        made = Lumivor::cDissectionArea::create();
        return made;
    }
    // Compares addresses, not types: just the area made last counts, and before the first
    // makeDissectionArea() made is null, which equals no component's address.
    bool isDissectionArea(const zemUI::cComponent& area) override { return &area == made.get(); }
    std::shared_ptr<Lumivor::cDissectionArea> made;
};

// The camera event goes through the UI manager of KVRProperty::UIManager:
// nothing is fired (nor read) before it is published, and afterwards the area
// hears the camera with the one before the change.
TEST_F(cDissectionAreaTest, TheCameraEventWaitsForThePublishedUIManager) {
    zemCore::recordMainThread();
    auto parts = std::make_shared<cAreaParts>();
    // The parts have to be installed before the UI manager is constructed, since the area is
    // expected in made straight after that construction.
    Lumivor::installApplicationParts(parts);
    store().setValue(KVRProperty::LessonIndex, cString(u"https://lessons.example/start.html"));
    // The last argument takes a function and drops it, so work that the manager passes to it is
    // not run in this test.
    auto manager = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(cString(u"main")), nullptr,
                                                         [](std::function<void()>) {});
    ASSERT_NE(parts->made, nullptr);
    // One entry for each event heard, the new position first and the one before the change second.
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
    // The first pose was set while nothing was published and was not heard, yet it is the "before"
    // of the second: the pair is {2, 2, 2} after {1, 1, 1}. The check on start below rules out
    // that the unheard change was skipped and the initial position reported in its place.
    EXPECT_EQ(heard[0].second, (Vector3<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_NE(start, heard[0].second);

    // The manager leaves the store before the test's own reference goes, and the listener is
    // removed while heard, which its lambda holds by reference, is still alive. The parts are set
    // by a free function and would otherwise stay installed for later tests.
    store().remove(KVRProperty::UIManager);
    manager.reset();
    parts->made->cameraChanged.removeListener(1);
    Lumivor::installApplicationParts(nullptr);
}

// Both limits are inclusive and each line is judged on its own. At 1000000 triangles the first
// line is still OK while the second already warns; one triangle more turns the first as well. The
// second line changes in the same way between 550000 and 550001.
TEST_F(cDissectionAreaTest, TheXRNoteTurnsToWarningAboveEachBudget) {
    using Controller = Lumivor::cDissectionAreaController;
    EXPECT_EQ(Controller::xrNoteText(1000000), cString(u"Quest 3:\tOK\nQuest 2:\tWarning"));
    EXPECT_EQ(Controller::xrNoteText(1000001), cString(u"Quest 3:\tWarning\nQuest 2:\tWarning"));
    EXPECT_EQ(Controller::xrNoteText(550000), cString(u"Quest 3:\tOK\nQuest 2:\tOK"));
    EXPECT_EQ(Controller::xrNoteText(550001), cString(u"Quest 3:\tOK\nQuest 2:\tWarning"));
}

// KVRProperty::XRLiteSupport shows the note and lets every frame write it; off,
// the note hides and keeps its last text.
TEST_F(cDissectionAreaTest, TheXRNoteFollowsPropertySevenFromTheNextFrame) {
    application.activate(data.dataset);
    show(area->getController()->getModelSceneView());
    // Two frames are drawn with the property unset, so the empty text below means that frames left
    // the note alone, not that none was painted.
    paint(view());
    paint(view());
    EXPECT_FALSE(note().isVisible());
    EXPECT_TRUE(note().text().isEmpty()) << "not written while off";

    store().setValue(KVRProperty::XRLiteSupport, true);
    // Visibility follows the property at once, but the text has to wait for a paint, because it
    // reports the triangles of a drawn frame.
    EXPECT_TRUE(note().isVisible());
    paint(view());
    // The expected text is worked out from the same renderer's count for the whole frame, so the
    // check holds whatever number of triangles the test dataset gives.
    EXPECT_EQ(note().text(), Lumivor::cDissectionAreaController::xrNoteText(
                                 view().getRenderer()->stageTriangleCount(zemGraphics::cRenderer::WholeFrame)));

    store().setValue(KVRProperty::XRLiteSupport, false);
    EXPECT_FALSE(note().isVisible());
    // A marker that xrNoteText() does not produce: if the next frame still wrote the note, this
    // text would be gone.
    note().setText(cString(u"kept"));
    paint(view());
    EXPECT_EQ(note().text(), cString(u"kept"));
}

// The name of the object under the pointer while the view is hover-active, with
// the identifiers under KVRProperty::DisplayIds; the label-size preview
// whatever lies under the pointer; the labels' bounds halve the view.
TEST_F(cDissectionAreaTest, TheStructureLabelNamesTheHoveredObjectOrPreviewsTheLabelSize) {
    application.activate(data.dataset);
    view().setBounds({0, 0, 200, 100});
    // Each label takes half the height, less 4 on every side. For 200 x 100 the width is 200 - 2 *
    // 4 = 192, the height 100 / 2 - 2 * 4 = 42, and the second label starts at 50 + 4 = 54.
    EXPECT_EQ(label().bounds(), (zemMath::Rectangle<int>{4, 4, 192, 42}));
    EXPECT_EQ(note().bounds(), (zemMath::Rectangle<int>{4, 54, 192, 42}));

    const auto tools = std::make_shared<Lumivor::cToolManager>();
    store().setValue(KVRProperty::ToolManager, tools);
    application.hovered->setValue(1);
    // The text is kept up to date even while the label is hidden; hover-active decides only
    // whether it shows.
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
    // The mask id is the hovered value itself, 2, while the structure id, 40, is what the dataset
    // holds for that object.
    EXPECT_EQ(label().text(), cString(u"Tibia (Structure Id: 40, Mask Id: 2)"));
    // Zero stands for no object: the label empties and hides although the view is still
    // hover-active.
    application.hovered->setValue(0);
    EXPECT_TRUE(label().text().isEmpty());
    EXPECT_FALSE(label().isVisible());

    // The pointer leaves first, so that the label seen below can come only from the preview and
    // not from a hover.
    view().setMouseInside(false);
    view().getHoverActiveEvent().fire(false);
    store().setValue(KVRProperty::LabelsAlwaysShown, true);
    EXPECT_EQ(label().text(), cString(u"Label Size: 12"));
    EXPECT_TRUE(label().isVisible());
    // The font is changed in place, with no setValue() on the store. The label must therefore
    // react to the font's own change for the text to go from 12 to 14.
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

// This fixture is built as a plain local object in the child process, so GoogleTest does not run
// its SetUp() or TearDown(). Whatever draw() needs has to come from the constructors or be set up
// in draw() itself.
class cSnapshotRows : public cDissectionAreaTest {
public:
    // testing::Test declares this pure virtual; without a body the class could not be instantiated
    // by hand.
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
        // The factory is installed just around loadModels(), the step that makes the dataset's
        // objects, and withdrawn afterwards so that no later load picks it up.
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        dataset->buildModelPartitions();
        // The loading steps were called one by one above, so the state that goes with a finished
        // load is set by hand.
        dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
        // The planes at the volume's centre, as a dataset switch puts them.
        dataset->setPlaneTransform({dataset->getColorVolume(0)->getCenter(), zemMath::IdentityRotation});
        const auto& state = dataset->getObjectStateModel();
        // The batch brackets one change per model, and endBatch() has to follow the loop.
        // Identifiers are narrowed to the 16 bits that setState() takes, so a model's identifier
        // must be at most 65535.
        state->beginBatch();
        for (const auto& model : dataset->getModels()) state->setState(static_cast<std::uint16_t>(model->getIdentifier()), 3);
        state->endBatch();
        return dataset;
    }

    // Returns what went wrong as text instead of failing an expectation: the child process prints
    // it and exits with 0 only if it is empty. The properties are stored before the dataset is
    // activated and the view shown, so the first frame already has them.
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
        // The note is written by painting, so some frames go by before the one that is kept and
        // checked.
        for (int frame = 0; frame < 3; ++frame) paint(view());
        const auto& frame = paint(view());
        keep(frame, "dissection-area.png");
        std::string problems;
        if (label().text().isEmpty()) problems += "no structure name; ";
        if (note().text().isEmpty()) problems += "no XR note; ";
        // The text has to begin with these words: finding them further on counts as a problem just
        // like not finding them.
        if (view().getOverlayText().text().indexOf(cString(u"Render time: ")) != 0) problems += "no statistics; ";
        // The head's structures in the middle, not the background.
        const std::uint8_t* centre = frame.pixels.data() + (std::size_t(frame.height / 2) * frame.width + frame.width / 2) * 4;
        // The background of 0.2, 0.2, 0.25 is about 51, 51, 64 in bytes. The three differences
        // must add up to at least 30, so 60, 60, 70 with 9 + 9 + 6 = 24 still passes for
        // background.
        if (std::abs(centre[0] - 51) + std::abs(centre[1] - 51) + std::abs(centre[2] - 64) < 30)
            problems += "the middle shows the background; ";
        // Takes the dataset out of the scene while the view and the local model manager still
        // exist.
        application.activate(nullptr);
        return problems;
    }
};

// The tools on the small sample in a 1280 x 800 main frame of the headless
// display, on the native peers: two structures highlighted by Highlight
// taps, a pin placed by a Pins tap with its editor open beside it
// ("3d-tools.png", the frame with the editor drawn where it shows).
class cToolsSnapshot : public cSnapshotRows {
public:
    // Hides the base class's draw(), which is not virtual, so it must be called on this type. It
    // changes settings of the whole process, namely the theme, peers, timer check and state
    // services, and puts them back or clears them before returning.
    std::string draw() {
        // The current theme is set to the address of this local object, so the saved one must be
        // back in place before the function returns, or the pointer would dangle.
        zemUI::cOverlayControlWindowsTheme theme;
        zemUI::cOverlayControlTheme* const savedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&theme);
        zemUI::installNativePeers();
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // Reads the monitors of the headless display, which was made together with this object,
        // before a frame is placed on them.
        zemUI::cMonitorDescriptor::refreshMonitors();

        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(store()));
        const auto dataset = sampleDataset();
        store().setValue(KVRProperty::ModelManager, std::make_shared<Lumivor::cModelManager>());
        store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>{0.2f, 0.2f, 0.25f});
        store().setValue(KVRProperty::HighlightColor, zemMath::Color4<unsigned char>{232, 135, 26, 255});
        store().setValue(KVRProperty::PinsEnabled, true);
        const auto tools = std::make_shared<Lumivor::cToolManager>();
        tools->setTool(Lumivor::ToolType::Highlight);
        store().setValue(KVRProperty::ToolManager, tools);
        const auto pins = std::make_shared<Lumivor::cKVRPinManager>();
        // Stored as a pointer to the base class on purpose: the store's values are read back with
        // std::any_cast, which matches only the exact type that was put in.
        store().setValue(KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));

        auto frame = zemUI::cFrame::create(cString(u"Lumivor"));
        frame->setBounds({0, 0, 1280, 800});
        frame->insertComponent(area, 0);
        frame->setDisplayable(true);
        frame->setVisible(true);
        application.activate(dataset);
        // The pin manager gets the dataset through a call of its own, ahead of the Pins tap that
        // needs it.
        pins->setDataset(dataset);
        // repaint() only asks for a frame and runUntilIdle() works off what is waiting. A few
        // rounds go by before the scan below relies on the view's bounds and picks in its scene.
        for (int turn = 0; turn < 4; ++turn) {
            view().repaint();
            display.runUntilIdle();
        }

        // Three structures around the middle, apart enough to be told apart:
        // two to highlight, one for the pin.
        std::vector<std::pair<std::int64_t, zemMath::Point2<int>>> found;
        const zemMath::Rectangle<int> bounds = view().getBounds();
        // Scans the middle half of the view on a grid of 12 pixels. A view of 1280 x 800 would be
        // tried at x from 320 to 956 and y from 200 to 596. Both loops test the count, so the
        // third find ends the whole scan.
        for (int y = bounds.height / 4; y < bounds.height * 3 / 4 && found.size() < 3; y += 12)
            for (int x = bounds.width / 4; x < bounds.width * 3 / 4 && found.size() < 3; x += 12) {
                // pickAt() leaves its result in the view's current hit, which must be read before
                // the next pick replaces it.
                view().pickAt({x, y});
                const auto& hit = *view().getCurrentHit();
                if (!hit.isValid() || !hit.matchesGroup(zemVolumeApp::c3DScene::ModelHitGroup) || hit.object() == 0)
                    continue;
                bool known = false;
                // A point is refused if its object was already taken or if |dx| + |dy| to a kept
                // point is below 180. With (400, 300) kept, (480, 380) is 160 away and refused,
                // while (500, 380) is exactly 180 away and accepted.
                for (const auto& [object, point] : found)
                    known = known || object == hit.object() || std::abs(point.x - x) + std::abs(point.y - y) < 180;
                if (!known) found.emplace_back(hit.object(), zemMath::Point2<int>{x, y});
            }
        std::string problems;
        if (found.size() < 3) problems += "fewer than three structures found; ";
        // Hands a finished left-button tap straight to the view, without window messages. The
        // point is in the view's coordinates, the same ones pickAt() was given.
        const auto tap = [&](const zemMath::Point2<int>& point) {
            view().onTouch(zemUI::TouchEventArg(
                zemUI::sGestureInformation(point, zemUI::MouseButton::Left, 0, 0, zemUI::EventSource::Mouse),
                zemUI::TouchAction::Tapped, 0.1f));
        };
        for (std::size_t i = 0; i < 2 && i < found.size(); ++i) tap(found[i].second);
        // The tool is changed only after the highlight taps, because the current tool decides what
        // a tap does. With fewer than three structures no pin is placed, but the run goes on so
        // that the remaining problems are reported too.
        if (found.size() == 3) {
            tools->setTool(Lumivor::ToolType::Pins);
            tap(found[2].second);
        }
        for (int turn = 0; turn < 4; ++turn) {
            view().repaint();
            display.runUntilIdle();
        }
        const auto editor = pins->getPinEditorPopup();
        if (!editor || !editor->isVisible()) problems += "no pin editor; ";

        auto picture = host::takeSnapshot(frame->getNativeHandle());
        if (!picture) problems += "no frame snapshot; ";
        const auto& chain = view().getRenderContext()->swapChain;
        host::POINT viewOrigin{0, 0};
        const zemMath::Rectangle<int> window = frame->getBounds();
        // Without a swap chain the conversion is not reached and viewOrigin stays 0, 0. Pixels
        // located through it are used only where chain is tested as well.
        if (!chain || !host::clientToScreen(view().getNativeHandle(), viewOrigin)) problems += "the view has no surface; ";
        if (picture && chain) {
            // The view draws into a swap chain of its own: its last frame
            // goes into the picture where the view lies.
            const host::sPresentedFrame& shown = host::presentedFrame(*chain.get());
            for (unsigned y = 0; y < shown.height; ++y)
                for (unsigned x = 0; x < shown.width; ++x) {
                    // Screen position less the frame's corner gives the place in the picture. With
                    // the view's corner at (108, 131) and the frame at (100, 100), its first pixel
                    // lands at (8, 31). Whatever falls outside the picture is skipped, so nothing
                    // is written past its buffer.
                    const int tx = viewOrigin.x - window.x + static_cast<int>(x);
                    const int ty = viewOrigin.y - window.y + static_cast<int>(y);
                    if (tx < 0 || ty < 0 || tx >= picture->width || ty >= picture->height) continue;
                    const std::uint8_t* from = &shown.pixels[(static_cast<std::size_t>(y) * shown.width + x) * 4];
                    std::uint8_t* to = &picture->pixels[(static_cast<std::size_t>(ty) * picture->width + tx) * 4];
                    // The presented frame has red first and the window picture has blue first, so
                    // bytes 0 and 2 change places; alpha is made opaque.
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                    to[3] = 255;
                }
        }
        // This has to follow the copying of the view's frame, which would otherwise paint over the
        // editor where the two overlap.
        if (picture && editor && editor->isVisible()) {
            // The editor is a window of its own: drawn into the frame's
            // picture where it shows on the screen.
            const auto popup = host::takeSnapshot(editor->getNativeHandle());
            const zemMath::Rectangle<int> at = editor->getBounds();
            if (at.x < window.x || at.y < window.y || at.x + at.width > window.x + window.width ||
                at.y + at.height > window.y + window.height)
                problems += "the editor leaves the window; ";
            // popup is part of the loop condition, so a snapshot that could not be taken draws
            // nothing.
            for (int y = 0; popup && y < popup->height; ++y)
                for (int x = 0; x < popup->width; ++x) {
                    const int tx = at.x - window.x + x;
                    const int ty = at.y - window.y + y;
                    if (tx < 0 || ty < 0 || tx >= picture->width || ty >= picture->height) continue;
                    // Both pictures come from takeSnapshot() and share one byte order, so the four
                    // bytes are copied as they are, unlike those of the view.
                    std::memcpy(&picture->pixels[(static_cast<std::size_t>(ty) * picture->width + tx) * 4],
                                &popup->pixels[(static_cast<std::size_t>(y) * popup->width + x) * 4], 4);
                }
        }
        if (picture) {
            zemImaging::cImage image(zemImaging::RowOrder::TopDown,
                                     {static_cast<unsigned>(picture->width), static_cast<unsigned>(picture->height)},
                                     zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
            for (int y = 0; y < picture->height; ++y)
                for (int x = 0; x < picture->width; ++x) {
                    const std::uint8_t* from = &picture->pixels[(static_cast<std::size_t>(y) * picture->width + x) * 4];
                    // The image's rows are found by rowBytes(), which need not equal width * 4,
                    // while the picture's rows are packed. Red and blue are swapped because the
                    // image is RGBA.
                    std::uint8_t* to = image.data() + y * image.rowBytes() + x * 4;
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                    to[3] = 255;
                }
            // With the variable unset getenv() gives null and no file is written. The checks below
            // read the picture in memory, so they run either way.
            if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS"))
                zemImaging::writeImageToPath(
                    image, cString((std::filesystem::path(folder) / "3d-tools.png").string().c_str()), 0);
        }
        for (std::size_t i = 0; i < 2 && i < found.size(); ++i) {
            if (!dataset->getObjectStateModel()->isHighlighted(static_cast<std::uint16_t>(found[i].first)))
                problems += "a tapped structure is not highlighted; ";
            // Drawn in the orange highlight: far more red than blue (the
            // picture's rows are blue, green, red).
            const int tx = viewOrigin.x - window.x + found[i].second.x;
            const int ty = viewOrigin.y - window.y + found[i].second.y;
            if (picture && chain && tx >= 0 && ty >= 0 && tx < picture->width && ty < picture->height) {
                const std::uint8_t* at = &picture->pixels[(static_cast<std::size_t>(ty) * picture->width + tx) * 4];
                // The highlight colour 232, 135, 26 has red 206 above blue. Shading narrows that,
                // so a lead of 40 is enough, while a grey with equal channels fails. The sum is an
                // int and cannot wrap at 255.
                if (at[2] < at[0] + 40) problems += "a highlighted structure is not drawn orange; ";
            }
        }

        // The editor and then the frame are taken down first, each followed by a run of the
        // waiting messages, while the peers, theme and state services are still installed.
        if (editor) editor->setVisible(false);
        display.runUntilIdle();
        frame->setDisplayable(false);
        display.runUntilIdle();
        application.activate(nullptr);
        store().remove(KVRProperty::PinManager);
        Lumivor::installStateServices(nullptr);
        zemUI::installNativePeerFactory(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemUI::setCurrentTheme(savedTheme);
        return problems;
    }

    // One monitor of 1920 x 1080 at 96 dpi, large enough for the whole 1280 x 800 frame. Being a
    // member of this class, the display is made after the base fixture with its area and destroyed
    // before them.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
};

// In a child process of its own, as the other snapshot: the native peers
// and the display it installs are the process's.
TEST(cDissectionAreaSnapshotTest, ShowsTwoHighlightsAndANewPinWithItsEditor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner braces destroy the fixture before std::_Exit(), which runs no destructors. The
    // problems go to stderr, which GoogleTest shows when the exit status is not the expected 0.
    EXPECT_EXIT(
        {
            zemCore::recordMainThread();
            std::string problems;
            {
                cToolsSnapshot snapshot;
                problems = snapshot.draw();
            }
            std::fputs(problems.c_str(), stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(cDissectionAreaSnapshotTest, DrawsTheSmallSampleWithItsLabelsAndStatistics) {
    // The threadsafe style starts the test program anew for the child, so the application made
    // there is that process's first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The factory must be set before instance() is first called, or the application would be of
    // another type and the cast would throw std::bad_cast. The options are parsed before the
    // fixture builds its view.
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
