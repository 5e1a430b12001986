// The 3D scene's models drawn by the Direct3D renderer into a 64 x 64
// offscreen target through the scene's clipping program, and probed at
// points worked out from the cubes and the planes. With LUMIVOR_SNAPSHOTS
// set to a folder the pictures are written there.

#include "scenes/c3DScene.h"

#include "scenes/cPlane.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/sImageGeneratorSet.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "volume/c3DImage.h"
#include "volume/cMeshModel.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/cFileOutputStream.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"
#include "termdb/cMorphidex.h"
#include "testing/MainLoopTestSupport.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using zemMath::Vector3;
using zemVolumeApp::c3DScene;
using zemVolumeApp::cPlane;
using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;

namespace {

// The target, the viewport and the pixel lookup in seenAt all take this side, so changing it here
// keeps probe points and pixels in step.
constexpr int kClipPictureSize = 64;
// World units across the view: the dataset's 16^3 box, 4 pixels a unit.
constexpr float kClipPictureSpan = 16.0f;
// As bytes, for comparing with pixels read back; SetUp divides them by 255 to get 0.2, 0.4 and
// 0.8. Blue leads and red is lowest, so the clear colour can't pass the test for the red model.
constexpr std::array<int, 3> kClipPictureClear{51, 102, 204};

// Probes are given in the dataset's own coordinates, so the world transform is replaced by a
// value-initialised one.
class cClipPictureScene : public c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// Background and Model are recognised by colour; Skin is what remains when neither matches.
enum class ClipSeen { Background, Skin, Model };

// Words instead of enum numbers, so that a failed probe prints "skin" against "model".
const char* clipSeenName(ClipSeen seen) {
    return seen == ClipSeen::Background ? "background" : seen == ClipSeen::Skin ? "skin" : "model";
}

// The skin of the scene test dataset (a cube from 1 to 15) around its first
// model (a red cube from 2 to 6), seen head-on from +z by an orthographic
// camera over the dataset's box; the three planes meet at (8, 8, 8).
class c3DScenePictureTest : public testing::Test {
protected:
    // The order matters from the normals on: meshes are completed and modelsLoaded is set before
    // setDataset hands the dataset to the scene, and the opacity follows it.
    void SetUp() override {
        for (int k = 0; k < 3; ++k) target.clearColor[k] = static_cast<float>(kClipPictureClear[k]) / 255.0f;
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());
        renderer->setHeadlightEnabled(true);
        renderer->setViewportSize({kClipPictureSize, kClipPictureSize});

        for (int axis = 0; axis < 3; ++axis) {
            planes.push_back(std::make_shared<cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                      zemVolumeApp::axisNameForAxis(axis), zemCore::cString()));
            scene->addPlane(planes.back());
        }
        // Clipping and lighting need normals, which the cubes' files do not give.
        for (const auto& model : fixture->dataset->getModels()) model->getTriangleMeshNode()->mesh()->computeVertexNormals();
        fixture->dataset->getSkinModel()->getTriangleMeshNode()->mesh()->computeVertexNormals();
        // With the flag set, the scene takes the models as already there instead of waiting for
        // the loader's events.
        fixture->dataset->modelsLoaded = true;
        scene->setDataset(fixture->dataset);
        // This has to come after setDataset, which leaves the skin opacity at 0 when the models
        // were there first. Full opacity also turns on the culling of the skin's back faces, which
        // happens above 0.9; without it the far wall would show through a cut.
        scene->setSkinOpacity(1.0f);
        const auto& inner = fixture->dataset->getModels()[0];
        inner->setVisible(true);
        const auto& material = inner->getTriangleMeshNode()->ownMaterial();
        // The mask carries the diffuse colour's bit alone. Pure red keeps the lit model's red
        // channel well ahead of green and blue, which is how seenAt tells it from the skin.
        material->setPropertyMask(1 << zemGraphics::cMaterial::DiffuseColor);
        material->setDiffuseColor(zemMath::Color3<float>(1.0f, 0.0f, 0.0f));

        // A view 16 units wide centred on (8, 8) covers 0 to 16 in x and y. From z = 100, the
        // distances 1 and 200 reach from z = 99 down to z = -100, so the whole box lies between
        // them.
        auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
        camera->orthographicViewSize = kClipPictureSpan;
        camera->setFarDistance(200.0f);
        camera->setNearDistance(1.0f);
        camera->setPosition(Vector3<float>(8.0f, 8.0f, 100.0f));
        // The camera goes in first so that it is in effect for the nodes after it.
        // ImagePlaneShowsTheVoxelsUnderIt also fetches it as child 0.
        root->addNode(camera);
        // The models alone: the planes' own pictures are not what is probed.
        root->addNode(scene->getRootNode()->child(0)->child(1));
    }

    // Takes the index into planes, which is the axis: 0 sagittal, 1 coronal, 2 transverse. Nothing
    // is rendered here; draw() hands the new state to the clipping program's planes.
    void clip(std::size_t plane, PlaneClipState state) {
        planes[plane]->setDrawState(PlaneDrawState::Image);
        planes[plane]->setClipState(state);
    }

    // Renders root as it stands and returns a reference to the target's result, so a test probes
    // one picture before it draws the next.
    const zemImaging::cImage& draw(const char* snapshot) {
        // Besides refreshing the clip planes, this call moves waiting models into the scene's mesh
        // collection. Without it the first picture would lack them.
        scene->updateClipPlanes(0);
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
        const zemImaging::cImage& image = target.resultImage();
        // getenv gives null when the variable is unset, and the picture is then just returned.
        if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
            zemIO::cFileOutputStream out(zemCore::cString(std::string(folder) + "/" + snapshot), false);
            zemImaging::cPngStreamIO().writeImage(image, out, 0);
        }
        return image;
    }

public:
    // What the view shows at the world point (x, y); row 0 is the top.
    static ClipSeen seenAt(const zemImaging::cImage& image, float x, float y) {
        // Four pixels a unit with y turned over: (4, 12) gives column 16 and row (16 - 12) * 4 =
        // 16, while (4, 4) gives column 16 and row 48. There is no range check, so x must be from
        // 0 to below 16 and y above 0 up to 16; y = 0 would give row 64, one past the last.
        const int column = static_cast<int>(x * kClipPictureSize / kClipPictureSpan);
        const int row = static_cast<int>((kClipPictureSpan - y) * kClipPictureSize / kClipPictureSpan);
        // Rows are stepped by rowBytes, which may exceed 64 * 4. A pixel is four bytes with blue
        // first, hence red at index 2.
        const std::uint8_t* p = image.data() + row * image.rowBytes() + column * 4;
        const int red = p[2], green = p[1], blue = p[0];
        // All three channels must be within 7 of the clear colour; the slack absorbs rounding on
        // the way through the target.
        if (std::abs(red - kClipPictureClear[0]) < 8 && std::abs(green - kClipPictureClear[1]) < 8 &&
            std::abs(blue - kClipPictureClear[2]) < 8)
            return ClipSeen::Background;
        // Red must lead both other channels by more than 40. A grey such as (150, 150, 150) fails
        // this and counts as skin, and so does (200, 160, 100), where red leads green by exactly
        // 40.
        return red > green + 40 && red > blue + 40 ? ClipSeen::Model : ClipSeen::Skin;
    }

protected:
    // A world point in the view's plane and what should be in front there; z plays no part, as the
    // camera looks along it.
    struct sProbe {
        float x, y;
        ClipSeen seen;
    };

    // EXPECT rather than ASSERT lets the loop run on, so one failing picture reports each wrong
    // point with its coordinates.
    static void expectSeen(const zemImaging::cImage& image, const std::vector<sProbe>& probes) {
        for (const sProbe& probe : probes)
            EXPECT_STREQ(clipSeenName(seenAt(image, probe.x, probe.y)), clipSeenName(probe.seen))
                << "at " << probe.x << ", " << probe.y;
    }

    // Members are destroyed in reverse order of declaration, so the target, whose context the
    // renderer uses, outlives the renderer.
    zemGraphics::cDXTextureRenderTarget target{{kClipPictureSize, kClipPictureSize}, 5, 1, true, false};
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    // The plane transform puts the crossing at (8, 8, 8), the middle of the box, and the last
    // argument asks for a skin around the models.
    std::unique_ptr<zemVolumeAppTest::cSceneTestDataset> fixture = std::make_unique<zemVolumeAppTest::cSceneTestDataset>(
        std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
        zemVolumeApp::cVolumeAppDataset::Transform(Vector3<float>(8, 8, 8), zemMath::IdentityRotation), "clip", true);
    std::shared_ptr<cClipPictureScene> scene = std::make_shared<cClipPictureScene>();
    std::vector<std::shared_ptr<cPlane>> planes;
    std::shared_ptr<zemGraphics::cSeparator> root = zemGraphics::cSeparator::create(zemCore::cString("root"));
};

TEST_F(c3DScenePictureTest, UnclippedSkinHidesTheModel) {
    const auto& image = draw("scene3d-unclipped.png");

    // (4, 4) lies over the red cube, but the skin's front face at z = 15 is nearer to the camera
    // than the cube's at z = 6. x = 0.5 is outside the skin, which starts at 1.
    expectSeen(image, {{4, 4, ClipSeen::Skin}, {12, 12, ClipSeen::Skin}, {0.5f, 8, ClipSeen::Background}});
}

// The sagittal plane keeps x > 8: the skin's near half at x < 8 is gone,
// its far face is culled, and the model, which no plane cuts, shows.
TEST_F(c3DScenePictureTest, OnePlaneCutsTheSkinNotTheModel) {
    clip(0, PlaneClipState::Enabled);
    const auto& image = draw("scene3d-clip-one.png");
    // At (4, 4) the skin is cut away and the cube appears. At (4, 12) the cube, which ends at y =
    // 6, is not there either, so the clear colour shows.
    expectSeen(image, {{4, 4, ClipSeen::Model},
                       {4, 12, ClipSeen::Background},
                       {12, 4, ClipSeen::Skin},
                       {12, 12, ClipSeen::Skin}});

    // Inverting swaps the side that is kept: x < 8 has its skin back and hides the cube, and x > 8
    // is empty. The first picture has been probed by now.
    clip(0, PlaneClipState::Inverted);
    expectSeen(draw("scene3d-clip-inverted.png"), {{4, 4, ClipSeen::Skin}, {12, 12, ClipSeen::Background}});
}

// The coronal plane keeps y < 8: with both, only the wedge x < 8, y > 8 is gone.
TEST_F(c3DScenePictureTest, TwoPlanesCutOnlyTheWedgeOnBothCutSides) {
    clip(0, PlaneClipState::Enabled);
    clip(1, PlaneClipState::Enabled);
    const auto& image = draw("scene3d-clip-two.png");
    // A point of the skin goes only if both planes cut it. (4, 4) is on the sagittal plane's cut
    // side but on the coronal plane's kept side, so it shows skin here where one plane alone
    // showed the model.
    expectSeen(image, {{4, 12, ClipSeen::Background},
                       {4, 4, ClipSeen::Skin},
                       {12, 12, ClipSeen::Skin},
                       {12, 4, ClipSeen::Skin}});
}

}  // namespace

// The transverse plane in Image over the scene test dataset's 16^3 volume:
// its image comes from the plane's generator through the grey sample image,
// and each voxel's cell shows the voxel's value through the display window.
TEST_F(c3DScenePictureTest, ImagePlaneShowsTheVoxelsUnderIt) {
    const auto& transverse = planes[2];
    transverse->setDrawState(PlaneDrawState::Image);
    // Generator sets are indexed in the order the planes were added, so 2 is the transverse
    // plane's.
    zemVolumeApp::sImageGeneratorSet* set = scene->getImageGeneratorSet(2);
    ASSERT_NE(set, nullptr);
    // The slice is not ready on return from setDrawState. Messages are pumped until an image waits
    // in the set, and applyPlaneImages then puts it on the plane's texture.
    ASSERT_TRUE(lumivorTesting::pumpUntil(
        [&] { return set->getState() == zemVolumeApp::sImageGeneratorSet::State::ImageWaits; }));
    scene->applyPlaneImages();
    EXPECT_FALSE(transverse->colorTexture->image()->hasTransparency());

    // draw() renders the member root, so it is swapped for one with the same camera and the planes
    // node, child 0 of the body space, in place of the models.
    auto planesRoot = zemGraphics::cSeparator::create(zemCore::cString("planes"));
    planesRoot->addNode(root->child(0));
    planesRoot->addNode(scene->getRootNode()->child(0)->child(0));
    root = planesRoot;
    const auto& image = draw("scene3d-image-plane.png");

    const auto volume = fixture->dataset->getColorVolume(0);
    const int center = fixture->dataset->getWindowCenter().getValue();
    const int width = fixture->dataset->getWindowWidth().getValue();
    // The window's lower end uses integer halving, and the upper end is built from it so that the
    // span is exactly width: centre 100 and width 51 give 75 and 126.
    const int lo = center - width / 2, hi = lo + width;
    const zemMath::TransformT<float>& placed = *transverse->transform;
    const Vector3<float> size = placed.getScaleFactor();
    int probed = 0;
    // The generator samples the nearest voxel; a pixel centre halfway
    // between two voxels may show either.
    const auto candidates = [](float c) {
        // 2.3 gives voxel 2 and 2.7 gives voxel 3, while 2.5, or anything within 0.01 of it, gives
        // both 2 and 3.
        const float below = std::floor(c);
        if (std::abs(c - below - 0.5f) < 0.01f) return std::vector<int>{int(below), int(below) + 1};
        return std::vector<int>{int(std::floor(c + 0.5f))};
    };
    const auto greyOf = [&](int x, int y, int z) {
        // Two bytes, low one first, read as a signed 16-bit value: FF FF becomes -1. The zeros
        // stand in for a byte the volume does not write.
        std::uint8_t bytes[2] = {};
        if (!volume->getVoxelRel(std::uint32_t(x), std::uint32_t(y), std::uint32_t(z), bytes)) return -1;
        const int value = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
        // With lo = 75 and width = 50, a value of 100 gives 25 * 255 / 50 = 127, and 125 gives
        // 255. A width of 0 makes lo and hi equal, so one of the first two cases applies and the
        // division is not reached.
        return value <= lo ? 0 : value > hi ? 255 : (value - lo) * 255 / width;
    };
    for (int v = 0; v < static_cast<int>(size.y); ++v)
        for (int u = 0; u < static_cast<int>(size.x); ++u) {
            // The centre of cell (u, v): for a size of 16 about x = 8, u = 0 lands on 0.5. The
            // offset is added in world x and y without a rotation, which holds while the plane
            // lies flat in z.
            const Vector3<float> at =
                placed.getTranslation() + Vector3<float>(u + 0.5f - size.x / 2, v + 0.5f - size.y / 2, 0);
            const int column = static_cast<int>(at.x * kClipPictureSize / kClipPictureSpan);
            const int row = static_cast<int>((kClipPictureSpan - at.y) * kClipPictureSize / kClipPictureSpan);
            // Cells that fall outside the picture are passed over before the pixel pointer is
            // formed.
            if (column < 0 || row < 0 || column >= kClipPictureSize || row >= kClipPictureSize) continue;
            const std::uint8_t* p = image.data() + row * image.rowBytes() + column * 4;
            const Vector3<float> voxel = volume->worldToVoxel(at);
            bool matched = false;
            for (int x : candidates(voxel.x))
                for (int y : candidates(voxel.y))
                    for (int z : candidates(voxel.z)) {
                        const int grey = greyOf(x, y, z);
                        // Asking for more than 0 rules out both the -1 of a voxel that could not
                        // be read and black, so neither counts as a match. Two levels of slack
                        // cover rounding.
                        if (grey > 0 && std::abs(p[2] - grey) <= 2 && std::abs(p[1] - grey) <= 2) matched = true;
                    }
            EXPECT_TRUE(matched) << "pixel " << u << ", " << v << " shows " << int(p[2]) << " at voxel " << voxel.x
                                 << ", " << voxel.y << ", " << voxel.z;
            ++probed;
        }
    // Guards against passing with next to no cells compared, should the plane shrink or leave the
    // view.
    EXPECT_GT(probed, 100);
}

namespace {

// The sample dataset's 3D scene as the 3D view shows it, written into the
// build folder as "scene3d-sample.png" for a look: its models and skin, the
// sagittal plane showing its slice and cutting the skin, the coronal plane
// filled, the transverse one outlined, and two user pins with labels.
TEST(c3DSceneSnapshotTest, SampleDatasetScene) {
    // The test needs the sample dataset on disk and stops here when it is absent.
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27");
    std::ifstream in(folder / "lumivor-dataset.json");
    auto dataset = std::make_shared<zemVolumeAppTest::cSceneTestVolumeAppDataset>(
        zemImagingTest::parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {})),
        zemImagingTest::folderProducer(folder));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    // loadModels picks the factory up from this global setting, so it is installed just around the
    // call and then cleared, leaving nothing behind for tests that run later in the same process.
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
    dataset->loadModels(nullptr);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    dataset->modelsLoaded = true;
    for (const auto& model : dataset->getModels()) model->setVisible(true);
    const auto volume = dataset->getColorVolume(0);
    // Makes the three planes meet in the middle of the volume, so the sagittal cut runs through
    // its centre.
    dataset->setPlaneTransform({volume->getCenter(), zemMath::IdentityRotation});

    auto scene = std::make_shared<cClipPictureScene>();
    std::vector<std::shared_ptr<cPlane>> planes;
    for (int axis = 0; axis < 3; ++axis) {
        planes.push_back(std::make_shared<cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                  zemVolumeApp::axisNameForAxis(axis), zemCore::cString()));
        scene->addPlane(planes.back());
    }
    scene->setDataset(dataset);
    scene->setSkinOpacity(1.0f);
    planes[1]->setOpacity(0.5f);
    planes[1]->setDrawState(PlaneDrawState::Filled);
    planes[2]->setDrawState(PlaneDrawState::Outlined);
    planes[0]->setDrawState(PlaneDrawState::Image);
    planes[0]->setClipState(PlaneClipState::Enabled);
    // Just the sagittal plane is in Image, so its set is the one to wait for before the images are
    // applied.
    ASSERT_TRUE(lumivorTesting::pumpUntil(
        [&] {
            return scene->getImageGeneratorSet(0)->getState() == zemVolumeApp::sImageGeneratorSet::State::ImageWaits;
        }));
    scene->applyPlaneImages();

    const auto bounds = volume->getBounds();
    // Pins and camera are placed by fractions of this size, so the view fits whatever the volume's
    // extent is.
    const Vector3<float> size = bounds.maximum - bounds.minimum;
    // Two user pins with labels, above the head on either side.
    auto pins = std::make_shared<zemVolumeApp::cPinSet>("User3DPins", zemVolumeApp::PinSetType::User3D, nullptr,
                                                        dataset);
    for (const float side : {-0.25f, 0.25f}) {
        auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
        pin->setPosition(volume->getCenter() + Vector3<float>(side * size.x, 0.0f, 0.45f * size.z));
        pin->setLabel(zemCore::cString(side < 0 ? "Left" : "Right"));
        pin->setVisible(true);
        pin->setTextVisible(true);
        pins->addPin(pin);
    }
    pins->addToScene(scene);
    scene->addPinSetGraph(pins);
    auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    // For a volume of 200 units a side the offset from the centre is (-240, -320, 160): to one
    // side, in front and raised.
    camera->setPosition(volume->getCenter() + Vector3<float>(-1.2f * size.x, -1.6f * size.y, 0.8f * size.z));
    camera->lookAt(volume->getCenter(), {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    // The near and far distances are worked out from where the camera stands relative to the
    // volume, so this follows the positioning. updateClipPlanes then brings in both the sagittal
    // cut and the waiting models.
    scene->updateCameraClipping(*camera);
    scene->updateClipPlanes(0);

    constexpr int snapshotSize = kClipPictureSize;
    zemGraphics::cDXTextureRenderTarget target{{snapshotSize, snapshotSize}, 5, 1, true, false};
    for (int k = 0; k < 3; ++k) target.clearColor[k] = static_cast<float>(kClipPictureClear[k]) / 255.0f;
    target.clearColor[3] = 1.0f;
    auto renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);
    renderer->setViewportSize({snapshotSize, snapshotSize});
    auto root = zemGraphics::cSeparator::create(zemCore::cString("root"));
    root->addNode(camera);
    // The whole scene this time, with planes and pins, not the models alone.
    root->addNode(scene->getRootNode());
    // The skin is drawn once nearly clear before its first real frame.
    for (int frame = 0; frame < 2; ++frame) {
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
    }
    const zemImaging::cImage& image = target.resultImage();
    {
        // The inner block destroys the stream, and so ends the writing, before the check below.
        // The folder is a string literal from the build, joined to the file name at compile time.
        zemIO::cFileOutputStream out(zemCore::cString(LUMIVOR_SCENES_SNAPSHOT_FOLDER "/scene3d-sample.png"), false);
        zemImaging::cPngStreamIO().writeImage(image, out, 0);
    }
    // seenAt wants world points, so each pixel centre is mapped to the point that leads back to
    // it: pixel 0 gives x = 0.125, which is column 0 again. The perspective camera makes no
    // difference to this round trip.
    int drawn = 0;
    for (int y = 0; y < snapshotSize; ++y)
        for (int x = 0; x < snapshotSize; ++x)
            if (c3DScenePictureTest::seenAt(image, (x + 0.5f) * kClipPictureSpan / snapshotSize,
                                            kClipPictureSpan - (y + 0.5f) * kClipPictureSpan / snapshotSize) !=
                ClipSeen::Background)
                ++drawn;
    // An eighth of the 64 x 64 picture is 512 pixels, enough to tell a drawn head from a few stray
    // lines.
    EXPECT_GT(drawn, snapshotSize * snapshotSize / 8);
}

}  // namespace
