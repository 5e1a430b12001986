#pragma once

#include "host/time/clock.h"
#include "host/window/cHandleTable.h"
#include "host/window/detail/cParameterCopy.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/pointer.h"
#include "host/window/touch.h"
#include "host/window/windows.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The state behind the message and window calls, shared by their sources.
// One lock guards all of it and is never held while a window or timer
// procedure runs, so procedures may call every function of the layer.
namespace host::detail {

struct cThreadQueue;

// A message sent from another thread, shared by its sender (waiting for
// `done`) and the queue of the window's thread.
struct sSentMessage {
    MSG msg;
    std::shared_ptr<cThreadQueue> sender;
    LRESULT result = 0;
    bool done = false;
    bool answered = false;  // the window procedure ran and returned `result`
    // Set for a send that may stop waiting first: `msg` points into it.
    std::unique_ptr<const cParameterCopy> parameters;
};

// A message from the display with the characters its key press types (for
// translateMessage); none for other input.
struct sInputMessage {
    MSG msg;
    std::u16string characters;
    // getMessageExtraInfo once taken: the signature of mouse input a display
    // made from touch or pen, else 0.
    LPARAM extraInfo = 0;
    // A pointer message's whole frame, shared by the frame's messages.
    std::shared_ptr<const std::vector<POINTER_PEN_INFO>> pointerFrame;
    // The key or button whose press (or release) came with the message, 0
    // for none: the thread's key state follows it when the thread takes it.
    int changedKey = 0;
    bool changedKeyDown = false;
};

struct sTimer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    cClock::Duration interval{};
    cClock::TimePoint due{};
    std::shared_ptr<const TIMERPROC> proc;  // null: WM_TIMER goes to the window
    // Unique per start over the process; ties between due timers go to the
    // oldest, and a taken WM_TIMER names its procedure by it (in lParam) so
    // that a procedure stopped or replaced in between is not run.
    std::uint64_t serial = 0;
};

// One thread's queue. Only its own thread waits on `waiter`; every thread
// may wake it.
struct cThreadQueue {
    cThreadQueue(ThreadId owner, std::shared_ptr<cMessageWaiter> initialWaiter)
        : id(owner), waiter(std::move(initialWaiter)) {}

    const ThreadId id;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<sSentMessage>> sent;
    std::optional<int> quitCode;
    // Mouse, key and touch messages from the display, served after WM_QUIT.
    std::deque<sInputMessage> input;
    // The key press taken from `input` last, with its characters, until
    // translateMessage posts them or the next key press replaces it.
    std::optional<sInputMessage> lastKeyPress;
    // Of the input message taken last: its extra information and, for a
    // pointer message, its frame (null otherwise).
    LPARAM lastExtraInfo = 0;
    std::shared_ptr<const std::vector<POINTER_PEN_INFO>> currentPointerFrame;
    // The keys and buttons as the input this thread took says (getKeyState):
    // a key pressed and released before the thread reached its press is
    // still down while the thread handles the press.
    std::array<bool, 256> keyDown{};
    std::array<bool, 256> keyToggled{};
    std::vector<sTimer> timers;
    std::shared_ptr<cMessageWaiter> waiter;
};

struct sWindowClass {
    std::u16string name;
    UINT style = 0;
    std::shared_ptr<const WNDPROC> proc;
    std::int32_t windowExtra = 0;
    std::uintptr_t background = 0;
    std::uintptr_t cursor = 0;
    std::uintptr_t icon = 0;
    std::uintptr_t smallIcon = 0;
};

struct sWindow {
    HWND handle = nullptr;
    std::uint64_t serial = 0;  // creation order over the process
    std::shared_ptr<sWindowClass> windowClass;
    std::u16string text;
    std::shared_ptr<const WNDPROC> proc;
    std::shared_ptr<cThreadQueue> owner;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    std::vector<std::uint8_t> extra;
    bool messageOnly = false;
    // Made by createWindow: a procedure of the message system alone, which
    // gets no messages of creation and destruction.
    bool quiet = false;
    HWND parent = nullptr;       // null for top-level and message-only windows
    HWND ownerWindow = nullptr;  // top-level windows only
    std::vector<HWND> children;  // topmost first
    // In the parent's client coordinates (the screen's for a top-level).
    RECT rect;
    // The client area, from the window's top-left corner.
    RECT client;
    UINT dpi = 96;
    bool redraw = true;
    bool touch = false;  // registered for WM_TOUCH
    bool nativeChild = false;  // has a native window of its own (nativeDisplay.h)
    // The window manager's frame of a top-level window, while frames are native.
    RECT nativeFrame;
    // Bounding rectangle of what needs painting, in client coordinates.
    std::optional<RECT> update;
    bool erase = false;
    // The update rectangle of a paint begun while its background is being
    // erased: the eraser still asks for it (getUpdateRect).
    std::optional<RECT> erasing;
    bool destroying = false;
    // DwmSetWindowAttribute's values by attribute (dwm.h).
    std::map<DWORD, std::uint32_t> dwmAttributes;
    // EnableNonClientDpiScaling was called for it (procedures.h).
    bool nonClientDpiScaling = false;
    // A top-level window with a menu bar, whose band lies above the client
    // area; the band is to be painted again (WM_NCPAINT from the queue).
    bool menuBar = false;
    bool frameDirty = false;
    // What show states come back to.
    RECT normalRect;
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
};

struct sMonitor {
    HMONITOR handle = nullptr;
    RECT rect;
    RECT work;
    UINT dpi = 96;
};

// What the pointer and the keyboard are doing, as the display reported it.
struct sInputState {
    POINT cursor;
    std::array<bool, 256> keyDown{};
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND tracking = nullptr;  // asked for WM_MOUSELEAVE
    bool trackingNonClient = false;  // WM_NCMOUSELEAVE instead, for the frame
    HWND underMouse = nullptr;
    std::uintptr_t shownCursor = 0;
    // The last button press, for double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    POINT lastClickPoint;
    cClock::TimePoint lastClickTime{};
    bool lastClickWasDouble = false;
};

class cMessageSystem {
public:
    cMessageSystem();

    std::mutex lock;

    std::shared_ptr<cThreadQueue> currentQueue();
    std::shared_ptr<cThreadQueue> findQueue(ThreadId id) const;
    void endThread(ThreadId id);

    // Null for a handle that is no (live) window.
    sWindow* findWindow(HWND hwnd);
    sWindow& addWindow();
    // Forgets the window and everything waiting for it; its parent's and the
    // z-order's lists drop it too.
    void removeWindow(HWND hwnd);
    // Every live window, oldest first.
    std::vector<HWND> windowsInCreationOrder() const;
    std::vector<HWND>& topLevels() { return mTopLevels; }

    bool addClass(sWindowClass windowClass);
    std::shared_ptr<sWindowClass> findClass(std::u16string_view name) const;

    std::uint64_t newTimerSerial() { return ++mLastTimerSerial; }
    UINT_PTR newThreadTimerId() { return ++mLastThreadTimerId; }

    cClock::TimePoint now() const { return mClock->now(); }
    std::shared_ptr<const cClock> clock() const { return mClock; }
    // Returns the previous clock's watch, to be let go without the lock.
    std::shared_ptr<void> replaceClock(std::shared_ptr<const cClock> clock, std::shared_ptr<void> watch);
    void wakeAll();

    // Runs the oldest sent message waiting in `queue` with the lock released;
    // false when none waits.
    bool runOneSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue);
    void runAllSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue);
    // The next message for getMessage: posted, WM_QUIT, input, WM_PAINT, a
    // due timer.
    bool takeNext(cThreadQueue& queue, MSG& msg, bool remove);
    // Sleeps until woken, the queue's next timer is due, or `until` (on the
    // message clock).
    void waitForWork(std::unique_lock<std::mutex>& held, cThreadQueue& queue, std::optional<cClock::TimePoint> until);
    // Sleeps until woken (a reply, a message sent to the queue) or `until`:
    // a sender's own timers wait for its loop, so they must not end the wait.
    void waitForReply(std::unique_lock<std::mutex>& held, cThreadQueue& queue, std::optional<cClock::TimePoint> until);
    // The thread's key state takes a press or release (a press of a key up
    // toggles it).
    static void applyKeyChange(cThreadQueue& queue, int key, bool down);
    // Every key and button up, for the display and every thread, with no
    // press still waiting in a queue to put one down again.
    void releaseAllKeys();
    static void complete(sSentMessage& sent, LRESULT result);
    // Ends the sender's wait without an answer: the receiver went or failed.
    static void abandon(sSentMessage& sent);

    // Window geometry and tree helpers; all need the lock.
    bool isVisibleWindow(HWND hwnd);   // it and every ancestor shown
    bool isEnabledWindow(HWND hwnd);   // it and every ancestor enabled
    bool isDescendant(HWND ancestor, HWND hwnd);  // or the same window
    HWND rootOf(HWND hwnd);
    POINT clientOrigin(HWND hwnd);  // in screen coordinates
    RECT screenRect(HWND hwnd);     // the window rectangle on the screen
    // Pre-order (parents before children, in z-order) below and with `hwnd`.
    void collectSubtree(HWND hwnd, std::vector<HWND>& into);
    // Keeps topmost windows above the others and owned windows above their owners.
    void orderTopLevels();

    std::vector<sMonitor> monitors;
    sInputState input;
    bool nativeFrames = false;  // see nativeDisplay.h
    std::function<void(HWND, const RECT&)> paintListener;
    // Touch frames handed out with WM_TOUCH until closed, by handle value.
    std::map<std::uintptr_t, std::vector<TOUCHINPUT>> touchFrames;
    std::uintptr_t lastTouchFrame = 0;
    std::uint32_t lastPointerFrame = 0;
    // The window each touching contact began on, by contact id.
    std::map<std::uint32_t, HWND> touchTargets;

private:
    std::unordered_map<ThreadId, std::shared_ptr<cThreadQueue>> mQueues;
    cHandleTable<sWindow> mWindows;
    std::uint64_t mLastSerial = 0;
    std::vector<HWND> mTopLevels;  // z-order, topmost first
    std::unordered_map<std::u16string, std::shared_ptr<sWindowClass>> mClasses;  // by folded name
    std::uint64_t mLastTimerSerial = 0;
    UINT_PTR mLastThreadTimerId = 0;
    std::shared_ptr<const cClock> mClock;
    std::shared_ptr<void> mClockWatch;
};

cMessageSystem& messageSystem();

// The waiter of every queue that has not been given another: a condition variable.
std::shared_ptr<cMessageWaiter> makeConditionWaiter();

// Short ways to the window procedures, each taking the lock only to look.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The non-client insets of a style at a DPI.
RECT frameInsets(DWORD style, DWORD exStyle, UINT dpi);
// A window's non-client insets: the window manager's for a top-level window
// while frames are native, else those of its style. Needs the lock.
RECT frameInsetsOf(const cMessageSystem& system, const sWindow& window);

}  // namespace host::detail
