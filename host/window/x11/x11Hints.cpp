/*
 * Turns a window's styles and state into the hints its X window carries, and converts between the
 * X window's rectangle and that of the frame around it. hintsFor picks the type first, then
 * derives the focus, size, Motif and state fields from the same few style tests.
 */
#include "host/window/x11/x11Hints.h"

#include "host/window/windows.h"

namespace host::x11 {

namespace {

// The Motif window manager's bits.
constexpr std::uint32_t kMotifFunctions = 1;
constexpr std::uint32_t kMotifDecorations = 2;
constexpr std::uint32_t kFunctionAll = 1;
constexpr std::uint32_t kFunctionResize = 2;  // with kFunctionAll: all but resizing
constexpr std::uint32_t kDecorationAll = 1;
constexpr std::uint32_t kDecorationResizeHandles = 4;  // with kDecorationAll: all but the handles

}  // namespace

sWindowHints hintsFor(const sHintSource& source) {
    sWindowHints hints;
    // WS_CAPTION is more than one bit, so the whole mask is compared: a plain border shares a bit
    // with it and must not count as a caption.
    const bool caption = (source.style & WS_CAPTION) == WS_CAPTION;
    const bool thickFrame = (source.style & WS_THICKFRAME) != 0;
    const bool toolWindow = (source.exStyle & WS_EX_TOOLWINDOW) != 0;
    const bool noActivate = (source.exStyle & WS_EX_NOACTIVATE) != 0 && (source.style & WS_POPUP) != 0;
    // The first match wins, so a tooltip or menu keeps its type whatever its styles; a window
    // matching none stays Normal.
    if (source.tooltip)
        hints.type = WindowType::Tooltip;
    else if (source.popupMenu)
        hints.type = WindowType::PopupMenu;
    else if (noActivate)
        hints.type = WindowType::DropdownMenu;
    else if (toolWindow)
        hints.type = WindowType::Utility;
    else if (source.owned && caption)
        hints.type = WindowType::Dialog;
    hints.overrideRedirect = source.tooltip || source.popupMenu || noActivate;
    hints.takesFocus = !hints.overrideRedirect;
    hints.resizable = thickFrame;
    // Both bits are set so that the window manager heeds both fields; decorations of 0 then ask
    // for a bare window instead of leaving the choice open.
    hints.motif.flags = kMotifFunctions | kMotifDecorations;
    hints.motif.functions = thickFrame ? kFunctionAll : kFunctionAll | kFunctionResize;
    hints.motif.decorations = !caption      ? 0
                              : thickFrame ? kDecorationAll
                                           : kDecorationAll | kDecorationResizeHandles;
    hints.above = (source.exStyle & WS_EX_TOPMOST) != 0;
    hints.skipTaskbar = toolWindow;
    hints.skipPager = toolWindow;
    hints.modal = source.owned && source.ownerDisabled;
    // Reads overrideRedirect, so it must come after that is set.
    hints.fullscreen = !caption && source.coversMonitor && !hints.overrideRedirect;
    hints.darkFrame = source.dark;
    return hints;
}

RECT windowRectOf(const RECT& xWindow, const RECT& extents) {
    return RECT{xWindow.left - extents.left, xWindow.top - extents.top, xWindow.right + extents.right,
                xWindow.bottom + extents.bottom};
}

RECT xWindowRectOf(const RECT& windowRect, const RECT& extents) {
    return RECT{windowRect.left + extents.left, windowRect.top + extents.top, windowRect.right - extents.right,
                windowRect.bottom - extents.bottom};
}

}  // namespace host::x11
