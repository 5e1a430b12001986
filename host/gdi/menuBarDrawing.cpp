/*
 * Works out where a window's menu bar lies on the screen, from its client origin and the bar
 * height for its DPI.
 */
#include "host/gdi/menuBarDrawing.h"

#include "host/window/menuDisplay.h"
#include "host/window/monitors.h"
#include "host/window/windowPos.h"

#include <algorithm>

namespace host {

bool getMenuBarInfo(HWND hwnd, std::int32_t object, std::int32_t item, MENUBARINFO& info) {
    if (object != OBJID_MENU || item != 0) return false;
    const HMENU menu = getMenu(hwnd);
    RECT window;
    RECT client;
    if (menu == nullptr || !getWindowRect(hwnd, window) || !getClientRect(hwnd, client)) return false;
    POINT origin{0, 0};
    clientToScreen(hwnd, origin);
    const std::int32_t height = menuBarHeight(getDpiForWindow(hwnd));
    // With the client origin at y 131 and a height of 19 the bar runs from 112 to 131. The
    // window's top limits it if the frame has less room.
    info.rcBar = {origin.x, std::max(window.top, origin.y - height), origin.x + client.right, origin.y};
    info.hMenu = menu;
    info.hwndMenu = nullptr;
    info.fBarFocused = false;
    info.fFocused = false;
    return true;
}

}  // namespace host
