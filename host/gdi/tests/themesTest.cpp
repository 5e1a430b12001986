/*
 * Checks how themes open and close for a window, and how the push button is drawn by the theme and
 * by the classic frame call. The first test needs a display and a real window, because the classic
 * mark belongs to a window; the second opens its theme with no window and draws straight onto a
 * test surface.
 */
#include "host/gdi/themes.h"

#include "host/gdi/gdi.h"
#include "host/gdi/tests/GdiTestSupport.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

namespace {

using namespace host;

// "Button" opens for any window but one marked classic, which may take the
// style back; other classes have none; each open is closed once.
TEST(themesTest, TheButtonClassOpensButForWindowsMarkedClassic) {
    cHeadlessDisplay display;
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"themesTest";
    windowClass.lpfnWndProc = defWindowProc;
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND window = createWindowEx(0, u"themesTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(openThemeData(window, u"Edit"), nullptr);
    const HTHEME theme = openThemeData(window, u"Button");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(isAppThemed() && isThemeActive());
    EXPECT_EQ(closeThemeData(theme), 0);
    EXPECT_EQ(closeThemeData(theme), E_HANDLE) << "closed more often than opened";

    // Blank names mark the window classic; the null names further down take the mark off again.
    EXPECT_EQ(setWindowTheme(window, u" ", u" "), 0);
    EXPECT_TRUE(isWindowThemeClassic(window));
    EXPECT_EQ(openThemeData(window, u"Button"), nullptr);
    EXPECT_EQ(setWindowTheme(window, nullptr, nullptr), 0);
    EXPECT_FALSE(isWindowThemeClassic(window));
    const HTHEME again = openThemeData(window, u"Button");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(closeThemeData(again), 0);
    destroyWindow(window);
}

// The content rectangle is 3 pixels in at 96 DPI; the face fills the part
// with a frame of another colour, by state; the classic frame is raised.
TEST(themesTest, ThePushButtonPartDrawsItsFaceAndContentByState) {
    const HTHEME theme = openThemeData(nullptr, u"Button");
    ASSERT_NE(theme, nullptr);
    // Red stands for untouched, so any other colour shows that something was drawn.
    sTestSurface surface(red);
    cSurfaceDC dc(surface);
    RECT content{};
    ASSERT_TRUE(getThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, PBS_NORMAL, RECT{0, 0, 40, 20}, content));
    // 3 pixels off each side of 40 by 20: right is 40 - 3 = 37, bottom 20 - 3 = 17.
    EXPECT_EQ(content, (RECT{3, 3, 37, 17}));
    // Only the part differs from the call above, so it is the part that is refused.
    EXPECT_FALSE(getThemeBackgroundContentRect(theme, dc, 2, PBS_NORMAL, RECT{0, 0, 40, 20}, content));

    ASSERT_TRUE(drawThemeBackground(theme, dc, BP_PUSHBUTTON, PBS_NORMAL, RECT{0, 0, 20, 20}));
    ASSERT_TRUE(drawThemeBackground(theme, dc, BP_PUSHBUTTON, PBS_HOT, RECT{20, 0, 40, 20}));
    EXPECT_NE(surface.at(10, 10), red);
    EXPECT_NE(surface.at(0, 10), surface.at(10, 10)) << "the frame";
    EXPECT_NE(surface.at(30, 10), surface.at(10, 10)) << "hot differs from normal";
    // The hot button ends at x 40, so column 41 must still be red.
    EXPECT_EQ(surface.at(41, 10), red);

    ASSERT_TRUE(drawFrameControl(dc, RECT{0, 30, 20, 50}, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(surface.at(0, 35), getSysColor(COLOR_BTNHIGHLIGHT));
    // The right edge is exclusive, which makes 19 the last column. Light on the left and dark on
    // the right give the raised look.
    EXPECT_EQ(surface.at(19, 35), getSysColor(COLOR_3DDKSHADOW));
    EXPECT_FALSE(drawFrameControl(dc, RECT{0, 30, 20, 50}, 3, DFCS_BUTTONPUSH));
    EXPECT_EQ(closeThemeData(theme), 0);
}

}  // namespace
