/*
 * Gives every test a fresh display on an Xvfb shared by its suite, and beside it a plain Xlib
 * connection, `other`. Window messages land in `log`; `fill` paints into buffers that the display
 * fetches through the reader installed in SetUp. A test acts on either side, calls idle() so that
 * both catch up, then looks at the log, at properties or at pixels from grab. After a skip or a
 * failed SetUp `display` and `other` may be null, which TearDown allows for.
 */
#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/window/nativeDisplay.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace host::x11test {

std::unique_ptr<host::testing::cXvfbServer> cX11Test::server;

void cX11Test::SetUpTestSuite() {
    server = std::make_unique<host::testing::cXvfbServer>();
}

void cX11Test::TearDownTestSuite() {
    server.reset();
}

// A machine without Xvfb skips, a server that would not start fails. Either way only this function
// returns, so a derived SetUp has to check before it uses `other`.
void cX11Test::SetUp() {
    if (!server->installed())
        GTEST_SKIP() << server->failure();
    ASSERT_FALSE(server->displayName().empty()) << server->failure();
    auto opening = openX11Display(server->displayName());
    ASSERT_TRUE(opening.display) << opening.failure;
    display = std::move(opening.display);
    // `area` goes both ways: it comes as the part wanted and leaves clipped to the window, and the
    // rows returned are packed to the clipped width. On a 40 x 30 window {-5, 0, 50, 20} becomes
    // {0, 0, 40, 20} and yields 3200 bytes.
    setBackBufferReader([this](HWND topLevel, RECT& area) {
        if (whilePutting)
            whilePutting();
        auto& buffer = backBuffer(topLevel);
        RECT rect;
        if (!getWindowRect(topLevel, rect))
            return std::vector<std::uint8_t>{};
        const int width = rect.right - rect.left;
        area = intersectRect(area, RECT{0, 0, width, rect.bottom - rect.top});
        std::vector<std::uint8_t> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            pixels.insert(pixels.end(), buffer.begin() + (y * width + area.left) * 4,
                          buffer.begin() + (y * width + area.right) * 4);
        return pixels;
    });
    other = XOpenDisplay(server->displayName().c_str());
    ASSERT_NE(other, nullptr);
}

void cX11Test::TearDown() {
    // Windows go first, while there is still a display to destroy them on. The reader is taken out
    // too, because it captures this test.
    for (const HWND hwnd : mMade)
        if (isWindow(hwnd))
            destroyWindow(hwnd);
    if (display) {
        display->runUntilIdle();
        display.reset();
    }
    setBackBufferReader(nullptr);
    if (other != nullptr)
        XCloseDisplay(other);
}

HWND cX11Test::make(DWORD exStyle, DWORD style, RECT rect, HWND parent, std::u16string_view text,
                    std::uintptr_t icon) {
    // Each call registers a class of its own, since the procedure captures `this` and must not
    // serve a later test's windows.
    static std::atomic<int> classes{0};
    const std::string name = "cX11Test" + std::to_string(++classes);
    WNDCLASSEXW windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.hIcon = icon;
    windowClass.lpszClassName.assign(name.begin(), name.end());
    windowClass.lpfnWndProc = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        log.push_back(MSG{hwnd, message, wParam, lParam});
        // Hooks are found by handle, which a test has only once make returns, so messages sent
        // during creation pass them by.
        if (const auto hook = hooks.find(hwnd); hook != hooks.end())
            if (const auto answer = hook->second(hwnd, message, wParam, lParam))
                return *answer;
        if (message == WM_PAINT) {
            ++paints;
            if (const auto paint = paintProcs.find(hwnd); paint != paintProcs.end()) {
                paint->second(hwnd);
                return 0;
            }
        }
        return defWindowProc(hwnd, message, wParam, lParam);
    };
    EXPECT_NE(registerClassEx(windowClass), 0);
    const HWND hwnd = createWindowEx(exStyle, windowClass.lpszClassName, text, style, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, parent, 0, nullptr);
    mMade.push_back(hwnd);
    return hwnd;
}

void cX11Test::idle() {
    // The round trip makes the server handle what `other` sent before our loop runs, so the events
    // this causes are not missed.
    XSync(other, False);
    display->runUntilIdle();
}

Window cX11Test::xWindow(HWND hwnd) const {
    return static_cast<Window>(display->xWindowOf(hwnd));
}

std::vector<std::uint8_t> cX11Test::grab(Window window, RECT area) const {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The area must lie inside the window, or the server answers BadMatch.
    XImage* image = XGetImage(other, window, area.left, area.top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<std::uint8_t> pixels;
    if (image == nullptr)
        return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back(static_cast<std::uint8_t>(pixel & 0xFF));
            pixels.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));
            pixels.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));
            pixels.push_back(0xFF);
        }
    XDestroyImage(image);
    return pixels;
}

std::uint32_t cX11Test::pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // With a width of 10, the pixel at (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{pixels[at + 2]} << 16) | (std::uint32_t{pixels[at + 1]} << 8) | pixels[at];
}

std::vector<std::uint8_t>& cX11Test::backBuffer(HWND topLevel) {
    RECT rect;
    (void)getWindowRect(topLevel, rect);
    // Sized at each call to follow the window. After a change of width the old bytes stand for
    // other points, so the window needs filling again.
    auto& buffer = mBackBuffers[topLevel];
    buffer.resize(static_cast<std::size_t>(rect.right - rect.left) * static_cast<std::size_t>(rect.bottom - rect.top) *
                  4);
    return buffer;
}

void cX11Test::fill(HWND hwnd, const RECT& client, std::uint32_t color) {
    const HWND topLevel = getAncestor(hwnd, GA_ROOT);
    auto& buffer = backBuffer(topLevel);
    RECT rect;
    (void)getWindowRect(topLevel, rect);
    POINT origin{0, 0};
    (void)clientToScreen(hwnd, origin);
    const int width = rect.right - rect.left;
    // From client to buffer coordinates: with the top-level at x = 100 and the client origin at
    // 104, client column 10 is buffer column 14. The clipping keeps the index below inside the
    // buffer.
    const RECT area = intersectRect(offsetRect(client, origin.x - rect.left, origin.y - rect.top),
                                    RECT{0, 0, width, rect.bottom - rect.top});
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            auto* pixel = &buffer[static_cast<std::size_t>(y * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(color & 0xFF);
            pixel[1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
            pixel[2] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
            pixel[3] = 0xFF;
        }
}

Atom cX11Test::atom(const char* name) const {
    return XInternAtom(other, name, False);
}

std::vector<long> cX11Test::cardinals(Window window, const char* property, Atom type) const {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(other, window, atom(property), 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // Xlib hands over 32-bit items as longs, whatever the size of long. A missing property or
        // one of another type leaves the vector empty.
        if (format == 32)
            values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        XFree(data);
    }
    return values;
}

std::vector<MSG> cX11Test::take(UINT message) {
    std::vector<MSG> taken;
    for (const auto& msg : log)
        if (msg.message == message)
            taken.push_back(msg);
    // Drops the other kinds as well: a test that needs two kinds from one step reads `log` itself.
    log.clear();
    return taken;
}

}  // namespace host::x11test
