#pragma once

#include "host/window/handles.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the shown menus' items lie (menuDisplay.h): the menu bar's items in
// its band and a popup menu's items in its window, measured by the
// installed painter.
namespace host::detail {

// A menu's item as a shown menu reads it.
struct sMenuEntry {
    std::u16string text;
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    std::uintptr_t bitmap = 0;
    [[nodiscard]] bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    [[nodiscard]] bool grayed() const { return (state & MFS_GRAYED) != 0; }
};
[[nodiscard]] std::vector<sMenuEntry> readMenuEntries(HMENU menu);

[[nodiscard]] std::shared_ptr<const sMenuPainter> menuPainter();

// The letter after a single '&', lower case; 0 for none.
[[nodiscard]] char32_t menuMnemonicOf(std::u16string_view text);

// The menu bar of a window in window coordinates: the band and its items.
struct sMenuBarLayout {
    RECT band;
    std::vector<RECT> items;
    RECT window;  // the window's rectangle on the screen
};
[[nodiscard]] std::optional<sMenuBarLayout> menuBarLayout(HWND hwnd);
// The bar's item at a screen point; -1 for none.
[[nodiscard]] int menuBarItemAt(HWND hwnd, POINT screen);

// A popup menu's items at a DPI, in its window's client coordinates, and
// the window's size; the frame's width (its edge) beside.
void layOutPopupMenu(const std::vector<sMenuEntry>& entries, UINT dpi, std::vector<RECT>& rects, SIZE& size);
[[nodiscard]] std::int32_t popupMenuEdge(UINT dpi);

}  // namespace host::detail
