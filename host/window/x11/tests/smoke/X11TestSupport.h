#pragma once

#include "host/window/x11/cX11Display.h"
#include "host/testing/XvfbServer.h"

#include "host/window/messages.h"
#include "host/window/windows.h"

// Before Xlib, whose macros (None, Bool, Status) gtest's own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace host::x11test {

// The display on an Xvfb of the suite's own, with a second connection that
// plays the other programs and the window manager. Windows are of one class
// whose procedure logs what it gets and paints with `paintProcs`, on back
// buffers of the test's own (the drawing code that keeps the program's sits
// above the window system).
class cX11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // `icon`: the class's icon (an HICON), 0 for none.
    HWND make(DWORD exStyle, DWORD style, RECT rect, HWND parent = nullptr, std::u16string_view text = u"",
              std::uintptr_t icon = 0);
    // The other connection's requests handled, then our loop and the
    // server's events until nothing is left.
    void idle();
    [[nodiscard]] Window xWindow(HWND hwnd) const;
    // BGRX rows of the area of an X window, as the screen shows it.
    [[nodiscard]] std::vector<std::uint8_t> grab(Window window, RECT area) const;
    // Blue, green, red of a pixel as 0xRRGGBB.
    [[nodiscard]] static std::uint32_t pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y);
    // Fills a rectangle of the window's client area in its top-level's
    // back buffer (0xRRGGBB), as painting would.
    void fill(HWND hwnd, const RECT& client, std::uint32_t color);
    // The top-level's back buffer, BGRA rows of its window rectangle.
    [[nodiscard]] std::vector<std::uint8_t>& backBuffer(HWND topLevel);
    [[nodiscard]] Atom atom(const char* name) const;
    [[nodiscard]] std::vector<long> cardinals(Window window, const char* property, Atom type) const;
    // The messages logged since the last take, of one kind.
    [[nodiscard]] std::vector<MSG> take(UINT message);

    std::map<HWND, std::function<void(HWND)>> paintProcs;
    // Called whenever the display reads a back buffer to put it on the
    // screen, before the picture goes to the server.
    std::function<void()> whilePutting;
    // Seen before the class's handling; an answer ends the message there.
    std::map<HWND, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>> hooks;
    int paints = 0;
    std::vector<MSG> log;
    Display* other = nullptr;
    std::shared_ptr<cX11Display> display;

private:
    std::vector<HWND> mMade;
    std::map<HWND, std::vector<std::uint8_t>> mBackBuffers;
    static std::unique_ptr<host::testing::cXvfbServer> server;
};

}  // namespace host::x11test
