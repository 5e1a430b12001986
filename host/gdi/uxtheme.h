#pragma once

#include "host/gdi/gdi.h"
#include "host/window/interception.h"
#include "host/window/handles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Visual styles (UxTheme): theme data opened by class name, the colours and
// drawing of a class's parts, drawn flat with the GDI calls (light, or dark
// for the "DarkMode_" classes), and the theme a window asks for
// (SetWindowTheme). Every drawing function is reached through one table of
// function pointers, whose entries a transaction of interception.h swaps,
// so that a program can put its own function in front of the system's; the
// original entries stay reachable.
// Main thread use; one lock keeps the tables whole and is never held while
// a table entry runs.
namespace host {

struct sOpaqueTheme;
using HTHEME = sOpaqueTheme*;
using HRESULT = std::int32_t;
using DWORD = std::uint32_t;

inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
inline constexpr HRESULT E_PROP_ID_UNSUPPORTED = static_cast<HRESULT>(0x80070490u);

// Every function answers 0 when it succeeds.

// The text colour property.
inline constexpr int TMT_TEXTCOLOR = 3803;

// DrawThemeTextEx options: only the text colour is read here.
inline constexpr DWORD DTT_TEXTCOLOR = 0x1;
struct DTTOPTS {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    COLORREF crText = 0;
};

// The options of the background function that takes them: a clip rectangle.
inline constexpr DWORD DTBG_CLIPRECT = 0x1;
struct DTBGOPTS {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    RECT rcClip;
};

// The theme of a class list ("Menu", "Button;ScrollBar", ...): the first
// known class, looked up as "<sub-app>::<class>" first when the window was
// given a sub-app by setWindowTheme. Null when no class is known. Known:
// "Menu", "Button", "ScrollBar", "TaskDialog", "Link",
// "DarkMode_Explorer::Button" and "DarkMode_Explorer::ScrollBar".
[[nodiscard]] HTHEME openThemeData(HWND window, std::u16string_view classList);
HRESULT closeThemeData(HTHEME theme);
// The class a theme was opened as; empty for a handle that is no theme.
[[nodiscard]] std::u16string themeClassName(HTHEME theme);
[[nodiscard]] std::size_t liveThemeCount();

// The entries of the table. Parts and states are the caller's numbers; a
// null theme answers E_HANDLE.
struct sThemeFunctions {
    HRESULT (*getThemeColor)(HTHEME theme, int part, int state, int property, COLORREF* colour);
    HRESULT (*drawThemeText)(HTHEME theme, HDC dc, int part, int state, std::u16string_view text, DWORD format,
                             DWORD unused, const RECT* rect);
    HRESULT (*drawThemeTextEx)(HTHEME theme, HDC dc, int part, int state, std::u16string_view text, DWORD format,
                               RECT* rect, const DTTOPTS* options);
    HRESULT (*drawThemeBackground)(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
    HRESULT (*drawThemeBackgroundEx)(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                     const DTBGOPTS* options);
};

// The table every caller goes through, and its entries as the system gives
// them (what a replacement calls on to).
[[nodiscard]] sThemeFunctions& themeFunctions();
[[nodiscard]] const sThemeFunctions& originalThemeFunctions();

// The theme a window asked for: the sub-app name (null: the default again)
// and id list. Sends WM_THEMECHANGED to the window.
HRESULT setWindowTheme(HWND window, const char16_t* subAppName, const char16_t* idList);
// The sub-app a window was given; none when it has the default theme.
[[nodiscard]] std::optional<std::u16string> windowThemeOf(HWND window);
// Whether the window was marked classic with (" ", " "): no theme opens
// for it until it is given another.
[[nodiscard]] bool isWindowThemeClassic(HWND window);

}  // namespace host
