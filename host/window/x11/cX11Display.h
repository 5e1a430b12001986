#pragma once

#include "host/window/handles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// The display of the program on Linux: every shown top-level window of the
// thread that opened it is an X window showing the window's back buffer,
// kept to the window's styles, text, place and state; what the window
// manager and the user do comes back as the window system's messages and
// input (input.h), as on the headless display.
//
// One connection, used only by the thread that opened it, whose loop serves
// it: its queue sleeps in poll() on the connection, reads events whenever it
// looks for input, and before each sleep shows what changed and flushes the
// requests. Windows of other threads are not shown. One display at a time;
// ending it gives the thread its condition-variable sleep back.
class cX11Display {
public:
    ~cX11Display();
    cX11Display(const cX11Display&) = delete;
    cX11Display& operator=(const cX11Display&) = delete;

    // The Xlib connection (a Display*), for the EGL display of 3D views.
    [[nodiscard]] void* connection() const;

    // The X window that shows a top-level window or native child; 0 while
    // there is none.
    [[nodiscard]] std::uintptr_t xWindowOf(HWND hwnd) const;

    // Takes and dispatches the thread's messages and the server's events
    // until neither is left, shows what changed and waits for the server to
    // have handled every request; false when `limit` messages did not empty
    // the queue. For tests and start-up; the program's loop needs none of it.
    bool runUntilIdle(std::size_t limit = 10000);

    struct sState;

private:
    explicit cX11Display(std::unique_ptr<sState> state);
    friend struct sX11DisplayOpening openX11Display(std::string_view name);

    std::unique_ptr<sState> mState;
};

struct sX11DisplayOpening {
    std::shared_ptr<cX11Display> display;  // null when it failed
    std::string failure;                   // why, for the user
};

// Opens the display `name` (empty: $DISPLAY) and installs it for the calling
// thread. A failure names the display and says that the program needs an X
// server.
[[nodiscard]] sX11DisplayOpening openX11Display(std::string_view name);

}  // namespace host
