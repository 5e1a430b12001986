/*
 * Draws a triangle through a swap chain made for a child window and reads the matching X window
 * back to see that the frame arrived there the right way up. The suite starts an X server and
 * opens one connection to it before the first device is made. The test then pairs the child's
 * handle with an X window through a provider, makes the swap chain's buffer the fixture's target,
 * so that the usual drawing helpers work on it, and presents.
 */
#include "host/gfx/tests/gfxTestSupport.h"

#include "host/gfx/dxgi.h"
#include "host/testing/XvfbServer.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

using namespace host;
using namespace host::testing;

namespace {

// The X connection is made before the first device, as the X11 display
// makes it: the device's context then lives on the X11 platform for the
// whole process, so the connection stays open to the end.
class cWindowSurfaceTest : public cGfxTest {
protected:
    static void SetUpTestSuite() {
        // gtest runs this once, before the SetUp of the first test. Without a display name the
        // connection stays null, and SetUp decides between a skip and a failure.
        server = std::make_unique<cXvfbServer>();
        if (!server->displayName().empty()) {
            connection = XOpenDisplay(server->displayName().c_str());
            setNativeDisplayConnection(connection);
        }
    }

    void SetUp() override {
        // A machine without the server skips the test, while an installed server that gave no
        // connection fails it. Both leave this function before the base SetUp creates a device.
        if (!server->installed())
            GTEST_SKIP() << server->failure();
        ASSERT_NE(connection, nullptr) << server->failure();
        cGfxTest::SetUp();
    }

    static inline std::unique_ptr<cXvfbServer> server;
    static inline Display* connection = nullptr;
};

TEST_F(cWindowSurfaceTest, ASwapChainOnANativeChildShowsItsFrameInTheWindow) {
    // The window system's child, and the X window a display gives it.
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"cWindowSurfaceTest";
    windowClass.lpfnWndProc = defWindowProc;
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND top = createWindowEx(0, windowClass.lpszClassName, u"", WS_POPUP, 0, 0, 64, 64, nullptr, 0, nullptr);
    const HWND child = createWindowEx(0, windowClass.lpszClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 64, 64, top, 0,
                                      nullptr);
    ASSERT_TRUE(setNativeChild(child));
    const int screen = DefaultScreen(connection);
    const Window window = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0, 64, 64, 0, 0, 0);
    XMapWindow(connection, window);
    XSync(connection, False);
    // Answers for the child alone; another handle gets an empty sNativeWindow. The lambda refers
    // to locals of this test, so it has to be taken away before they go out of scope.
    setNativeWindowProvider([&](HWND hwnd) {
        return hwnd == child ? sNativeWindow{connection, window,
                                             static_cast<std::uint32_t>(
                                                 XVisualIDFromVisual(DefaultVisual(connection, screen)))}
                             : sNativeWindow{};
    });

    cHeld<IDXGIFactory2> factory;
    ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory2, reinterpret_cast<void**>(factory.put())), S_OK);
    DXGI_SWAP_CHAIN_DESC1 desc{};
    desc.Width = kSize;
    desc.Height = kSize;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.BufferCount = 1;
    cHeld<IDXGISwapChain1> swapChain;
    ASSERT_EQ(factory->CreateSwapChainForHwnd(device.get(), child, &desc, nullptr, nullptr, swapChain.put()), S_OK);
    // Takes the place of makeTarget: the swap chain's own buffer becomes the target, and with a
    // null description the view takes over its format.
    ASSERT_EQ(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(target.put())), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(target.get(), nullptr, targetView.put()), S_OK);
    bindTargets();
    clearTarget({0.0f, 0.0f, 1.0f, 1.0f});
    // A triangle in the upper left half: its right angle at the top-left.
    std::vector<std::array<float, 7>> vertices;
    for (const auto& [x, y] : {std::array{-1.0f, 1.0f}, std::array{1.0f, 1.0f}, std::array{-1.0f, -1.0f}})
        vertices.push_back({x, y, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f});
    drawColoured(vertices);
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    EXPECT_TRUE(presentedFrame(*swapChain.get()).pixels.empty()) << "nothing is read back on a window";

    // Waits until the server has handled the requests sent on this connection, so that the image
    // is taken after them.
    XSync(connection, False);
    XImage* image = XGetImage(connection, window, 0, 0, kSize, kSize, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // Keeps the low 24 bits, read as 0xRRGGBB, so that bits above them do not disturb the
    // comparison.
    const auto colour = [&](int x, int y) { return XGetPixel(image, x, y) & 0xFFFFFF; };
    // Probes well inside either side of the diagonal, the right way up.
    EXPECT_EQ(colour(8, 8), 0xFF0000u) << "the triangle near the top-left corner";
    EXPECT_EQ(colour(56, 56), 0x0000FFu) << "the clear colour at the bottom-right";
    // The diagonal runs where x + y is about 64, and both of these probes add up to 54. An
    // upside-down image would show blue at (50, 4), a mirrored one at (4, 50); the probes on the
    // other diagonal could not tell as clearly.
    EXPECT_EQ(colour(50, 4), 0xFF0000u);
    EXPECT_EQ(colour(4, 50), 0xFF0000u);
    XDestroyImage(image);

    setNativeWindowProvider(nullptr);
    destroyWindow(top);
}

}  // namespace
