/*
 * Hands out theme handles for class names and draws flat text and backgrounds with them.
 * openThemeData picks a class, using the sub-app setWindowTheme stored for the window, and records
 * it under a new handle; the table functions then look that record up, and its dark flag and the
 * state number choose the colour. Records and window sub-apps share one locked state. Callers draw
 * through the changeable table of themeFunctions, while a constant copy keeps the system's
 * entries.
 */
#include "host/gdi/uxtheme.h"

#include "host/window/messages.h"

#include <array>
#include <map>
#include <mutex>

namespace host {

namespace {

// Names match exactly, case included. A sub-app's variant of a class exists only if it is listed
// here in its joined "::" form.
constexpr std::array<std::u16string_view, 7> kKnownClasses = {
    u"Menu", u"Button", u"ScrollBar", u"TaskDialog", u"Link", u"DarkMode_Explorer::Button",
    u"DarkMode_Explorer::ScrollBar",
};

// The states the flat look tells apart (the part numbers of every class).
constexpr int kStateHot = 2;
constexpr int kStatePressed = 3;
constexpr int kStateDisabled = 4;

struct sThemeRecord {
    std::u16string className;
    bool dark = false;
};

// The lock guards the counter and both maps. Handles are counter values cast to a pointer type and
// are only map keys, so they must not be dereferenced. Counting from 1 keeps a handle from being
// null, and since numbers are not reused, a closed handle does not come to mean a later theme.
struct sThemeState {
    std::mutex lock;
    std::uintptr_t nextTheme = 1;
    std::map<HTHEME, sThemeRecord> themes;
    std::map<HWND, std::u16string> windowThemes;
};

sThemeState& themeState() {
    static sThemeState instance;
    return instance;
}

// Answers a copy, so the lock is free again before any drawing starts and closing the theme
// meanwhile cannot pull the record away from its user.
std::optional<sThemeRecord> findTheme(HTHEME theme) {
    auto& themes = themeState();
    std::lock_guard guard(themes.lock);
    const auto found = themes.themes.find(theme);
    if (found == themes.themes.end()) return std::nullopt;
    return found->second;
}

COLORREF textColourOf(const sThemeRecord& theme, int state) {
    if (state == kStateDisabled) return theme.dark ? rgb(0x80, 0x80, 0x80) : rgb(0x6D, 0x6D, 0x6D);
    return theme.dark ? rgb(0xFF, 0xFF, 0xFF) : rgb(0, 0, 0);
}

COLORREF backgroundColourOf(const sThemeRecord& theme, int state) {
    switch (state) {
        case kStateHot: return theme.dark ? rgb(0x45, 0x45, 0x45) : rgb(0xE5, 0xF1, 0xFB);
        case kStatePressed: return theme.dark ? rgb(0x55, 0x55, 0x55) : rgb(0xCC, 0xE4, 0xF7);
        case kStateDisabled: return theme.dark ? rgb(0x2B, 0x2B, 0x2B) : rgb(0xF5, 0xF5, 0xF5);
        default: return theme.dark ? rgb(0x33, 0x33, 0x33) : rgb(0xF0, 0xF0, 0xF0);
    }
}

HRESULT drawTextIn(HDC dc, std::u16string_view text, DWORD format, const RECT* rect, COLORREF colour) {
    // No rectangle means nothing to draw, which counts as success.
    if (rect == nullptr) return 0;
    const COLORREF oldColour = setTextColor(dc, colour);
    const int oldMode = setBkMode(dc, TRANSPARENT);
    // The text is laid out in a copy; the caller's rectangle stays as it was.
    RECT box = *rect;
    host::drawText(dc, text, box, format);
    // The DC belongs to the caller, so its background mode and text colour are put back.
    setBkMode(dc, oldMode);
    setTextColor(dc, oldColour);
    return 0;
}

HRESULT drawFlatBackground(const sThemeRecord& theme, HDC dc, int state, const RECT& rect, const RECT* clip) {
    // Only the overlap is filled: a rect from 0 to 100 with a clip from 50 to 150 paints 50 to
    // 100. An empty overlap is a success without drawing.
    const RECT area = clip != nullptr ? intersectRect(rect, *clip) : rect;
    if (isRectEmpty(area)) return 0;
    const HBRUSH brush = createSolidBrush(backgroundColourOf(theme, state));
    fillRect(dc, area, brush);
    deleteObject(brush);
    return 0;
}

HRESULT systemGetThemeColor(HTHEME handle, int, int state, int property, COLORREF* colour) {
    const auto theme = findTheme(handle);
    if (!theme) return E_HANDLE;
    // Tested after the handle, so an unknown theme answers E_HANDLE whatever the property. A null
    // colour pointer gets the same answer as an unsupported property.
    if (property != TMT_TEXTCOLOR || colour == nullptr) return E_PROP_ID_UNSUPPORTED;
    *colour = textColourOf(*theme, state);
    return 0;
}

HRESULT systemDrawThemeText(HTHEME handle, HDC dc, int, int state, std::u16string_view text, DWORD format, DWORD,
                            const RECT* rect) {
    const auto theme = findTheme(handle);
    if (!theme) return E_HANDLE;
    return drawTextIn(dc, text, format, rect, textColourOf(*theme, state));
}

HRESULT systemDrawThemeTextEx(HTHEME handle, HDC dc, int, int state, std::u16string_view text, DWORD format,
                              RECT* rect, const DTTOPTS* options) {
    const auto theme = findTheme(handle);
    if (!theme) return E_HANDLE;
    // crText counts only with its flag set; it then replaces the theme's colour in every state,
    // disabled included.
    const bool ownColour = options != nullptr && (options->dwFlags & DTT_TEXTCOLOR) != 0;
    return drawTextIn(dc, text, format, rect, ownColour ? options->crText : textColourOf(*theme, state));
}

HRESULT systemDrawThemeBackground(HTHEME handle, HDC dc, int, int state, const RECT* rect, const RECT* clip) {
    const auto theme = findTheme(handle);
    if (!theme) return E_HANDLE;
    return rect != nullptr ? drawFlatBackground(*theme, dc, state, *rect, clip) : 0;
}

HRESULT systemDrawThemeBackgroundEx(HTHEME handle, HDC dc, int, int state, const RECT* rect,
                                    const DTBGOPTS* options) {
    const auto theme = findTheme(handle);
    if (!theme) return E_HANDLE;
    // Without the flag rcClip is ignored and the whole rect is filled.
    const bool clipped = options != nullptr && (options->dwFlags & DTBG_CLIPRECT) != 0;
    return rect != nullptr ? drawFlatBackground(*theme, dc, state, *rect, clipped ? &options->rcClip : nullptr)
                           : 0;
}

// The entries are positional and must follow the field order of sThemeFunctions.
constexpr sThemeFunctions kSystemThemeFunctions = {
    &systemGetThemeColor,        &systemDrawThemeText,        &systemDrawThemeTextEx,
    &systemDrawThemeBackground,  &systemDrawThemeBackgroundEx,
};

bool isKnownClass(std::u16string_view name) {
    for (const auto known : kKnownClasses)
        if (known == name) return true;
    return false;
}

}  // namespace

HTHEME openThemeData(HWND window, std::u16string_view classList) {
    // windowThemeOf takes and frees the lock by itself. It must not be called under the guard
    // below, since std::mutex is not recursive.
    const std::optional<std::u16string> subApp = window != nullptr ? windowThemeOf(window) : std::nullopt;
    // (" ", " ") turns visual styles off for the window.
    if (subApp && *subApp == u" ") return nullptr;
    while (!classList.empty()) {
        const std::size_t end = classList.find(u';');
        const std::u16string_view name = classList.substr(0, end);
        // The list is shortened before the name is judged, so the continue below moves on to the
        // next name. With sub-app "DarkMode_Explorer", "Link;Button" opens plain "Link" at once,
        // because a class without a sub-app variant still counts as known; "Foo;Button" skips
        // "Foo" and opens "DarkMode_Explorer::Button".
        classList = end == std::u16string_view::npos ? std::u16string_view{} : classList.substr(end + 1);
        std::u16string chosen;
        if (subApp && isKnownClass(*subApp + u"::" + std::u16string(name)))
            chosen = *subApp + u"::" + std::u16string(name);
        else if (isKnownClass(name))
            chosen = std::u16string(name);
        else
            continue;
        auto& themes = themeState();
        std::lock_guard guard(themes.lock);
        // Each successful open makes a new record, even for a class already open, so each handle
        // needs its own closeThemeData.
        const auto handle = reinterpret_cast<HTHEME>(themes.nextTheme++);
        themes.themes[handle] = {chosen, chosen.starts_with(u"DarkMode_")};
        return handle;
    }
    return nullptr;
}

HRESULT closeThemeData(HTHEME theme) {
    auto& themes = themeState();
    std::lock_guard guard(themes.lock);
    // A second close of the same handle finds nothing to erase and answers E_HANDLE.
    return themes.themes.erase(theme) != 0 ? 0 : E_HANDLE;
}

std::u16string themeClassName(HTHEME theme) {
    const auto found = findTheme(theme);
    return found ? found->className : std::u16string{};
}

std::size_t liveThemeCount() {
    auto& themes = themeState();
    std::lock_guard guard(themes.lock);
    return themes.themes.size();
}

sThemeFunctions& themeFunctions() {
    // A copy made on the first call. Swapping its entries leaves kSystemThemeFunctions alone, so a
    // replacement can still call on to the system's function.
    static sThemeFunctions table = kSystemThemeFunctions;
    return table;
}

const sThemeFunctions& originalThemeFunctions() {
    return kSystemThemeFunctions;
}

HRESULT setWindowTheme(HWND window, const char16_t* subAppName, const char16_t* idList) {
    static_cast<void>(idList);
    if (!isWindow(window)) return E_HANDLE;
    {
        auto& themes = themeState();
        std::lock_guard guard(themes.lock);
        if (subAppName != nullptr)
            themes.windowThemes[window] = subAppName;
        else
            themes.windowThemes.erase(window);
    }
    // Sent after the block above has freed the lock: the window's handler may well open its theme
    // again, which takes the same lock and would otherwise deadlock.
    sendMessage(window, WM_THEMECHANGED, 0, 0);
    return 0;
}

std::optional<std::u16string> windowThemeOf(HWND window) {
    auto& themes = themeState();
    std::lock_guard guard(themes.lock);
    const auto found = themes.windowThemes.find(window);
    if (found == themes.windowThemes.end()) return std::nullopt;
    return found->second;
}


bool isWindowThemeClassic(HWND window) {
    const std::optional<std::u16string> subApp = windowThemeOf(window);
    return subApp && *subApp == u" ";
}

}  // namespace host
