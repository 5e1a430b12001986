/*
 * Drives a 3D view through recording peers and checks its pixels, its camera and the peers' log.
 * show() puts a view into the root container and gives it a window, a swap chain and a size; from
 * then on paint() renders and returns the frame the swap chain presented, and drag() sends mouse
 * events. Most colour probes rest on one scene, a blue sphere on black lit from the front right.
 * Small view subclasses record calls, leave a caption or go without a renderer.
 */
#include "ui/views/cGraphicsView3D.h"

#include "ui/input/tests/InputTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include "canvas/image/cImage.h"
#include "core/math/Quaternion.h"
#include "core/cExceptionBase.h"
#include "host/gfx/dxgi.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

// The overlay text's fonts: fontconfig keeps its configuration until the
// process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace zemUITest {
namespace {

using zemGraphics::cCamera;
using zemGraphics::cDirectionalLight;
using zemGraphics::cDXRenderer;
using zemGraphics::cMaterial;
using zemGraphics::cSphere;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Quaternion;
using zemMath::Rectangle;
using zemMath::Vector3;

// With equal sides, pixel 32 is the middle (u = 0 in expectedTurn) and pixel 0 the edge (u = -1).
constexpr int kSize = 64;

// The light of the test scene comes from the front right (world axes,
// pointing to the light).
const Vector3<float> kLightDirection = Vector3<float>{1.0f, 0.0f, 1.0f}.normalized();

// A view as an application view sets one up: its renderer, a camera five
// units in front of a blue unit sphere at the origin, one directional light
// and no headlight, so that the lit side stays put in the world while the
// camera turns.
class cSphereView : public cGraphicsView3D, public cTestNamed {
public:
    explicit cSphereView(int samples) : cGraphicsView3D(samples) {
        testName = "view";
        auto renderer = std::shared_ptr<cDXRenderer>(cDXRenderer::create());
        renderer->setHeadlightEnabled(false);
        setRenderer(renderer);
        auto viewCamera = cCamera::create(zemGraphics::ProjectionType::Perspective);
        viewCamera->setPosition({0.0f, 0.0f, 5.0f});
        viewCamera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        setCamera(viewCamera);

        auto light = std::make_shared<cDirectionalLight>("key");
        light->direction = kLightDirection;
        getSceneRoot()->addNode(light);
        auto material = cMaterial::create();
        material->setDiffuseColor({0.2f, 0.4f, 1.0f});
        // With a black ambient colour the half turned away from the light stays dark, so a pixel's
        // brightness tells which side is lit.
        material->setAmbientColor({0.0f, 0.0f, 0.0f});
        getSceneRoot()->addNode(material);
        auto sphere = cSphere::create(zemCore::cString("ball"));
        sphere->radius = 1.0f;
        getSceneRoot()->addNode(sphere);
    }

    // A test that sets pickedCentre decides where a double tap puts the pivot. Left empty, the
    // call goes to the base class, which throws; one test below relies on that.
    std::optional<Vector3<float>> calculateInteractiveCenterOfRotation() override {
        if (pickedCentre) return pickedCentre;
        return cGraphicsView3D::calculateInteractiveCenterOfRotation();
    }

    // Null while the view has no recording peer. Callers dereference the result unchecked, so the
    // view must be in a displayable root first.
    cRecordingPeer* recordingPeer() const { return dynamic_cast<cRecordingPeer*>(getPeer().get()); }

    std::optional<Vector3<float>> pickedCentre;
};

// The trackball step of the manipulator as the design gives it, from one
// manipulation record: the location and the previous one as 16-bit pixels,
// in units of half the shorter side, lifted onto the ball of radius 0.7 or
// its hyperbolic sheet; twice the arcsine of the chord over 1.4 is the
// angle, current x previous the axis.
Quaternion expectedTurn(const ManipulationEventArg& event, Dimension2<int> size) {
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const float d = std::min(w, h);
    const auto toBall = [&](short x, short y) {
        const float u = (2.0f * x - w) / d;
        // Pixel rows count downwards while the ball's y points up, hence the swapped sign.
        const float v = (h - 2.0f * y) / d;
        const float r2 = u * u + v * v;
        // Ball and sheet meet where r2 is 0.245, half of 0.7 squared: both branches give 0.495
        // there, so the height has no jump.
        return Vector3<float>{u, v, r2 < 0.245f ? std::sqrt(0.49f - r2) : 0.245f / std::sqrt(r2)};
    };
    const short x = static_cast<short>(event.location.x);
    const short y = static_cast<short>(event.location.y);
    const Vector3<float> current = toBall(x, y);
    // The delta is cut to whole pixels before it is subtracted: with x = 24 and a delta of -7.5
    // the previous x is 31, not 31.5.
    const Vector3<float> previous = toBall(static_cast<short>(x - static_cast<short>(event.deltaTranslation.x)),
                                           static_cast<short>(y - static_cast<short>(event.deltaTranslation.y)));
    // Points on the sheet can lie further apart than the ball's diameter. From u = -1 to u = 1 the
    // chord is 2, and 2 / 1.4 is outside the domain of asin; the clamp makes that a half turn.
    const float angle = 2.0f * std::asin(std::clamp(zemMath::length(current - previous) / 1.4f, 0.0f, 1.0f));
    return Quaternion::fromAxisAngle(angle, zemMath::cross(current, previous).normalized());
}

// For unit quaternions only. q and -q are the same rotation, so the sign of the dot product is
// dropped. The dot is the cosine of half the angle between the two, so the tolerance lets about
// 1.6 degrees pass.
bool sameRotation(const Quaternion& a, const Quaternion& b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::abs(std::abs(dot) - 1.0f) < 1e-4f;
}

using Rgb = std::array<int, 3>;

// A 64 x 64 view in a root container with recording peers. The recording
// peer has no window, so the test binds the swap chain to a stand-in handle
// and sizes the context, as the view's native window does.
class cGraphicsView3DTest : public cInputClockTest {
protected:
    // The peer can be asked for its window only once the root is displayable, and paint() reads
    // from the swap chain made here. A second call needs the earlier view removed from the root,
    // as the drag test does at the end of its loop.
    void show(int samples) {
        view = std::make_shared<cSphereView>(samples);
        root->insertComponent(view, 0);
        view->setBounds({0, 0, kSize, kSize});
        root->setDisplayable(true);
        view->recordingPeer()->giveWindow(96);
        auto& context = *view->getRenderContext();
        context.createSwapChain(reinterpret_cast<host::HWND>(0x20));
        context.setViewportSize({kSize, kSize});
    }

    // Returns a reference, not a copy: a test that compares two paints must copy the pixels of the
    // first.
    const host::sPresentedFrame& paint() {
        view->paint();
        return host::presentedFrame(*view->getRenderContext()->swapChain.get());
    }

    static Rgb pixel(const host::sPresentedFrame& frame, int x, int y) {
        // Four bytes a pixel and no padding between rows: in a frame 64 wide, (8, 2) starts at
        // byte (2 * 64 + 8) * 4 = 544.
        const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static int brightness(const Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

    // Where a world point lands on the view.
    std::array<int, 2> pixelOf(const Vector3<float>& world) const {
        const cCamera& camera = *view->camera();
        const Vector3<float> p = camera.project(camera.viewTransform().transformPoint(world), {kSize, kSize});
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    // The path must not be empty. The first point is only pressed and the last is both dragged to
    // and released, so n points give n - 1 drag events and the release adds no travel.
    void drag(const std::vector<Point2<int>>& path, MouseButton button = MouseButton::Left,
              ModifierFlags modifiers = 0) {
        view->fireMouseEvent(mouse(MouseEventAction::Pressed, path.front().x, path.front().y, button, modifiers));
        for (std::size_t i = 1; i < path.size(); ++i)
            view->fireMouseEvent(mouse(MouseEventAction::Dragged, path[i].x, path[i].y, button, modifiers));
        view->fireMouseEvent(mouse(MouseEventAction::Released, path.back().x, path.back().y, button, modifiers));
    }

    // Declared first, so that it is made before the root and, as members go in reverse order,
    // outlives the root and the view.
    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cSphereView> view;
};

// A left drag to the left orbits the camera about the pivot by the trackball
// formula, step by step; the view does not repaint by itself, and the next
// paint shows the light, fixed in the world, on the side the turned camera
// sees it from.
TEST_F(cGraphicsView3DTest, LeftDragOrbitsByTheTrackballAndTheNextPaintShowsTheLitSideMove) {
    for (int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        show(samples);
        // Both spots are fixed before the drag. The later comparison therefore looks at the same
        // two pixels, and only the light in the picture can swap them.
        const auto [left, y] = pixelOf({-0.5f, 0.0f, 0.0f});
        const auto [right, unused] = pixelOf({0.5f, 0.0f, 0.0f});
        (void)unused;
        // The light comes from the front right: the right half is brighter.
        {
            const auto& frame = paint();
            ASSERT_EQ(frame.width, static_cast<unsigned>(kSize));
            EXPECT_GT(brightness(pixel(frame, right, y)), brightness(pixel(frame, left, y)));
        }

        std::vector<ManipulationEventArg> steps;
        // The steps are recorded as the view reports them, and the expected camera is computed
        // from these records rather than from the path.
        view->manipulationEvent.addListener(1, [&](const ManipulationEventArg& event) { steps.push_back(event); });
        const Quaternion before = view->camera()->orientation();
        peers.log().clear();
        // Taken leg by leg, the path turns the camera by about 0.37 + 0.43 + 0.43 + 0.19 = 1.42
        // radians, or 81 degrees. Light from 45 degrees on the right is then seen from about 36
        // degrees on the left.
        drag({{32, 32}, {24, 32}, {16, 32}, {8, 32}, {4, 32}});
        EXPECT_EQ(std::count(peers.log().begin(), peers.log().end(), "view repaint"), 0);

        Quaternion expected = before;
        // The turns are multiplied from the right in the order they came, so that each acts about
        // the axes of the already turned camera.
        for (const ManipulationEventArg& step : steps) expected = expected * expectedTurn(step, {kSize, kSize});
        ASSERT_GE(steps.size(), 4u);
        EXPECT_TRUE(sameRotation(view->camera()->orientation(), expected));
        // The pivot (the origin) keeps its distance.
        EXPECT_NEAR(zemMath::length(view->camera()->position()), 5.0f, 1e-3f);

        // The orientation takes camera axes to world axes; its inverse takes the light's world
        // direction into the camera's axes, where x points right and z towards the viewer.
        Quaternion toCamera = expected;
        toCamera.invert();
        const Vector3<float> lightSeen = toCamera.rotate(kLightDirection);
        ASSERT_GT(lightSeen.z, 0.0f) << "the lit side faces the camera";
        ASSERT_LT(lightSeen.x, -0.2f) << "a turn this far brings the light to the left";
        const auto& frame = paint();
        EXPECT_GT(brightness(pixel(frame, left, y)), brightness(pixel(frame, right, y)));

        // The next round builds a new view with another sample count, so this one has to leave the
        // root first.
        root->removeComponent(view);
        view.reset();
    }
}


// Whatever lands in the top right corner, where the overlay goes.
int brightestInTopRight(const host::sPresentedFrame& frame) {
    // Gives the largest channel sum, 0 to 765, in the top 16 rows and last 40 columns; at a width
    // of 64 those are columns 24 to 63. The width is unsigned, so a frame narrower than 40 would
    // wrap the start column. The scene must leave this area black.
    int most = 0;
    for (int y = 0; y < 16; ++y)
        for (unsigned x = frame.width - 40; x < frame.width; ++x) {
            const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
            most = std::max(most, p[0] + p[1] + p[2]);
        }
    return most;
}

// A view whose render leaves its own line in the overlay.
class cCaptionView : public cSphereView {
public:
    cCaptionView() : cSphereView(1) {}
    // The caption is set after the base render, so it is the last text left when the frame's
    // overlay is drawn.
    void render() override {
        cSphereView::render();
        getOverlayText().setText(caption);
    }
    zemCore::cString caption;
};

TEST_F(cGraphicsView3DTest, TheOverlayShowsTheLastRenderTimeUnlessTheRenderLeftItsOwnText) {
    show(1);
    EXPECT_FALSE(view->getOverlayText().isVisible());
    EXPECT_EQ(brightestInTopRight(paint()), 0);

    // The frame's clock reads 0 at its start and 12.3 ms ever after.
    bool started = false;
    // The clock counts in seconds: 0.0123 - 0 is 12.3 ms, the number in the expected text. It is
    // installed after the first paint, so that paint cannot use up the zero reading.
    view->getRenderer()->clock = [&started] {
        const double now = started ? 0.0123 : 0.0;
        started = true;
        return now;
    };
    view->getOverlayText().setVisible(true);
    const int lit = brightestInTopRight(paint());
    EXPECT_EQ(view->getOverlayText().text(), zemCore::cString("Render time: 12.3"));
    // The limit is half brightness over three channels, 384 of 765, which leaves room for the
    // softened edges of small glyphs.
    EXPECT_GT(lit, 3 * 128) << "white text on black";

    auto captioned = std::make_shared<cCaptionView>();
    // show() makes only a plain sphere view, so the captioned one is set up by hand in the same
    // order. It is a new view, so its overlay has to be switched on again.
    root->removeComponent(view);
    view = captioned;
    root->insertComponent(view, 0);
    view->setBounds({0, 0, kSize, kSize});
    view->recordingPeer()->giveWindow(96);
    view->getRenderContext()->createSwapChain(reinterpret_cast<host::HWND>(0x21));
    view->getRenderContext()->setViewportSize({kSize, kSize});
    view->getOverlayText().setVisible(true);
    captioned->caption = zemCore::cString("Left eye");
    EXPECT_GT(brightestInTopRight(paint()), 3 * 128);
    EXPECT_EQ(view->getOverlayText().text(), zemCore::cString("Left eye"));
    // A blank caption still counts as the render's own text: the corner stays black instead of
    // falling back to the render time.
    captioned->caption = zemCore::cString(" \t\r\n");
    EXPECT_EQ(brightestInTopRight(paint()), 0) << "a blank text draws nothing";
}

TEST_F(cGraphicsView3DTest, AViewThatIsNotEffectivelyVisiblePaintsNothing) {
    show(1);
    int frames = 0;
    view->willRender.addHandler([&frames] { ++frames; });
    paint();
    EXPECT_EQ(frames, 1);
    const auto& first = host::presentedFrame(*view->getRenderContext()->swapChain.get());
    // A copy, because paint() below returns a reference, and comparing a frame with itself would
    // prove nothing.
    const std::vector<std::uint8_t> shown = first.pixels;
    // The new background is set before hiding, so a paint that did go through would show up as
    // changed pixels as well as in the count.
    view->setBackgroundColor({1.0f, 1.0f, 1.0f, 1.0f});
    view->setVisible(false);
    EXPECT_EQ(paint().pixels, shown);
    EXPECT_EQ(frames, 1);
}

// A double tap with the feature on moves the pivot and shows the red marker
// there, 20 logical units across at the camera's zoom; it goes 1000 ms after
// the last centre change, with a repaint.
TEST_F(cGraphicsView3DTest, TheCentreMarkerShowsTwentyUnitsAcrossAndGoesAfterASecond) {
    show(1);
    view->attachCenterOfRotationMarker(view->getSceneRoot(), nullptr, nullptr);
    view->setInteractiveCenterOfRotationEnabled(true);
    // Two units from the origin on the camera's side: in front of the sphere, which ends at z = 1,
    // so the sphere cannot cover the marker. The camera at z = 5 is then 3 away, the focal
    // distance expected below.
    const Vector3<float> centre{0.0f, 0.0f, 2.0f};
    view->pickedCentre = centre;

    const auto [cx, cy] = pixelOf(centre);
    // Tells the marker from the blue sphere and the black background: (60, 10, 10) passes, while a
    // blue pixel fails on its third channel.
    const auto red = [](const Rgb& rgb) { return rgb[0] > 30 && rgb[1] < rgb[0] / 2 && rgb[2] < rgb[0] / 2; };
    EXPECT_FALSE(red(pixel(paint(), cx, cy)));

    peers.log().clear();
    view->fireMouseEvent(mouse(MouseEventAction::Pressed, cx, cy));
    view->fireMouseEvent(mouse(MouseEventAction::Released, cx, cy));
    view->fireMouseEvent(mouse(MouseEventAction::DoubleClicked, cx, cy));
    EXPECT_EQ(view->pivotPoint(), centre);
    EXPECT_NEAR(view->camera()->focalDistance, 3.0f, 1e-4f);
    // One repaint for the whole press, release and double click.
    EXPECT_EQ(std::count(peers.log().begin(), peers.log().end(), "view repaint"), 1);
    {
        const auto& frame = paint();
        // 20 units at 96 DPI: a radius of 10 pixels around the centre.
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-8, 0}, std::pair{8, 0}, std::pair{0, -8},
                                     std::pair{0, 8}}) {
            const Rgb at = pixel(frame, cx + dx, cy + dy);
            EXPECT_TRUE(red(at)) << dx << "," << dy << ": " << at[0] << " " << at[1] << " " << at[2];
        }
        // The inner probes lie 8 pixels out and these 12, two on either side of the radius of 10,
        // so softened edges do not matter.
        for (const auto& [dx, dy] : {std::pair{-12, 0}, std::pair{12, 0}, std::pair{0, -12}, std::pair{0, 12}})
            EXPECT_FALSE(red(pixel(frame, cx + dx, cy + dy))) << dx << "," << dy;
    }

    // A new centre restarts the second.
    advance(600ms);
    // Setting the same centre again restarts the time too. The marker would otherwise go at 1000
    // ms; now it must still be there at 1599 and go at 1600.
    view->setCenterOfRotation(centre);
    advance(999ms);
    EXPECT_TRUE(view->centerOfRotationMarker()->isEnabled());
    // Cleared so that the one repaint counted below is that of the marker going.
    peers.log().clear();
    advance(1ms);
    EXPECT_FALSE(view->centerOfRotationMarker()->isEnabled());
    EXPECT_EQ(std::count(peers.log().begin(), peers.log().end(), "view repaint"), 1);
    EXPECT_FALSE(red(pixel(paint(), cx, cy)));
}

TEST_F(cGraphicsView3DTest, ADoubleTapAsksTheSubclassOnlyWithTheFeatureOn) {
    show(1);
    TapBehaviorRequestArg request;
    view->tapBehaviorRequestEvent.fire(request);
    EXPECT_EQ(request.tapBehavior, TapsRecognised);
    const Vector3<float> pivot = view->pivotPoint();
    // With the feature off the double click neither moves the pivot nor reaches
    // calculateInteractiveCenterOfRotation, which would throw here as pickedCentre is empty.
    view->fireMouseEvent(mouse(MouseEventAction::DoubleClicked, 5, 5));
    EXPECT_EQ(view->pivotPoint(), pivot);

    view->setInteractiveCenterOfRotationEnabled(true);
    view->tapBehaviorRequestEvent.fire(request);
    EXPECT_EQ(request.tapBehavior, TapsRecognised | WaitForDoubleTap);
    // The exception passes through fireMouseEvent to its caller. It is caught by hand because its
    // message is checked too.
    try {
        view->fireMouseEvent(mouse(MouseEventAction::DoubleClicked, 5, 5));
        ADD_FAILURE() << "the base class finds no centre";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message,
                  zemCore::cString("cGraphicsView3D: calculateInteractiveCenterOfRotation must be implemented in "
                                   "derived class."));
    }
}

TEST_F(cGraphicsView3DTest, AnEmptyMarkerMaterialAndShapeMakeARedHalfUnitSphere) {
    show(1);
    auto parent = zemGraphics::cSeparator::create();
    std::shared_ptr<zemGraphics::cNode> shape;
    std::shared_ptr<cMaterial> material;
    // Both arguments are named variables, so the test can also see that the nodes made in their
    // place are not handed back through them.
    view->attachCenterOfRotationMarker(parent, shape, material);
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(material, nullptr);
    const auto& marker = view->centerOfRotationMarker();
    ASSERT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(parent->child(0), marker);
    // Transform, material and sphere, in this order.
    ASSERT_EQ(marker->childCount(), 3u);
    EXPECT_EQ(marker->child(0), view->centerOfRotationTransform());
    const auto* madeMaterial = dynamic_cast<cMaterial*>(marker->child(1).get());
    ASSERT_NE(madeMaterial, nullptr);
    EXPECT_EQ(madeMaterial->ambientColor(), (zemMath::Color3<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(madeMaterial->diffuseColor(), (zemMath::Color3<float>{0.2f, 0.0f, 0.0f}));
    const auto* madeSphere = dynamic_cast<cSphere*>(marker->child(2).get());
    ASSERT_NE(madeSphere, nullptr);
    EXPECT_EQ(madeSphere->radius, 0.5f);
    // A radius of 0.5 makes the sphere one unit across, so the scale factor is also the marker's
    // diameter: 3 before a paint has fitted it to the zoom.
    EXPECT_EQ(view->centerOfRotationTransform()->getScaleFactor(), (Vector3<float>{3.0f, 3.0f, 3.0f}));
    EXPECT_FALSE(marker->isEnabled());
}

TEST_F(cGraphicsView3DTest, RenderImageTakesTheWindowSizeForZeroAndNothingWhileOff) {
    show(4);
    const Color4<float> white{1.0f, 1.0f, 1.0f, 1.0f};
    auto image = view->renderImage({0, 0}, &white);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), static_cast<unsigned>(kSize));
    EXPECT_EQ(image->height(), static_cast<unsigned>(kSize));
    const std::uint8_t* corner = image->data();
    // The sum does not depend on the channel order; the corner pixel lies outside the sphere and
    // shows plain background.
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255) << "the given background";
    auto small = view->renderImage({16, 8}, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width(), 16u);
    EXPECT_EQ(small->data()[0] + small->data()[1] + small->data()[2], 0) << "the view's black";

    // Switched off, the call gives no image even for the size that worked above.
    view->setOffscreenRenderingEnabled(false);
    EXPECT_EQ(view->renderImage({0, 0}, nullptr), nullptr);
}

// The image holds what the window shows, a mid-tone background included
// (the sRGB targets take the chosen colour encoded); the window context
// counts only while the window's buffers exist.
TEST_F(cGraphicsView3DTest, TheRenderedImageShowsTheWindowsBackgroundWhileTheContextHasItsBuffers) {
    // This view was never put into a root, so it has no window context yet.
    EXPECT_FALSE(std::make_shared<cSphereView>(1)->hasRenderContext()) << "never shown";
    show(1);
    EXPECT_TRUE(view->hasRenderContext());
    view->setBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
    const Rgb shown = pixel(paint(), 0, 0);
    const auto image = view->renderImage({0, 0}, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixelFormat(), zemImaging::PixelFormat::BGRA);
    const std::uint8_t* corner = image->data();
    // The image stores blue first and the frame red first, so the channels are turned round before
    // they are compared.
    const Rgb rendered{corner[2], corner[1], corner[0]};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rendered[k], shown[k], 1) << "channel " << k;
    // 0.4 * 255 = 102: the chosen value reaches the screen as it is. Encoded once more as if it
    // were linear, it would come out near 170.
    EXPECT_NEAR(shown[1], 102, 1);
    // Only a size with both sides zero stands for the window's size; one zero side gives no image.
    EXPECT_EQ(view->renderImage({0, 5}, nullptr), nullptr) << "no pixels";

    view->getRenderContext()->releaseBuffers();
    EXPECT_FALSE(view->hasRenderContext());
}

// A view whose subclass has not set its renderer yet.
class cEmptyView : public cGraphicsView3D, public cTestNamed {
public:
    cEmptyView() : cGraphicsView3D(1) { testName = "empty"; }
    cRecordingPeer* recordingPeer() const { return dynamic_cast<cRecordingPeer*>(getPeer().get()); }
};

TEST_F(cGraphicsView3DTest, WithoutARendererTheViewShowsItsBackgroundAndRendersNoImage) {
    auto empty = std::make_shared<cEmptyView>();
    root->insertComponent(empty, 0);
    root->setDisplayable(true);
    empty->setBounds({0, 0, 16, 16});
    empty->recordingPeer()->giveWindow(96);
    auto& context = *empty->getRenderContext();
    context.createSwapChain(reinterpret_cast<host::HWND>(0x22));
    context.setViewportSize({16, 16});
    // The overlay is switched on so that the paint also runs with text to show but no renderer
    // behind it.
    empty->getOverlayText().setVisible(true);
    empty->setBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    empty->paint();
    const auto& frame = host::presentedFrame(*context.swapChain.get());
    // Channels of 0 and 255 are the same in linear and in sRGB values, so the match can be exact.
    EXPECT_EQ(pixel(frame, 8, 8), (Rgb{0, 0, 255}));
    EXPECT_EQ(empty->renderImage({0, 0}, nullptr), nullptr);
    empty->releaseResources();
}

// Which manipulator operation a record reaches.
class cRecordingManipulationView : public cSphereView {
public:
    cRecordingManipulationView() : cSphereView(1) {}
    void handleDrag(const ManipulationEventArg&, zemGraphics::DragMode mode, const Dimension2<int>& size) override {
        calls.push_back(mode == zemGraphics::DragMode::Rotate ? "rotate" : "pan");
        sizes.push_back(size);
    }
    void handleWheel(const ManipulationEventArg&, const Dimension2<int>&) override { calls.push_back("wheel"); }
    void handleManipulation(const ManipulationEventArg&, const Dimension2<int>&) override {
        calls.push_back("gesture");
    }
    std::vector<std::string> calls;
    std::vector<Dimension2<int>> sizes;
};

// An empty call means that the record must reach none of the three operations.
struct sManipulationCase {
    int fingers;
    MouseButton button;
    ModifierFlags modifiers;
    const char* call;
};

TEST_F(cGraphicsView3DTest, ManipulationsReachTheManipulatorByFingersButtonAndShift) {
    // Two fingers make a gesture whatever the button. Otherwise one finger or the left button
    // rotates, Shift turns that into a pan, and the right button pans by itself. No finger and no
    // button is the wheel; the centre button and three fingers do nothing.
    const sManipulationCase cases[] = {
        {2, MouseButton::None, 0, "gesture"},     {2, MouseButton::Left, 0, "gesture"},
        {0, MouseButton::None, 0, "wheel"},       {1, MouseButton::None, 0, "rotate"},
        {0, MouseButton::Left, 0, "rotate"},      {0, MouseButton::Left, ShiftModifier, "pan"},
        {1, MouseButton::None, ShiftModifier, "pan"}, {0, MouseButton::Right, 0, "pan"},
        {0, MouseButton::Center, 0, ""},          {3, MouseButton::None, 0, ""},
    };
    auto recording = std::make_shared<cRecordingManipulationView>();
    root->insertComponent(recording, 0);
    recording->setBounds({0, 0, 40, 30});
    for (const sManipulationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fingers) + " fingers, button " + std::to_string(static_cast<int>(c.button)) +
                     ", modifiers " + std::to_string(c.modifiers));
        recording->calls.clear();
        ManipulationEventArg event;
        event.fingerCount = static_cast<std::uint8_t>(c.fingers);
        event.button = c.button;
        event.modifiers = c.modifiers;
        event.deltaTranslation = {3.0f, 1.0f};
        recording->manipulationEvent.fire(event);
        // The whole list is compared, so a record that reached two operations, or one operation
        // twice, would fail as well.
        EXPECT_EQ(recording->calls, std::string(c.call).empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{c.call});
    }
    ASSERT_FALSE(recording->sizes.empty());
    // The last size comes from the right button's pan, as the two cases after it record nothing.
    EXPECT_EQ(recording->sizes.back(), (Dimension2<int>{40, 30})) << "the bounds in logical units";
}

TEST_F(cGraphicsView3DTest, OnlyTheManipulatorsTurnsRepaintTheBaseView) {
    show(1);
    // show() may have left entries of its own; the comparisons below take the whole log.
    peers.log().clear();
    ManipulationEventArg wheelStep;
    wheelStep.deltaTranslation = {0.0f, 1.0f};
    view->manipulationEvent.fire(wheelStep);
    // A wheel record fired straight at the event leaves the log empty, so a view that wants to
    // show the new zoom has to repaint by itself, while rotateAboutAxis brings its own repaint.
    EXPECT_EQ(peers.log(), tPeerLog{});
    view->rotateAboutAxis({0.0f, 1.0f, 0.0f}, 0.25f);
    EXPECT_EQ(peers.log(), tPeerLog{"view repaint"});
}

TEST_F(cGraphicsView3DTest, SettersFireOnlyOnChangeAndNeverRepaint) {
    show(1);
    peers.log().clear();
    int colours = 0;
    int stereo = 0;
    view->backgroundColorChanged.addHandler([&colours](const Color4<float>&) { ++colours; });
    view->stereoEnabledChanged.addHandler([&stereo](bool) { ++stereo; });
    // Black is the colour the view starts with, so this call changes nothing. Of the three only
    // the second counts, and of the stereo calls likewise only the first true.
    view->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    view->setBackgroundColor({0.5f, 0.0f, 0.0f, 1.0f});
    view->setBackgroundColor({0.5f, 0.0f, 0.0f, 1.0f});
    view->setStereoEnabled(false);
    view->setStereoEnabled(true);
    view->setStereoEnabled(true);
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(stereo, 1);
    EXPECT_EQ(peers.log(), tPeerLog{});
    // The window cannot show stereo: both eyes get the one picture, in the
    // background colour copied before the frame, in sRGB.
    const Rgb corner = pixel(paint(), 0, 0);
    // 0.5 * 255 is 127.5, so 128 within 2 shows that the colour was not encoded a second time.
    EXPECT_NEAR(corner[0], 128, 2);
    EXPECT_EQ(corner[1], 0);
}

}  // namespace
}  // namespace zemUITest
