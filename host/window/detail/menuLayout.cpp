/*
 * Turns menus into pixel geometry: the bar's band and item rectangles in window coordinates, and a
 * popup's item rows and window size, scaled from 96 DPI. Text widths come from the installed
 * painter or, without one, from a fixed width per character. No layout is cached: the bar's is
 * worked out from the menu's current items at each call. The painter pointer is the only state
 * kept here, swapped and copied under its own lock.
 */
#include "host/window/detail/menuLayout.h"

#include "host/text/unicode.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/monitors.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace host {

namespace {

// Popup menu metrics at 96 DPI: the frame with its padding, item and
// separator heights, the check column, the gap before a shortcut and the
// submenu arrow's column; a bar item's padding each side.
constexpr std::int32_t kPopupEdge = 3;
constexpr std::int32_t kItemHeight = 22;
constexpr std::int32_t kSeparatorHeight = 9;
constexpr std::int32_t kCheckColumn = 28;
constexpr std::int32_t kShortcutGap = 24;
constexpr std::int32_t kArrowColumn = 22;
constexpr std::int32_t kMinimumPopupWidth = 96;
constexpr std::int32_t kBarItemPadding = 7;

std::mutex menuPainterLock;
std::shared_ptr<const sMenuPainter> installedPainter;

// The returned copy keeps the painter alive while a caller uses it, even if setMenuPainter swaps
// it meanwhile, and the lock is not held during the painter's callbacks.
std::shared_ptr<const sMenuPainter> currentPainter() {
    std::lock_guard held(menuPainterLock);
    return installedPainter;
}

std::int32_t scaledMenuMetric(std::int32_t value, UINT dpi) {
    return mulDiv(value, static_cast<std::int32_t>(dpi), 96);
}

std::int32_t measureMenuText(std::u16string_view text, UINT dpi) {
    if (const auto drawing = currentPainter(); drawing && drawing->textWidth)
        return drawing->textWidth(text, dpi);
    std::int32_t units = 0;
    // A '&' is dropped and the character after it counted, so "&File" is 4 units, 28 pixels at 96
    // DPI, and "&&" is one unit. A '&' at the very end counts as itself.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        ++units;
    }
    return scaledMenuMetric(7 * units, dpi);
}

}  // namespace

std::int32_t menuBarHeight(UINT dpi) {
    return scaledMenuMetric(19, dpi);
}

void setMenuPainter(std::shared_ptr<const sMenuPainter> drawing) {
    std::lock_guard held(menuPainterLock);
    installedPainter = std::move(drawing);
}

void notifyFramePainted(HWND topLevel, const RECT& windowArea) {
    auto& system = detail::messageSystem();
    std::lock_guard held(system.lock);
    if (system.paintListener && system.findWindow(topLevel) != nullptr && !isRectEmpty(windowArea))
        system.paintListener(topLevel, windowArea);
}

namespace detail {

std::shared_ptr<const sMenuPainter> menuPainter() {
    return currentPainter();
}

std::int32_t popupMenuEdge(UINT dpi) {
    return scaledMenuMetric(kPopupEdge, dpi);
}

std::vector<sMenuEntry> readMenuEntries(HMENU menu) {
    std::vector<sMenuEntry> entries;
    const int count = getMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
        // The list ends at the first item that cannot be read, so an index into it is still the
        // item's position in the menu.
        if (!getMenuItemInfo(menu, static_cast<UINT>(position), true, info))
            break;
        entries.push_back(
            sMenuEntry{std::move(info.dwTypeData), info.fType, info.fState, info.wID, info.hSubMenu, info.hbmpItem});
    }
    return entries;
}


char32_t menuMnemonicOf(std::u16string_view text) {
    // Stopping at the tab keeps a '&' in the shortcut text from counting. In "A && &B" the doubled
    // '&' is stepped over as a pair and the answer is 'b'.
    for (std::size_t i = 0; i + 1 < text.size() && text[i] != u'\t'; ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return simpleLowercase(text[i + 1]);
        ++i;
    }
    return 0;
}

std::optional<sMenuBarLayout> menuBarLayout(HWND hwnd) {
    const HMENU menu = getMenu(hwnd);
    sMenuBarLayout layout;
    RECT client;
    POINT origin{0, 0};
    if (menu == nullptr || !getWindowRect(hwnd, layout.window) || !getClientRect(hwnd, client) ||
        !clientToScreen(hwnd, origin))
        return std::nullopt;
    const UINT dpi = getDpiForWindow(hwnd);
    // The client area's top-left corner relative to the window's: the band ends where the client
    // area begins.
    const std::int32_t left = origin.x - layout.window.left;
    const std::int32_t bottom = origin.y - layout.window.top;
    layout.band = RECT{left, bottom - menuBarHeight(dpi), left + client.right, bottom};
    const auto drawing = currentPainter();
    std::int32_t x = left;
    const auto entries = readMenuEntries(menu);
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const std::int32_t text = measureMenuText(entries[position].text, dpi);
        std::int32_t width = text + 2 * scaledMenuMetric(kBarItemPadding, dpi);
        if (drawing && drawing->measureBarItem)
            width = drawing->measureBarItem(hwnd, menu, static_cast<int>(position), width);
        layout.items.push_back(RECT{x, layout.band.top, x + width, layout.band.bottom});
        x += width;
    }
    return layout;
}

int menuBarItemAt(HWND hwnd, POINT screen) {
    const auto layout = menuBarLayout(hwnd);
    if (!layout)
        return -1;
    const POINT inWindow{screen.x - layout->window.left, screen.y - layout->window.top};
    // Items are neither wrapped nor cut to the band, so one that runs past its right end is hit
    // only where it lies inside.
    for (std::size_t i = 0; i < layout->items.size(); ++i)
        if (ptInRect(layout->items[i], inWindow) && ptInRect(layout->band, inWindow))
            return static_cast<int>(i);
    return -1;
}

void layOutPopupMenu(const std::vector<sMenuEntry>& entries, UINT dpi, std::vector<RECT>& rects, SIZE& size) {
    std::int32_t labels = 0;
    std::int32_t shortcuts = 0;
    std::int32_t y = scaledMenuMetric(kPopupEdge, dpi);
    rects.clear();
    for (const sMenuEntry& entry : entries) {
        // Rows are stacked below the edge. At 96 DPI an item, a separator and an item take 3..25,
        // 25..34 and 34..56, and the window becomes 59 high.
        const std::int32_t height = scaledMenuMetric(entry.separator() ? kSeparatorHeight : kItemHeight, dpi);
        rects.push_back(RECT{0, y, 0, y + height});
        y += height;
        if (entry.separator())
            continue;
        const std::u16string_view text = entry.text;
        const auto tab = text.find(u'\t');
        labels = std::max(labels, measureMenuText(text.substr(0, tab), dpi));
        if (tab != std::u16string_view::npos)
            shortcuts = std::max(shortcuts, measureMenuText(text.substr(tab + 1), dpi));
    }
    const std::int32_t edge = scaledMenuMetric(kPopupEdge, dpi);
    // Labels and shortcuts are two columns, each as wide as its widest text. At 96 DPI a label of
    // 50 and a shortcut of 40 give 6 + 50 + 50 + 24 + 40 = 170; without a shortcut, 106.
    std::int32_t width = 2 * edge + scaledMenuMetric(kCheckColumn + kArrowColumn, dpi) + labels +
                         (shortcuts > 0 ? scaledMenuMetric(kShortcutGap, dpi) + shortcuts : 0);
    width = std::max(width, scaledMenuMetric(kMinimumPopupWidth, dpi));
    // The sides are filled in last because the width is known only after every entry is measured.
    for (RECT& rect : rects) {
        rect.left = edge;
        rect.right = width - edge;
    }
    size = SIZE{width, y + edge};
}

}  // namespace detail

}  // namespace host
