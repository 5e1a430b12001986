#pragma once

#include "host/window/handles.h"
#include "host/window/windows.h"

#include <cstdint>
#include <memory>

// Where windows are: rectangles, z-order, show states and placement, the
// non-client frame, coordinate mapping and finding the window at a point.
//
// Top-level windows are placed in screen pixels, child windows in their
// parent's client pixels. The non-client frame is fixed per style and scaled
// by the window's DPI, so that frame insets are the same on every machine
// (at 96 DPI: a sizing frame 8 pixels, a fixed frame 3, a border 1, a caption
// 23 or, for tool windows, 17, a client edge 2, a static edge 1).
namespace host {

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(std::uintptr_t{1});
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(~std::uintptr_t{0});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(~std::uintptr_t{1});

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// wParam of WM_SIZE.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Answers of WM_NCHITTEST.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;

inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// What WM_WINDOWPOSCHANGING (changeable) and WM_WINDOWPOSCHANGED point to.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    UINT flags = 0;
};

// What WM_GETMINMAXINFO points to; the window procedure may change it.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// What WM_NCCALCSIZE points to: on entry rgrc[0] is the window rectangle (in
// the parent's client coordinates), on return the client rectangle.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// Show state and the rectangle a window returns to, in screen coordinates.
struct WINDOWPLACEMENT {
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// a × b / c in 64 bits, rounded half away from zero; -1 when c is 0 or the
// result does not fit.
[[nodiscard]] std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// Moves, sizes, reorders, shows or hides a window in one step: sends
// WM_WINDOWPOSCHANGING (unless SWP_NOSENDCHANGING; the procedure may change
// the WINDOWPOS), recomputes the client area (WM_NCCALCSIZE) and sends
// WM_WINDOWPOSCHANGED, whose defWindowProc sends WM_MOVE and WM_SIZE for what
// changed. Without SWP_NOACTIVATE a top-level window is also activated. False
// for a handle that is no window.
bool setWindowPos(HWND hwnd, HWND insertAfter, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                  UINT flags);
bool moveWindow(HWND hwnd, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool repaint);

// A batch of moves begun with beginDeferWindowPos, collected by
// deferWindowPos and made by endDeferWindowPos, each as setWindowPos would.
// A batch belongs to the thread that began it.
struct sDeferredWindowPositions;
using HDWP = std::shared_ptr<sDeferredWindowPositions>;
[[nodiscard]] HDWP beginDeferWindowPos(int expectedCount);
// The batch with the move added; null (the batch dropped) for a null batch
// or a handle that is no window.
[[nodiscard]] HDWP deferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, std::int32_t x, std::int32_t y,
                                  std::int32_t cx, std::int32_t cy, UINT flags);
// False for a null batch or when a move failed.
bool endDeferWindowPos(HDWP batch);

// Shows, hides, minimises, maximises or restores a window (WM_SHOWWINDOW when
// the visibility changes, then setWindowPos). Answers whether it was visible.
bool showWindow(HWND hwnd, int command);
[[nodiscard]] bool isWindowVisible(HWND hwnd);  // it and all its ancestors shown
[[nodiscard]] bool isIconic(HWND hwnd);
[[nodiscard]] bool isZoomed(HWND hwnd);

[[nodiscard]] bool getWindowPlacement(HWND hwnd, WINDOWPLACEMENT& placement);
bool setWindowPlacement(HWND hwnd, const WINDOWPLACEMENT& placement);

// The window rectangle on the screen, and the client rectangle (always at 0, 0).
[[nodiscard]] bool getWindowRect(HWND hwnd, RECT& rect);
[[nodiscard]] bool getClientRect(HWND hwnd, RECT& rect);
// Grows a client rectangle by the frame of the style at the DPI.
bool adjustWindowRectExForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, UINT dpi);

// Between screen and client coordinates; a null window stands for the screen.
bool clientToScreen(HWND hwnd, POINT& point);
bool screenToClient(HWND hwnd, POINT& point);
// Moves the points from `from`'s client coordinates to `to`'s and answers the
// horizontal offset in the low 16 bits and the vertical one in the high 16.
std::int32_t mapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// The deepest shown and enabled window under a screen point (a disabled
// top-level window is answered itself); null over no window.
[[nodiscard]] HWND windowFromPoint(POINT screenPoint);
// The child of `parent` under a point of its client area, `parent` itself
// when no child is there, null when the point is outside its client area.
[[nodiscard]] HWND childWindowFromPoint(HWND parent, POINT clientPoint);
[[nodiscard]] HWND childWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);

}  // namespace host
