#pragma once

#include "host/time/clock.h"
#include "host/window/fileDialogs.h"
#include "host/window/handles.h"
#include "host/window/monitors.h"
#include "host/window/taskDialogs.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The display of tests and CI: virtual monitors with chosen rectangles and
// DPI, input injected at screen points as a user would give it, and a clock
// that moves only when told. Input goes where the window system sends it:
// to the capturing window, else to the window under the point (asked with
// WM_NCHITTEST, passing through windows that answer HTTRANSPARENT, activated with WM_MOUSEACTIVATE on a press, its cursor set
// with WM_SETCURSOR); keys and characters to the focus. Disabled windows and
// their children get none of it.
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

    // The pointer; `button` is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON. Two
    // presses of one button within 500 ms and 2 pixels on a window whose
    // class has CS_DBLCLKS make a double click.
    void mouseMove(POINT screen);
    void mouseDown(int button, POINT screen);
    void mouseUp(int button, POINT screen);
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

    // One frame of touch contacts, each at a screen point. A contact goes to
    // the window it began on (the window under its down point), and the
    // frame to the window of its first contact, as WM_TOUCH when that window
    // is registered for touch.
    enum class TouchPhase { Down, Move, Up };
    struct sContact {
        std::uint32_t id = 0;
        POINT screen;
        TouchPhase phase = TouchPhase::Move;
    };
    void touchFrame(const std::vector<sContact>& contacts);

    // The answer the next tracked popup menu gets, after the ones queued
    // before: the command to choose, or none to dismiss it. A popup menu
    // with no answer waiting is dismissed.
    void answerPopupMenu(std::optional<UINT> command);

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
    void mouseButton(int button, POINT screen, bool down);
    void deliverMouse(POINT screen, UINT clientMessage);

    std::shared_ptr<cManualClock> mClock;
};

}  // namespace host
