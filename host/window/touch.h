#pragma once

#include "host/window/handles.h"

#include <cstdint>

// Touch input as WM_TOUCH carries it: a frame of contacts behind a handle
// (lParam; wParam's low 16 bits count the contacts) that the window reads with
// getTouchInputInfo and gives back with closeTouchInputHandle (defWindowProc
// gives it back for windows that leave WM_TOUCH alone). Only windows
// registered with registerTouchWindow get WM_TOUCH; touch elsewhere is dropped.
namespace host {

struct sOpaqueTouchInput;
using HTOUCHINPUT = sOpaqueTouchInput*;

inline constexpr std::uint32_t TOUCHEVENTF_MOVE = 0x0001;
inline constexpr std::uint32_t TOUCHEVENTF_DOWN = 0x0002;
inline constexpr std::uint32_t TOUCHEVENTF_UP = 0x0004;
inline constexpr std::uint32_t TOUCHEVENTF_PRIMARY = 0x0010;

struct TOUCHINPUT {
    std::int32_t x = 0;  // hundredths of a pixel, on the screen
    std::int32_t y = 0;
    std::uintptr_t hSource = 0;
    std::uint32_t dwID = 0;  // the contact, the same from its down to its up
    std::uint32_t dwFlags = 0;
    std::uint32_t dwMask = 0;
    std::uint32_t dwTime = 0;  // the message clock in milliseconds
    std::uintptr_t dwExtraInfo = 0;
    std::uint32_t cxContact = 0;
    std::uint32_t cyContact = 0;
};

bool registerTouchWindow(HWND hwnd, std::uint32_t flags);
bool unregisterTouchWindow(HWND hwnd);
[[nodiscard]] bool isTouchWindow(HWND hwnd);

// Copies up to `count` contacts of the frame; false when the handle is closed
// or unknown.
bool getTouchInputInfo(HTOUCHINPUT input, UINT count, TOUCHINPUT* inputs);
bool closeTouchInputHandle(HTOUCHINPUT input);

}  // namespace host
