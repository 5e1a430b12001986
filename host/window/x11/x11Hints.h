#pragma once

#include "host/window/handles.h"
#include "host/window/windows.h"

#include <cstdint>

// What a top-level window asks of the window manager, from its styles: a
// plain function, so that the display only writes the properties.
namespace host::x11 {

enum class WindowType { Normal, Dialog, Utility, Tooltip, PopupMenu, DropdownMenu };

struct sHintSource {
    DWORD style = 0;
    DWORD exStyle = 0;
    bool owned = false;         // has an owner window
    bool tooltip = false;       // of the tooltip class
    bool popupMenu = false;     // of the popup menu class
    bool ownerDisabled = false; // its owner is disabled while it shows: modal
    bool coversMonitor = false; // its window rectangle is its monitor's
    bool dark = false;          // DWMWA_USE_IMMERSIVE_DARK_MODE is set
};

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
struct sMotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
};

struct sWindowHints {
    WindowType type = WindowType::Normal;
    // Placed by us alone, never managed: tooltips, popup menus and popups
    // that do not activate.
    bool overrideRedirect = false;
    bool takesFocus = true;  // the input hint
    bool resizable = true;   // else the size hints pin minimum and maximum
    sMotifHints motif;
    bool above = false;
    bool skipTaskbar = false;
    bool skipPager = false;
    bool modal = false;
    bool fullscreen = false;
    // _GTK_THEME_VARIANT "dark": the window manager draws a dark frame.
    bool darkFrame = false;
};

[[nodiscard]] sWindowHints hintsFor(const sHintSource& source);

// The window rectangle of an X window whose frame the window manager draws
// with `extents` (left, top, right, bottom as _NET_FRAME_EXTENTS gives
// them), and back.
[[nodiscard]] RECT windowRectOf(const RECT& xWindow, const RECT& extents);
[[nodiscard]] RECT xWindowRectOf(const RECT& windowRect, const RECT& extents);

}  // namespace host::x11
