#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/window/focus.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/extensions/XTest.h>

using namespace host;
using host::x11test::cX11Test;

namespace {

constexpr UINT_PTR kActTimer = 1;
constexpr UINT_PTR kDeadlineTimer = 2;

// A click on the menu bar opens its menu in a window the window manager
// never manages; a press outside every window of the program (the pointer
// grabbed meanwhile) ends the menu without a command. Each step runs from
// a timer of the menu's own loop, after the display has shown the menu; a
// deadline ends a menu that input never reached.
TEST_F(cX11Test, AMenuShowsUnmanagedAndAPressOutsideTheProgramEndsIt) {
    const HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250});
    const HMENU bar = createMenu();
    const HMENU file = createPopupMenu();
    appendMenu(file, MF_STRING, 7, u"&Open");
    appendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), u"&File");
    ASSERT_TRUE(setMenu(top, bar));
    idle();
    setActiveWindow(top);
    idle();
    RECT item;
    ASSERT_TRUE(getMenuItemRect(top, bar, 0, item));

    bool overrideRedirect = false;
    bool deadlinePassed = false;
    hooks[top] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER)
            return std::nullopt;
        killTimer(hwnd, wParam);
        if (wParam == kDeadlineTimer) {
            deadlinePassed = true;
            releaseCapture();
        } else if (const HWND popup = findWindow(nullptr, u"#32768", std::nullopt)) {
            XWindowAttributes attributes;
            overrideRedirect = XGetWindowAttributes(other, xWindow(popup), &attributes) != 0 &&
                               attributes.override_redirect;
            XTestFakeMotionEvent(other, DefaultScreen(other), 600, 500, CurrentTime);
            XTestFakeButtonEvent(other, 1, True, CurrentTime);
            XTestFakeButtonEvent(other, 1, False, CurrentTime);
            XSync(other, False);
        }
        return 0;
    };
    setTimer(top, kActTimer, 200, nullptr);
    setTimer(top, kDeadlineTimer, 5000, nullptr);
    XTestFakeMotionEvent(other, DefaultScreen(other), (item.left + item.right) / 2, (item.top + item.bottom) / 2,
                         CurrentTime);
    XTestFakeButtonEvent(other, 1, True, CurrentTime);
    XTestFakeButtonEvent(other, 1, False, CurrentTime);
    log.clear();
    idle();
    killTimer(top, kDeadlineTimer);
    hooks.erase(top);

    EXPECT_TRUE(overrideRedirect);
    EXPECT_FALSE(deadlinePassed);
    EXPECT_FALSE(isMenuTracked());
    EXPECT_EQ(findWindow(nullptr, u"#32768", std::nullopt), nullptr);
    EXPECT_EQ(take(WM_EXITMENULOOP).size(), 1u);
    EXPECT_TRUE(take(WM_COMMAND).empty());
}

}  // namespace
