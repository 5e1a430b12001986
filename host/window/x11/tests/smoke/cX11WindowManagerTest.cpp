#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/system/eventlog.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
    // What openbox tells a window it has just put in a new frame: the
    // frame's origin, before it places the frame.
    void sendStalePlace(Window window, int width, int height) {
        XEvent stale{};
        stale.xconfigure.type = ConfigureNotify;
        stale.xconfigure.event = window;
        stale.xconfigure.window = window;
        stale.xconfigure.x = 1;
        stale.xconfigure.y = 1;
        stale.xconfigure.width = width;
        stale.xconfigure.height = height;
        XSendEvent(other, window, False, StructureNotifyMask, &stale);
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

// A reparenting manager: the window in a frame of its own, told of its
// place by synthetic events that may be stale (openbox names the new
// frame's origin before it places the frame, and nothing after), and of
// its frame by the extents.
TEST_F(cX11WindowManagerTest, AReparentedWindowIsWhereTheServerHasItAndMeasuresItsFrame) {
    const HWND popup = make(WS_EX_TOOLWINDOW, WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{700, 90, 900, 290});
    idle();
    const Window window = xWindow(popup);
    const Window frame = XCreateSimpleWindow(other, DefaultRootWindow(other), 699, 89, 202, 202, 0, 0, 0);
    XReparentWindow(other, window, frame, 1, 1);
    XMapWindow(other, frame);
    XSync(other, False);
    sendStalePlace(window, 200, 200);
    bool frameChanged = false;
    hooks[popup] = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) != 0)
            frameChanged = true;
        return std::nullopt;
    };
    setCardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, {1, 1, 1, 1});
    idle();
    RECT rect;
    ASSERT_TRUE(getWindowRect(popup, rect));
    EXPECT_EQ(rect, (RECT{699, 89, 901, 291})) << "the frame's place on the screen, not the event's";
    const HWND hit = windowFromPoint(POINT{800, 190});
    EXPECT_TRUE(hit != nullptr && getAncestor(hit, GA_ROOT) == popup) << "a click inside reaches the window";
    EXPECT_TRUE(frameChanged) << "the new extents tell the window its frame changed";
    hooks.erase(popup);
    XDestroyWindow(other, frame);
}

// Openbox on a busy machine: the window hears of its new frame (a new
// parent and the frame's origin) before the manager places the frame, and
// nothing after; it finds its place once it shows. A click routed by the
// stale place went to the window below.
TEST_F(cX11WindowManagerTest, AFramePlacedAfterTheWindowHeardOfItIsFoundWhenTheWindowShows) {
    const HWND popup = make(WS_EX_TOOLWINDOW, WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{700, 90, 900, 290});
    idle();
    const Window window = xWindow(popup);
    const Window frame = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 202, 202, 0, 0, 0);
    XReparentWindow(other, window, frame, 1, 1);
    sendStalePlace(window, 200, 200);
    XSync(other, False);
    idle();
    RECT rect;
    ASSERT_TRUE(getWindowRect(popup, rect));
    ASSERT_EQ(rect, (RECT{1, 1, 201, 201})) << "where the frame is while it is not yet placed";

    XMoveWindow(other, frame, 699, 89);
    XMapWindow(other, frame);
    XSync(other, False);
    idle();
    ASSERT_TRUE(getWindowRect(popup, rect));
    EXPECT_EQ(rect, (RECT{700, 90, 900, 290})) << "the placed frame's place, found when the window shows";
    const HWND hit = windowFromPoint(POINT{800, 190});
    EXPECT_TRUE(hit != nullptr && getAncestor(hit, GA_ROOT) == popup) << "a click inside reaches the window";
    XDestroyWindow(other, frame);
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
    const bool focused = std::any_of(log.begin(), log.end(), [&](const MSG& msg) {
        return msg.message == WM_SETFOCUS && msg.hwnd == second;
    });
    EXPECT_TRUE(focused) << "WM_SETFOCUS";
    const auto activations = take(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, first);
    EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
    EXPECT_EQ(activations[0].lParam, reinterpret_cast<LPARAM>(second)) << "the window taking it";
    EXPECT_EQ(activations[1].hwnd, second);
    EXPECT_EQ(getFocus(), second);
    // The focus goes to another program's window while Control is held:
    // nothing of ours is active and no key stays held.
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Control_L), True, CurrentTime);
    idle();
    EXPECT_LT(getKeyState(VK_CONTROL), 0);
    const Window stranger = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(other, stranger);
    XSync(other, False);
    XSetInputFocus(other, stranger, RevertToParent, CurrentTime);
    idle();
    EXPECT_EQ(getActiveWindow(), nullptr);
    EXPECT_GE(getKeyState(VK_CONTROL), 0) << "the release goes to the other program";
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Control_L), False, CurrentTime);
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

TEST_F(cX11WindowManagerTest, RequestsReachTheWindowManager) {
    const HWND first = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 300, 250});
    const HWND second = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{150, 150, 350, 300});
    idle();
    // Stacking follows the window system's z-order: bottom first in the tree.
    const auto stacking = [&] {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count);
        std::vector<Window> order(children, children + count);
        XFree(children);
        std::erase_if(order, [&](Window each) { return each != xWindow(first) && each != xWindow(second); });
        return order;
    };
    setWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    idle();
    EXPECT_EQ(stacking(), (std::vector<Window>{xWindow(second), xWindow(first)}));
    setWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    idle();
    EXPECT_EQ(stacking(), (std::vector<Window>{xWindow(first), xWindow(second)}));

    // From here the second connection is the window manager: the requests
    // to the root come to it.
    XSelectInput(other, DefaultRootWindow(other), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(other, False);
    const auto messages = [&] {
        idle();
        XSync(other, False);
        std::vector<XClientMessageEvent> got;
        while (XPending(other) > 0) {
            XEvent event;
            XNextEvent(other, &event);
            if (event.type == ClientMessage)
                got.push_back(event.xclient);
        }
        return got;
    };
    const auto find = [&](const std::vector<XClientMessageEvent>& got, const char* type) {
        return std::find_if(got.begin(), got.end(),
                            [&](const XClientMessageEvent& each) { return each.message_type == atom(type); });
    };
    showWindow(first, SW_MAXIMIZE);
    auto got = messages();
    auto found = find(got, "_NET_WM_STATE");
    ASSERT_NE(found, got.end());
    EXPECT_EQ(found->window, xWindow(first));
    EXPECT_EQ(found->data.l[0], 1) << "add";
    EXPECT_EQ(static_cast<Atom>(found->data.l[1]), atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(static_cast<Atom>(found->data.l[2]), atom("_NET_WM_STATE_MAXIMIZED_HORZ"));

    setActiveWindow(second);
    got = messages();
    found = find(got, "_NET_ACTIVE_WINDOW");
    ASSERT_NE(found, got.end());
    EXPECT_EQ(found->window, xWindow(second));

    showWindow(second, SW_MINIMIZE);
    got = messages();
    found = find(got, "WM_CHANGE_STATE");
    ASSERT_NE(found, got.end());
    EXPECT_EQ(found->window, xWindow(second));
    EXPECT_EQ(found->data.l[0], IconicState);

    // A ping is answered at once, to the root.
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = xWindow(first);
    ping.xclient.message_type = atom("WM_PROTOCOLS");
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(atom("_NET_WM_PING"));
    ping.xclient.data.l[1] = 1234;
    ping.xclient.data.l[2] = static_cast<long>(xWindow(first));
    XSendEvent(other, xWindow(first), False, NoEventMask, &ping);
    got = messages();
    found = std::find_if(got.begin(), got.end(), [&](const XClientMessageEvent& each) {
        return each.window == DefaultRootWindow(other) && static_cast<Atom>(each.data.l[0]) == atom("_NET_WM_PING");
    });
    ASSERT_NE(found, got.end());
    EXPECT_EQ(found->data.l[1], 1234);
    XSelectInput(other, DefaultRootWindow(other), NoEventMask);
}

// A request the server refuses is logged and the display goes on.
TEST_F(cX11WindowManagerTest, AnXErrorIsLoggedAndTheDisplayGoesOn) {
    struct cLog : cEventLog {
        void write(const sEventLogEntry& entry) override { entries.push_back(entry); }
        std::vector<sEventLogEntry> entries;
    };
    const auto log = std::make_shared<cLog>();
    const auto previous = setEventLog(log);
    auto* connection = static_cast<Display*>(display->connection());
    XMapWindow(connection, 0x7FFFFFF);  // no such window
    idle();
    setEventLog(previous);
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_NE(log->entries[0].text.find("X error"), std::string::npos) << log->entries[0].text;
    const HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{10, 10, 74, 74});
    idle();
    EXPECT_NE(xWindow(top), 0u);
}

// Nothing of ours may run on a connection that is gone: the loss is logged
// and the process ends with 1. The connection is lost in a child process
// only, whose copy of the socket is closed under Xlib; its log writes to
// the standard error, which the parent reads.
TEST_F(cX11WindowManagerTest, ALostConnectionIsLoggedAndEndsTheProcessWithOne) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct cStandardErrorLog : cEventLog {
        void write(const sEventLogEntry& entry) override { fprintf(stderr, "logged: %s\n", entry.text.c_str()); }
    };
    EXPECT_EXIT(
        {
            setEventLog(std::make_shared<cStandardErrorLog>());
            close(ConnectionNumber(static_cast<Display*>(display->connection())));
            display->runUntilIdle();
        },
        ::testing::ExitedWithCode(1), "logged: The connection to the X server was lost");
}

}  // namespace
