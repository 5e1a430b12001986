#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <string>
#include <string_view>

// Menus: menu bars and popup menus as trees of items, by handle with a
// generation (a destroyed menu's handle is refused from then on), the menu
// of a window, and popup menus tracked for a command: shown to the user
// (menuDisplay.h), or answered by the command a test scripted on the
// headless display. Any thread for the data; tracking is for the window's
// own thread. One lock keeps the menus whole and is never held while a
// window procedure runs.
namespace host {

struct sOpaqueMenu;
using HMENU = sOpaqueMenu*;

inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
inline constexpr UINT WM_MENUCOMMAND = 0x0126;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;

// appendMenu, checkMenuItem, enableMenuItem, removeMenu and deleteMenu flags.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_UNCHECKED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = 0x0008;

inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;

inline constexpr UINT MIM_MENUDATA = 0x0008;
inline constexpr UINT MIM_STYLE = 0x0010;
// Choosing an item sends WM_MENUCOMMAND (its position, the menu) in place
// of WM_COMMAND.
inline constexpr UINT MNS_NOTIFYBYPOS = 0x08000000;

inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// What fMask names is read or written; the rest is left alone.
struct MENUITEMINFOW {
    UINT fMask = 0;
    UINT fType = MFT_STRING;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    std::uintptr_t hbmpItem = 0;  // a bitmap handle, kept, never looked into
    std::uintptr_t dwItemData = 0;
    std::u16string dwTypeData;
};

struct MENUINFO {
    UINT fMask = 0;
    UINT dwStyle = 0;
    std::uintptr_t dwMenuData = 0;
};

[[nodiscard]] HMENU createMenu();
[[nodiscard]] HMENU createPopupMenu();
// Destroys the menu with its submenus; a window whose menu it was has none.
bool destroyMenu(HMENU menu);
[[nodiscard]] bool isMenu(HMENU menu);

// By command, `item` is searched for in the menu and its submenus, the first
// match in order; by position it is the index in the menu itself
// (inserting: the end when past it). False when there is no such item or a
// handle is no menu.
bool insertMenuItem(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOW& info);
// `idOrSubmenu` is the command, or with MF_POPUP the submenu's handle.
bool appendMenu(HMENU menu, UINT flags, std::uintptr_t idOrSubmenu, std::u16string_view text);
bool setMenuItemInfo(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOW& info);
bool getMenuItemInfo(HMENU menu, UINT item, bool byPosition, MENUITEMINFOW& info);
// removeMenu keeps an item's submenu alive; deleteMenu destroys it.
bool removeMenu(HMENU menu, UINT item, UINT flags);
bool deleteMenu(HMENU menu, UINT item, UINT flags);
// -1 for a handle that is no menu.
[[nodiscard]] int getMenuItemCount(HMENU menu);
// The previous MF_CHECKED or MF_UNCHECKED; -1 when there is no such item.
int checkMenuItem(HMENU menu, UINT item, UINT flags);
// The previous MF_GRAYED/MF_DISABLED bits; -1 when there is no such item.
int enableMenuItem(HMENU menu, UINT item, UINT flags);

bool setMenuInfo(HMENU menu, const MENUINFO& info);
bool getMenuInfo(HMENU menu, MENUINFO& info);

// The menu bar of a top-level window (null: none); destroyed with the
// window. Child windows have none.
bool setMenu(HWND hwnd, HMENU menu);
[[nodiscard]] HMENU getMenu(HWND hwnd);
bool drawMenuBar(HWND hwnd);

// The system menu's Close command.
inline constexpr UINT SC_CLOSE = 0xF060;
// A top-level window's system menu, made on first ask with its Close item
// (SC_CLOSE) and destroyed with the window; revert puts the default menu
// back and answers null, as Windows does. Null for a child window or a
// handle that is no window.
HMENU getSystemMenu(HWND hwnd, bool revert);
// Whether the window's close request (the window manager's close button)
// goes through: not while its system menu's Close is greyed. The displays
// ask it before they post WM_CLOSE.
[[nodiscard]] bool closeRequestAllowed(HWND hwnd);

// Shows the popup menu at the screen point for `hwnd` and waits for the
// user's choice (menuDisplay.h), or takes the answer a test scripted when
// one waits. Unless TPM_NONOTIFY, `hwnd` gets WM_ENTERMENULOOP,
// WM_INITMENUPOPUP for the menu (and for each submenu opened, or on the way
// to the scripted item), WM_MENUSELECT for the items highlighted (the
// scripted item) and then the closing one, WM_UNINITMENUPOPUP and
// WM_EXITMENULOOP. With TPM_RETURNCMD the answer is
// the chosen command (0: none); otherwise WM_COMMAND (or WM_MENUCOMMAND
// under MNS_NOTIFYBYPOS) is posted for it, unless TPM_NONOTIFY, and the
// answer is whether an item was chosen. Disabled items cannot be chosen.
int trackPopupMenu(HMENU menu, UINT flags, std::int32_t x, std::int32_t y, HWND hwnd);
int trackPopupMenuEx(HMENU menu, UINT flags, std::int32_t x, std::int32_t y, HWND hwnd, const void* params);

}  // namespace host
