#pragma once

#include "host/time/clock.h"
#include "host/window/fileDialogs.h"
#include "host/window/handles.h"
#include "host/window/input.h"
#include "host/window/monitors.h"
#include "host/window/taskDialogs.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The display of tests and CI: virtual monitors with chosen rectangles and
// DPI, input injected at screen points as a user would give it, and a clock
// that moves only when told. Input takes the path of every display
// (input.h): to the capturing window or the window under the point, keys and
// characters to the focus, none of it to disabled windows.
//
// One at a time, made and used on the thread that owns the windows under
// test, whose loop it runs; that thread's queue sleeps in a cPollWaiter
// meanwhile. Ending it gives the message system back the steady clock, the
// default monitor and that thread's condition-variable sleep.
class cHeadlessDisplay {
public:
    explicit cHeadlessDisplay(std::vector<sMonitorSetup> monitors = {sMonitorSetup{RECT{0, 0, 1920, 1080}, RECT{}, 96}});
    ~cHeadlessDisplay();
    cHeadlessDisplay(const cHeadlessDisplay&) = delete;
    cHeadlessDisplay& operator=(const cHeadlessDisplay&) = delete;

    [[nodiscard]] cManualClock& clock() { return *mClock; }

    // Input as a user would give it, through the window system's one input
    // path (input.h). `button` is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON;
    // `extraInfo` says what made the input (MI_WP_TOUCH or MI_WP_SIGNATURE
    // for a touch or pen a test plays as mouse input, 0 for a mouse).
    void mouseMove(POINT screen, LPARAM extraInfo = 0);
    void mouseDown(int button, POINT screen, LPARAM extraInfo = 0);
    void mouseUp(int button, POINT screen, LPARAM extraInfo = 0);
    // Moves there, presses and releases.
    void click(int button, POINT screen);
    // Notches of 120 per step; positive is away from the user (or right).
    void wheel(POINT screen, int delta, bool horizontal = false);

    // Keys by virtual-key code (WM_KEYDOWN, or WM_SYSKEYDOWN while Alt is
    // held) and characters (WM_CHAR), to the focus or else the active window.
    // A key press carries the characters it types (UTF-16 units, control
    // codes included), which translateMessage posts; `character` gives one
    // without a key.
    void keyDown(int virtualKey, std::u16string_view characters = {});
    void keyUp(int virtualKey);
    void character(char16_t unit);

    // One frame of touch or pen contacts, each at a screen point (see
    // input.h): WM_TOUCH or pointer messages, no mouse input.
    using TouchPhase = host::TouchPhase;
    using sContact = sTouchContact;
    void touchFrame(const std::vector<sContact>& contacts);
    void penFrame(const std::vector<sContact>& contacts);

    // The window manager's close button of a top-level window: WM_CLOSE
    // posted, as the X11 display does, unless the window is disabled or its
    // Close is greyed (closeRequestAllowed). Answers whether it was posted.
    bool requestClose(HWND hwnd);

    // The answer the next tracked popup menu gets, after the ones queued
    // before: the command to choose, or none to dismiss it. A popup menu
    // with no answer waiting shows and takes the steps of whileMenuShows.
    void answerPopupMenu(std::optional<UINT> command);
    // What the user does while a menu shows (a popup menu tracked without
    // an answer waiting, or the menu bar): each step runs once, in order,
    // when the menu's loop has nothing left to do, and gives its input
    // with the calls above. The menu is dismissed when it is idle and no
    // step is left.
    void whileMenuShows(std::function<void()> step);

    // The answer the next file dialog or folder browser gets, after the ones
    // queued before (see fileDialogs.h). One with no answer waiting is
    // cancelled.
    void answerFileDialog(sFileDialogAnswer answer);

    // The answer the next task dialog gets, after the ones queued before
    // (see taskDialogs.h). While none waits, the display shows no task
    // dialog: the program shows its own window, which waits for input.
    void answerTaskDialog(sTaskDialogAnswer answer);
    // The task dialogs the display answered, oldest first.
    [[nodiscard]] std::vector<sShownTaskDialog> shownTaskDialogs() const;

    // Moves the clock and then runs the loop until idle.
    bool advance(cClock::Duration step);
    // Takes and dispatches the calling thread's messages until none is left;
    // false when `limit` messages did not empty the queue (a window that
    // never validates, a timer of no interval).
    bool runUntilIdle(std::size_t limit = 10000);

private:
    std::shared_ptr<cManualClock> mClock;
};

}  // namespace host
