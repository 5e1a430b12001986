#pragma once

#include "host/time/clock.h"
#include "host/window/handles.h"
#include "host/process/threads.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

// The in-process message system: the seed of the window system, shaped like
// the Windows calls of the same names.
//
// Every thread that uses it has one queue, made on its first call. Posted
// messages wait in the queue in posting order and are taken by getMessage or
// peekMessage, then handed to their window by dispatchMessage. A message sent
// to a window of the calling thread is a direct call of its window procedure;
// sent from another thread it waits in the owner's queue and the sender
// blocks until it has run. The owner runs waiting sent messages in every
// message function that looks at its queue (getMessage, peekMessage,
// waitMessage, and sendMessage while it waits for its own reply), before any
// posted message, so nested loops and threads sending to each other keep
// working.
//
// A window procedure or timer procedure that throws lets the exception leave
// the message function that called it, on the thread that ran it. When that
// was a sent message from another thread, the sender is released first and
// its sendMessage returns 0: an exception never crosses threads.
//
// Windows (windows.h) are owned by the thread that made them; they are
// destroyed with it, without messages. A thread's queue, its timers and the
// messages waiting in it go when the thread ends; senders waiting on it are
// released.
namespace host {

class cMessageWaiter;

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
// The frame of a window is to be painted (wParam 1: all of it).
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_CHANGEUISTATE = 0x0127;
inline constexpr UINT WM_UPDATEUISTATE = 0x0128;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_TOUCH = 0x0240;
inline constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_DPICHANGED = 0x02E0;
inline constexpr UINT WM_THEMECHANGED = 0x031A;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Timer intervals are clamped to this range, in milliseconds.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// The parent that makes a window message-only.
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(~std::uintptr_t{2});

// WM_CHANGEUISTATE's low word: focus rectangles and mnemonic underlines as
// the last input asks.
inline constexpr UINT UIS_SET = 1;
inline constexpr UINT UIS_CLEAR = 2;
inline constexpr UINT UIS_INITIALIZE = 3;
// WM_UPDATEUISTATE's high word: the cue it sets or clears.
inline constexpr UINT UISF_HIDEFOCUS = 0x1;

// What every WM_NOTIFY's lParam points to first: the control that sends it.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct MSG {
    HWND hwnd = nullptr;  // null for a thread message
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// Called with (window or null, WM_TIMER, timer id, the clock in milliseconds).
using TIMERPROC = std::function<void(HWND, UINT, UINT_PTR, std::uint32_t)>;

// Classes are of the process. The name compares without regard to case. False
// when the name is empty, the class exists already or the procedure is empty.
[[nodiscard]] bool registerClass(std::u16string_view className, WNDPROC windowProc);

// Makes a message-only window of a registered class, owned by the calling
// thread; its procedure is the class's. Null when `parent` is not
// HWND_MESSAGE or the class does not exist. Such a window gets no messages of
// its creation and destruction, only those sent and posted to it; windows of
// every kind, with those messages, are made by createWindowEx (windows.h).
[[nodiscard]] HWND createWindow(std::u16string_view className, std::u16string_view windowName, HWND parent);

// Destroys a window of the calling thread: the windows it owns first, then
// (unless it was made by createWindow)
// WM_DESTROY to it and then to each child (parents first), WM_NCDESTROY to
// each after its children. Its waiting posted messages and timers go, senders
// waiting on it are released with 0. False for another thread's window or a
// handle that is no window.
bool destroyWindow(HWND hwnd);

[[nodiscard]] bool isWindow(HWND hwnd);

// The first window whose class and name match (an absent one matches any),
// without regard to case: with HWND_MESSAGE among the message-only windows,
// oldest first; with null among the top-level windows in z-order; with a
// window among its children in z-order.
[[nodiscard]] HWND findWindow(HWND parent, std::optional<std::u16string_view> className,
                              std::optional<std::u16string_view> windowName);

// What a window procedure hands on for messages it leaves alone; 0 for those
// it does nothing with. WM_CLOSE destroys the window; WM_SETCURSOR and
// WM_MOUSEACTIVATE ask the parent first; WM_MOUSEWHEEL goes to the parent;
// WM_SETREDRAW turns painting off and on; WM_ERASEBKGND fills the class
// brush on the device context in wParam (through the eraser the drawing code
// installs, see paint.h) and answers 1; WM_PAINT validates;
// WM_NCCALCSIZE, WM_NCHITTEST, WM_WINDOWPOSCHANGING (size limits from
// WM_GETMINMAXINFO), WM_WINDOWPOSCHANGED (WM_MOVE, WM_SIZE), WM_ACTIVATE
// (focus), WM_SETTEXT and WM_GETTEXTLENGTH as their namesakes do.
LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message for the window's thread (a null window: a thread message
// to the calling thread). False when the handle is no window.
bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a thread message (no window). False when that thread has no queue.
bool postThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the window procedure on the window's thread and returns its result;
// see above for the wait. 0 when the handle is no window or the window or its
// thread goes before the message has run.
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

// sendMessage that waits at most `timeoutMs` on the message clock for a
// window of another thread, serving what is sent to the caller meanwhile.
// Nonzero, with the procedure's answer in `result` (when not null), when the
// message ran in time; 0 when the handle is no window (a thread that ended
// has none), the time passed first (a message not yet taken is withdrawn) or
// the window or its thread went first. A window that does not answer in time
// counts as hung whatever the flags say. Across threads, what the parameters
// of the window system's own messages point to (the text of WM_SETTEXT and
// WM_GETTEXT; the records of WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED, WM_STYLECHANGING and WM_STYLECHANGED, WM_NCCALCSIZE,
// WM_DPICHANGED) goes to the receiver as a copy, and what it changes comes
// back only with an answer in time: a receiver still running when the wait
// ends never touches the caller's memory. Other messages' parameters go as
// they stand, so they must be values or memory that outlives the receiver's
// run.
LRESULT sendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           LRESULT* result);

// Waits for a message and takes it. False when it is WM_QUIT. After sent
// messages, a thread's queue serves posted messages, then WM_QUIT once they
// are drained, then input from the display, then WM_PAINT for its windows
// with something to paint, then due timers.
bool getMessage(MSG& msg);

// Takes (PM_REMOVE) or only reads (PM_NOREMOVE) the next message without
// waiting. False when there is none.
bool peekMessage(MSG& msg, UINT removeFlags);

// Waits up to `timeout` until the queue holds a message to take, or until it
// has run at least one sent message. False when the time passed with neither.
bool waitMessage(std::chrono::milliseconds timeout);

// Hands a message to its window's procedure (or a WM_TIMER to its timer
// procedure) and returns the result. Only for messages of the calling
// thread's own windows and timers; others are not run and give 0.
LRESULT dispatchMessage(const MSG& msg);

// Posts the characters the key press `msg` types, as the display gave them
// with it, to its window: WM_CHAR for WM_KEYDOWN, WM_SYSCHAR for
// WM_SYSKEYDOWN, one UTF-16 unit each (control codes too: Ctrl+P types 16),
// with the key's lParam. Only for the key press the calling thread took last
// and once; a key the loop handled otherwise (an accelerator) types nothing
// when it is not translated. False when nothing was posted.
bool translateMessage(const MSG& msg);

// Makes the calling thread's queue return WM_QUIT (wParam = exitCode) once
// the messages posted before it have been taken.
void postQuitMessage(int exitCode);

// A message id between 0xC000 and 0xFFFF that is the same for the same name,
// without regard to case, in every process of the user. 0 for an empty name
// or one longer than 255 units.
[[nodiscard]] UINT registerWindowMessage(std::u16string_view name);

// Starts or replaces a timer of the calling thread.
// With a window (owned by the calling thread): the timer (window, id) and the
// result is 1. With no window: a thread timer; an id that is not one of the
// thread's timers gets a new id from the process. Returns the id.
// WM_TIMER arrives once the interval has passed and nothing else is waiting
// in the queue; a late timer arrives once, not once for every missed interval,
// and its next interval counts from then. A timer procedure is called when the
// WM_TIMER is dispatched (its lParam then tags the procedure); without one the
// window procedure receives it. 0 when the window is not the calling thread's.
UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);

// Stops a timer of the calling thread. A WM_TIMER of its timer procedure taken
// already but not yet dispatched then does not run. False when there is no
// such timer.
bool killTimer(HWND hwnd, UINT_PTR id);

// Replaces how the calling thread's queue sleeps in getMessage, waitMessage
// and a sendMessage to another thread (null: back to a condition variable).
// Every wait of the queue goes through it, and every post, send, reply or
// clock move meant for the queue wakes it. Kept until replaced or the thread
// ends.
void setMessageWaiter(std::shared_ptr<cMessageWaiter> waiter);

// The clock of the timers, the steady clock until replaced. Replacing it
// (null: back to the steady clock) restarts every running interval from the
// new clock's present.
void setMessageClock(std::shared_ptr<const cClock> clock);
[[nodiscard]] std::shared_ptr<const cClock> messageClock();

}  // namespace host
