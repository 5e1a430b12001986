#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace host {
class cX11Display;
}

namespace host::testing {

// A window's contents as the screen shows them: BGRX rows, 4 bytes a pixel,
// no padding. Empty when the window was not there.
struct sWindowShot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The other programs on a test's X server, for the tests above the host
// that need the screen: a connection of its own that plays the window
// manager and takes screenshots. Owned by the test; used by the thread that
// made it.
class cX11TestClient {
public:
    // Connects to `displayName` (":N"); `isConnected` says whether it could.
    explicit cX11TestClient(const std::string& displayName);
    ~cX11TestClient();
    cX11TestClient(const cX11TestClient&) = delete;
    cX11TestClient& operator=(const cX11TestClient&) = delete;

    [[nodiscard]] bool isConnected() const { return mConnection != nullptr; }

    // Says on the root that a window manager is there that draws frames on
    // request (_NET_SUPPORTING_WM_CHECK; _NET_WM_FRAME_DRAWN,
    // _NET_WM_FRAME_TIMINGS and _NET_WM_SYNC_REQUEST in _NET_SUPPORTED),
    // and waits until the server has it. Nothing answers those requests:
    // the trap a view inside another window must not fall into.
    void announceFrameDrawingWindowManager();

    // Waits until a window manager says it runs (_NET_SUPPORTING_WM_CHECK on
    // the root), at most `timeout`; false when none did. Called before the
    // first waitForScreenChange, whose watch it would take events from.
    bool waitForWindowManager(std::chrono::milliseconds timeout);

    // Where the window lies on the screen, its client area without any
    // frame a window manager put around it: x, y, width, height. Zero
    // sizes for a window that is not there.
    [[nodiscard]] std::array<int, 4> placeOf(std::uintptr_t window) const;
    // The innermost shown window at a point of the screen, the one the
    // pointer would be over there (the root where no other window is).
    [[nodiscard]] std::uintptr_t windowAt(int x, int y) const;

    // The X window `window` (an id such as cX11Display::xWindowOf gives) as
    // the screen shows it now.
    [[nodiscard]] sWindowShot grab(std::uintptr_t window) const;
    // The whole screen: the root window with every window on it.
    [[nodiscard]] sWindowShot grabScreen() const;
    // A rectangle of the screen, which must lie on it.
    [[nodiscard]] sWindowShot grabScreenArea(int x, int y, int width, int height) const;

    // From the first call on, the screen's changes are collected (the
    // Damage extension on the root window); each call waits until the
    // screen changed since the previous one, at most `timeout`, and says
    // whether it did. For tests that wait for what another program draws
    // without polling on a clock.
    bool waitForScreenChange(std::chrono::milliseconds timeout);

    // A user's click at a point of the root: the pointer moves there and the
    // first button goes down and up, as the server's input (XTest); returns
    // once the server has taken them. False without the extension.
    bool click(int x, int y);

    // Maps a window that does not exist on the display's own connection and
    // waits for the server's answer, so that the error reaches whichever
    // error handler that connection has.
    static void causeErrorOn(const cX11Display& display);

private:
    void* mConnection = nullptr;  // Display*
    std::uintptr_t mDamage = 0;    // Damage on the root, once watched
    int mDamageEvent = 0;          // the extension's first event number
};

// Writes `shot` to `path` as PNG; false when it could not.
bool writePng(const sWindowShot& shot, const std::string& path);

}  // namespace host::testing
