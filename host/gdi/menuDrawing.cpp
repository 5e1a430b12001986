/*
 * Measures and paints menus through a set of callbacks handed once to the window system. Painting
 * a bar sends the window one message for the background, then one for each item with a visible
 * part; drawMenuBarDefault is the stock answer that fills and labels them. Popups are drawn
 * directly from their view, inside one beginPaint and endPaint pair. Measuring and both kinds of
 * drawing use the same font cached by DPI, so measured widths fit the drawn text.
 */
#include "host/gdi/menuDrawing.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/fonts.h"
#include "host/gdi/gdi.h"
#include "host/gdi/menuBarDrawing.h"
#include "host/gdi/windowDC.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace host {

namespace {

// The flat light look.
constexpr COLORREF kBarColour = rgb(255, 255, 255);
constexpr COLORREF kBarHotColour = rgb(229, 241, 251);
constexpr COLORREF kBarSelectedColour = rgb(204, 228, 247);
constexpr COLORREF kPopupColour = rgb(249, 249, 249);
constexpr COLORREF kPopupBorderColour = rgb(160, 160, 160);
constexpr COLORREF kItemHotColour = rgb(204, 228, 247);
constexpr COLORREF kSeparatorColour = rgb(215, 215, 215);
constexpr COLORREF kTextColour = rgb(0, 0, 0);
constexpr COLORREF kGrayedColour = rgb(160, 160, 160);
// The frame that marks a checked item with a picture, as themed menus show
// one: around the picture, in place of the check mark.
constexpr COLORREF kCheckedPictureFrameColour = rgb(0, 120, 215);
// Each pixel's own alpha decides, with a constant alpha of 255 adding no further fading.
// AC_SRC_ALPHA expects colour channels already multiplied by alpha.
constexpr BLENDFUNCTION kPictureBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Turns a length meant for 96 DPI into pixels: at 144 DPI, 28 becomes 42.
std::int32_t scaled(std::int32_t value, UINT dpi) {
    return mulDiv(value, static_cast<std::int32_t>(dpi), 96);
}

// The menu font by DPI, made once each (the main thread's, as GDI objects are).
HFONT menuFont(UINT dpi) {
    // The handles stay in the map for the rest of the run. Callers may select them but must not
    // delete them, or a later call would return a dead handle.
    static std::map<UINT, HFONT> fonts;
    if (const auto found = fonts.find(dpi); found != fonts.end())
        return found->second;
    LOGFONTW font = messageFont();
    // A negative height asks for a character height, and scaling keeps the sign: -12 becomes -18
    // at 144 DPI.
    font.lfHeight = mulDiv(font.lfHeight, static_cast<std::int32_t>(dpi), 96);
    return fonts[dpi] = createFontIndirect(font);
}

// A text as drawn: single '&' marks left out, "&&" one '&'.
std::u16string withoutMarks(std::u16string_view text) {
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a lone '&' at the end: "&File" gives "File", "A&&B" gives "A&B",
        // and "Save&" stays as it is.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

// Measures in one memory DC kept for all calls, so the font is put back afterwards. The marks go
// first because getTextExtentPoint32 would count each '&' as a character. Without a DC the width
// is 0.
std::int32_t textWidth(std::u16string_view text, UINT dpi) {
    static const HDC measuring = createCompatibleDC(nullptr);
    if (measuring == nullptr)
        return 0;
    const HGDIOBJ previous = selectObject(measuring, menuFont(dpi));
    SIZE size{0, 0};
    getTextExtentPoint32(measuring, withoutMarks(text), size);
    selectObject(measuring, previous);
    return size.cx;
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = createSolidBrush(colour);
    fillRect(dc, rect, brush);
    deleteObject(brush);
}

// DT_VCENTER works only together with DT_SINGLELINE, so both are added here and callers pass just
// alignment and prefix flags. The font is restored, but the text colour and transparent mode stay
// set on the DC.
void drawLabel(HDC dc, std::u16string_view text, RECT rect, UINT format, COLORREF colour, UINT dpi) {
    const HGDIOBJ previous = selectObject(dc, menuFont(dpi));
    setBkMode(dc, TRANSPARENT);
    setTextColor(dc, colour);
    drawText(dc, text, rect, format | DT_SINGLELINE | DT_VCENTER);
    selectObject(dc, previous);
}

// Lines through the points, `width` pixels wide.
void polyline(HDC dc, std::initializer_list<POINT> points, std::int32_t width, COLORREF colour) {
    const HPEN pen = createPen(PS_SOLID, width, colour);
    const HGDIOBJ previous = selectObject(dc, pen);
    bool first = true;
    for (const POINT& point : points) {
        if (first)
            moveToEx(dc, point.x, point.y, nullptr);
        else
            lineTo(dc, point.x, point.y);
        first = false;
    }
    // The pen has to leave the DC before it is deleted.
    selectObject(dc, previous);
    deleteObject(pen);
}

// Proposes a width and the bar's height in a message, then reads the width back. A window that
// handles the message can change it; otherwise the proposal stands. A changed height is not read.
std::int32_t measureBarItem(HWND hwnd, HMENU menu, int position, std::int32_t width) {
    UAHMEASUREMENUITEM measure;
    measure.mis.itemWidth = static_cast<UINT>(width);
    measure.mis.itemHeight = static_cast<UINT>(menuBarHeight(getDpiForWindow(hwnd)));
    measure.um.hmenu = menu;
    measure.umi.iPosition = position;
    sendMessage(hwnd, WM_UAHMEASUREMENUITEM, 0, reinterpret_cast<LPARAM>(&measure));
    return static_cast<std::int32_t>(measure.mis.itemWidth);
}

void paintMenuBar(HWND hwnd) {
    MENUBARINFO bar;
    RECT window;
    if (!getMenuBarInfo(hwnd, OBJID_MENU, 0, bar) || !getWindowRect(hwnd, window))
        return;
    const HDC dc = getWindowDC(hwnd);
    if (dc == nullptr)
        return;
    // The same structure goes with the background message and into each item's message, so
    // handlers draw on this one window DC.
    UAHMENU menu{bar.hMenu, dc, 0};
    sendMessage(hwnd, WM_UAHDRAWMENU, 0, reinterpret_cast<LPARAM>(&menu));
    const int count = getMenuItemCount(bar.hMenu);
    for (int position = 0; position < count; ++position) {
        RECT item;
        if (!getMenuItemRect(hwnd, bar.hMenu, static_cast<UINT>(position), item))
            break;
        MENUITEMINFOW info;
        info.fMask = MIIM_STATE;
        getMenuItemInfo(bar.hMenu, static_cast<UINT>(position), true, info);
        const sMenuBarItemState shown = menuBarItemState(hwnd, position);
        UAHDRAWMENUITEM draw;
        draw.dis.CtlType = 1;  // ODT_MENU
        draw.dis.itemID = static_cast<UINT>(position);
        // Selection, hot state and underlines come from the window system's display state, but
        // graying comes from the menu item. ODS_NOACCEL is what drawMenuBarDefault turns into
        // DT_HIDEPREFIX.
        draw.dis.itemState = (shown.selected ? ODS_SELECTED : 0u) | (shown.hot ? ODS_HOTLIGHT : 0u) |
                             ((info.fState & MFS_GRAYED) != 0 ? ODS_GRAYED : 0u) |
                             (shown.underlines ? 0u : ODS_NOACCEL);
        draw.dis.hDC = dc;
        // Screen coordinates become window coordinates, as a window DC starts at the window's
        // corner: with the window at (100, 50), an item at (108, 80) lands at (8, 30). Parts
        // beyond the bar are cut off first.
        draw.dis.rcItem = offsetRect(intersectRect(item, bar.rcBar), -window.left, -window.top);
        draw.um = menu;
        draw.umi.iPosition = position;
        if (!isRectEmpty(draw.dis.rcItem))
            sendMessage(hwnd, WM_UAHDRAWMENUITEM, 0, reinterpret_cast<LPARAM>(&draw));
    }
    // Leaving the loop early also ends here, so the DC is still released and the bar still
    // reported.
    releaseDC(hwnd, dc);
    notifyFramePainted(hwnd, offsetRect(bar.rcBar, -window.left, -window.top));
}

// Any message other than WM_UAHDRAWMENU is taken to carry a UAHDRAWMENUITEM, so callers must pass
// only the two drawing messages.
void drawMenuBarDefault(HWND hwnd, UINT message, LPARAM lParam) {
    if (lParam == 0)
        return;
    if (message == WM_UAHDRAWMENU) {
        const auto& menu = *reinterpret_cast<const UAHMENU*>(lParam);
        MENUBARINFO bar;
        RECT window;
        if (menu.hdc != nullptr && getMenuBarInfo(hwnd, OBJID_MENU, 0, bar) && getWindowRect(hwnd, window))
            fill(menu.hdc, offsetRect(bar.rcBar, -window.left, -window.top), kBarColour);
        return;
    }
    const auto& item = *reinterpret_cast<const UAHDRAWMENUITEM*>(lParam);
    if (item.dis.hDC == nullptr)
        return;
    const UINT state = item.dis.itemState;
    // Selected wins when an item is both selected and hot.
    const COLORREF background = (state & ODS_SELECTED) != 0   ? kBarSelectedColour
                                : (state & ODS_HOTLIGHT) != 0 ? kBarHotColour
                                                              : kBarColour;
    fill(item.dis.hDC, item.dis.rcItem, background);
    MENUITEMINFOW info;
    info.fMask = MIIM_STRING;
    getMenuItemInfo(item.um.hmenu, static_cast<UINT>(item.umi.iPosition), true, info);
    const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    drawLabel(item.dis.hDC, info.dwTypeData, item.dis.rcItem,
              DT_CENTER | ((state & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0u), grayed ? kGrayedColour : kTextColour,
              getDpiForWindow(hwnd));
}

void paintPopupMenu(HWND popup) {
    PAINTSTRUCT paint;
    const HDC dc = beginPaint(popup, paint);
    if (dc == nullptr)
        return;
    const sPopupMenuView view = popupMenuView(popup);
    const UINT dpi = view.dpi;
    RECT client;
    if (!getClientRect(popup, client)) {
        endPaint(popup, paint);
        return;
    }
    fill(dc, client, kPopupColour);
    const HBRUSH border = createSolidBrush(kPopupBorderColour);
    frameRect(dc, client, border);
    deleteObject(border);
    // The left column holds marks and pictures, the right one the submenu arrow. Label and
    // shortcut share the space between.
    const std::int32_t check = scaled(28, dpi);
    const std::int32_t arrow = scaled(22, dpi);
    const std::int32_t line = std::max(1, scaled(1, dpi));
    for (const sPopupMenuItemView& item : view.items) {
        const RECT& rect = item.rect;
        if (item.separator) {
            const std::int32_t middle = (rect.top + rect.bottom) / 2;
            fill(dc, RECT{rect.left + check, middle, rect.right - scaled(4, dpi), middle + line}, kSeparatorColour);
            continue;
        }
        if (item.hot)
            fill(dc, rect, kItemHotColour);
        const COLORREF colour = item.grayed ? kGrayedColour : kTextColour;
        const std::int32_t middle = (rect.top + rect.bottom) / 2;
        const std::int32_t mark = rect.left + check / 2;
        BITMAP picture;
        const auto bitmap = reinterpret_cast<HBITMAP>(item.bitmap);
        // A usable picture takes the place of the dot and the check mark. The height may be
        // negative, so it is tested against zero and its sign dropped.
        if (item.bitmap != 0 && getObject(bitmap, picture) && picture.bmWidth > 0 && picture.bmHeight != 0) {
            const std::int32_t sourceHeight = std::abs(picture.bmHeight);
            const std::int32_t width = scaled(picture.bmWidth, dpi);
            const std::int32_t height = scaled(sourceHeight, dpi);
            // Right and bottom are built from left and top plus the full size, so halving an odd
            // size loses no pixel: width 15 around 20 spans 13 to 28.
            const RECT place{mark - width / 2, middle - height / 2, mark - width / 2 + width, middle - height / 2 + height};
            if (item.checked) {
                const std::int32_t pad = scaled(2, dpi);
                // Filled before the picture is blended over it, so the colour remains around the
                // picture and shows through its transparent pixels.
                fill(dc, RECT{place.left - pad, place.top - pad, place.right + pad, place.bottom + pad},
                     kCheckedPictureFrameColour);
            }
            const HDC memory = createCompatibleDC(dc);
            if (memory != nullptr) {
                const HGDIOBJ previous = selectObject(memory, bitmap);
                alphaBlend(dc, place.left, place.top, width, height, memory, 0, 0, picture.bmWidth, sourceHeight,
                           kPictureBlend);
                selectObject(memory, previous);
                deleteDC(memory);
            }
        } else if (item.checked && item.radio) {
            // A round dot, row by row.
            const std::int32_t radius = scaled(3, dpi);
            // Each row is sampled at its centre, which keeps the root's argument positive. Radius
            // 3 gives half-widths 2, 3, 3, 3, 3, 2 from top to bottom.
            for (std::int32_t dy = -radius; dy < radius; ++dy) {
                const double y = dy + 0.5;
                const auto half = static_cast<std::int32_t>(std::lround(std::sqrt(radius * radius - y * y)));
                fill(dc, RECT{mark - half, middle + dy, mark + half, middle + dy + 1}, colour);
            }
        } else if (item.checked) {
            // At 96 DPI, with the centre at (14, 12), the stroke runs (9, 12), (12, 15), (19, 8)
            // and is 2 pixels wide.
            polyline(dc,
                     {POINT{mark - scaled(5, dpi), middle}, POINT{mark - scaled(2, dpi), middle + scaled(3, dpi)},
                      POINT{mark + scaled(5, dpi), middle - scaled(4, dpi)}},
                     std::max(1, scaled(2, dpi)) - 1 + line, colour);
        }
        const UINT prefix = view.underlines ? 0u : DT_HIDEPREFIX;
        drawLabel(dc, item.label, RECT{rect.left + check, rect.top, rect.right - arrow, rect.bottom}, DT_LEFT | prefix,
                  colour, dpi);
        // Uses the label's rectangle, aligned to its right edge; DT_NOPREFIX draws any '&'
        // literally.
        if (!item.shortcut.empty())
            drawLabel(dc, item.shortcut, RECT{rect.left + check, rect.top, rect.right - arrow, rect.bottom},
                      DT_RIGHT | DT_NOPREFIX, colour, dpi);
        if (item.submenu) {
            // At 96 DPI a row ending at 200 puts the tip at 191 and the arrow's open ends at 187.
            const std::int32_t tip = rect.right - arrow / 2 + scaled(2, dpi);
            const std::int32_t half = scaled(4, dpi);
            polyline(dc, {POINT{tip - half, middle - half}, POINT{tip, middle}, POINT{tip - half, middle + half}}, line,
                     colour);
        }
    }
    endPaint(popup, paint);
}

}  // namespace

void installMenuDrawing() {
    static std::once_flag installed;
    // Threads calling at the same time wait until the first has finished, so the painter is in
    // place when any call returns.
    std::call_once(installed, [] {
        auto painter = std::make_shared<sMenuPainter>();
        painter->textWidth = textWidth;
        painter->measureBarItem = measureBarItem;
        painter->paintMenuBar = paintMenuBar;
        painter->drawMenuBarDefault = drawMenuBarDefault;
        painter->paintPopupMenu = paintPopupMenu;
        // Handed over last, once the callbacks above are set.
        setMenuPainter(std::move(painter));
    });
}

}  // namespace host
