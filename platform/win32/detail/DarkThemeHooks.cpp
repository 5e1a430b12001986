#include "platform/win32/detail/DarkThemeHooks.h"

#include "platform/win32/detail/adjustBrightness.h"
#include "platform/win32/sOffscreenBitmap.h"

#include "host/gdi/gdiplus.h"
#include "host/gdi/uxtheme.h"

#include <cstdint>
#include <optional>

namespace zemUI::detail {

namespace {

// The part and state numbers the replacements tell apart.
constexpr int kDisabledState = 4;
constexpr host::COLORREF kWhite = 0xFFFFFF;
constexpr host::DWORD kTextOptionsSize = 72;

bool lightTheme = false;
int paintDepth = 0;
bool hooksAttached = false;
host::GdiplusToken gdiplusToken = 0;

// What the table held when the replacements went in: what they call on to.
host::sThemeFunctions savedFunctions = host::originalThemeFunctions();

const host::sThemeFunctions& real() {
    return savedFunctions;
}

// Each of red, green and blue raised by the amount, at most 255.
host::COLORREF raised(host::COLORREF colour, int amount) {
    auto channel = [amount](int value) { return value + amount > 255 ? 255 : value + amount; };
    return host::rgb(static_cast<std::uint8_t>(channel(host::getRValue(colour))),
                     static_cast<std::uint8_t>(channel(host::getGValue(colour))),
                     static_cast<std::uint8_t>(channel(host::getBValue(colour))));
}

host::COLORREF linkTextColour(host::HTHEME theme, int state) {
    host::COLORREF colour = 0;
    real().getThemeColor(theme, 6, state, host::TMT_TEXTCOLOR, &colour);
    return raised(colour, 90);
}

host::HRESULT textInColour(host::HTHEME theme, host::HDC dc, int part, int state, std::u16string_view text,
                           host::DWORD format, const host::RECT* rect, host::COLORREF colour) {
    host::RECT box = rect != nullptr ? *rect : host::RECT{};
    const host::DTTOPTS options{kTextOptionsSize, host::DTT_TEXTCOLOR, colour};
    return real().drawThemeTextEx(theme, dc, part, state, text, format, rect != nullptr ? &box : nullptr, &options);
}

host::HRESULT hookedGetThemeColor(host::HTHEME theme, int part, int state, int property, host::COLORREF* colour) {
    if (paintDepth == 0 || property != host::TMT_TEXTCOLOR || colour == nullptr)
        return real().getThemeColor(theme, part, state, property, colour);
    if (part != 2) {
        *colour = kWhite;
        return 0;
    }
    const host::HRESULT result = real().getThemeColor(theme, part, state, property, colour);
    *colour = raised(*colour, 150);
    return result;
}

host::HRESULT hookedDrawThemeText(host::HTHEME theme, host::HDC dc, int part, int state, std::u16string_view text,
                                  host::DWORD format, host::DWORD unused, const host::RECT* rect) {
    if (paintDepth > 0 && state != kDisabledState) {
        if (part == 2) return textInColour(theme, dc, part, state, text, format, rect, kWhite);
        if (part == 6) return textInColour(theme, dc, part, state, text, format, rect, linkTextColour(theme, state));
    }
    return real().drawThemeText(theme, dc, part, state, text, format, unused, rect);
}

host::HRESULT hookedDrawThemeTextEx(host::HTHEME theme, host::HDC dc, int part, int state, std::u16string_view text,
                                    host::DWORD format, host::RECT* rect, const host::DTTOPTS* options) {
    if (paintDepth == 0 || part != 6) return real().drawThemeTextEx(theme, dc, part, state, text, format, rect, options);
    host::DTTOPTS coloured = options != nullptr ? *options : host::DTTOPTS{kTextOptionsSize, 0, 0};
    coloured.dwFlags |= host::DTT_TEXTCOLOR;
    coloured.crText = linkTextColour(theme, state);
    return real().drawThemeTextEx(theme, dc, part, state, text, format, rect, &coloured);
}

// Whether the first glyph drawn on a light background came out white;
// decided once for the process.
std::optional<bool> glyphDrawnWhite;

host::HRESULT drawGlyph(host::HTHEME theme, host::HDC dc, int part, int state, const host::RECT& rect,
                        const host::DTBGOPTS* options, const host::RECT& clip) {
    if (!glyphDrawnWhite) {
        real().drawThemeBackgroundEx(theme, dc, part, state, &rect, options);
        const host::COLORREF centre = host::getPixel(dc, (clip.left + clip.right) / 2, (clip.top + clip.bottom) / 2);
        glyphDrawnWhite = centre == kWhite;
    }
    host::fillRect(dc, rect, darkBackgroundBrush());
    if (*glyphDrawnWhite) return real().drawThemeBackgroundEx(theme, dc, part, state, &rect, options);
    host::invertRect(dc, rect);
    const host::HRESULT result = real().drawThemeBackgroundEx(theme, dc, part, state, &rect, options);
    host::invertRect(dc, rect);
    return result;
}

host::HRESULT hookedDrawThemeBackgroundEx(host::HTHEME theme, host::HDC dc, int part, int state,
                                          const host::RECT* rect, const host::DTBGOPTS* options) {
    if (paintDepth == 0 || rect == nullptr) return real().drawThemeBackgroundEx(theme, dc, part, state, rect, options);
    // Without options the part's own rectangle is its clip.
    const host::RECT clip = options != nullptr && (options->dwFlags & host::DTBG_CLIPRECT) != 0 ? options->rcClip : *rect;
    switch (part) {
        case 1: host::fillRect(dc, *rect, darkPanelBrush()); return 0;
        case 3: {
            const host::HTHEME dark = host::openThemeData(nullptr, u"DarkMode_Explorer::Button");
            const host::HRESULT result =
                real().drawThemeBackgroundEx(dark != nullptr ? dark : theme, dc, part, state, rect, options);
            if (dark != nullptr) host::closeThemeData(dark);
            return result;
        }
        case 8:
        case 15: host::fillRect(dc, clip, darkBackgroundBrush()); return 0;
        case 13: return drawGlyph(theme, dc, part, state, *rect, options, clip);
        case 17: {
            const host::HRESULT result = real().drawThemeBackgroundEx(theme, dc, part, state, rect, options);
            adjustBrightness(dc, *rect, nullptr, -0.78f);
            return result;
        }
        default: return 0;
    }
}

// The part drawn off screen, brightened there and blended onto the target.
host::HRESULT drawBrightened(host::HTHEME theme, host::HDC dc, int part, int state, const host::RECT& rect,
                             float amount) {
    sOffscreenBitmap offscreen;
    offscreen.width = rect.right - rect.left;
    offscreen.height = rect.bottom - rect.top;
    offscreen.bounds = {0, 0, offscreen.width, offscreen.height};
    offscreen.memoryDC = host::createCompatibleDC(nullptr);
    offscreen.bitmap = host::createCompatibleBitmap(nullptr, offscreen.width, offscreen.height);
    if (offscreen.memoryDC == nullptr || offscreen.bitmap == nullptr) {
        offscreen.release();
        return real().drawThemeBackground(theme, dc, part, state, &rect, nullptr);
    }
    offscreen.previous = host::selectObject(offscreen.memoryDC, offscreen.bitmap);
    const host::HRESULT result =
        real().drawThemeBackground(theme, offscreen.memoryDC, part, state, &offscreen.bounds, nullptr);
    adjustBrightness(offscreen.memoryDC, offscreen.bounds, offscreen.bitmap, amount);
    host::alphaBlend(dc, rect.left, rect.top, offscreen.width, offscreen.height, offscreen.memoryDC, 0, 0,
                     offscreen.width, offscreen.height, {host::AC_SRC_OVER, 0, 255, host::AC_SRC_ALPHA});
    offscreen.release();
    return result;
}

host::HRESULT hookedDrawThemeBackground(host::HTHEME theme, host::HDC dc, int part, int state,
                                        const host::RECT* rect, const host::RECT* clip) {
    if (paintDepth == 0 || rect == nullptr || host::isRectEmpty(*rect))
        return real().drawThemeBackground(theme, dc, part, state, rect, clip);
    if ((part == 6 || part == 7) && state != kDisabledState)
        return drawBrightened(theme, dc, part, state, *rect, part == 6 ? 1.0f : 0.35f);
    const host::HRESULT result = real().drawThemeBackground(theme, dc, part, state, rect, clip);
    if (part == 5) adjustBrightness(dc, *rect, nullptr, -0.2f);
    if (part == 11) adjustBrightness(dc, *rect, nullptr, -0.78f);
    return result;
}

template <class F>
void attachOrDetach(bool attach, F* entry, F hook, F original) {
    if (attach)
        host::detourAttach(entry, hook);
    else
        host::detourDetach(entry, hook, original);
}

}  // namespace

bool lightThemeActive() {
    return lightTheme;
}

void setLightThemeActive(bool light) {
    lightTheme = light;
}

int darkPaintDepth() {
    return paintDepth;
}

cDarkPaintScope::cDarkPaintScope() {
    ++paintDepth;
}

cDarkPaintScope::~cDarkPaintScope() {
    --paintDepth;
}

std::set<host::HWND>& darkTaskDialogs() {
    static std::set<host::HWND> dialogs;
    return dialogs;
}

void setThemeHooks(bool force) {
    const bool wanted = !lightTheme && (force || !darkTaskDialogs().empty());
    if (wanted == hooksAttached) return;
    if (host::detourTransactionBegin() != host::NO_ERROR) return;
    auto& table = host::themeFunctions();
    if (wanted) savedFunctions = table;
    const auto& original = savedFunctions;
    attachOrDetach(wanted, &table.getThemeColor, &hookedGetThemeColor, original.getThemeColor);
    attachOrDetach(wanted, &table.drawThemeText, &hookedDrawThemeText, original.drawThemeText);
    attachOrDetach(wanted, &table.drawThemeTextEx, &hookedDrawThemeTextEx, original.drawThemeTextEx);
    attachOrDetach(wanted, &table.drawThemeBackground, &hookedDrawThemeBackground, original.drawThemeBackground);
    attachOrDetach(wanted, &table.drawThemeBackgroundEx, &hookedDrawThemeBackgroundEx, original.drawThemeBackgroundEx);
    if (host::detourTransactionCommit() != host::NO_ERROR) return;
    if (wanted)
        host::gdiplusStartup(gdiplusToken, host::GdiplusStartupInput{});
    else
        host::gdiplusShutdown(gdiplusToken);
    hooksAttached = wanted;
}

bool themeHooksAttached() {
    return hooksAttached;
}

host::HBRUSH darkBackgroundBrush() {
    static const host::HBRUSH brush = host::createSolidBrush(0x242424);
    return brush;
}

host::HBRUSH darkPanelBrush() {
    static const host::HBRUSH brush = host::createSolidBrush(0x333333);
    return brush;
}

}  // namespace zemUI::detail
