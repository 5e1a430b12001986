#pragma once

#include "host/gdi/controls/standardControls.h"
#include "host/window/handles.h"
#include "host/window/menus.h"
#include "host/window/messages.h"

#include <cstdint>

// The messages in which a window paints its own menu bar, with the records
// they point to, and where the bar lies (GetMenuBarInfo). The window
// system's default WM_NCPAINT sends them while it paints a window's menu
// bar (menuDrawing.h); their default processing draws the bar's flat look
// and keeps the measure filled in.
namespace host {

// Draw the bar's background: lParam points to a UAHMENU.
inline constexpr UINT WM_UAHDRAWMENU = 0x0091;
// Draw one item: lParam points to a UAHDRAWMENUITEM.
inline constexpr UINT WM_UAHDRAWMENUITEM = 0x0092;
// Measure one item: lParam points to a UAHMEASUREMENUITEM, whose size
// comes filled in with the item's default measure.
inline constexpr UINT WM_UAHMEASUREMENUITEM = 0x0094;

// Item states beside those of standardControls.h.
inline constexpr UINT ODS_HOTLIGHT = 0x0040;
inline constexpr UINT ODS_NOACCEL = 0x0100;

struct UAHMENU {
    HMENU hmenu = nullptr;
    HDC hdc = nullptr;
    std::uint32_t dwFlags = 0;
};

struct UAHMENUITEM {
    int iPosition = 0;  // the item's position in the bar's menu
};

// The item's state, DC and rectangle (window coordinates) in dis.
struct UAHDRAWMENUITEM {
    DRAWITEMSTRUCT dis;
    UAHMENU um;
    UAHMENUITEM umi;
};

struct MEASUREITEMSTRUCT {
    UINT itemWidth = 0;
    UINT itemHeight = 0;
};

struct UAHMEASUREMENUITEM {
    MEASUREITEMSTRUCT mis;
    UAHMENU um;
    UAHMENUITEM umi;
};

inline constexpr std::int32_t OBJID_MENU = -3;

struct MENUBARINFO {
    std::uint32_t cbSize = sizeof(MENUBARINFO);
    RECT rcBar;  // screen coordinates
    HMENU hMenu = nullptr;
    HWND hwndMenu = nullptr;
    bool fBarFocused = false;
    bool fFocused = false;
};

// The menu bar of a window that has a menu (OBJID_MENU, item 0: the whole
// bar): the band of the menu height (menuBarHeight, 19 pixels at 96 DPI)
// directly above its client area, inside its frame. False for another
// object or item, or a window without a menu.
bool getMenuBarInfo(HWND hwnd, std::int32_t object, std::int32_t item, MENUBARINFO& info);

}  // namespace host
