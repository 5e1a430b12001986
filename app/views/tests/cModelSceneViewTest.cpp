// The 3D view of the dissection area: its options, the framing of a dataset,
// the fit, the first frames, clones, eyes and images, drawn through the
// Direct3D renderer at 64 x 64 with the views' test dataset (two cubes).

#include "app/views/cModelSceneView.h"

#include "app/views/tests/ModelSceneViewTestSupport.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPinManager.h"
#include "render/cRenderer.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "canvas/cTextRegion.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "system/cUtilityApplication.h"
#include "core/cApplication.h"
#include "volume/c3DImage.h"
#include "volume/cApplicationInterface.h"
#include "volume/cStateInterface.h"
#include "volume/testing/DatasetFixtureSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Lumivor::DebugOutput;
using Lumivor::KVRProperty;
using zemMath::Vector3;

class cModelSceneViewTest : public LumivorTest::cModelSceneViewFixture {
protected:
    std::shared_ptr<Lumivor::cModelSceneView> makeView() {
        return std::make_shared<Lumivor::cModelSceneView>(
            std::vector<zemVolumeApp::PinSetType>{zemVolumeApp::PinSetType::Dataset, zemVolumeApp::PinSetType::User3D});
    }

    // Where a point of the scene lands on the 64 x 64 view.
    static std::array<float, 2> pixelOf(Lumivor::cModelSceneView& view, const Vector3<float>& point) {
        const zemGraphics::cCamera& camera = *view.camera();
        const Vector3<float> p = camera.project(camera.viewTransform().transformPoint(point), {64, 64});
        return {p.x, p.y};
    }

    // The region of the width and depth about the centre, in the plane the
    // turn gives: every corner lands inside the view (within a pixel), and
    // the answer is the nearest corner's distance to the view's edge.
    static float regionMargin(Lumivor::cModelSceneView& view, const Vector3<float>& centre,
                              const zemMath::Quaternion& turned, float width, float depth) {
        float nearestEdge = 64.0f;
        for (const float sx : {-0.5f, 0.5f})
            for (const float sy : {-0.5f, 0.5f}) {
                const auto [x, y] = pixelOf(view, centre + turned.rotate({sx * width, sy * depth, 0.0f}));
                EXPECT_GE(x, -1.0f);
                EXPECT_LE(x, 65.0f);
                EXPECT_GE(y, -1.0f);
                EXPECT_LE(y, 65.0f);
                nearestEdge = std::min({nearestEdge, std::abs(x), std::abs(64.0f - x), std::abs(y), std::abs(64.0f - y)});
            }
        return nearestEdge;
    }
};

// The options live in the application, which a process makes once: the
// rows run in a child process of their own.
class cOptionsApplication : public zemCore::cApplication, public zemUtilities::cUtilityApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The fixture of the option rows, made in the child process once the
// application's factory is set.
class cOptionRows : public cModelSceneViewTest {
public:
    void TestBody() override {}
    using cModelSceneViewTest::data;
    using cModelSceneViewTest::makeView;
    using cModelSceneViewTest::paint;
    using cModelSceneViewTest::peers;
    using cModelSceneViewTest::root;
    using cModelSceneViewTest::show;
    using cModelSceneViewTest::store;
};

TEST(cModelSceneViewOptionsTest, TheDebugOptionsChooseTheStatisticsOfTheNextFrame) {
    struct sRow {
        std::vector<const char*> arguments;
        DebugOutput output;
        // Empty: no statistics text at all.
        const char* begins;
        bool warning;
    };
    const std::vector<sRow> rows{
        {{}, DebugOutput::None, "", false},
        {{"-debug-output", "other"}, DebugOutput::None, "", false},
        {{"-debug-output", "performance"}, DebugOutput::Performance, "Render time: ", false},
        {{"-debug-output", "performance", "-max-triangle-warning"}, DebugOutput::Performance, "Render time: ", true},
        {{"-debug-output", "performance", "-max-triangle-warning", "10"}, DebugOutput::Performance, "Render time: ",
         true},
        {{"-debug-output", "performance", "-max-triangle-warning", "100000000"}, DebugOutput::Performance,
         "Render time: ", false},
        {{"-debug-output", "camera"}, DebugOutput::Camera, "AT: (5.000, 6.000, 7.000)\r\n R: (0.000, 0.000, 0.000, 1.000)\r\nCT: (", false},
    };
    const auto runRows = [&]() -> std::string {
        zemCore::cApplication::setFactory([] { return std::make_unique<cOptionsApplication>(); });
        auto& options = dynamic_cast<cOptionsApplication&>(*zemCore::cApplication::instance());
        cOptionRows fixture;
        auto& data = fixture.data;
        const auto store = [&]() -> Lumivor::cPropertyStore& { return fixture.store(); };
        const auto show = [&](const auto& view) { fixture.show(view); };
        const auto paint = [&](auto& view) { fixture.paint(view); };
        const auto makeView = [&] { return fixture.makeView(); };
        auto& root = fixture.root;
        data.dataset->setPlaneTransform({{5.0f, 6.0f, 7.0f}, zemMath::IdentityRotation});
        std::string failures;
        for (const sRow& row : rows) {
            std::vector<zemCore::cString> arguments{zemCore::cString("lumivor")};
            for (const char* argument : row.arguments) arguments.emplace_back(argument);
            options.parseOptions(arguments, 1, true);
            auto view = makeView();
            view->setDataset(data.dataset);
            show(view);
            paint(*view);
            paint(*view);
            const auto output = std::any_cast<DebugOutput>(store().valueSlot(KVRProperty::DebugOutputMode));
            const std::string text = view->getOverlayText().text().toStdString();
            const bool shown = view->getOverlayText().isVisible();
            const bool warned = text.find("\nMaximum Triangle Count Reached!") != std::string::npos;
            const std::string begins = row.begins;
            std::string triangles;
            if (output == DebugOutput::Performance) {
                const auto at = text.find("\nRendered Triangles: ");
                triangles = at == std::string::npos ? "" : text.substr(at + 21, text.find('\n', at + 1) - at - 21);
            }
            // The planes are hidden: only the camera statistics, which show
            // their frame, ask for a frame when they move.
            fixture.peers.log().clear();
            data.dataset->setPlaneTransform({{5.0f, 6.0f, 8.0f}, zemMath::IdentityRotation});
            const bool repainted = std::count(fixture.peers.log().begin(), fixture.peers.log().end(), "? repaint") > 0;
            data.dataset->setPlaneTransform({{5.0f, 6.0f, 7.0f}, zemMath::IdentityRotation});
            if (output != row.output || shown != !begins.empty() || (shown && text.rfind(begins, 0) != 0) ||
                warned != row.warning || (output == DebugOutput::Performance && std::atoi(triangles.c_str()) <= 10) ||
                repainted != (output == DebugOutput::Camera))
                failures += (row.arguments.empty() ? std::string("(none)") : std::string(row.arguments.back())) +
                            ": " + std::to_string(static_cast<int>(output)) + " shown " + std::to_string(shown) +
                            " repainted " + std::to_string(repainted) + " [" + text + "]\n";
            root->removeComponent(view);
        }
        return failures;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = runRows();
            if (!failures.empty()) {
                std::fputs(failures.c_str(), stderr);
                std::_Exit(1);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A dataset without default state is framed from the +z side of its frame
// turned into the reference orientation (-90 degrees about x), up along its
// turned y axis, about the planes' centre; a fit asked before the view is
// displayable waits for the first frame, where the region's edges meet the
// view's.
TEST_F(cModelSceneViewTest, ADatasetWithoutDefaultStateIsFramedAndTheFitWaitsForTheFirstFrame) {
    const Vector3<float> centre{5.0f, 6.0f, 7.0f};
    data.dataset->setPlaneTransform({centre, zemMath::IdentityRotation});
    const auto bounds = data.dataset->getColorVolume(0)->getBounds();
    const float width = bounds.maximum.x - bounds.minimum.x;
    const float depth = bounds.maximum.z - bounds.minimum.z;
    ASSERT_GT(width, 0.0f);
    const float half = std::numbers::pi_v<float> / 4.0f;
    const zemMath::Quaternion turned(std::sin(-half), 0.0f, 0.0f, std::cos(-half));

    auto view = makeView();
    view->setDataset(data.dataset);
    const auto& camera = *view->getStereoCamera();
    const float distance = width / 2.0f / std::tan(std::numbers::pi_v<float> / 8.0f);
    EXPECT_NEAR(zemMath::length(camera.position() - (centre + turned.rotate({0.0f, 0.0f, distance}))), 0.0f, 1e-3f);
    EXPECT_NEAR(zemMath::length(camera.upVector() - turned.rotate({0.0f, 1.0f, 0.0f})), 0.0f, 1e-4f);
    EXPECT_NEAR(zemMath::length(view->pivotPoint() - centre), 0.0f, 1e-5f);

    show(view);
    paint(*view);
    EXPECT_NEAR(zemMath::length(camera.focalPoint() - centre), 0.0f, 1e-3f);
    EXPECT_LE(regionMargin(*view, centre, turned, width, depth), 1.0f) << "the region fills the view";
    // The snapshot follows the camera after the fit.
    EXPECT_EQ(view->getCameraSnapshot().position(), camera.position());
}

// The layout settles after the dataset is framed: the view framed while it
// is narrow and then widened shows the region filling its new width, until
// the camera has moved otherwise; after that a new size keeps the body's
// size on screen.
TEST_F(cModelSceneViewTest, TheFramingFollowsTheViewsSizeUntilTheCameraMoves) {
    const Vector3<float> centre{5.0f, 6.0f, 7.0f};
    data.dataset->setPlaneTransform({centre, zemMath::IdentityRotation});
    const auto bounds = data.dataset->getColorVolume(0)->getBounds();
    const float width = bounds.maximum.x - bounds.minimum.x;
    const float depth = bounds.maximum.z - bounds.minimum.z;
    const float half = std::numbers::pi_v<float> / 4.0f;
    const zemMath::Quaternion turned(std::sin(-half), 0.0f, 0.0f, std::cos(-half));

    auto view = makeView();
    show(view, 24, 64);
    view->setDataset(data.dataset);
    view->setBounds({0, 0, 64, 64});
    view->getRenderContext()->setViewportSize({64, 64});
    paint(*view);
    EXPECT_LE(regionMargin(*view, centre, turned, width, depth), 1.0f) << "the region fills the widened view";

    const auto& camera = *view->getStereoCamera();
    view->setCameraPose(camera.position() + Vector3<float>(1.0f, 0.0f, 0.0f), camera.orientation(),
                        camera.focalDistance);
    const Vector3<float> moved = camera.position();
    view->setBounds({0, 0, 32, 64});
    EXPECT_EQ(camera.position(), moved) << "a moved camera keeps its place";
}

// A default state, of which the view only asks whether there is one and
// whether it places the camera.
class cHeldState : public Lumivor::cStateInterface {
public:
    explicit cHeldState(bool placing) : mPlacing(placing) {}
    bool placesCamera() const override { return mPlacing; }
    std::int32_t getStateType() const override { return 1; }
    void setDatasetReference(const zemImaging::cDatasetReference&) override {}
    void captureFromApplication() override {}
    void apply(bool, std::function<void()>) override {}
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>&) override {}

private:
    bool mPlacing;
};

class cStatefulApplication : public LumivorTest::cQuietApplicationInterface {
public:
    explicit cStatefulApplication(bool placing) : mPlacing(placing) {}
    std::shared_ptr<Lumivor::cStateInterface> makeState(const json11::Json&) override {
        return std::make_shared<cHeldState>(mPlacing);
    }

private:
    bool mPlacing;
};

// A default state that places the camera does so when it is applied; one
// that names only structures leaves the framing to the view.
TEST_F(cModelSceneViewTest, ADatasetWithADefaultStateKeepsTheCameraUnlessTheStatePlacesNone) {
    for (const bool placing : {true, false}) {
        SCOPED_TRACE(placing ? "placing the camera" : "naming only structures");
        Lumivor::installApplicationInterface(std::make_shared<cStatefulApplication>(placing));
        auto dataset = std::make_shared<Lumivor::cLumivorDataset>(
            zemImagingTest::parseFixtureJson(R"({"identifier": "stateful", "colorVolumes": ["color.vol"],
                                                 "maskVolume": "labels.vol", "defaultState": {}})"),
            zemImagingTest::folderProducer(data.files.mFolder.path()));
        Lumivor::installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
        ASSERT_NE(dataset->getDefaultState(), nullptr);
        ASSERT_TRUE(dataset->loadVolumes(nullptr));
        auto view = makeView();
        const Vector3<float> before = view->getStereoCamera()->position();
        view->setDataset(dataset);
        EXPECT_EQ(view->getStereoCamera()->position() == before, placing);
        EXPECT_EQ(view->getScene()->getDataset(), dataset);
    }
}

TEST_F(cModelSceneViewTest, LookFromIgnoresAPositionAtTheTargetAndAZeroUp) {
    auto view = makeView();
    show(view);
    const Vector3<float> before = view->getStereoCamera()->position();
    view->lookFrom({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, {4.0f, 4.0f});
    view->lookFrom({1.0f, 2.0f, 30.0f}, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f});
    EXPECT_EQ(view->getStereoCamera()->position(), before);
    // The visible extent at the focus is the fitted one.
    view->lookFrom({1.0f, 2.0f, 30.0f}, {1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, {4.0f, 4.0f});
    const auto extent = view->getViewSizeAtFocus();
    EXPECT_NEAR(extent.x, 4.0f, 1e-3f);
    EXPECT_NEAR(extent.y, 4.0f, 1e-3f);
}

TEST_F(cModelSceneViewTest, HalfTheMonitorWidthHalvesTheViewAngle) {
    auto view = makeView();
    show(view);
    const auto monitor = zemUI::cMonitorDescriptor(*view).bounds;
    ASSERT_GT(monitor.width, 0);
    ASSERT_LT(monitor.height, monitor.width) << "a landscape monitor";
    view->setBounds({0, 0, monitor.width, 64});
    EXPECT_NEAR(view->getStereoCamera()->perspectiveViewAngle(), std::numbers::pi_v<float> / 4.0f, 1e-5f);
    EXPECT_EQ(view->getStereoCamera()->viewResizePolicy(), zemGraphics::ViewResizePolicy::Width);
    view->setBounds({0, 0, monitor.width / 2, 64});
    EXPECT_NEAR(view->getStereoCamera()->perspectiveViewAngle(), std::numbers::pi_v<float> / 8.0f, 1e-5f);
}

// The two cubes framed from +z: the first frame draws only the background,
// the second the cubes where their centres project; an overlay region's ink
// lies inside its bounds.
TEST_F(cModelSceneViewTest, TheSecondFrameDrawsTheFramedCubesAndOverlayInkStaysInItsBounds) {
    data.dataset->setPlaneTransform({{8.0f, 8.0f, 8.0f}, zemMath::IdentityRotation});
    auto view = makeView();
    view->setDataset(data.dataset);
    auto region = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top));
    region->setFont(store().getFont(KVRProperty::LabelFont));
    region->setTextColor({1.0f, 1.0f, 1.0f, 1.0f});
    region->setText(zemCore::cString(u"MM"));
    region->setBounds({40.0f, 44.0f, 24.0f, 20.0f}, true);
    store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>{0.3f, 0.3f, 0.3f});
    show(view);

    const auto& first = paint(*view);
    const LumivorTest::Rgb background = pixel(first, 1, 62);
    EXPECT_GT(brightness(background), 150) << "the background of KVRProperty::BackgroundColor";
    const auto [x1, y1] = pixelOf(*view, {4.0f, 4.0f, 4.0f});
    const auto [x2, y2] = pixelOf(*view, {12.0f, 12.0f, 12.0f});
    EXPECT_EQ(pixel(first, static_cast<int>(x1), static_cast<int>(y1)), background) << "no scene at first";
    const auto& second = paint(*view);
    keep(second, "model-scene-cubes.png");
    EXPECT_NE(pixel(second, static_cast<int>(x1), static_cast<int>(y1)), background) << "the first cube";
    EXPECT_NE(pixel(second, static_cast<int>(x2), static_cast<int>(y2)), background) << "the second cube";
    EXPECT_GT(brightness(pixel(second, static_cast<int>(x2), static_cast<int>(y2))), 60) << "lit";
    EXPECT_EQ(pixel(second, 1, 62), background) << "a corner the cubes leave";

    const std::vector<std::uint8_t> withoutText = second.pixels;
    view->addTextRegion(region);
    view->addTextRegion(nullptr);
    ASSERT_EQ(view->getTextRegions().size(), 1u);
    const auto& withText = paint(*view);
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * 64 + x) * 4;
            if (std::memcmp(&withText.pixels[at], &withoutText[at], 3) == 0) continue;
            (x >= 40 && y >= 44 ? inkInside : inkOutside) += 1;
        }
    EXPECT_GT(inkInside, 10);
    EXPECT_EQ(inkOutside, 0);
}

// A move of the planes asks the 3D view for a frame only while its picture
// follows them: a plane shown, or one clipping (which it keeps after its
// image is hidden). A pin manager is bound, whose pin layout the scene
// refreshes on every announced move.
TEST_F(cModelSceneViewTest, APlaneMoveRepaintsOnlyWhileAPlaneIsShownOrClips) {
    using zemVolumeApp::PlaneClipState;
    using zemVolumeApp::PlaneDrawState;
    store().setValue(KVRProperty::PinManager, std::make_shared<zemVolumeApp::cPinManager>());
    const Vector3<float> centre{8.0f, 8.0f, 8.0f};
    data.dataset->setPlaneTransform({centre, zemMath::IdentityRotation});
    auto view = makeView();
    view->setDataset(data.dataset);
    show(view);
    paint(*view);
    paint(*view);
    const auto coronal = store().getPlaneManager(KVRProperty::PlaneManager)->getPlane(1);
    ASSERT_NE(coronal, nullptr);

    struct sRow {
        const char* name;
        PlaneDrawState shown;
        PlaneClipState clip;
        PlaneDrawState after;
        bool repaints;
    };
    const sRow rows[] = {
        {"hidden", PlaneDrawState::Hidden, PlaneClipState::Disabled, PlaneDrawState::Hidden, false},
        {"outlined", PlaneDrawState::Outlined, PlaneClipState::Disabled, PlaneDrawState::Outlined, true},
        {"filled", PlaneDrawState::Filled, PlaneClipState::Disabled, PlaneDrawState::Filled, true},
        {"image", PlaneDrawState::Image, PlaneClipState::Disabled, PlaneDrawState::Image, true},
        {"hidden, clipping", PlaneDrawState::Image, PlaneClipState::Enabled, PlaneDrawState::Hidden, true},
        {"hidden again", PlaneDrawState::Hidden, PlaneClipState::Disabled, PlaneDrawState::Hidden, false},
    };
    bool away = false;
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        coronal->setClipState(PlaneClipState::Disabled);
        coronal->setDrawState(row.shown);
        coronal->setClipState(row.clip);
        coronal->setDrawState(row.after);
        paint(*view);
        const Vector3<float> before = coronal->transform->getTranslation();
        peers.log().clear();
        away = !away;
        data.dataset->setPlaneTransform(
            {away ? centre + Vector3<float>(1.0f, 1.0f, 1.0f) : centre, zemMath::IdentityRotation});
        const auto repaints = std::count_if(peers.log().begin(), peers.log().end(), [](const std::string& line) {
            return line == "? repaint" || line == "? repaintNow";
        });
        EXPECT_EQ(repaints > 0, row.repaints);
        // A plane that never showed its image follows at once, hidden or
        // not: shown again, it stands where the planes are.
        if (row.shown != PlaneDrawState::Image) EXPECT_NE(coronal->transform->getTranslation(), before);
    }
    store().remove(KVRProperty::PinManager);
}

// A clone draws the source's scene from the source's current camera; the
// eyes are set around each eye's frame and Center again after it.
TEST_F(cModelSceneViewTest, AClonePaintsTheSourcesCameraAndSceneAndTheEyesAreReset) {
    // The clone's window of its own.
    const auto cloneRoot = std::make_shared<zemUITest::cTestContainer>("second", true);
    data.dataset->setPlaneTransform({{8.0f, 8.0f, 8.0f}, zemMath::IdentityRotation});
    auto view = makeView();
    view->setDataset(data.dataset);
    show(view);
    const auto clone = view->createClone();
    EXPECT_EQ(clone->getNumber(), 1u);
    EXPECT_EQ(view->createClone()->getNumber(), 2u);
    show(clone, 64, 64, cloneRoot);
    paint(*view);
    view->lookFrom({30.0f, 14.0f, 30.0f}, {8.0f, 8.0f, 8.0f}, {0.0f, 1.0f, 0.0f}, {20.0f, 20.0f});
    const auto& sourceFrame = paint(*view);
    keep(sourceFrame, "model-scene-source.png");
    const std::vector<std::uint8_t> source = sourceFrame.pixels;
    const auto& cloned = paint(*clone);
    keep(cloned, "model-scene-clone.png");
    int differing = 0, lit = 0, clonedLit = 0;
    for (std::size_t i = 0; i < source.size(); i += 4) {
        lit += source[i] + source[i + 1] + source[i + 2] > 60;
        clonedLit += cloned.pixels[i] + cloned.pixels[i + 1] + cloned.pixels[i + 2] > 60;
        differing += std::abs(source[i] - cloned.pixels[i]) + std::abs(source[i + 1] - cloned.pixels[i + 1]) +
                         std::abs(source[i + 2] - cloned.pixels[i + 2]) >
                     48;
    }
    EXPECT_GT(lit, 200);
    EXPECT_NEAR(clonedLit, lit, lit / 5);
    // The edges differ: the source smooths them with four samples.
    EXPECT_LT(differing, 64 * 64 / 20);

    std::vector<zemGraphics::StereoEye> eyes;
    const auto record = [&] { eyes.push_back(view->getStereoCamera()->stereoEye()); };
    view->willRender.addListener(1, record);
    view->renderLeftEye();
    view->renderRightEye();
    view->willRender.removeListener(1);
    EXPECT_EQ(eyes, (std::vector<zemGraphics::StereoEye>{zemGraphics::StereoEye::Left, zemGraphics::StereoEye::Right}));
    EXPECT_EQ(view->getStereoCamera()->stereoEye(), zemGraphics::StereoEye::Center);
}

// A model whose node a frame left switched off while its mesh is visible
// shows in the image.
TEST_F(cModelSceneViewTest, RenderImageShowsEveryVisibleModel) {
    data.dataset->setPlaneTransform({{8.0f, 8.0f, 8.0f}, zemMath::IdentityRotation});
    auto view = makeView();
    view->setDataset(data.dataset);
    show(view);
    paint(*view);
    paint(*view);
    const auto& model = data.dataset->getModels().front();
    model->setVisible(true);
    model->getTriangleMeshNode()->setEnabled(false);
    const auto [x, y] = pixelOf(*view, {4.0f, 4.0f, 4.0f});
    const auto image = view->renderImage({0, 0}, nullptr);
    ASSERT_NE(image, nullptr);
    const std::uint8_t* p = image->data() + static_cast<int>(y) * image->rowBytes() + static_cast<int>(x) * 4;
    EXPECT_GT(p[0] + p[1] + p[2], 60);
    EXPECT_TRUE(model->getTriangleMeshNode()->isEnabled());
}

}  // namespace
