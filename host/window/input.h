#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The one path of input from a display into the window system, shared by
// every display: mouse input goes to the capturing window, else to the window
// under the point (asked with WM_NCHITTEST, passing through windows that
// answer HTTRANSPARENT, activated with WM_MOUSEACTIVATE on a press, its
// cursor set with WM_SETCURSOR; two presses of one button within 500 ms and 2
// pixels on a window whose class has CS_DBLCLKS make a double click); keys
// and characters to the focus, else the active window. Disabled windows and
// their children get none of it. Points are in screen coordinates. A key or
// button's press or release reaches the key state of the thread it goes to
// (getKeyState) when that thread takes its message, at once when no window
// gets it.
//
// Called on the thread that owns the windows, without the window system's
// lock; what it routes is queued as that thread's input.
namespace host {

// What getMessageExtraInfo gives with mouse input a display made from pen
// or touch (MI_WP_SIGNATURE, with 0x80 for touch); 0 for a real mouse.
inline constexpr LPARAM MI_WP_SIGNATURE = 0xFF515700;
inline constexpr LPARAM MI_WP_TOUCH = 0xFF515780;

// `button` is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON. `extraInfo` goes with
// the messages made (0, MI_WP_SIGNATURE or MI_WP_TOUCH).
void routeMouseMove(POINT screen, LPARAM extraInfo = 0);
void routeMouseButton(int button, POINT screen, bool down, LPARAM extraInfo = 0);
// The pointer left every window of the display: the window tracking it
// gets WM_MOUSELEAVE.
void routeMouseLeave();
// Notches of 120 per step; positive is away from the user (or right).
void routeWheel(POINT screen, int delta, bool horizontal);

// A key by virtual-key code: WM_KEYDOWN, or WM_SYSKEYDOWN while Alt is held
// and for F10. A press of a key already down is a repeat (the previous-state
// bit). `characters` are the UTF-16 units the press types, control codes
// included, which translateMessage posts. The scan code and the extended bit
// go into lParam as a keyboard gives them.
struct sKeyStroke {
    int virtualKey = 0;
    std::u16string_view characters;
    std::uint32_t scanCode = 0;
    bool extended = false;
};
void routeKeyDown(const sKeyStroke& key);
void routeKeyUp(const sKeyStroke& key);
// A character without a key (WM_CHAR).
void routeCharacter(char16_t unit);
// Every key and button up without messages: the keyboard went to another
// program, which keeps the releases.
void clearKeyState();

// One frame of touch or pen contacts. A contact goes to the window it began
// on (the window under its down point), and the frame to the window of its
// first contact: a finger frame as WM_TOUCH when that window is registered
// for touch (true then), else as pointer messages (pointer.h), after which
// the display may make mouse input of it (with MI_WP_TOUCH or
// MI_WP_SIGNATURE).
enum class TouchPhase { Down, Move, Up };
enum class TouchSource { Finger, Pen };
struct sTouchContact {
    std::uint32_t id = 0;
    POINT screen;
    TouchPhase phase = TouchPhase::Move;
    // A pen's barrel button held: POINTER_FLAG_SECONDBUTTON in its frame.
    bool barrel = false;
    // A pen's pressure, 0 to 1024, where its device tells one: the frame's
    // pen information carries it (getPointerFramePenInfo).
    std::optional<std::uint32_t> pressure = std::nullopt;
    friend bool operator==(const sTouchContact&, const sTouchContact&) = default;
};
bool routeTouchFrame(const std::vector<sTouchContact>& contacts, TouchSource source = TouchSource::Finger);

// Two presses within this many milliseconds (and 2 pixels) make a double
// click (GetDoubleClickTime).
[[nodiscard]] UINT getDoubleClickTime();

// The extra information of the input message the calling thread took last
// (GetMessageExtraInfo): MI_WP_TOUCH or MI_WP_SIGNATURE for mouse input made
// from touch or pen, else 0.
[[nodiscard]] LPARAM getMessageExtraInfo();

}  // namespace host
