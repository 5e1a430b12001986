#include "platform/win32/views/cNativeGraphicsView3D.h"

#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "core/math/Quaternion.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gfx/dxgi.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"

#include "ui/input/cMouseEvent.h"
#include "ui/input/cGestureEventProducer.h"
#include "host/window/input.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windows.h"
#include "host/gdi/gdi.h"

#include "TouchRegistrations.h"
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace zemUI;
using zemWin32Test::sTouchRegistrations;

using zemMath::Quaternion;
using zemMath::Vector3;

constexpr int kSize = 64;

// Light from the front right, fixed in the world (pointing to the light).
const Vector3<float> kLightDirection = Vector3<float>{1.0f, 0.0f, 1.0f}.normalized();

// A unit sphere five units in front of the camera, lit by kLightDirection
// alone, so that its lit side stays put in the world as the camera turns.
// Like an application view, it repaints when its camera moves.
class cSphereView : public cGraphicsView3D {
public:
    cSphereView() : cGraphicsView3D(4) {
        auto renderer = std::shared_ptr<zemGraphics::cDXRenderer>(zemGraphics::cDXRenderer::create());
        renderer->setHeadlightEnabled(false);
        setRenderer(renderer);
        auto viewCamera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
        viewCamera->setPosition({0.0f, 0.0f, 5.0f});
        viewCamera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        viewCamera->changed.addHandler([this](zemGraphics::cCamera*) { repaint(); });
        setCamera(viewCamera);
        auto light = std::make_shared<zemGraphics::cDirectionalLight>("key");
        light->direction = kLightDirection;
        getSceneRoot()->addNode(light);
        auto material = zemGraphics::cMaterial::create();
        material->setAmbientColor({0.0f, 0.0f, 0.0f});
        getSceneRoot()->addNode(material);
        auto ball = zemGraphics::cSphere::create(zemCore::cString("ball"));
        ball->radius = 1.0f;
        getSceneRoot()->addNode(ball);
    }
    int paints = 0;
};

// A frame whose content, a 64 x 64 logical 3D view, fills its client area,
// on a monitor of the DPI under test.
class cNativeGraphicsView3DFixture : public testing::Test {
protected:
    explicit cNativeGraphicsView3DFixture(unsigned dpi) : mDpi(dpi) {}

    void SetUp() override {
        installNativePeers();
        cMonitorDescriptor::refreshMonitors();
        window = cFrame::create(zemCore::cString("view"));
        window->insertComponent(view, 0);
        view->willRender.addHandler([this] { ++view->paints; });
        window->setBounds({100, 80, 200, 150});
        window->setDisplayable(true);
        sizeContent(kSize, kSize);
        display.runUntilIdle();
    }

    void TearDown() override {
        window->setDisplayable(false);
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }

    // The frame's size for a content area of width x height logical units.
    void sizeContent(int width, int height) {
        const Inset<int> insets = window->getEffectiveInsets();
        window->setBounds({100, 80, width + insets.left + insets.right, height + insets.top + insets.bottom});
    }

    // A point of the view's window, in the view's logical units, on the screen.
    host::POINT onScreen(int x, int y) const {
        host::POINT point{px(x), px(y)};
        EXPECT_TRUE(host::clientToScreen(view->getNativeHandle(), point));
        return point;
    }

    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(mDpi), 96); }

    const host::sPresentedFrame& frame() const {
        return host::presentedFrame(*view->getRenderContext()->swapChain.get());
    }
    int brightnessAt(int x, int y) const {
        const auto& shown = frame();
        const std::uint8_t* p = shown.pixels.data() + (static_cast<std::size_t>(y) * shown.width + x) * 4;
        return p[0] + p[1] + p[2];
    }

    const unsigned mDpi;
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, mDpi}}};
    // Made once the peers are installed: a frame makes its peer at once.
    std::shared_ptr<cFrame> window;
    std::shared_ptr<cSphereView> view = std::make_shared<cSphereView>();
};

// What depends on the DPI runs at each of two.
class cNativeGraphicsView3DTest : public cNativeGraphicsView3DFixture, public testing::WithParamInterface<unsigned> {
protected:
    cNativeGraphicsView3DTest() : cNativeGraphicsView3DFixture(GetParam()) {}
};

// What does not, once.
class cNativeGraphicsView3DOnceTest : public cNativeGraphicsView3DFixture {
protected:
    cNativeGraphicsView3DOnceTest() : cNativeGraphicsView3DFixture(96) {}
};

TEST_P(cNativeGraphicsView3DTest, APaintMessageDrawsOneFrameIntoTheWindowsSwapChain) {
    auto* peer = dynamic_cast<cNativeGraphicsView3D*>(view->getPeer().get());
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->getView(), view);
    ASSERT_NE(view->getRenderContext()->swapChain.get(), nullptr);
    EXPECT_EQ(view->getBounds().width, kSize);
    EXPECT_EQ(view->getBounds().height, kSize);
    // Becoming displayable asked for the first frame.
    const int shown = view->paints;
    EXPECT_GE(shown, 1);
    ASSERT_EQ(frame().width, static_cast<unsigned>(px(kSize)));
    ASSERT_EQ(frame().height, static_cast<unsigned>(px(kSize)));
    EXPECT_GT(brightnessAt(px(kSize) / 2, px(kSize) / 2), 0) << "the lit sphere";
    EXPECT_EQ(brightnessAt(1, 1), 0) << "the view's black";

    // Nothing draws between paints; a repaint draws exactly one frame.
    display.runUntilIdle();
    EXPECT_EQ(view->paints, shown);
    view->repaint();
    display.runUntilIdle();
    EXPECT_EQ(view->paints, shown + 1);
}

// The size of the texture a render target view draws into.
zemMath::Dimension2<int> viewTextureSize(host::ID3D11RenderTargetView& view) {
    host::ID3D11Resource* resource = nullptr;
    view.GetResource(&resource);
    host::D3D11_TEXTURE2D_DESC desc{};
    static_cast<host::ID3D11Texture2D*>(resource)->GetDesc(&desc);
    resource->Release();
    return {static_cast<int>(desc.Width), static_cast<int>(desc.Height)};
}

TEST_P(cNativeGraphicsView3DTest, ResizingRemakesTheBuffersAtTheNewPixelSize) {
    auto& context = *view->getRenderContext();
    sizeContent(40, 24);
    EXPECT_EQ(context.viewportSize(), (zemMath::Dimension2<int>{px(40), px(24)}));
    display.runUntilIdle();
    // The view draws into a new back buffer of the new size (its address
    // proves nothing: a new view may take the freed one's).
    EXPECT_EQ(viewTextureSize(*context.renderTargetView.get()), (zemMath::Dimension2<int>{px(40), px(24)}));
    EXPECT_EQ(frame().width, static_cast<unsigned>(px(40)));
    EXPECT_EQ(frame().height, static_cast<unsigned>(px(24)));
    EXPECT_GT(brightnessAt(px(40) / 2, px(24) / 2), 0);
}

TEST_F(cNativeGraphicsView3DOnceTest, LeavingTheScreenReleasesTheWindowBuffers) {
    auto& context = *view->getRenderContext();
    window->setDisplayable(false);
    display.runUntilIdle();
    EXPECT_EQ(view->getNativeHandle(), nullptr);
    EXPECT_EQ(context.renderTargetView.get(), nullptr);
    const int hidden = view->paints;
    window->setDisplayable(true);
    display.runUntilIdle();
    EXPECT_NE(view->getNativeHandle(), nullptr);
    EXPECT_GT(view->paints, hidden);
    EXPECT_GT(brightnessAt(px(kSize) / 2, px(kSize) / 2), 0);
}

// The manipulator's trackball step as the design gives it: the location and
// the previous one as 16-bit values in units of half the shorter side,
// lifted onto the ball of radius 0.7 or its hyperbolic sheet; twice the
// arcsine of the chord over 1.4 is the angle, current x previous the axis.
Quaternion expectedTurn(const ManipulationEventArg& event, int size) {
    const auto toBall = [size](short x, short y) {
        const float u = (2.0f * x - size) / size;
        const float v = (size - 2.0f * y) / static_cast<float>(size);
        const float r2 = u * u + v * v;
        return Vector3<float>{u, v, r2 < 0.245f ? std::sqrt(0.49f - r2) : 0.245f / std::sqrt(r2)};
    };
    const auto x = static_cast<short>(event.location.x);
    const auto y = static_cast<short>(event.location.y);
    const Vector3<float> current = toBall(x, y);
    const Vector3<float> previous = toBall(static_cast<short>(x - static_cast<short>(event.deltaTranslation.x)),
                                           static_cast<short>(y - static_cast<short>(event.deltaTranslation.y)));
    const float angle = 2.0f * std::asin(std::clamp(zemMath::length(current - previous) / 1.4f, 0.0f, 1.0f));
    return Quaternion::fromAxisAngle(angle, zemMath::cross(current, previous).normalized());
}

// A left drag to the left on the window orbits the camera by the trackball,
// step by step; the next paint shows the light, fixed in the world, on the
// side the turned camera now sees it from.
TEST_P(cNativeGraphicsView3DTest, ADragOnTheWindowTurnsTheCameraAndTheNextPaintShowsIt) {
    const int y = px(kSize) / 2;
    const int left = px(kSize) / 2 - px(kSize) / 8;
    const int right = px(kSize) / 2 + px(kSize) / 8;
    EXPECT_GT(brightnessAt(right, y), brightnessAt(left, y));

    std::vector<ManipulationEventArg> steps;
    view->manipulationEvent.addHandler([&steps](const ManipulationEventArg& event) { steps.push_back(event); });
    Quaternion expected = view->camera()->orientation();
    const int paintsBefore = view->paints;
    display.mouseDown(host::VK_LBUTTON, onScreen(32, 32));
    for (int x : {24, 16, 8, 4}) display.mouseMove(onScreen(x, 32));
    display.mouseUp(host::VK_LBUTTON, onScreen(4, 32));
    display.runUntilIdle();

    ASSERT_GE(steps.size(), 4u);
    for (const ManipulationEventArg& step : steps) expected = expected * expectedTurn(step, kSize);
    const Quaternion turned = view->camera()->orientation();
    const float dot = turned.x * expected.x + turned.y * expected.y + turned.z * expected.z + turned.w * expected.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f);
    Quaternion toCamera = expected;
    toCamera.invert();
    ASSERT_LT(toCamera.rotate(kLightDirection).x, -0.2f) << "a turn this far brings the light to the left";
    // The camera's moves asked for repaints, which the loop painted.
    EXPECT_GT(view->paints, paintsBefore);
    EXPECT_GT(brightnessAt(left, y), brightnessAt(right, y));
}

// Writes down the lines a view's input trace gets.
class cLineRecorder : public cGestureTraceLogger {
public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    void endSequence() override {}
    std::vector<std::string> lines;
};

TEST_F(cNativeGraphicsView3DOnceTest, MouseInputMadeFromPenOrTouchIsDroppedAndTraced) {
    auto recorder = std::make_shared<cLineRecorder>();
    view->setTraceLogger(recorder);
    int mouseEvents = 0;
    view->mouseEvent.addListener(7, [&mouseEvents](const cMouseEvent&) { ++mouseEvents; });
    struct sCase {
        host::LPARAM extra;
        const char* line;
        bool reachesView;
    };
    for (const sCase& c : {sCase{host::MI_WP_SIGNATURE | 0x80, "WM_MOUSEMOVE (Touch Filtered) 0xFF515780", false},
                           sCase{host::MI_WP_SIGNATURE, "WM_MOUSEMOVE (Pen Filtered) 0xFF515700", false},
                           sCase{0, "WM_MOUSEMOVE 0x0", true}}) {
        SCOPED_TRACE(c.line);
        recorder->lines.clear();
        mouseEvents = 0;
        display.mouseMove(onScreen(10 + static_cast<int>(c.extra & 0xF), 20), c.extra);
        display.runUntilIdle();
        ASSERT_FALSE(recorder->lines.empty());
        EXPECT_EQ(recorder->lines.front(), c.line);
        EXPECT_EQ(mouseEvents > 0, c.reachesView);
    }
    view->mouseEvent.removeListener(7);
    view->setTraceLogger(nullptr);
}

// A press Windows made from a pen or a tap is dropped, yet takes the
// keyboard focus to the view first, as a mouse press does.
TEST_F(cNativeGraphicsView3DOnceTest, APressFromPenTouchOrMouseFocusesTheView) {
    int presses = 0;
    view->mouseEvent.addListener(7, [&presses](const cMouseEvent& event) {
        if (event.action() == MouseEventAction::Pressed) ++presses;
    });
    struct sCase {
        const char* what;
        int button;
        host::LPARAM extra;
        bool reachesView;
    };
    int x = 0;
    for (const sCase& c : {sCase{"pen", host::VK_LBUTTON, host::MI_WP_SIGNATURE, false},
                           sCase{"touch", host::VK_LBUTTON, host::MI_WP_TOUCH, false},
                           sCase{"pen's right button", host::VK_RBUTTON, host::MI_WP_SIGNATURE, false},
                           sCase{"mouse", host::VK_LBUTTON, 0, true}}) {
        SCOPED_TRACE(c.what);
        // Apart, so that no press is the second of a double click.
        x += 10;
        host::setFocus(window->getNativeHandle());
        display.runUntilIdle();
        ASSERT_NE(host::getFocus(), view->getNativeHandle());
        presses = 0;
        display.mouseDown(c.button, onScreen(x, 20), c.extra);
        display.mouseUp(c.button, onScreen(x, 20), c.extra);
        display.runUntilIdle();
        EXPECT_EQ(host::getFocus(), view->getNativeHandle());
        EXPECT_EQ(presses > 0, c.reachesView);
    }
    view->mouseEvent.removeListener(7);
}

TEST_F(cNativeGraphicsView3DOnceTest, TheViewAndItsFrameHaveTheirOwnClassesWithWindowBytes) {
    struct sCase {
        host::HWND window;
        const char16_t* className;
        std::uintptr_t classStyle;
    };
    const host::UINT viewStyle = host::CS_OWNDC | host::CS_DBLCLKS | host::CS_HREDRAW | host::CS_VREDRAW;
    for (const sCase& c : {sCase{view->getNativeHandle(), u"ZEM_cGraphicsView3D", viewStyle},
                           sCase{window->getNativeHandle(), u"ZEM_cFrame", host::CS_HREDRAW | host::CS_VREDRAW}}) {
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(host::getClassName(c.window), c.className);
        EXPECT_EQ(host::getClassLongPtr(c.window, host::GCL_STYLE), c.classStyle);
        EXPECT_EQ(host::getClassLongPtr(c.window, host::GCLP_HBRBACKGROUND), host::COLOR_3DFACE + 1u);
        // Eight bytes of the window's own, beside the peer in the user data.
        host::setWindowLongPtr(c.window, 0, 0x1234);
        EXPECT_EQ(host::getWindowLongPtr(c.window, 0), 0x1234);
    }
    const host::HWND viewWindow = view->getNativeHandle();
    EXPECT_EQ(host::getWindowLongPtr(viewWindow, host::GWL_STYLE) & ~host::WS_VISIBLE,
              host::WS_CHILD | host::WS_CLIPSIBLINGS);
    EXPECT_EQ(host::getWindowLongPtr(viewWindow, host::GWL_EXSTYLE), host::WS_EX_NOPARENTNOTIFY);
    // A window of its own on a real screen, for its window surface; the
    // frame is drawn by the display.
    EXPECT_TRUE(host::isNativeChild(viewWindow));
    EXPECT_FALSE(host::isNativeChild(window->getNativeHandle()));
}

TEST_F(cNativeGraphicsView3DOnceTest, OnlySystemsBeforeVersion10RegisterTheWindowForTouch) {
    for (const std::int32_t version : {9, 12}) {
        SCOPED_TRACE(version);
        sTouchRegistrations touch;
        touch.install();
        zemCore::setWindowsVersion(version);
        // Made now, so that its producer takes the recording entries.
        auto second = std::make_shared<cSphereView>();
        window->insertComponent(second, 1);
        display.runUntilIdle();
        const host::HWND shown = second->getNativeHandle();
        ASSERT_NE(shown, nullptr);
        second->setDisplayable(false);
        window->removeComponent(second);
        display.runUntilIdle();
        zemCore::setWindowsVersion(0);
        const auto expected = version < 10 ? std::vector<host::HWND>{shown} : std::vector<host::HWND>{};
        EXPECT_EQ(touch.registered, expected);
        EXPECT_EQ(touch.unregistered, expected) << "before the window went";
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, cNativeGraphicsView3DTest, testing::Values(96u, 144u));

TEST(cNativeGraphicsView3DSwitchTest, IgnoringMouseGesturesIsOffUntilSet) {
    EXPECT_FALSE(isIgnoreMouseGesture());
    setIgnoreMouseGesture(true);
    EXPECT_TRUE(isIgnoreMouseGesture());
    setIgnoreMouseGesture(false);
}

}  // namespace
