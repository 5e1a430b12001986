/*
 * Checks how a theme is chosen from a class list and a window's sub-app name, and how light and
 * dark classes draw faces and text. Themes are opened and closed through plain functions, while
 * drawing and colour queries go through the function table. The drawing test works on bare
 * surfaces and needs no window; the sub-app test creates one to receive the change messages.
 */
#include "host/gdi/uxtheme.h"

#include "host/gdi/tests/GdiTestSupport.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

TEST(uxthemeTest, ThemesAreOpenedByTheFirstKnownClassOfTheList) {
    const std::size_t before = liveThemeCount();
    // The list is tried from the left and parted by semicolons: the unknown first name is passed
    // over, and Button wins before Menu is reached.
    const HTHEME button = openThemeData(nullptr, u"Nonesuch;Button;Menu");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(themeClassName(button), u"Button");
    EXPECT_EQ(openThemeData(nullptr, u"Nonesuch"), nullptr);
    EXPECT_EQ(openThemeData(nullptr, u""), nullptr);
    // The two failed opens add nothing to the count.
    EXPECT_EQ(liveThemeCount(), before + 1);
    EXPECT_EQ(closeThemeData(button), 0);
    EXPECT_EQ(closeThemeData(button), E_HANDLE);
    // A closed handle has an empty name, so the lookup must cope with handles that are no longer
    // live.
    EXPECT_EQ(themeClassName(button), u"");
    EXPECT_EQ(liveThemeCount(), before);
}

// A window given a sub-app gets its classes where they exist, the plain
// ones elsewhere; the default theme comes back with a null name, and each
// change tells the window.
TEST(uxthemeTest, AWindowsSubAppNamesItsClasses) {
    cHeadlessDisplay display;
    int themeChanges = 0;
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"uxthemeTest";
    windowClass.lpfnWndProc = [&themeChanges](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The comparison adds 1 for this message and 0 for others; the message still goes on to
        // the default procedure.
        themeChanges += message == WM_THEMECHANGED;
        return defWindowProc(hwnd, message, wParam, lParam);
    };
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND window = createWindowEx(0, u"uxthemeTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(setWindowTheme(window, u"DarkMode_Explorer", nullptr), 0);
    EXPECT_EQ(windowThemeOf(window), u"DarkMode_Explorer");
    const HTHEME button = openThemeData(window, u"Button");
    const HTHEME menu = openThemeData(window, u"Menu");
    EXPECT_EQ(themeClassName(button), u"DarkMode_Explorer::Button");
    // There is no Menu under this sub-app, so the plain class is opened instead of the call
    // failing.
    EXPECT_EQ(themeClassName(menu), u"Menu");

    EXPECT_EQ(setWindowTheme(window, nullptr, nullptr), 0);
    EXPECT_EQ(windowThemeOf(window), std::nullopt);
    const HTHEME plain = openThemeData(window, u"Button");
    EXPECT_EQ(themeClassName(plain), u"Button");
    // One message for setting the sub-app and one for taking it back; opening themes sends none.
    EXPECT_EQ(themeChanges, 2);
    for (const HTHEME theme : {button, menu, plain}) closeThemeData(theme);
    destroyWindow(window);
    // The handle of a destroyed window is refused.
    EXPECT_EQ(setWindowTheme(window, nullptr, nullptr), E_HANDLE);
}

// Light classes draw black text on a light face, dark ones white on a dark
// face; given options colour the text.
TEST(uxthemeTest, PartsAreDrawnFlatInTheirClassesLook) {
    sTestSurface light(black);
    sTestSurface dark(black);
    const HTHEME lightTheme = openThemeData(nullptr, u"Button");
    const HTHEME darkTheme = openThemeData(nullptr, u"DarkMode_Explorer::Button");
    auto& table = themeFunctions();
    const RECT whole{0, 0, 64, 64};
    // The left half only, though the part's rectangle is the whole surface.
    const RECT clip{0, 0, 32, 64};
    for (auto [surface, theme] : {std::pair{&light, lightTheme}, std::pair{&dark, darkTheme}}) {
        const HDC dc = createSurfaceDC(surface->surface(), {0, 0}, whole);
        EXPECT_EQ(table.drawThemeBackground(theme, dc, 1, 1, &whole, &clip), 0);
        // Clips the second drawing to the upper right quarter, so the two states lie side by side
        // and the lower right quarter is left alone.
        const DTBGOPTS options{sizeof(DTBGOPTS), DTBG_CLIPRECT, {32, 0, 64, 32}};
        EXPECT_EQ(table.drawThemeBackgroundEx(theme, dc, 1, 2, &whole, &options), 0);
        deleteDC(dc);
    }
    EXPECT_EQ(light.at(10, 10), rgb(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(light.at(50, 10), rgb(0xE5, 0xF1, 0xFB));
    // Outside both clips, so still the surface's first colour although the part's rectangle covers
    // it.
    EXPECT_EQ(light.at(50, 50), black);
    EXPECT_EQ(dark.at(10, 10), rgb(0x33, 0x33, 0x33));

    // Starts as neither of the expected colours, so a call that succeeds without writing would be
    // noticed.
    COLORREF colour = 1;
    EXPECT_EQ(table.getThemeColor(lightTheme, 1, 1, TMT_TEXTCOLOR, &colour), 0);
    EXPECT_EQ(colour, black);
    EXPECT_EQ(table.getThemeColor(darkTheme, 1, 1, TMT_TEXTCOLOR, &colour), 0);
    EXPECT_EQ(colour, rgb(255, 255, 255));
    EXPECT_EQ(table.getThemeColor(darkTheme, 1, 1, 3802, &colour), E_PROP_ID_UNSUPPORTED);
    EXPECT_EQ(table.getThemeColor(nullptr, 1, 1, TMT_TEXTCOLOR, &colour), E_HANDLE);
    EXPECT_EQ(table.drawThemeBackground(nullptr, nullptr, 1, 1, &whole, nullptr), E_HANDLE);

    sTestSurface text(black);
    const HDC dc = createSurfaceDC(text.surface(), {0, 0}, whole);
    RECT box = whole;
    // The flag says that the colour field counts; without options the theme's own text colour is
    // used, as the later drawThemeText call shows.
    const DTTOPTS red{72, DTT_TEXTCOLOR, rgb(255, 0, 0)};
    EXPECT_EQ(table.drawThemeTextEx(darkTheme, dc, 1, 1, u"WWW", DT_CENTER | DT_VCENTER | DT_SINGLELINE, &box, &red),
              0);
    // Text is smoothed: count the pixels mostly of the colour.
    auto countOf = [&text](auto matches) {
        int found = 0;
        for (int y = 0; y < sTestSurface::size; ++y)
            for (int x = 0; x < sTestSurface::size; ++x) found += matches(text.at(x, y));
        return found;
    };
    EXPECT_GT(countOf([](COLORREF c) { return getRValue(c) > 128 && getGValue(c) < 64; }), 10);
    // White text would have green above 128, so none of the dark theme's own colour was used. This
    // must be counted before the next call draws white on the same surface.
    EXPECT_EQ(countOf([](COLORREF c) { return getGValue(c) > 128; }), 0);
    EXPECT_EQ(table.drawThemeText(darkTheme, dc, 1, 1, u"WWW", DT_SINGLELINE, 0, &whole), 0);
    // The red text is still there but has little green or blue, so only the new white text can
    // match.
    EXPECT_GT(countOf([](COLORREF c) { return getGValue(c) > 128 && getBValue(c) > 128; }), 10);
    deleteDC(dc);
    closeThemeData(lightTheme);
    closeThemeData(darkTheme);
}

}  // namespace
