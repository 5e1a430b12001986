#pragma once

#include "host/window/handles.h"
#include "host/window/menus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How the window system shows menus: the menu bar in the non-client band
// above a top-level window's client area, and the popup menus of
// trackPopupMenu and of the bar as windows of the class "#32768". The
// window system lays them out and tracks them (keyboard and mouse); the
// drawing code above it (`host/gdi`, which the window system cannot link)
// installs the painter that measures texts and draws. Without a painter the
// texts measure 7 pixels a unit at 96 DPI and nothing is drawn.
namespace host {

inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr WPARAM MSGF_MENU = 2;
inline constexpr LRESULT HTMENU = 5;
// WM_SYSCOMMAND: a click on the menu bar (lParam the screen point) and the
// keyboard's way in (lParam 0 for Alt or F10, else the character typed with Alt).
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
// WM_MENUSELECT's flags beside the item's MF_ ones.
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

// The menu bar's height at a DPI: 19 pixels at 96.
[[nodiscard]] std::int32_t menuBarHeight(UINT dpi);

// Where an item of a window's menu bar, or of a popup menu shown now, lies
// on the screen (GetMenuItemRect). False for an item not shown.
bool getMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT& rect);

// What the bar shows of an item: highlighted (hot, under the mouse or the
// keyboard's choice while the bar is tracked without an open popup),
// selected (its popup open), and whether the underlines show (only while
// the keyboard drives the menu).
struct sMenuBarItemState {
    bool hot = false;
    bool selected = false;
    bool underlines = false;
};
[[nodiscard]] sMenuBarItemState menuBarItemState(HWND hwnd, int position);

// One item of a popup menu as its window draws it, in its client coordinates.
struct sPopupMenuItemView {
    RECT rect;
    std::u16string label;     // the text before a tab, with its '&' marks
    std::u16string shortcut;  // the text after a tab
    bool separator = false;
    bool checked = false;
    bool radio = false;
    bool grayed = false;
    bool submenu = false;
    bool hot = false;
    // The item's bitmap (hbmpItem), drawn in the check column; 0 for none.
    std::uintptr_t bitmap = 0;
};
struct sPopupMenuView {
    HMENU menu = nullptr;
    UINT dpi = 96;
    bool underlines = false;
    std::vector<sPopupMenuItemView> items;
};
// The items of a "#32768" window that is showing a menu; empty otherwise.
[[nodiscard]] sPopupMenuView popupMenuView(HWND popup);

// The painter. Every member may be called on the thread that tracks or
// paints, never with a lock held; each may call the window system.
struct sMenuPainter {
    // Width in pixels of a text in the menu font at a DPI (the '&' marks
    // left out, "&&" one '&').
    std::function<std::int32_t(std::u16string_view text, UINT dpi)> textWidth;
    // Width of one item of a window's menu bar (the window may take the
    // measuring over, WM_UAHMEASUREMENUITEM), its text's measure given.
    std::function<std::int32_t(HWND hwnd, HMENU menu, int position, std::int32_t textWidth)> measureBarItem;
    // WM_NCPAINT's and WM_NCACTIVATE's default: the menu bar drawn through the
    // messages the window may take over.
    std::function<void(HWND hwnd)> paintMenuBar;
    // The default of WM_UAHDRAWMENU and WM_UAHDRAWMENUITEM (lParam: their record).
    std::function<void(HWND hwnd, UINT message, LPARAM lParam)> drawMenuBarDefault;
    // WM_PAINT of a "#32768" window.
    std::function<void(HWND popup)> paintPopupMenu;
};
void setMenuPainter(std::shared_ptr<const sMenuPainter> painter);

// The drawing code tells a display what it drew outside a paint (the bar
// in the window's frame): the top-level window and the area in window
// coordinates.
void notifyFramePainted(HWND topLevel, const RECT& windowArea);

// Whether a tracked menu waits for the display's input when its loop has
// nothing to do: the X11 display's user will give some. Without one (the
// headless display) the menu is dismissed then, after the steps a test
// queued (see cHeadlessDisplay) have run.
void setMenusWaitForInput(bool wait);
// Whether the calling thread tracks a menu now: a display grabs the
// pointer meanwhile, so that a press outside the program's windows reaches
// the menu (and ends it).
[[nodiscard]] bool isMenuTracked();

}  // namespace host
