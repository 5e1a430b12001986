/*
 * Draws push buttons in two looks, themed and classic, with solid GDI brushes. The themed calls
 * answer only for the push-button part of a theme whose class name ends in "Button", which they
 * look up through themeClassName, so a closed or unknown handle is refused like a foreign class.
 * The classic call needs no theme and takes its colours from the system, except for the hot face.
 */
#include "host/gdi/themes.h"

namespace host {
namespace {

// The push-button part belongs to the "Button" classes, light or dark.
bool isButtonTheme(HTHEME theme) { return themeClassName(theme).ends_with(u"Button"); }

int dpiOf(HDC dc) {
    // A null DC or a useless answer counts as 96 DPI, so margins can be measured without a DC.
    const int dpi = dc ? getDeviceCaps(dc, LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : 96;
}

struct sFace {
    COLORREF fill;
    COLORREF frame;
};

sFace pushButtonFace(int state) {
    switch (state) {
        case PBS_HOT: return {rgb(229, 241, 251), rgb(0, 120, 215)};
        case PBS_PRESSED: return {rgb(204, 228, 247), rgb(0, 84, 153)};
        case PBS_DISABLED: return {rgb(204, 204, 204), rgb(191, 191, 191)};
        case PBS_DEFAULTED: return {rgb(225, 225, 225), rgb(0, 120, 215)};
        default: return {rgb(225, 225, 225), rgb(173, 173, 173)};
    }
}

bool fillWith(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = createSolidBrush(colour);
    const bool filled = fillRect(dc, rect, brush);
    deleteObject(brush);
    return filled;
}

bool frameWith(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = createSolidBrush(colour);
    const bool framed = frameRect(dc, rect, brush);
    deleteObject(brush);
    return framed;
}

}  // namespace

bool isAppThemed() { return true; }

bool isThemeActive() { return true; }

bool getThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int, const RECT& bounds, RECT& content) {
    if (!isButtonTheme(theme) || part != BP_PUSHBUTTON) return false;
    // Multiplied before dividing, in whole pixels rounded down: 120 DPI gives 360 / 96 = 3, 144
    // DPI gives 4.
    const int margin = 3 * dpiOf(dc) / 96;
    content = {bounds.left + margin, bounds.top + margin, bounds.right - margin, bounds.bottom - margin};
    return true;
}

bool drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect) {
    if (!isButtonTheme(theme) || part != BP_PUSHBUTTON || !dc) return false;
    const sFace face = pushButtonFace(state);
    // The frame goes second because it lies on the outermost pixels of the filled area.
    return fillWith(dc, rect, face.fill) && frameWith(dc, rect, face.frame);
}

bool drawFrameControl(HDC dc, const RECT& rect, UINT type, UINT state) {
    if (type != DFC_BUTTON || (state & DFCS_BUTTONPUSH) == 0 || !dc) return false;
    const bool pushed = (state & DFCS_PUSHED) != 0;
    const COLORREF face = (state & DFCS_HOT) != 0 ? rgb(232, 232, 232) : getSysColor(COLOR_BTNFACE);
    fillWith(dc, rect, face);
    // Raised: light above and left, dark below and right; sunken the other way.
    const COLORREF light = getSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = getSysColor(COLOR_3DDKSHADOW);
    const COLORREF upperLeft = pushed ? dark : light;
    const COLORREF lowerRight = pushed ? light : dark;
    fillWith(dc, {rect.left, rect.top, rect.right, rect.top + 1}, upperLeft);
    fillWith(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, upperLeft);
    // Drawn after the upper and left strips, so the top-right and bottom-left corner pixels take
    // the lowerRight colour.
    fillWith(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, lowerRight);
    fillWith(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, lowerRight);
    return true;
}

}  // namespace host
