#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

using namespace host;
using host::x11test::cX11Test;

namespace {

// The second connection plays the window manager: what it does to the X
// window comes back as the window system's messages.
class cX11WindowManagerTest : public cX11Test {
protected:
    void setCardinals(Window window, const char* property, Atom type, const std::vector<long>& values) {
        XChangeProperty(other, window, atom(property), type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }
    void sendProtocol(Window window, const char* protocol) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom(protocol));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(other, window, False, NoEventMask, &event);
    }
};

TEST_F(cX11WindowManagerTest, MovesFramesAndClosingComeBackAsMessages) {
    const HWND top = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 300, 250});
    idle();
    const Window window = xWindow(top);
    log.clear();
    XMoveResizeWindow(other, window, 300, 200, 250, 180);
    idle();
    const auto sizes = take(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().lParam, makeLParam(250, 180));
    RECT rect;
    ASSERT_TRUE(getWindowRect(top, rect));
    EXPECT_EQ(rect, (RECT{300, 200, 550, 380}));

    // The window manager's frame grows the window rectangle; the client
    // area stays the X window.
    setCardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, {4, 4, 30, 4});
    idle();
    ASSERT_TRUE(getWindowRect(top, rect));
    EXPECT_EQ(rect, (RECT{296, 170, 554, 384}));
    RECT client;
    ASSERT_TRUE(getClientRect(top, client));
    EXPECT_EQ(client, (RECT{0, 0, 250, 180}));
    POINT origin{0, 0};
    ASSERT_TRUE(clientToScreen(top, origin));
    EXPECT_EQ(origin, (POINT{300, 200}));

    // A window disabled for a modal one stays; an enabled one is asked.
    enableWindow(top, false);
    sendProtocol(window, "WM_DELETE_WINDOW");
    idle();
    EXPECT_TRUE(take(WM_CLOSE).empty());
    enableWindow(top, true);
    sendProtocol(window, "WM_DELETE_WINDOW");
    idle();
    EXPECT_EQ(take(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(isWindow(top)) << "defWindowProc's WM_CLOSE destroys it";
}

TEST_F(cX11WindowManagerTest, FocusGivenActivatesAndWindowStatesGiveTheSizeKinds) {
    const HWND first = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 300, 250});
    const HWND second = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{400, 100, 600, 250});
    idle();
    XSetInputFocus(other, xWindow(first), RevertToParent, CurrentTime);
    idle();
    EXPECT_EQ(getActiveWindow(), first);
    log.clear();
    XSetInputFocus(other, xWindow(second), RevertToParent, CurrentTime);
    idle();
    EXPECT_EQ(getActiveWindow(), second);
    const auto activations = take(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, first);
    EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
    EXPECT_EQ(activations[0].lParam, reinterpret_cast<LPARAM>(second)) << "the window taking it";
    EXPECT_EQ(activations[1].hwnd, second);
    EXPECT_EQ(getFocus(), second);
    // The focus goes to another program's window: nothing of ours is active
    // and no key stays held.
    const Window stranger = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(other, stranger);
    XSync(other, False);
    XSetInputFocus(other, stranger, RevertToParent, CurrentTime);
    idle();
    EXPECT_EQ(getActiveWindow(), nullptr);
    XDestroyWindow(other, stranger);

    const Window window = xWindow(second);
    log.clear();
    setCardinals(window, "_NET_WM_STATE", XA_ATOM,
                 {static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                  static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ"))});
    XMoveResizeWindow(other, window, 0, 0, 1280, 1024);
    idle();
    EXPECT_TRUE(isZoomed(second));
    auto sizes = take(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(sizes.back().lParam, makeLParam(1280, 1024)) << "the size the window manager gave";

    setCardinals(window, "WM_STATE", atom("WM_STATE"), {IconicState, 0});
    idle();
    EXPECT_TRUE(isIconic(second));
    sizes = take(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MINIMIZED);

    setCardinals(window, "WM_STATE", atom("WM_STATE"), {NormalState, 0});
    idle();
    sizes = take(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED) << "back from the icon, still maximised";

    setCardinals(window, "_NET_WM_STATE", XA_ATOM, {});
    XMoveResizeWindow(other, window, 400, 100, 200, 150);
    idle();
    EXPECT_FALSE(isZoomed(second));
    sizes = take(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_RESTORED);
    EXPECT_EQ(sizes.back().lParam, makeLParam(200, 150));
}

}  // namespace
