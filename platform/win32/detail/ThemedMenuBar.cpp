#include "platform/win32/detail/ThemedMenuBar.h"

#include "platform/win32/SystemTheme.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include "host/gdi/menuBarDrawing.h"
#include "host/gdi/uxtheme.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zemUI::detail {

namespace {

constexpr int kMenuBarColour = 54;
constexpr int kMenuItemHotColour = 56;
constexpr int kMenuItemSelectedColour = 57;
constexpr int kMenuBarItemPart = 8;
constexpr host::COLORREF kDisabledText = 0x606060;
constexpr std::size_t kLongestItemText = 255;

sMenuBarBrushes brushes;
host::HTHEME menuTheme = nullptr;

host::COLORREF themeColour(const cOverlayControlTheme& theme, int id) {
    const auto colour = theme.getColor(id);
    auto channel = [](float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    return host::rgb(channel(colour.red), channel(colour.green), channel(colour.blue));
}

// The window's offset from the screen's origin.
host::POINT windowOrigin(host::HWND window) {
    host::RECT bounds;
    if (!host::getWindowRect(window, bounds)) return {};
    return {bounds.left, bounds.top};
}

host::RECT offsetBy(host::RECT rect, host::POINT origin) {
    return {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
}

// The system draws a light line under the bar, the row above the client
// area: painted over in the bar's colour.
void fillLineUnderBar(host::HWND window) {
    host::MENUBARINFO info;
    if (!host::getMenuBarInfo(window, host::OBJID_MENU, 0, info)) return;
    host::RECT client;
    if (!host::getClientRect(window, client)) return;
    host::POINT clientOrigin{0, 0};
    host::clientToScreen(window, clientOrigin);
    const host::POINT origin = windowOrigin(window);
    const std::int32_t top = clientOrigin.y - origin.y;
    const host::RECT row{clientOrigin.x - origin.x, top - 1, clientOrigin.x - origin.x + client.right, top};
    const host::HDC dc = host::getWindowDC(window);
    if (dc == nullptr) return;
    host::fillRect(dc, row, brushes.bar);
    host::releaseDC(window, dc);
}

void fillBar(host::HWND window, const host::UAHMENU& menu) {
    host::MENUBARINFO info;
    if (host::getMenuBarInfo(window, host::OBJID_MENU, 0, info))
        host::fillRect(menu.hdc, offsetBy(info.rcBar, windowOrigin(window)), brushes.bar);
}

void drawItem(host::HWND window, const host::UAHDRAWMENUITEM& item) {
    host::MENUITEMINFOW info;
    info.fMask = host::MIIM_STRING;
    host::getMenuItemInfo(item.um.hmenu, static_cast<host::UINT>(item.umi.iPosition), true, info);
    std::u16string text = std::move(info.dwTypeData);
    if (text.size() > kLongestItemText) text.resize(kLongestItemText);
    if (menuTheme == nullptr) menuTheme = host::openThemeData(window, u"Menu");

    const host::UINT state = item.dis.itemState;
    const host::HBRUSH background = (state & host::ODS_SELECTED) != 0   ? brushes.selected
                                    : (state & host::ODS_HOTLIGHT) != 0 ? brushes.hot
                                                                        : brushes.item;
    host::RECT rect = item.dis.rcItem;
    host::fillRect(item.dis.hDC, rect, background);

    const bool disabled = (state & (host::ODS_GRAYED | host::ODS_DISABLED)) != 0;
    const host::COLORREF colour = disabled ? kDisabledText : appsUseLightTheme() ? 0xFFFFFF : 0x000000;
    host::DWORD format = host::DT_CENTER | host::DT_VCENTER | host::DT_SINGLELINE;
    if ((state & host::ODS_NOACCEL) != 0) format |= host::DT_HIDEPREFIX;
    const host::DTTOPTS options{72, host::DTT_TEXTCOLOR, colour};
    host::themeFunctions().drawThemeTextEx(menuTheme, item.dis.hDC, kMenuBarItemPart, 1, text, format, &rect,
                                           &options);
}

}  // namespace

void createMenuBarBrushes() {
    if (brushes.bar != nullptr) return;
    const auto theme = currentOverlayTheme();
    brushes.bar = host::createSolidBrush(themeColour(*theme, kMenuBarColour));
    brushes.item = host::createSolidBrush(themeColour(*theme, kMenuBarColour));
    brushes.hot = host::createSolidBrush(themeColour(*theme, kMenuItemHotColour));
    brushes.selected = host::createSolidBrush(themeColour(*theme, kMenuItemSelectedColour));
}

const sMenuBarBrushes& menuBarBrushes() {
    return brushes;
}

bool isMenuBarMessage(host::UINT message) {
    switch (message) {
        case host::WM_NCPAINT:
        case host::WM_NCACTIVATE:
        case host::WM_UAHDRAWMENU:
        case host::WM_UAHDRAWMENUITEM:
        case host::WM_UAHMEASUREMENUITEM:
        case host::WM_THEMECHANGED: return true;
        default: return false;
    }
}

bool paintThemedMenuBar(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                        host::LRESULT& result, const MenuBarDefaultProcessing& defaultProcessing) {
    switch (message) {
        case host::WM_NCPAINT:
        case host::WM_NCACTIVATE:
            result = defaultProcessing(message, wParam, lParam);
            fillLineUnderBar(window);
            return true;
        case host::WM_UAHDRAWMENU:
            fillBar(window, *reinterpret_cast<const host::UAHMENU*>(lParam));
            result = 0;
            return true;
        case host::WM_UAHDRAWMENUITEM:
            drawItem(window, *reinterpret_cast<const host::UAHDRAWMENUITEM*>(lParam));
            result = 0;
            return true;
        case host::WM_UAHMEASUREMENUITEM:
            result = defaultProcessing(message, wParam, lParam);
            return true;
        case host::WM_THEMECHANGED:
            if (menuTheme != nullptr) host::closeThemeData(menuTheme);
            menuTheme = nullptr;
            return false;
        default: return false;
    }
}

}  // namespace zemUI::detail
