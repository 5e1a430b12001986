#include "host/gdi/themes.h"

#include <mutex>
#include <string_view>
#include <unordered_set>

namespace host {
namespace {

// The one theme class there is; its handle is this record's address.
struct sButtonTheme {
    int opens = 0;
};

struct sThemes {
    std::mutex lock;
    sButtonTheme button;
    std::unordered_set<HWND> classicWindows;
};

sThemes& themes() {
    static sThemes instance;
    return instance;
}

HTHEME buttonHandle() { return reinterpret_cast<HTHEME>(&themes().button); }

int dpiOf(HDC dc) {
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

HTHEME openThemeData(HWND hwnd, const char16_t* classList) {
    if (!classList || std::u16string_view(classList) != u"Button") return nullptr;
    auto& state = themes();
    std::lock_guard held(state.lock);
    if (hwnd && state.classicWindows.contains(hwnd)) return nullptr;
    ++state.button.opens;
    return buttonHandle();
}

bool closeThemeData(HTHEME theme) {
    if (theme != buttonHandle()) return false;
    auto& state = themes();
    std::lock_guard held(state.lock);
    if (state.button.opens == 0) return false;
    --state.button.opens;
    return true;
}

bool isAppThemed() { return true; }

bool isThemeActive() { return true; }

bool getThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int, const RECT& bounds, RECT& content) {
    if (theme != buttonHandle() || part != BP_PUSHBUTTON) return false;
    const int margin = 3 * dpiOf(dc) / 96;
    content = {bounds.left + margin, bounds.top + margin, bounds.right - margin, bounds.bottom - margin};
    return true;
}

bool drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect) {
    if (theme != buttonHandle() || part != BP_PUSHBUTTON || !dc) return false;
    const sFace face = pushButtonFace(state);
    return fillWith(dc, rect, face.fill) && frameWith(dc, rect, face.frame);
}

bool setWindowTheme(HWND hwnd, const char16_t* subAppName, const char16_t* subIdList) {
    if (!hwnd) return false;
    auto& state = themes();
    std::lock_guard held(state.lock);
    const bool classic = subAppName && subIdList && std::u16string_view(subAppName) == u" " &&
                         std::u16string_view(subIdList) == u" ";
    if (classic)
        state.classicWindows.insert(hwnd);
    else
        state.classicWindows.erase(hwnd);
    return true;
}

bool isWindowThemeClassic(HWND hwnd) {
    auto& state = themes();
    std::lock_guard held(state.lock);
    return state.classicWindows.contains(hwnd);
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
    fillWith(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, lowerRight);
    fillWith(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, lowerRight);
    return true;
}

}  // namespace host
