/*
 * Gives every X window of the display the cursor that the window system currently reports, and
 * does nothing while that value stays the same. A changed value is turned into an X cursor by one
 * of three routes: an invisible cursor for 0, an image upload for a custom one, a themed or font
 * cursor for the rest. Cursors of the first and last kind stay in a map shared through the state
 * until closing, while a custom one lives only as long as it is shown.
 */
#include "host/window/x11/detail/sX11State.h"

#include "host/window/cursors.h"
#include "host/window/focus.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace host::x11 {

namespace {

struct sStandardCursor {
    std::uintptr_t id;
    const char* themeName;
    unsigned fontShape;  // of the cursor font, when the theme lacks the name
};

// The standard cursor ids of the window system's class cursors.
constexpr sStandardCursor kStandardCursors[] = {
    {32512, "left_ptr", XC_left_ptr},                   // arrow
    {32513, "xterm", XC_xterm},                         // text beam
    {32514, "watch", XC_watch},                         // wait
    {32515, "crosshair", XC_crosshair},                 // cross
    {32644, "sb_h_double_arrow", XC_sb_h_double_arrow}, // size west-east
    {32645, "sb_v_double_arrow", XC_sb_v_double_arrow}, // size north-south
    {32646, "fleur", XC_fleur},                         // size all
    {32649, "hand2", XC_hand2},                         // hand
};

XId standardCursor(sX11State& state, const sStandardCursor& standard) {
    const Cursor themed = XcursorLibraryLoadCursor(state.display, standard.themeName);
    return themed != None ? themed : XCreateFontCursor(state.display, standard.fontShape);
}

XId invisibleCursor(sX11State& state) {
    const char nothing = 0;
    // The one bit is clear and serves as source and mask alike; a clear mask bit paints nothing,
    // so the colours don't matter.
    const Pixmap blank = XCreateBitmapFromData(state.display, state.root, &nothing, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(state.display, blank, blank, &black, &black, 0, 0);
    // The server lets a pixmap go once the cursor is made from it, so nothing is left to free
    // later.
    XFreePixmap(state.display, blank);
    return cursor;
}

// Answers None when the image cannot be allocated; defining None on a window makes it show its
// parent's cursor.
XId customCursor(sX11State& state, const sCustomCursor& custom) {
    XcursorImage* image = XcursorImageCreate(custom.width, custom.height);
    if (image == nullptr)
        return None;
    image->xhot = static_cast<XcursorDim>(custom.hotX);
    image->yhot = static_cast<XcursorDim>(custom.hotY);
    const auto count = static_cast<std::size_t>(custom.width) * static_cast<std::size_t>(custom.height);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* pixel = &custom.pixels[i * 4];
        // Xcursor's pixels are premultiplied ARGB.
        const unsigned alpha = pixel[3];
        // Adding 127 rounds to nearest: value 1 at alpha 128 gives (128 + 127) / 255 = 1, where
        // plain division would give 0. The result never exceeds alpha, as premultiplied pixels
        // require.
        const auto premultiplied = [alpha](unsigned value) { return (value * alpha + 127) / 255; };
        // The source bytes lie blue, green, red, alpha, with colours not yet multiplied.
        image->pixels[i] = (alpha << 24) | (premultiplied(pixel[2]) << 16) | (premultiplied(pixel[1]) << 8) |
                           premultiplied(pixel[0]);
    }
    const Cursor cursor = XcursorImageLoadCursor(state.display, image);
    XcursorImageDestroy(image);
    return cursor;
}

XId cursorFor(sX11State& state, std::uintptr_t shown) {
    if (const auto cached = state.cursors.find(shown); cached != state.cursors.end())
        return cached->second;
    XId cursor = None;
    if (shown == 0) {
        cursor = invisibleCursor(state);
    } else if (const auto custom = findCustomCursor(shown)) {
        cursor = customCursor(state, *custom);
    } else {
        // An id that is not in the table shows the arrow, and is then cached under its own id.
        const sStandardCursor* standard = &kStandardCursors[0];
        for (const auto& each : kStandardCursors)
            if (each.id == shown)
                standard = &each;
        cursor = standardCursor(state, *standard);
    }
    // Custom cursors can go and their handles come back: only the standard
    // ones and the invisible one are kept.
    if (shown == 0 || findCustomCursor(shown) == nullptr)
        state.cursors.emplace(shown, cursor);
    return cursor;
}

}  // namespace

void syncCursor(sX11State& state) {
    const std::uintptr_t shown = getCursor();
    // Empty until the first call, so that even a first value of 0 is sent.
    if (state.shownCursor && *state.shownCursor == shown)
        return;
    const XId previous = state.customCursor;
    const XId cursor = cursorFor(state, shown);
    for (const auto& [hwnd, top] : state.tops)
        if (top.window != 0)
            XDefineCursor(state.display, top.window, cursor);
    for (const auto& [hwnd, child] : state.children)
        XDefineCursor(state.display, child.window, cursor);
    // A cursor found in the map belongs to the map; only one outside it is remembered here, to be
    // freed at the next change.
    state.customCursor = state.cursors.contains(shown) ? None : cursor;
    if (previous != None)
        XFreeCursor(state.display, previous);
    state.shownCursor = shown;
}

void closeCursors(sX11State& state) {
    for (const auto& [shown, cursor] : state.cursors)
        XFreeCursor(state.display, cursor);
    if (state.customCursor != None)
        XFreeCursor(state.display, state.customCursor);
    state.cursors.clear();
}

}  // namespace host::x11
