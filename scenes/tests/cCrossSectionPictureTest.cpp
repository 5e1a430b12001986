// The cross-section scene of each axis drawn by the Direct3D renderer into a
// 64 x 64 offscreen target over the scene test dataset, and probed: slice
// pixels against the voxel that toPlanePosition puts under them, the other
// planes' handles blended over the slice where the layout puts them, and the
// frame bars. With
// LUMIVOR_SNAPSHOTS set to a folder the pictures are written there as
// "cross-section-<axis>.png".

#include "scenes/cCrossSectionScene.h"

#include "scenes/cGraphicalPin.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "volume/c3DImage.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cSliceVisualization.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/cFileOutputStream.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "system/cTimer.h"
#include "termdb/cMorphidex.h"
#include "testing/MainLoopTestSupport.h"
#include "testing/SampleDataTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using zemVolumeApp::cCrossSectionScene;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

// How long a test waits for a generator's run before it fails.
constexpr int kCrossSectionPictureWaitMs = static_cast<int>(lumivorTesting::kMainLoopGuard.count());

using CrossSectionRgba = std::array<int, 4>;

constexpr unsigned kCrossSectionPictureSize = 64;
// The window puts every voxel value v = x + 16 y + 256 z of the volume on
// grey v * 255 / 4096.
constexpr short kCrossSectionWindowLevel = 2048;
constexpr short kCrossSectionWindowWidth = 4096;
// The target keeps what the shaders write: material colours in linear light.
double crossSectionLinear(double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); }

// Red, green, blue and alpha of a BGRA pixel; row 0 is the top.
CrossSectionRgba crossSectionRgbaAt(const zemImaging::cImage& image, int x, int y) {
    const std::uint8_t* p = image.data() + y * image.rowBytes() + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

// The scene of each axis over the scene test dataset, its planes meeting at
// the centre of voxel (8, 8, 8) and the view 16 mm wide: a voxel is 4
// pixels, the crossing at the view centre, lit by the view's headlight.
class cCrossSectionPictureTest : public testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    }
    void TearDown() override {
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
};

TEST_P(cCrossSectionPictureTest, DrawsTheSliceLinesAndFrame) {
    const std::int32_t axis = GetParam();
    zemVolumeAppTest::cSceneTestDataset data(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             Transform({8.0f, 8.0f, 8.0f}, {}));
    data.dataset->setViewWidthMM(16.0f);
    data.dataset->getWindowCenter().setValue(kCrossSectionWindowLevel);
    data.dataset->getWindowWidth().setValue(kCrossSectionWindowWidth);
    zemGraphics::cDXTextureRenderTarget target{
        {int(kCrossSectionPictureSize), int(kCrossSectionPictureSize)}, 5, 1, true, false};
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);

    auto scene = std::make_shared<cCrossSectionScene>(axis, 0, zemCore::cString());
    scene->setDataset(data.dataset);
    scene->resize({kCrossSectionPictureSize, kCrossSectionPictureSize}, 1.0f);
    scene->setGeneratorsEnabled(true);
    ASSERT_TRUE(scene->getSliceImages().getColorGenerator()->waitUntilFinished(kCrossSectionPictureWaitMs));
    ASSERT_TRUE(scene->getSliceImages().getMaskGenerator()->waitUntilFinished(kCrossSectionPictureWaitMs));
    scene->prepareRender();

    auto frame = zemGraphics::cSeparator::create();
    frame->addNode(scene->getRootNode());
    // The pixel scene takes the renderer's viewport.
    renderer->setViewportSize({int(kCrossSectionPictureSize), int(kCrossSectionPictureSize)});
    auto overlay = renderer->createPixelScene();
    overlay->addNode(scene->getOverlayRoot());
    frame->addNode(overlay);
    // Reads the frame back into the target's one result image.
    const auto draw = [&]() -> const zemImaging::cImage& {
        target.beginRender();
        renderer->beginView(*scene->getCamera());
        target.render(*renderer, frame);
        target.endRender();
        return target.resultImage();
    };
    const zemImaging::cImage& image = draw();
    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        zemIO::cFileOutputStream out(
            zemCore::cString(std::string(folder) + "/cross-section-" +
                             zemVolumeApp::axisNameForAxis(axis).toStdString() + ".png"),
            false);
        zemImaging::cPngStreamIO().writeImage(image, out, 0);
    }
    ASSERT_EQ(image.width(), kCrossSectionPictureSize);

    // Slice pixels away from the lines and the frame show the grey of the
    // voxel under their centre, chosen well inside their voxels, where
    // neighbouring image pixels agree.
    const Transform section = zemVolumeApp::cCrossSectionSliceImages::sectionTransform(*data.dataset, axis);
    // The grey of the voxel nearest to the pixel's centre, or -1 unless the
    // pixel lies well inside it, where neighbouring image pixels agree.
    const auto greyUnder = [&](int x, int y) {
        const auto p = scene->toPlanePosition(float(x) + 0.5f, float(y) + 0.5f);
        const zemMath::Vector3<float> world = section.transformPoint(zemMath::Vector3<float>(p.x, p.y, 0.0f));
        const zemMath::Vector3<float> nearest = data.dataset->getColorVolume(0)->worldToVoxel(world);
        const float at[3] = {nearest.x + 0.5f, nearest.y + 0.5f, nearest.z + 0.5f};
        int value = 0;
        for (int k = 0; k < 3; ++k) {
            const float fraction = at[k] - std::floor(at[k]);
            if (fraction < 0.15f || fraction > 0.85f) return -1;
            value += int(std::floor(at[k])) * (k == 0 ? 1 : k == 1 ? 16 : 256);
        }
        return value * 255 / 4096;
    };

    // Slice pixels away from the lines and the frame show their voxel.
    const int probes[][2] = {{20, 20}, {44, 19}, {19, 44}, {48, 48}, {52, 12}, {12, 52}};
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << probe[0] << ", " << probe[1]);
        const int grey = greyUnder(probe[0], probe[1]);
        ASSERT_GE(grey, 0);
        const CrossSectionRgba drawn = crossSectionRgbaAt(image, probe[0], probe[1]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn[k], grey, 2) << "channel " << k;
    }

    // The lines' handles, 10 pixels thick while handles are enabled, lie
    // across the view centre from the edges: each blends its line colour at
    // transparency 0.7 over the slice.
    const zemVolumeApp::cCrossSectionGeometry& geometry = scene->getGeometry();
    for (std::int32_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(testing::Message() << "line " << line);
        const zemVolumeApp::sPlaneLineLayout layout = geometry.layoutPlaneLine(line);
        ASSERT_TRUE(layout.visible);
        // The lower handle's centre, in pixels from the view's edge.
        // A pixel near the lower handle's centre and inside one voxel.
        const int along = int(std::lround(32.0f + layout.handles[0] / geometry.mmPerPixel()));
        int onX = 0, onY = 0, under = -1;
        for (int step = 0; step < 3 && under < 0; ++step) {
            onX = line == 0 ? along + step : 32;
            onY = line == 0 ? 32 : 64 - along - step;
            under = greyUnder(onX, onY);
        }
        ASSERT_GE(under, 0);
        const CrossSectionRgba on = crossSectionRgbaAt(image, onX, onY);
        const zemMath::Color3<float> colour = scene->getLineMaterial(std::size_t(line))->diffuseColor();
        const float channels[3] = {colour.red, colour.green, colour.blue};
        for (int k = 0; k < 3; ++k) {
            const double expected = 0.3 * crossSectionLinear(channels[k]) * 255.0 + 0.7 * under;
            EXPECT_NEAR(on[k], expected, 3) << "channel " << k;
        }

        // The developer panel's axis colour, full and opaque, is what the
        // next frame shows there.
        scene->setLineStyle(1.0f, 0.0f);
        const CrossSectionRgba full = crossSectionRgbaAt(draw(), onX, onY);
        const zemMath::Color3<float> fullColour = scene->getLineMaterial(std::size_t(line))->diffuseColor();
        const float fullChannels[3] = {fullColour.red, fullColour.green, fullColour.blue};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(full[k], crossSectionLinear(fullChannels[k]) * 255.0, 3) << "opaque channel " << k;
        scene->setLineStyle(0.7f, 0.7f);
        draw();
    }

    // Frame bars 4 pixels wide in the plane colour at transparency 0.5.
    const zemMath::Color4<float> planeColour = zemVolumeApp::planeColorForAxis(axis);
    const float frameChannels[3] = {planeColour.red, planeColour.green, planeColour.blue};
    for (const int x : {0, 3, 60, 63}) {
        const CrossSectionRgba bar = crossSectionRgbaAt(image, x, 45);
        for (int k = 0; k < 3; ++k) EXPECT_GE(bar[k], int(std::lround(frameChannels[k] * 127.0f))) << x;
    }
    const CrossSectionRgba inside = crossSectionRgbaAt(image, 4, 45);
    const CrossSectionRgba slice = crossSectionRgbaAt(image, 5, 45);
    EXPECT_EQ(inside, slice);
}

// The scene drawn into an offscreen target of one and of four samples a
// pixel, at rest and with the planes turned, compared pixel by pixel: the
// cross-section view draws at one sample a pixel, which must show what four
// did.
std::vector<std::uint8_t> drawnPixels(cCrossSectionScene& scene, int samples) {
    zemGraphics::cDXTextureRenderTarget target{{kCrossSectionPictureSize, kCrossSectionPictureSize}, 5, samples, true,
                                               false};
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);
    auto frame = zemGraphics::cSeparator::create();
    frame->addNode(scene.getRootNode());
    renderer->setViewportSize({kCrossSectionPictureSize, kCrossSectionPictureSize});
    auto overlay = renderer->createPixelScene();
    overlay->addNode(scene.getOverlayRoot());
    frame->addNode(overlay);
    target.beginRender();
    renderer->beginView(*scene.getCamera());
    target.render(*renderer, frame);
    target.endRender();
    const zemImaging::cImage& image = target.resultImage();
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.data() + y * image.rowBytes();
        pixels.insert(pixels.end(), row, row + image.width() * 4);
    }
    return pixels;
}

TEST_P(cCrossSectionPictureTest, OneSampleDrawsWhatFourDo) {
    const std::int32_t axis = GetParam();
    zemVolumeAppTest::cSceneTestDataset data(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             Transform({8.0f, 8.0f, 8.0f}, {}));
    data.dataset->setViewWidthMM(16.0f);
    for (const float turn : {0.0f, 0.35f}) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        const zemMath::Vector3<float> units[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        data.dataset->setPlaneTransform(
            {{8.0f, 8.0f, 8.0f}, zemMath::Quaternion::fromAxisAngle(turn, units[axis])});
        auto scene = std::make_shared<cCrossSectionScene>(axis, 0, zemCore::cString());
        scene->setDataset(data.dataset);
        scene->resize({kCrossSectionPictureSize, kCrossSectionPictureSize}, 1.0f);
        scene->setGeneratorsEnabled(true);
        ASSERT_TRUE(scene->getSliceImages().getColorGenerator()->waitUntilFinished(kCrossSectionPictureWaitMs));
        ASSERT_TRUE(scene->getSliceImages().getMaskGenerator()->waitUntilFinished(kCrossSectionPictureWaitMs));
        scene->prepareRender();
        const std::vector<std::uint8_t> one = drawnPixels(*scene, 1);
        const std::vector<std::uint8_t> four = drawnPixels(*scene, 4);
        ASSERT_EQ(one.size(), four.size());
        int differing = 0, largest = 0;
        for (std::size_t i = 0; i < one.size(); ++i) {
            const int difference = std::abs(int(one[i]) - int(four[i]));
            if (difference > 2) ++differing;
            if (difference > largest) largest = difference;
        }
        EXPECT_EQ(differing, 0) << "largest " << largest;
        scene->setDataset(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, cCrossSectionPictureTest, testing::Values(0, 1, 2));

// The three cross-section scenes of the sample dataset side by side, each
// 256 pixels square over 300 mm, written into the build folder as
// "cross-section-sample.png" for a look: the colour slices through the
// volume's centre with the other planes' lines, handles and the frames, and
// two labelled pins 2 mm off each plane, far from the other two.
TEST_F(cCrossSectionPictureTest, SampleDatasetSnapshot) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27");
    std::ifstream in(folder / "lumivor-dataset.json");
    auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(
        zemImagingTest::parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {})),
        zemImagingTest::folderProducer(folder));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    const zemMath::Vector3<float> centre = dataset->getColorVolume(0)->getCenter();
    dataset->setPlaneTransform({centre, zemMath::IdentityRotation});

    auto manager = std::make_shared<zemVolumeApp::cPinManager>();
    manager->setDataset(dataset);
    const std::shared_ptr<zemVolumeApp::cPinSet> userPins = manager->getPinSet(zemVolumeApp::PinSetType::User3D);
    ASSERT_NE(userPins, nullptr);
    std::array<std::array<std::shared_ptr<zemVolumeApp::cPin>, 2>, 3> planePins;
    const char* axisNames[] = {"Sagittal", "Coronal", "Transverse"};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        for (std::size_t i = 0; i < 2; ++i) {
            const zemMath::Vector3<float> units[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            const zemMath::Vector3<float> offset = units[axis] * 2.0f +
                                                   units[(axis + 1) % 3] * (i == 0 ? 40.0f : -30.0f) +
                                                   units[(axis + 2) % 3] * (i == 0 ? 30.0f : -40.0f);
            auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
            pin->setVisible(true);
            pin->setTextVisible(true);
            pin->setLabel(zemCore::cString(std::string(axisNames[axis]) + " " + std::to_string(i + 1)));
            pin->setPosition(centre + offset);
            userPins->addPin(pin);
            planePins[axis][i] = pin;
        }
    }

    constexpr int side = 256;
    zemImaging::cImage sheet(zemMath::Dimension2<unsigned>{3 * side, side}, zemImaging::PixelFormat::BGRA,
                             zemImaging::componentType8Bit, nullptr);
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        zemGraphics::cDXTextureRenderTarget target{{side, side}, 5, 1, true, false};
        target.clearColor[3] = 1.0f;
        auto renderer = zemGraphics::cDXRenderer::create();
        renderer->setContext(target.context());
        renderer->setHeadlightEnabled(true);
        auto scene = std::make_shared<cCrossSectionScene>(axis, 0, zemCore::cString());
        scene->setDataset(dataset);
        scene->resize({unsigned(side), unsigned(side)}, 1.0f);
        scene->setPinManager(manager, {zemVolumeApp::PinSetType::User3D});
        scene->setGeneratorsEnabled(true);
        ASSERT_TRUE(scene->getSliceImages().getColorGenerator()->waitUntilFinished(kCrossSectionPictureWaitMs));
        ASSERT_TRUE(scene->getSliceImages().getMaskGenerator()->waitUntilFinished(kCrossSectionPictureWaitMs));
        scene->prepareRender();
        scene->refresh();
        for (std::size_t other = 0; other < 3; ++other) {
            for (const auto& pin : planePins[other]) {
                const auto graphic = userPins->getGraphicalPin(pin, scene);
                ASSERT_NE(graphic, nullptr);
                EXPECT_EQ(graphic->getPinMode() != 0, other == std::size_t(axis));
            }
        }

        auto frame = zemGraphics::cSeparator::create();
        frame->addNode(scene->getRootNode());
        target.beginRender();
        renderer->setViewportSize({side, side});
        auto overlay = renderer->createPixelScene();
        overlay->addNode(scene->getOverlayRoot());
        frame->addNode(overlay);
        renderer->beginView(*scene->getCamera());
        target.render(*renderer, frame);
        target.endRender();
        const zemImaging::cImage& image = target.resultImage();
        int lit = 0;
        for (int y = 0; y < side; ++y) {
            std::memcpy(sheet.data() + y * sheet.rowBytes() + axis * side * 4, image.data() + y * image.rowBytes(),
                        side * 4);
            for (int x = 8; x < side - 8; ++x) lit += crossSectionRgbaAt(image, x, y)[0] > 40 ? 1 : 0;
        }
        // The body fills a good part of every section.
        EXPECT_GT(lit, side * side / 10);
    }
    // The set holds the scenes it shows: taking it out breaks the ring.
    manager->unregisterPinSet(zemVolumeApp::PinSetType::User3D);
    zemIO::cFileOutputStream out(zemCore::cString(LUMIVOR_SCENES_SNAPSHOT_FOLDER "/cross-section-sample.png"), false);
    zemImaging::cPngStreamIO().writeImage(sheet, out, 0);
}

}  // namespace
