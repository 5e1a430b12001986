/*
 * Drives a cross-section scene through its public calls and checks its nodes, its geometry, the
 * shared dataset and the events it raises. The fixture holds a dataset and a transverse scene that
 * start out unconnected; show() joins them and gives the view its size, and listeners record what
 * follows. Gestures run in a fixed order: probeAction with the button pressed picks the action,
 * handleGesture applies movement to it, and resetPlaneLines ends it. View width and plane
 * transform live in the dataset, so a change made through one scene reaches others on the same
 * dataset.
 */
#include "scenes/cCrossSectionScene.h"

#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cVolumeAppDataset.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTranslation.h"
#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

using zemMath::Color3;
using zemMath::Point2;
using zemVolumeApp::cCrossSectionScene;
using zemVolumeApp::CrossSectionAction;
using zemVolumeApp::CrossSectionActionState;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

// Compares channel by channel, so a failure names the channel that is off; the tolerance only
// absorbs rounding such as 0.7f * 0.7f against 0.49f.
void sceneExpectColour(const Color3<float>& actual, const Color3<float>& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-6f);
    EXPECT_NEAR(actual.green, expected.green, 1e-6f);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-6f);
}

// A transverse scene of 400 x 300 pixels over the scene test dataset, its
// planes meeting at (8, 8, 8); the delay timers on the main thread on a
// clock that stands still.
class cCrossSectionSceneTest : public testing::Test {
protected:
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // The listeners are attached before any dataset is set, so they also see whatever show()
        // sets off. Tests that count events per step clear the counters themselves.
        scene->actionStateChanged.addListener(1, [this](CrossSectionActionState state) { states.push_back(state); });
        scene->viewStateChanged.addListener(1, [this](float, Point2<float>, float, Point2<float>) { ++viewStates; });
        data.dataset->viewWidthChanged.addListener(1, [this](float, float) { ++widthChanges; });
    }
    void TearDown() override {
        // The scene goes first, while the dataset, the recording members and the manual clock
        // still exist; messages it leaves behind are then handled before the global clock and
        // timer check are cleared.
        scene.reset();
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    // The dataset must come before the size: a resize without a dataset leaves the viewport at 0 x
    // 0.
    void show() {
        scene->setDataset(data.dataset);
        scene->resize({400, 300}, 1.0f);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    zemVolumeAppTest::cSceneTestDataset data{std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             Transform({8.0f, 8.0f, 8.0f}, {})};
    std::shared_ptr<cCrossSectionScene> scene =
        std::make_shared<cCrossSectionScene>(2, 0, zemCore::cString());
    std::vector<CrossSectionActionState> states;
    int viewStates = 0;
    int widthChanges = 0;
};

}  // namespace

TEST(cCrossSectionSceneNodesTest, ColoursLinesAndFrameByAxis) {
    struct sCase {
        std::int32_t axis;
        Color3<float> line0, line1, frame;
    };
    // Each line channel is the brightness 0.7 squared.
    const sCase cases[] = {
        {0, {0, 0, 0.49f}, {0, 0.49f, 0}, {1, 0, 0}},
        {1, {0, 0, 0.49f}, {0.49f, 0, 0}, {0, 1, 0}},
        {2, {0, 0.49f, 0}, {0.49f, 0, 0}, {0, 0, 1}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.axis);
        auto scene = std::make_shared<cCrossSectionScene>(c.axis, 0, zemCore::cString());
        sceneExpectColour(scene->getLineMaterial(0)->diffuseColor(), c.line0);
        sceneExpectColour(scene->getLineMaterial(1)->diffuseColor(), c.line1);
        EXPECT_FLOAT_EQ(scene->getLineMaterial(0)->transparency(), 0.7f);
        EXPECT_FLOAT_EQ(scene->getLineMaterial(1)->transparency(), 0.7f);
        sceneExpectColour(scene->getFrameMaterial()->diffuseColor(), c.frame);
        EXPECT_FLOAT_EQ(scene->getFrameMaterial()->transparency(), 0.5f);
        // Highlighting changes only how see-through the frame is, from 0.5 to fully opaque.
        scene->setFrameHighlighted(true);
        EXPECT_FLOAT_EQ(scene->getFrameMaterial()->transparency(), 0.0f);
        EXPECT_EQ(scene->getRootNode()->name(), zemCore::cString("Root"));
        EXPECT_EQ(scene->getPinsNode()->name(), zemCore::cString("Pins"));
        // After the slice, "Pins" and "Axes": the unnamed group of the
        // axis's colour and a translation.
        const auto& group = scene->getAxisColorGroup();
        // The child count is asserted first because child(3) relies on it. The order matters to
        // the checks: the axis group is found by index, as it has no name.
        ASSERT_EQ(scene->getRootNode()->childCount(), 4u);
        EXPECT_EQ(scene->getRootNode()->child(3), group);
        EXPECT_TRUE(group->name().isEmpty());
        ASSERT_EQ(group->childCount(), 2u);
        const auto material = std::dynamic_pointer_cast<zemGraphics::cMaterial>(group->child(0));
        ASSERT_NE(material, nullptr);
        sceneExpectColour(material->diffuseColor(), c.frame);
        EXPECT_NE(std::dynamic_pointer_cast<zemGraphics::cTranslation>(group->child(1)), nullptr);
        EXPECT_FLOAT_EQ(scene->getCamera()->nearDistance(), 10.0f);
        EXPECT_FLOAT_EQ(scene->getCamera()->farDistance(), 3000.0f);
    }
}

// The steps build on each other, since setViewState compares with the state left by the step
// before. The last step repeats the rotation 0.0001, so its event can come only from the centre,
// 0.02 away from the stored (0, 0).
TEST_F(cCrossSectionSceneTest, ChangesTheViewStateOnlyBeyondItsTolerances) {
    show();
    struct sStep {
        const char* name;
        float rotation;
        Point2<float> centre;
        int fired;
    };
    const sStep steps[] = {
        {"the same", 0.0f, {0.0f, 0.0f}, 0},
        {"centre 0.005 away", 0.0f, {0.005f, 0.0f}, 0},
        {"rotation 0.0001", 0.0001f, {0.0f, 0.0f}, 1},
        {"centre 0.02 away", 0.0001f, {0.0f, 0.02f}, 1},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Zeroed per step, so that fired tells whether this one call raised the event.
        viewStates = 0;
        scene->setViewState(step.rotation, step.centre);
        EXPECT_EQ(viewStates, step.fired);
    }
    scene->resetViewState();
    EXPECT_EQ(scene->getRotation(), 0.0f);
}

TEST_F(cCrossSectionSceneTest, SizesTheImagesOnlyWithADatasetAndAViewport) {
    scene->resize({400, 300}, 1.0f);
    EXPECT_EQ(scene->getGeometry().viewport.width, 0u);
    scene->setDataset(data.dataset);
    // A view with no width is ignored like one without a dataset, which also keeps a zero out of
    // the divisions by viewport size.
    scene->resize({0, 300}, 1.0f);
    EXPECT_EQ(scene->getGeometry().viewport.width, 0u);
    scene->resize({800, 600}, 2.0f);
    // The width that shows the whole volume, its height at the view's aspect.
    const auto bounds = data.dataset->getColorVolume(0)->getBounds();
    // The volume's y extent has to fit the view's height. At 800 x 600 the width is 4/3 of that
    // extent, and the factor 1.05 leaves a margin of 5 percent.
    const float width = (bounds.maximum.y - bounds.minimum.y) * 800.0f / 600.0f * 1.05f;
    EXPECT_FLOAT_EQ(scene->getGeometry().mmPerPixel(), width / 800.0f);
    // At a scale of 2 the 800 x 600 view has 1600 x 1200 device pixels, so a device pixel covers
    // half the millimetres. The diagonal is counted in device pixels too: the root of 1600² +
    // 1200² is 2000.
    EXPECT_FLOAT_EQ(scene->getGeometry().mmPerDevicePixel(), width / 1600.0f);
    EXPECT_EQ(scene->getDiagonalPixels().width, 2000u);
    // The camera is read only after prepareRender, which brings it in line with the current
    // geometry.
    scene->prepareRender();
    EXPECT_FLOAT_EQ(scene->getCamera()->orthographicViewSize, width);
    // Over the planes' common point, looking down the transverse normal.
    EXPECT_NEAR(scene->getCamera()->position().x, 8.0f, 1e-4f);
    EXPECT_NEAR(scene->getCamera()->position().y, 8.0f, 1e-4f);
    EXPECT_GT(scene->getCamera()->position().z, 8.0f);
}

// The generators go away with the dataset, but the scene remembers whether they were enabled and
// applies that to the next dataset. Both settings are taken through a null dataset, so neither can
// pass merely by being the default.
TEST_F(cCrossSectionSceneTest, KeepsTheGeneratorsEnabledAcrossDatasets) {
    show();
    scene->setGeneratorsEnabled(true);
    scene->setDataset(nullptr);
    EXPECT_EQ(scene->getSliceImages().getColorGenerator(), nullptr);
    scene->setDataset(data.dataset);
    EXPECT_TRUE(scene->areGeneratorsEnabled());
    scene->setGeneratorsEnabled(false);
    scene->setDataset(nullptr);
    scene->setDataset(data.dataset);
    EXPECT_FALSE(scene->areGeneratorsEnabled());
}

// The view is 400 x 300 at 0.75 mm a pixel; the crossing at its centre.
TEST_F(cCrossSectionSceneTest, OffersTheActionUnderThePointer) {
    show();
    struct sCase {
        const char* name;
        float x, y;
        CrossSectionAction action;
        // Dragging a line and dragging its handle report the same two states; only the action
        // tells them apart.
        CrossSectionActionState hover, pressed;
    };
    const sCase cases[] = {
        {"10 pixels from the edge", 10.0f, 100.0f, CrossSectionAction::Rotation,
         CrossSectionActionState::RotateAvailable, CrossSectionActionState::Rotating},
        {"the middle", 250.0f, 200.0f, CrossSectionAction::Pan, CrossSectionActionState::PanAvailable,
         CrossSectionActionState::Panning},
        {"a line body near the crossing", 230.0f, 150.0f, CrossSectionAction::Pan,
         CrossSectionActionState::PanAvailable, CrossSectionActionState::Panning},
        {"the coronal line's body", 300.0f, 152.0f, CrossSectionAction::LineDrag, CrossSectionActionState::OverLine,
         CrossSectionActionState::DraggingLine},
        {"the coronal line's right handle", 385.0f, 150.0f, CrossSectionAction::HandleDrag,
         CrossSectionActionState::OverLine, CrossSectionActionState::DraggingLine},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset at the end of the previous case may have recorded a state, so the list is
        // emptied before exactly one is expected.
        states.clear();
        // The first probe is made with the button up and the second with it down. Lines cross at
        // (200, 150): a point 30 pixels along the line from there still pans, while one 100 pixels
        // along and 2 pixels beside the line grabs it.
        EXPECT_EQ(scene->probeAction(c.x, c.y, false), c.action);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0], c.hover);
        EXPECT_EQ(scene->probeAction(c.x, c.y, true), c.action);
        EXPECT_EQ(states.back(), c.pressed);
        EXPECT_EQ(scene->getActiveAction(), c.action);
        if (c.hover == CrossSectionActionState::OverLine) {
            // Bright green, nearly opaque, while hovered.
            sceneExpectColour(scene->getLineMaterial(0)->diffuseColor(), {0.0f, 0.7f, 0.0f});
            EXPECT_FLOAT_EQ(scene->getLineMaterial(0)->transparency(), 0.01f);
        }
        // Ends the action, so the next case starts with nothing active, and gives the line its
        // resting colour back: 0.49 instead of the hovered 0.7.
        scene->resetPlaneLines();
        EXPECT_EQ(scene->getActiveAction(), CrossSectionAction::None);
        sceneExpectColour(scene->getLineMaterial(0)->diffuseColor(), {0.0f, 0.49f, 0.0f});
        EXPECT_FLOAT_EQ(scene->getLineMaterial(0)->transparency(), 0.7f);
    }
    // This is the point that found the handle above; once the axes are hidden, the same point
    // finds no line.
    scene->setAxesShown(false);
    EXPECT_FALSE(scene->isOverPlaneLine(385.0f, 150.0f));
}

// The three views share one width: until a width is chosen it is the one
// the view that needs most asks for, so that every view shows the whole
// volume; a chosen width stays through later sizes.
TEST_F(cCrossSectionSceneTest, FitsTheSharedWidthToTheWholeVolumeUntilAWidthIsChosen) {
    auto sagittal = std::make_shared<cCrossSectionScene>(0, 0, zemCore::cString());
    auto coronal = std::make_shared<cCrossSectionScene>(1, 0, zemCore::cString());
    const auto bounds = data.dataset->getColorVolume(0)->getBounds();
    // The x extent stands for the volume's other sides as well in the expectations below.
    const float edge = bounds.maximum.x - bounds.minimum.x;
    ASSERT_GT(edge, 0.0f);
    struct sView {
        cCrossSectionScene& scene;
        zemMath::Dimension2<unsigned> size;
    };
    // The views differ in shape on purpose. With edge e, the 400 x 300 view needs e * 4/3 * 1.05 =
    // 1.4e and the 400 x 100 view e * 4 * 1.05 = 4.2e, so the flattest view decides the shared
    // width.
    const sView views[] = {{*scene, {400, 300}}, {*coronal, {400, 100}}, {*sagittal, {100, 400}}};
    for (const sView& view : views) {
        view.scene.setDataset(data.dataset);
        view.scene.resize(view.size, 1.0f);
    }
    EXPECT_FLOAT_EQ(data.dataset->getViewWidthMM(), edge * 4.0f * 1.05f) << "the coronal view's need";
    for (const sView& view : views) {
        SCOPED_TRACE(view.scene.getPlaneAxis());
        const float mm = view.scene.getGeometry().mmPerPixel();
        // The shared width must show the whole edge both across and down. For the coronal view,
        // 100 pixels at 4.2e / 400 each make 1.05e, just above e.
        EXPECT_GE(static_cast<float>(view.size.width) * mm, edge);
        EXPECT_GE(static_cast<float>(view.size.height) * mm, edge);
    }
    // A smaller need after a resize lowers the width again.
    coronal->resize({400, 300}, 1.0f);
    // The coronal view now needs 1.4e, the same as the transverse one, so the width falls from
    // 4.2e to 1.4e. It follows the present sizes, not the largest need seen so far.
    EXPECT_FLOAT_EQ(data.dataset->getViewWidthMM(), edge * 4.0f / 3.0f * 1.05f);

    data.dataset->setViewWidthMM(250.0f);
    // This size asked for 4.2e before; after a width has been set on the dataset, it no longer has
    // a say.
    coronal->resize({400, 100}, 1.0f);
    scene->resize({300, 300}, 1.0f);
    EXPECT_FLOAT_EQ(data.dataset->getViewWidthMM(), 250.0f);
}

// The gesture divides the width by its scale, so a scale above 1 zooms in: 200 / 0.8 = 250. From
// 1000, 0.8 would give 1250, and from 20, 1.2 would give about 16.7; both lie outside the limits,
// so the width stays and no event is raised.
TEST_F(cCrossSectionSceneTest, ZoomsTheSharedViewWidthWithinItsLimits) {
    show();
    struct sStep {
        float width, scale, expected;
        int fired;
    };
    const sStep steps[] = {
        {200.0f, 1.2f, 200.0f / 1.2f, 1},
        {200.0f, 0.8f, 250.0f, 1},
        {1000.0f, 0.8f, 1000.0f, 0},
        {20.0f, 1.2f, 20.0f, 0},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(testing::Message() << step.width << " by " << step.scale);
        data.dataset->setViewWidthMM(step.width);
        // Setting the starting width raises the event as well, so the counter is zeroed only after
        // it.
        widthChanges = 0;
        scene->handleGesture(0.0f, 0.0f, 0.0f, step.scale, false);
        EXPECT_FLOAT_EQ(data.dataset->getViewWidthMM(), step.expected);
        EXPECT_EQ(widthChanges, step.fired);
    }
    // The scene follows the shared width.
    EXPECT_FLOAT_EQ(scene->getGeometry().mmPerPixel(), 20.0f / 400.0f);
}

TEST_F(cCrossSectionSceneTest, MovesAndTurnsThePlanes) {
    show();
    // Dragging the coronal line moves the coronal plane (y) and the centre
    // with it, so the image stays; the unmirrored camera turns pixel y.
    ASSERT_EQ(scene->probeAction(300.0f, 152.0f, true), CrossSectionAction::LineDrag);
    // The pointer also moves 3 pixels sideways, but a dragged line moves only across itself, so x
    // stays at 8. Pixel y grows downwards, which makes -4 pixels a move of +4 * mm in y.
    scene->handleGesture(3.0f, -4.0f, 0.0f, 1.0f, false);
    const float mm = scene->getGeometry().mmPerPixel();
    EXPECT_NEAR(data.dataset->getPlaneTransform().getTranslation().x, 8.0f, 1e-4f);
    EXPECT_NEAR(data.dataset->getPlaneTransform().getTranslation().y, 8.0f + 4.0f * mm, 1e-4f);
    EXPECT_NEAR(scene->getCentre().y, 4.0f * mm, 1e-4f);
    // The counter has not been cleared since the fixture was set up, so this also shows that
    // show() raised no view state event.
    EXPECT_EQ(viewStates, 1);
    // The drag has to end here, or the following gestures would still belong to the line.
    scene->resetPlaneLines();

    // Steps of 0.0004 turn the planes from the second on.
    const zemMath::Quaternion before = data.dataset->getPlaneTransform().getRotation();
    scene->handleGesture(0.0f, 0.0f, 0.0004f, 1.0f, false);
    EXPECT_TRUE(zemMath::Quaternion::isEquivalent(data.dataset->getPlaneTransform().getRotation(), before));
    // Two steps make 0.0008 together. The first, at 0.0004, left the rotation equivalent, so small
    // turns must add up rather than be dropped one by one.
    scene->handleGesture(0.0f, 0.0f, 0.0004f, 1.0f, false);
    EXPECT_FALSE(zemMath::Quaternion::isEquivalent(data.dataset->getPlaneTransform().getRotation(), before));
    scene->rotatePlanes(0.0f);

    // One slice along the normal is one voxel (1 mm) against the step.
    const float z = data.dataset->getPlaneTransform().getTranslation().z;
    // With voxels of 1 mm, a step of +2 lowers z by 2 mm.
    scene->moveAlongNormal(2.0f, false);
    EXPECT_NEAR(data.dataset->getPlaneTransform().getTranslation().z, z - 2.0f, 1e-3f);
}

// Dragging the coronal line, or panning the view (which moves the coronal
// plane when vertical), moves only the planes' common point within the
// transverse section: its generators keep their slice, which still covers
// the view. Moving the transverse plane itself asks both for a new one.
TEST_F(cCrossSectionSceneTest, AsksForNewSlicesOnlyWhenItsOwnPlaneMoves) {
    show();
    scene->setGeneratorsEnabled(true);
    const auto& images = scene->getSliceImages();
    // These pointers are borrowed from the scene; the test leaves the dataset in place so that the
    // generators stay the same ones throughout.
    const std::vector<zemImaging::cCoordinatedSliceImageGenerator*> generators = {images.getColorGenerator(),
                                                                                 images.getMaskGenerator()};
    ASSERT_NE(generators[1], nullptr);
    // Atomic because generationStarted may be raised on another thread than the one reading the
    // count.
    std::atomic<int> started{0};
    for (auto* generator : generators) {
        // The first slice has to be finished before the listener is attached; otherwise its own
        // start would be counted as a new request.
        ASSERT_TRUE(generator->waitUntilFinished(static_cast<int>(lumivorTesting::kMainLoopGuard.count())));
        generator->generationStarted.addListener(3, [&](auto&&...) { ++started; });
    }
    scene->prepareRender();
    // Looks at both signs of a request: one that has started, even if it is already done, and one
    // that is still waiting.
    const auto asked = [&] { return started > 0 || generators[0]->isPending() || generators[1]->isPending(); };

    struct sGesture {
        const char* name;
        float x, y;
        CrossSectionAction action;
    };
    const sGesture gestures[] = {{"the coronal line dragged", 300.0f, 152.0f, CrossSectionAction::LineDrag},
                                 {"the view panned", 250.0f, 200.0f, CrossSectionAction::Pan}};
    for (const sGesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // Taken anew for each gesture, because the plane stays where the previous gesture left it.
        const Transform before = data.dataset->getPlaneTransform();
        ASSERT_EQ(scene->probeAction(gesture.x, gesture.y, true), gesture.action);
        // Four moves of one pixel, so a request made by any step on the way is caught, not just
        // one made by the final position.
        for (int step = 0; step < 4; ++step) scene->handleGesture(0.0f, -1.0f, 0.0f, 1.0f, false);
        scene->resetPlaneLines();
        const auto moved = data.dataset->getPlaneTransform().getTranslation() - before.getTranslation();
        // Only the size of the move is compared, 4 pixels in millimetres; its direction is left
        // open for the two gestures.
        EXPECT_NEAR(std::abs(moved.y), 4.0f * scene->getGeometry().mmPerPixel(), 1e-4f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
        EXPECT_FALSE(asked());
    }

    // Moves the transverse plane itself. It also proves that asked() can turn true, without which
    // the false results above would mean little.
    scene->moveAlongNormal(2.0f, true);
    EXPECT_TRUE(asked());
}

TEST_F(cCrossSectionSceneTest, HangsTheShownPinSetsUnderPinsAndShowsThePinsNearItsPlane) {
    using zemVolumeApp::cPin;
    using zemVolumeApp::PinSetType;
    show();
    auto manager = std::make_shared<zemVolumeApp::cPinManager>();
    manager->setDataset(data.dataset);
    auto pins = std::make_shared<zemVolumeApp::cPinSet>(zemCore::cString("DatasetPins"), PinSetType::Dataset,
                                                         nullptr, data.dataset);
    manager->registerPinSet(pins, PinSetType::Dataset);
    scene->setPinManager(manager, {PinSetType::Dataset});
    // The graph is fetched before the set has any pins, so the pins added below must find their
    // way into an existing graph.
    const auto graph = pins->getSceneGraph(scene);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(scene->getPinsNode()->childCount(), 1u);
    EXPECT_EQ(scene->getPinsNode()->child(0), graph->root);

    // The transverse plane lies at z 8: a pin is shown within 5 of it, its
    // stem within 1.
    struct sCase {
        float z;
        std::int32_t pinMode, stemMode;
    };
    // Distances from z 8 are 0.5, 5, 5.5 and 6. Mode 2 is shown and 0 hidden: at exactly 5 the pin
    // still shows but its stem does not, and the last case tries the other side of the plane.
    const sCase cases[] = {{8.5f, 2, 2}, {13.0f, 2, 0}, {13.5f, 0, 0}, {2.0f, 0, 0}};
    std::vector<std::shared_ptr<cPin>> added;
    for (const sCase& c : cases) {
        auto pin = std::make_shared<cPin>(PinSetType::Dataset, 12, nullptr);
        pin->setVisible(true);
        pin->setPosition({8.0f, 8.0f, c.z});
        pins->addPin(pin);
        added.push_back(pin);
    }
    // Modes are read once all the pins are in, so adding a later pin must not disturb the earlier
    // ones. The kept pointers serve as keys, since a pin has a separate graphic for the scene
    // asked about.
    for (std::size_t i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(cases[i].z);
        const auto graphic = pins->getGraphicalPin(added[i], scene);
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->getPinMode(), cases[i].pinMode);
        EXPECT_EQ(graphic->getStemMode(), cases[i].stemMode);
    }

    // Unregistering the set must also take its graph out of the scene, though the test still holds
    // both.
    manager->unregisterPinSet(PinSetType::Dataset);
    EXPECT_EQ(scene->getPinsNode()->childCount(), 0u);

    // A scene not held by a shared pointer cannot take a set's graph.
    cCrossSectionScene unshared(0, 0, zemCore::cString());
    // The scene is a local object with no shared_ptr owning it, so asking it for a shared pointer
    // to itself throws std::bad_weak_ptr.
    EXPECT_THROW(unshared.addPinSetGraph(pins), std::bad_weak_ptr);
}
