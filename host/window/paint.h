#pragma once

#include "host/window/handles.h"

#include <functional>
#include <optional>

// Update regions and WM_PAINT. A window collects what needs painting as one
// bounding rectangle in client coordinates, with a flag saying whether its
// background is to be erased first. WM_PAINT comes from the queue, after
// input and before timers, while a shown window (with its redraw flag set)
// has an update rectangle; it keeps coming until the window is validated.
//
// Invalidating reaches the children too unless the window has
// WS_CLIPCHILDREN (or RDW_NOCHILDREN is given; RDW_ALLCHILDREN always reaches
// them); it reaches the children with WS_EX_TRANSPARENT of a clipping window
// too, since its paint covers them (see windowDC.h). Hidden windows and
// windows with redraw off collect nothing.
namespace host {

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;

// The rectangle (null: the whole client area) in client coordinates.
bool invalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool validateRect(HWND hwnd, const RECT* rect);
// Answers whether the window has something to paint; `rect` gets the update
// rectangle (empty when none; while a paint erases, the one it took). With `erase` and the erase flag set, the
// window gets WM_ERASEBKGND (wParam 0: no device context yet) and the flag is
// cleared.
bool getUpdateRect(HWND hwnd, RECT* rect, bool erase);
// Sends WM_PAINT at once to the window and its descendants that have
// something to paint, parents first.
bool updateWindow(HWND hwnd);
bool redrawWindow(HWND hwnd, const RECT* rect, UINT flags);

// What painting a window is to cover, for the code that begins and ends
// painting (the device context of BeginPaint).
struct sPaintArea {
    HWND topLevel = nullptr;  // whose back buffer is drawn on
    RECT update;              // client coordinates; empty when nothing was invalid
    POINT clientOrigin;       // of the window, in its top-level's window coordinates
    RECT visible;             // the part of the client area its ancestors do not clip
    bool erase = false;       // the background is to be erased first
};

// Takes the window's update rectangle and erase flag and validates it: no
// WM_PAINT comes for it until something is invalidated again. Null for a
// handle that is no window.
[[nodiscard]] std::optional<sPaintArea> takePaintArea(HWND hwnd);

// For the code that begins painting, around the WM_ERASEBKGND it sends: the
// taken update rectangle (null: none any more), which getUpdateRect answers
// meanwhile, as the eraser fills only what is to be painted.
void setErasingArea(HWND hwnd, const RECT* update);

// How defWindowProc's WM_ERASEBKGND fills a window's client area with its
// class brush on the device context in wParam. Installed by the drawing code
// that makes device contexts: the window system itself cannot draw. Until
// then (and for wParam 0) WM_ERASEBKGND only answers 1.
using BackgroundEraser = std::function<void(HWND hwnd, HDC dc)>;
void setBackgroundEraser(BackgroundEraser eraser);
void eraseBackground(HWND hwnd, HDC dc);

}  // namespace host
