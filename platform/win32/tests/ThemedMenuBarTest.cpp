/*
 * Sends the menu bar messages to a window on a headless display and checks the pixels and the text
 * calls that result. The window procedure offers each message to paintThemedMenuBar and turns to
 * the default processing itself only when that declines. Text drawing is led through a recorder in
 * the theme function table, which notes the arguments in a global list and then draws with the
 * original function. One test paints the bar and four items in light and in dark mode; the other
 * covers the line under the bar, measuring and a theme change. The table is shared by the whole
 * process, so TearDown has to put it back.
 */
#include "platform/win32/detail/ThemedMenuBar.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "host/gdi/gdi.h"
#include "host/gdi/menuBarDrawing.h"
#include "host/gdi/uxtheme.h"
#include "host/gdi/windowDC.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;

// What reached DrawThemeTextEx, which then draws as the system does.
struct sDrawnText {
    std::u16string themeClass;
    int part = 0;
    int state = 0;
    std::u16string text;
    host::DWORD format = 0;
    host::DTTOPTS options;
};
// Global because the table takes a plain function, which has no way to reach the fixture. Whoever
// counts entries has to clear it first.
std::vector<sDrawnText> drawnTexts;

// The text is copied, since a view need not outlive the call, and missing options are noted as
// default ones. Drawing goes through originalThemeFunctions(); through themeFunctions() the
// recorder would call itself without end.
host::HRESULT recordText(host::HTHEME theme, host::HDC dc, int part, int state, std::u16string_view text,
                         host::DWORD format, host::RECT* rect, const host::DTTOPTS* options) {
    drawnTexts.push_back({host::themeClassName(theme), part, state, std::u16string(text), format,
                          options != nullptr ? *options : host::DTTOPTS{}});
    return host::originalThemeFunctions().drawThemeTextEx(theme, dc, part, state, text, format, rect, options);
}

// Returned by the callback in place of the real result, so that a test getting 77 back knows the
// painter ran the default processing and passed its answer on.
constexpr host::LRESULT kDefaultAnswer = 77;

// A 64 x 64 captioned window with a menu bar of four items, whose procedure
// hands every message to the painter first.
class ThemedMenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        // A class name can be registered once in a process, while SetUp runs for every test. The
        // static keeps the first result for the later ones.
        static const bool registered = [] {
            host::WNDCLASSEXW windowClass;
            windowClass.lpszClassName = u"ThemedMenuBarTest";
            windowClass.lpfnWndProc = [](host::HWND hwnd, host::UINT message, host::WPARAM wParam,
                                         host::LPARAM lParam) -> host::LRESULT {
                host::LRESULT result = 0;
                const auto defaultProcessing = [hwnd](host::UINT m, host::WPARAM w, host::LPARAM l) {
                    host::defWindowProc(hwnd, m, w, l);
                    return kDefaultAnswer;
                };
                // When the painter takes the message, its answer is in result. Otherwise the
                // default processing runs here, and its own answer is returned instead of
                // kDefaultAnswer.
                if (detail::paintThemedMenuBar(hwnd, message, wParam, lParam, result, defaultProcessing))
                    return result;
                return host::defWindowProc(hwnd, message, wParam, lParam);
            };
            return host::registerClassEx(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window = host::createWindowEx(0, u"ThemedMenuBarTest", u"", host::WS_POPUP | host::WS_CAPTION | host::WS_VISIBLE,
                                      0, 0, 64, 64, nullptr, 0, nullptr);
        ASSERT_NE(window, nullptr);
        menu = host::createMenu();
        // Two texts carry a '&' for the accelerator mark, one has none, and the last is longer
        // than the 255 characters that are expected to be drawn.
        for (const std::u16string& text : {std::u16string(u"&A"), std::u16string(u"&B"), std::u16string(u"C"),
                                           std::u16string(300, u'D')})
            host::appendMenu(menu, host::MF_STRING, 1, text);
        host::setMenu(window, menu);
        detail::createMenuBarBrushes();
        host::themeFunctions().drawThemeTextEx = &recordText;
        drawnTexts.clear();
        // Handles what creating the window left waiting. Texts drawn by this can still land in the
        // list just cleared, which is why the painting test clears it again.
        display.runUntilIdle();
    }

    void TearDown() override {
        host::themeFunctions() = host::originalThemeFunctions();
        host::destroyWindow(window);
    }

    // The bar in window coordinates.
    host::RECT bar() const {
        // Both rectangles come in screen coordinates, while a window DC counts from the window's
        // top left corner, hence the subtraction. Item 0 asks for the bar as a whole.
        host::MENUBARINFO info;
        EXPECT_TRUE(host::getMenuBarInfo(window, host::OBJID_MENU, 0, info));
        host::RECT bounds;
        EXPECT_TRUE(host::getWindowRect(window, bounds));
        return {info.rcBar.left - bounds.left, info.rcBar.top - bounds.top, info.rcBar.right - bounds.left,
                info.rcBar.bottom - bounds.top};
    }

    // The bar and its items as the display has them drawn: a hot, a
    // selected, a disabled and a normal item, 13 pixels wide from 2 pixels
    // into the bar.
    void paintBar() {
        // The bar lies outside the client area, so a client DC would not reach it.
        const host::HDC dc = host::getWindowDC(window);
        const host::UAHMENU bar{menu, dc, 0};
        EXPECT_EQ(host::sendMessage(window, host::WM_UAHDRAWMENU, 0, reinterpret_cast<host::LPARAM>(&bar)), 0);
        const host::UINT states[] = {host::ODS_HOTLIGHT | host::ODS_NOACCEL, host::ODS_SELECTED,
                                     host::ODS_GRAYED | host::ODS_HOTLIGHT, 0};
        const host::RECT area = this->bar();
        for (int position = 0; position < 4; ++position) {
            host::UAHDRAWMENUITEM item;
            item.dis.itemState = states[position];
            item.dis.hDC = dc;
            // The right edge is exclusive: counted from the bar's left, the items cover 2 to 14,
            // 15 to 27, 28 to 40 and 41 to 53. The probes at 3, 16, 29 and 42 each lie one pixel
            // inside an item.
            item.dis.rcItem = {area.left + 2 + 13 * position, area.top, area.left + 15 + 13 * position, area.bottom};
            item.um = bar;
            item.umi.iPosition = position;
            host::sendMessage(window, host::WM_UAHDRAWMENUITEM, 0, reinterpret_cast<host::LPARAM>(&item));
        }
        host::releaseDC(window, dc);
    }

    host::COLORREF windowPixel(int x, int y) const {
        const host::HDC dc = host::getWindowDC(window);
        const host::COLORREF colour = host::getPixel(dc, x, y);
        host::releaseDC(window, dc);
        return colour;
    }

    // Lets the tests compare with the brushes the painter uses rather than with colour numbers of
    // their own.
    static host::COLORREF colourOf(host::HBRUSH brush) {
        host::LOGBRUSH logBrush;
        EXPECT_TRUE(host::getObject(brush, logBrush));
        return logBrush.lbColor;
    }

    // Fixture members exist before SetUp and last until after TearDown, so the window is created
    // and destroyed while the display is there.
    host::cHeadlessDisplay display;
    zemUITest::cScopedDesktopRegistry registry;
    host::HWND window = nullptr;
    host::HMENU menu = nullptr;
};

TEST_F(ThemedMenuBarTest, ItemsArePaintedInBothModes) {
    const auto& brushes = detail::menuBarBrushes();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The setting is changed and the remembered answer dropped before painting, so that the
        // dark turn does not paint in the light turn's mode.
        registry.setAppsUseLightTheme(!dark);
        forgetAppsUseLightTheme();
        drawnTexts.clear();
        paintBar();
        zemUITest::saveSnapshot(window, dark ? "menubar-dark" : "menubar-light");

        const host::RECT area = bar();
        // One row below the top and one pixel into each item keeps the probes at the edge, away
        // from the centred text.
        const int y = area.top + 1;
        EXPECT_EQ(windowPixel(area.left, y), colourOf(brushes.bar));
        EXPECT_EQ(windowPixel(area.left + 3, y), colourOf(brushes.hot));
        EXPECT_EQ(windowPixel(area.left + 16, y), colourOf(brushes.selected));
        // The third item is disabled and hot at once: its background is the hot one, and only its
        // text turns grey.
        EXPECT_EQ(windowPixel(area.left + 29, y), colourOf(brushes.hot));
        EXPECT_EQ(windowPixel(area.left + 42, y), colourOf(brushes.item));
        // The last column lies beyond the items, which end at 53, so the bar's own colour has to
        // show.
        EXPECT_EQ(windowPixel(area.right - 1, y), colourOf(brushes.bar));

        const host::COLORREF text = dark ? 0xFFFFFF : 0x000000;
        const host::DWORD centred = host::DT_CENTER | host::DT_VCENTER | host::DT_SINGLELINE;
        struct sExpected {
            std::u16string text;
            host::DWORD format;
            host::COLORREF colour;
        };
        // Only the first item was sent with ODS_NOACCEL, so only it hides the accelerator mark.
        // The disabled text has the same grey in both modes, and 300 letters are cut to 255.
        const sExpected expected[] = {
            {u"&A", centred | host::DT_HIDEPREFIX, text},
            {u"&B", centred, text},
            {u"C", centred, 0x606060},
            {std::u16string(255, u'D'), centred, text},
        };
        // One call for each item and none for the bar. Being an ASSERT, it also keeps the loop
        // from reading past the end of the list.
        ASSERT_EQ(drawnTexts.size(), std::size(expected));
        for (std::size_t index = 0; index < std::size(expected); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(drawnTexts[index].themeClass, u"Menu");
            // Part and state are the same for all four items. What tells hot, selected and
            // disabled apart is the brush behind the text and the text colour given in the
            // options.
            EXPECT_EQ(drawnTexts[index].part, 8);
            EXPECT_EQ(drawnTexts[index].state, 1);
            EXPECT_EQ(drawnTexts[index].text, expected[index].text);
            EXPECT_EQ(drawnTexts[index].format, expected[index].format);
            EXPECT_EQ(drawnTexts[index].options.dwSize, 72u);
            EXPECT_EQ(drawnTexts[index].options.dwFlags, host::DTT_TEXTCOLOR);
            EXPECT_EQ(drawnTexts[index].options.crText, expected[index].colour);
        }
    }
}

// After the default processing of the non-client paint and activation the
// bar down to the row above the client area takes the bar's colour; the measure goes to the
// default processing; a theme change closes the menu theme and goes on.
TEST_F(ThemedMenuBarTest, TheLineUnderTheBarIsPaintedOver) {
    host::POINT client{0, 0};
    ASSERT_TRUE(host::clientToScreen(window, client));
    host::RECT bounds;
    ASSERT_TRUE(host::getWindowRect(window, bounds));
    // The client area's top in window coordinates, less one: if it began at row 40, this would be
    // row 39.
    const int row = client.y - bounds.top - 1;
    const host::COLORREF barColour = colourOf(detail::menuBarBrushes().bar);
    for (const host::UINT message : {host::WM_NCPAINT, host::WM_NCACTIVATE}) {
        const host::HDC dc = host::getWindowDC(window);
        const host::HBRUSH red = host::createSolidBrush(host::rgb(255, 0, 0));
        // Covers the rows row - 1 and row, as the bottom edge is exclusive. Painting them red
        // first means that the bar's colour found there later was put there by the message.
        host::fillRect(dc, {0, row - 1, 64, row + 1}, red);
        host::deleteObject(red);
        host::releaseDC(window, dc);
        EXPECT_EQ(host::sendMessage(window, message, 1, 0), kDefaultAnswer);
        EXPECT_EQ(windowPixel(10, row), barColour);
        // The default processing drew the bar itself through the themed messages.
        EXPECT_EQ(windowPixel(10, row - 1), barColour);
    }
    EXPECT_EQ(host::sendMessage(window, host::WM_UAHMEASUREMENUITEM, 0, 0), kDefaultAnswer);

    // Painting first makes sure that the menu theme is open; otherwise the theme change might have
    // nothing to close and the count would not drop by one.
    paintBar();
    const std::size_t themes = host::liveThemeCount();
    host::sendMessage(window, host::WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(host::liveThemeCount(), themes - 1);
}

}  // namespace
