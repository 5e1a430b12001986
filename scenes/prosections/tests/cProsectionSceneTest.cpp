/*
 * Checks the prosection scene without drawing a picture: its node tree, its quarter turn between
 * prosection and scene coordinates, its camera clipping, and its picking. The plain tests use a
 * bare scene, while the fixture writes a small prosection to a scratch folder, loads it and hangs
 * it into the scene. Picks go through the renderer's projection: a scene point becomes a pixel,
 * and the scene is asked what lies under that pixel. Pins are not part of the basic setup, so a
 * test that needs them calls showPins first.
 */
#include "scenes/prosections/cProsectionScene.h"

#include "scenes/PinHit.h"
#include "scenes/cDatasetHitTester.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "render/dx11/cDXRenderer.h"
#include "volume/cVolumeAppDataset.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "canvas/image/cImage.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "io/nativePath.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

using zemMath::Vector3;
using zemVolumeApp::cProsectionScene;

namespace {

// The tolerance leaves room for the rounding of a rotation in single precision.
void expectNearPoint(const Vector3<float>& actual, const Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Lists the direct children only, in their order, so comparing the result with a list checks
// number, names and order at once.
std::vector<std::string> prosectionChildNames(const zemGraphics::cNode& node) {
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < node.childCount(); ++i) names.push_back(node.child(i)->name().toStdString());
    return names;
}

TEST(cProsectionSceneTest, TurnsProsectionZIntoSceneY) {
    const auto scene = std::make_shared<cProsectionScene>();
    EXPECT_EQ(scene->getRootNode()->name().toStdString(), "Prosection Scene");
    EXPECT_EQ(prosectionChildNames(*scene->getRootNode()), std::vector<std::string>{"Prosection Space"});
    // "Pins" lies below "Prosection Space", so pins are turned together with the models.
    EXPECT_EQ(prosectionChildNames(*scene->getProsectionSpaceNode()), std::vector<std::string>{"Pins"});
    EXPECT_EQ(scene->getSceneKind(), zemVolumeApp::cPinScene::ProsectionSceneKind);
    EXPECT_EQ(scene->getPlaneAxis(), zemVolumeApp::cPinScene::NoPlaneAxis);
    EXPECT_EQ(scene->getDataset(), nullptr);

    expectNearPoint(scene->getSceneToProsectionTransform().transformPoint({0, 1, 0}), {0, 0, 1});
    expectNearPoint(scene->getProsectionSpaceTransform().transformPoint({0, 0, 1}), {0, 1, 0});
    // Three different coordinates tell the right turn from a swap of axes or a turn the other way:
    // (x, y, z) goes to (x, z, -y), and the next line takes the same point back.
    expectNearPoint(scene->getProsectionSpaceTransform().transformPoint({1, 2, 3}), {1, 3, -2});
    expectNearPoint(scene->getSceneToProsectionTransform().transformPoint({1, 3, -2}), {1, 2, 3});
}

TEST(cProsectionSceneTest, CameraClipping) {
    using zemGraphics::ProjectionType;
    // The perspective rows fit a near distance of a thousandth of the far distance found on entry,
    // but no less than 1: 100000 gives 100, while 10 would give 0.01 and is held at 1. The
    // orthographic row stays at 1.
    const struct {
        ProjectionType projection;
        float far;
        // Near and far after the first call, near after the second.
        float firstNear, secondNear;
    } rows[] = {{ProjectionType::Perspective, 100000.0f, 100.0f, 5.0f},
                {ProjectionType::Perspective, 10.0f, 1.0f, 5.0f},
                {ProjectionType::Orthographic, 100000.0f, 1.0f, 1.0f}};
    const cProsectionScene scene;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.far);
        const auto camera = zemGraphics::cCamera::create(row.projection);
        camera->setFarDistance(row.far);
        int changes = 0;
        // The listener is added after the far distance was set, so it counts only what
        // updateCameraClipping sends out. The count must stay 0: adjusting the clipping does not
        // announce a camera change.
        camera->changed.addListener(1, [&](zemGraphics::cCamera*) { ++changes; });
        scene.updateCameraClipping(*camera);
        EXPECT_FLOAT_EQ(camera->nearDistance(), row.firstNear);
        EXPECT_FLOAT_EQ(camera->farDistance(), 5000.0f);
        // The first call left the far distance at 5000, so the second starts from that and a
        // perspective near becomes 5000 / 1000 = 5.
        scene.updateCameraClipping(*camera);
        EXPECT_FLOAT_EQ(camera->nearDistance(), row.secondNear);
        EXPECT_FLOAT_EQ(camera->farDistance(), 5000.0f);
        EXPECT_EQ(changes, 0);
    }
}

// A prosection of one cube (edge 4 about (20, 20, 20) in its own
// coordinates) with one labelled pin on its top face, shown in the scene as
// the prosection view shows it: the prosection-mode hit tester given to the
// prosection before it loads, the dataset's active prosection, the series'
// node under "Prosection Space" and the pin set's graph under "Pins".
class cProsectionScenePickTest : public testing::Test {
protected:
    void SetUp() override {
        // The files come first, as the prosection made below refers to them by name. The cube
        // spans 18 to 22 on each axis, which puts the pin at z = 22 on its top face.
        write("cube.iv", zemVolumeAppTest::cSceneTestDataset::cubeModelText(20.0f));
        write("pins.json", R"({"version": "1.0", "pins": [{"pinId": "a-1", "structureId": 0,
            "position": [20, 20, 22], "label": {"name": "Apex"}}]})");
        const json11::Json::object description{{"identifier", "p"},
                                               {"models", json11::Json::array{json11::Json::object{{"name", "cube.iv"}}}},
                                               {"pins", "pins.json"}};
        prosection = std::make_shared<zemVolumeApp::cProsection>(
            description, zemIO::locationFromNativePath(mScratch.path(), true));
        tester->setSource(dataset);
        prosection->setHitTester(tester);
        prosection->setActive(true);
        dataset->setActiveProsection(prosection);
        scene->getProsectionSpaceNode()->addNode(prosection->getRootNode());
        // pickAt passes the same 64 x 64 to the scene; the two sizes must agree for a projected
        // pixel to mean the same place in the pick.
        renderer->setViewportSize({64, 64});
    }

    // The tester holds the dataset that holds the prosection that holds the tester.
    void TearDown() override { dataset->setActiveProsection(nullptr); }

    // The temporary stream closes at the end of the statement, so the file can be read right after
    // the call.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(mScratch / name, std::ios::binary) << text;
    }

    void showPins() {
        const auto& pins = prosection->getPinSet();
        // The graph must exist in this scene before addPinSetGraph takes it and before
        // getGraphicalPin is asked for its parts.
        pins->addToScene(scene);
        scene->addPinSetGraph(pins);
        pins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
            pin->setTextVisible(true);
            // No frame is drawn in these tests, so the label is laid out by hand; otherwise it
            // would have no place to be picked at.
            pins->getGraphicalPin(pin, scene)->layoutLabel(true);
        });
    }

    // A camera 100 away from the scene point, looking at it along -direction.
    std::shared_ptr<zemGraphics::cCamera> cameraOn(const Vector3<float>& point, const Vector3<float>& direction) {
        auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
        camera->orthographicViewSize = 32.0f;
        camera->setFarDistance(500.0f);
        camera->setNearDistance(1.0f);
        // The direction must have length 1 for the distance to be 100, which lies between the near
        // distance of 1 and the far distance of 500.
        camera->setPosition(point + 100.0f * direction);
        // Seen straight from above, the scene's +y is parallel to the line of sight and cannot
        // serve as up, so -z takes its place.
        camera->lookAt(point, direction.y == 0.0f ? Vector3<float>(0, 1, 0) : Vector3<float>(0, 0, -1),
                       Vector3<float>(1, 0, 0));
        return camera;
    }

    std::shared_ptr<zemGraphics::NodeHit> pickAt(const zemGraphics::cCamera& camera, const Vector3<float>& point) {
        // Goes from scene point to pixel and back into the scene as a pick. Cutting to whole
        // pixels moves the ray a little sideways, so a hit need not lie exactly at the point asked
        // for.
        const Vector3<float> pixel = renderer->project(camera, point);
        return scene->pick(*renderer, camera, static_cast<int>(pixel.x), static_cast<int>(pixel.y), {64, 64}, origin,
                           end);
    }

    // Declared first and so destroyed last, after the prosection that was read from it.
    lumivorTesting::cScratchFolder mScratch;
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset =
        std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
    std::shared_ptr<zemVolumeApp::cDatasetHitTester> tester =
        std::make_shared<zemVolumeApp::cDatasetHitTester>(zemVolumeApp::cDatasetHitTester::Mode::Prosection);
    // Filled in SetUp and not here, because its files have to be written first.
    std::shared_ptr<zemVolumeApp::cProsection> prosection;
    std::shared_ptr<cProsectionScene> scene = std::make_shared<cProsectionScene>();
    Vector3<float> origin;
    Vector3<float> end;
};

TEST_F(cProsectionScenePickTest, ModelPickThroughTheProsectionHitTester) {
    // Seen from above: prosection (19, 19, 22) on the cube's top face is the
    // scene point (19, 22, -19).
    const Vector3<float> onTop = scene->getProsectionSpaceTransform().transformPoint({19, 19, 22});
    const auto camera = cameraOn(onTop, {0, 1, 0});
    const auto hit = pickAt(*camera, onTop);
    ASSERT_TRUE(hit->isValid());
    ASSERT_EQ(prosection->getMeshNodes().size(), 1u);
    // The hit must name the prosection's own mesh node, not just anything at that pixel.
    EXPECT_EQ(hit->node(), prosection->getMeshNodes()[0]);
    // Hit locations are in scene coordinates and are turned back for the comparison. Height is
    // checked tightly because the top face is flat at z = 22; x and y get 0.3 for the cut to whole
    // pixels.
    const Vector3<float> inProsection = scene->getSceneToProsectionTransform().transformPoint(hit->location());
    EXPECT_NEAR(inProsection.x, 19.0f, 0.3f);
    EXPECT_NEAR(inProsection.y, 19.0f, 0.3f);
    EXPECT_NEAR(inProsection.z, 22.0f, 1e-3f);

    // Ten units along x is prosection x = 29, beyond the cube's edge at 22. A miss is still a hit
    // object, invalid and at distance FLT_MAX, and not a null pointer.
    const auto beside = pickAt(*camera, onTop + Vector3<float>(10, 0, 0));
    ASSERT_NE(beside, nullptr);
    EXPECT_FALSE(beside->isValid());
    EXPECT_EQ(beside->distance(), FLT_MAX);
}

TEST_F(cProsectionScenePickTest, PinLabelPick) {
    showPins();
    const auto& pins = prosection->getPinSet();
    // The node of a pin set's graph carries the name of the set.
    ASSERT_EQ(prosectionChildNames(*scene->getPinsNode()), std::vector<std::string>{pins->getName().toStdString()});
    std::shared_ptr<zemVolumeApp::cPin> pin;
    // The set holds a single pin, so the last one visited is the one wanted.
    pins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& each) { pin = each; });
    ASSERT_TRUE(pin);
    const auto label = pins->getGraphicalPin(pin, scene)->label();
    ASSERT_TRUE(label->isEnabled());

    // Without a text normal the label lies beside the head, 7.5 and its
    // half height towards the scene's -z, facing the scene's +y.
    const auto head =
        renderer->nodeTransform(scene->getRootNode(), pins->getGraphicalPin(pin, scene)->head());
    ASSERT_TRUE(head);
    // A texture pixel is a quarter of a unit: an image 40 pixels high makes a label of height 10,
    // whose centre lies 7.5 + 5 = 12.5 from the head.
    const float height = 0.25f * static_cast<float>(label->texture()->image()->height());
    const Vector3<float> centre = head->transformPoint({0, 0, 0}) - Vector3<float>(0, 0, 7.5f + height / 2.0f);
    const auto hit = pickAt(*cameraOn(centre, {0, 1, 0}), centre);
    // The cast gives null for any other kind of hit, such as one on the cube, so the assertion
    // also proves that a pin was picked.
    const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(hit.get());
    ASSERT_NE(pinHit, nullptr);
    EXPECT_EQ(pinHit->pin, pin);
    EXPECT_EQ(pinHit->element(), 2) << "the label";
}

TEST_F(cProsectionScenePickTest, PinSetGraphsComeAndGoUnderPins) {
    const auto& pins = prosection->getPinSet();
    // Removing a set that is not there leaves the scene unchanged and does not throw; the second
    // removal further down checks the same after a real one.
    scene->removePinSetGraph(pins);
    EXPECT_EQ(scene->getPinsNode()->childCount(), 0u) << "never added";
    // This has to run before showPins, which builds the set's graph for the scene.
    EXPECT_THROW(scene->addPinSetGraph(pins), zemCore::cExceptionBase) << "no graph in this scene";

    showPins();
    EXPECT_EQ(scene->getPinsNode()->childCount(), 1u);
    scene->removePinSetGraph(pins);
    EXPECT_EQ(scene->getPinsNode()->childCount(), 0u);
    scene->removePinSetGraph(pins);
    EXPECT_EQ(scene->getPinsNode()->childCount(), 0u);

    // This scene lives on the stack with no shared_ptr owning it, so asking it for a shared
    // pointer to itself throws std::bad_weak_ptr. The other scenes given pins here are made with
    // make_shared for that reason.
    cProsectionScene unowned;
    EXPECT_THROW(unowned.addPinSetGraph(pins), std::bad_weak_ptr);
}

}  // namespace
