#pragma once

#include "host/window/handles.h"

// The device contexts of windows: BeginPaint and EndPaint, GetDC,
// GetWindowDC and ReleaseDC. Every one draws on its top-level window's back
// buffer (see snapshots.h), placed at the window and clipped to what its
// ancestors leave visible, so a child never draws outside itself. A window
// with WS_CLIPCHILDREN draws around its shown children, except those with
// WS_EX_TRANSPARENT, beneath which it paints (they paint again after it).
// Siblings do not clip each other: the later painted lies on top. For the
// window's own thread.
namespace host {

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    // True when the background still has to be erased: the window's
    // WM_ERASEBKGND answered 0.
    bool fErase = false;
    RECT rcPaint;  // client coordinates; empty when nothing was invalid
};

// Takes the window's update rectangle (validating it) and answers a DC clipped
// to it; with the erase flag set, sends WM_ERASEBKGND with that DC first
// (defWindowProc fills the class brush). Null for a handle that is no window
// or a window of no area.
HDC beginPaint(HWND hwnd, PAINTSTRUCT& paint);
bool endPaint(HWND hwnd, const PAINTSTRUCT& paint);

// A DC of the client area (getDC) or of the whole window, frame included
// (getWindowDC), with (0, 0) at its top-left corner; given back with
// releaseDC. Null for a handle that is no window.
[[nodiscard]] HDC getDC(HWND hwnd);
[[nodiscard]] HDC getWindowDC(HWND hwnd);
// 1 when the DC was released, 0 otherwise.
int releaseDC(HWND hwnd, HDC dc);

}  // namespace host
