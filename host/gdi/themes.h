#pragma once

#include "host/gdi/gdi.h"
#include "host/gdi/uxtheme.h"
#include "host/window/handles.h"

#include <cstdint>

// Visual styles beside uxtheme.h's theme data: the push-button part of the
// "Button" class, a flat face per state, always active; and the classic
// frames drawn without a style. Main thread, like the windows they draw for.
namespace host {

// The push-button part and its states.
inline constexpr int BP_PUSHBUTTON = 1;
inline constexpr int PBS_NORMAL = 1;
inline constexpr int PBS_HOT = 2;
inline constexpr int PBS_PRESSED = 3;
inline constexpr int PBS_DISABLED = 4;
inline constexpr int PBS_DEFAULTED = 5;

// DrawFrameControl's button frames.
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_HOT = 0x1000;

// Both true: visual styles are always on.
bool isAppThemed();
bool isThemeActive();
// Where a part's content starts inside its bounds: fixed margins by the DC's
// DPI (3 pixels at 96 DPI on each side for the push button, scaled). False,
// leaving content alone, for a part or theme it does not know.
bool getThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT& bounds, RECT& content);
// The push button's flat face for the state (its fill and a one-pixel frame).
bool drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect);
// DFC_BUTTON with DFCS_BUTTONPUSH: the raised face of a classic button
// (sunken with DFCS_PUSHED, lighter with DFCS_HOT). False for any other kind.
bool drawFrameControl(HDC dc, const RECT& rect, UINT type, UINT state);

}  // namespace host
