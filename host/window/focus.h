#pragma once

#include "host/window/handles.h"

#include <cstdint>

// Keyboard focus, activation, mouse capture, mouse-leave tracking, enabling,
// the cursor and the key state.
//
// Activation moves between top-level windows: the window losing it gets
// WM_NCACTIVATE (0) and WM_ACTIVATE (WA_INACTIVE, lParam the window gaining
// it), the focus inside it WM_KILLFOCUS; the window gaining it is raised and
// gets WM_NCACTIVATE (1) and WM_ACTIVATE (WA_ACTIVE or WA_CLICKACTIVE, lParam
// the window losing it), whose defWindowProc gives it the focus. WM_ACTIVATEAPP
// goes to the top-level windows when the activation comes from or goes to
// none. Disabled windows, and the children of disabled windows, get no input.
namespace host {

inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// Answers of WM_MOUSEACTIVATE.
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

inline constexpr std::uint32_t TME_LEAVE = 0x00000002;
inline constexpr std::uint32_t TME_NONCLIENT = 0x00000010;
inline constexpr std::uint32_t TME_CANCEL = 0x80000000;

// Bits of the key state in mouse messages' wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;

// Gives the keyboard focus to a window (null: to none) and answers the window
// that had it, or null when the window cannot take it (no window, disabled).
// Focusing a window of an inactive top-level window activates that first.
HWND setFocus(HWND hwnd);
[[nodiscard]] HWND getFocus();

// Activates a top-level window (a child's top-level window) and answers the
// window that was active, or null when it cannot be activated (hidden or
// disabled). setForegroundWindow is the same here: the display has one user.
HWND setActiveWindow(HWND hwnd);
bool setForegroundWindow(HWND hwnd);
[[nodiscard]] HWND getActiveWindow();
[[nodiscard]] HWND getForegroundWindow();

// All mouse input goes to the capturing window until released. The window
// losing the capture gets WM_CAPTURECHANGED (lParam the new one).
HWND setCapture(HWND hwnd);
bool releaseCapture();
[[nodiscard]] HWND getCapture();

struct TRACKMOUSEEVENT {
    std::uint32_t dwFlags = 0;
    HWND hwndTrack = nullptr;
};

// TME_LEAVE: WM_MOUSELEAVE is posted once when the mouse leaves the window,
// at once when it is not over it. With TME_NONCLIENT the leaving is that of
// the window's frame (onto its client area too) and the message is
// WM_NCMOUSELEAVE. TME_CANCEL | TME_LEAVE stops asking.
bool trackMouseEvent(const TRACKMOUSEEVENT& track);

// Enables or disables a window (WM_ENABLE). A window being disabled loses the
// focus and the capture when it or a child of it holds them. Answers whether
// it was disabled before.
bool enableWindow(HWND hwnd, bool enable);
[[nodiscard]] bool isWindowEnabled(HWND hwnd);

// The key state as of the input message the calling thread took last (the
// keys and buttons that the presses and releases it took so far left
// down), as a message loop needs it while it handles that message: the high
// bit (the value is negative) while down, bit 0 while toggled.
[[nodiscard]] std::int16_t getKeyState(int virtualKey);
// The state as the display last reported it, before any thread took the
// messages: the high bit while down.
[[nodiscard]] std::int16_t getAsyncKeyState(int virtualKey);

[[nodiscard]] bool getCursorPos(POINT& point);
// The cursor shown now: a cursor handle or a class cursor value; 0 for none.
// Answers the previous one.
std::uintptr_t setCursor(std::uintptr_t cursor);
[[nodiscard]] std::uintptr_t getCursor();

}  // namespace host
