/*
 * Windows are made and changed through the host window calls, and the outcome is then read back
 * from the X server over the fixture's second connection, `other`. A test sets its paint proc or
 * hook, lets idle() bring the window system and the server into step, and then compares pixels,
 * properties, geometry or the cursor with worked-out values. Where `other` itself changes
 * something, XSync() makes the server carry it out before idle() runs, as requests on two
 * connections have no order between them.
 */
#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/window/cursors.h"
#include "host/window/focus.h"
#include "host/window/icons.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace host;
using host::x11test::cX11Test;

namespace {

// The child's 64 x 64 picture: four quadrants of their own colour.
constexpr std::uint32_t kQuadrants[] = {0xC81E1E, 0x1EC81E, 0x1E1EC8, 0xE6C828};

// Gives the bytes of an 8-bit property, or an empty string when the call fails, the property is
// missing or its type is another one, since the item count is then 0. The length of 1024 counts
// 32-bit units, so up to 4096 bytes are read.
std::string stringProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // Taking the length from count keeps the null bytes inside a value, which WM_CLASS has.
        text.assign(reinterpret_cast<const char*>(data), count);
        // Xlib allocates the data, so it is freed here even when it holds no items.
        XFree(data);
    }
    return text;
}

class cX11WindowsTest : public cX11Test {
protected:
    void paintQuadrants(HWND hwnd) {
        (void)takePaintArea(hwnd);
        // i % 2 is the column and i / 2 the row: i = 1 fills {32, 0, 64, 32} and i = 2 fills {0,
        // 32, 32, 64}. A point such as (40, 8) therefore has the colour kQuadrants[1].
        for (int i = 0; i < 4; ++i)
            fill(hwnd, RECT{(i % 2) * 32, (i / 2) * 32, (i % 2) * 32 + 32, (i / 2) * 32 + 32}, kQuadrants[i]);
    }
};

TEST_F(cX11WindowsTest, TheXWindowShowsTheBackBufferAndTheStylesHints) {
    // A 2 x 1 icon: opaque red, and green at half alpha (premultiplied).
    sIconPicture picture;
    picture.width = 2;
    picture.height = 1;
    // The second pixel tells the two alpha forms apart: green 0x80 at alpha 0x80 is full green
    // once the alpha is divided out, so the property checked below must hold 0x8000FF00.
    picture.pixels = {0xFFFF0000u, 0x80008000u};
    picture.mask = {0, 0};
    const HICON icon = createIconFromPicture(picture);
    const HWND top = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 300, 250}, nullptr, u"Präparat 1",
                          reinterpret_cast<std::uintptr_t>(icon));
    const HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 74, 74}, top);
    paintProcs[child] = [this](HWND hwnd) { paintQuadrants(hwnd); };
    // The child is already visible when its paint proc is stored, so a repaint is asked for to be
    // sure that the proc draws the picture.
    invalidateRect(child, nullptr, true);
    idle();
    const Window window = xWindow(top);
    // Stops the test here, because Xlib requests on window 0 would end in a BadWindow error, which
    // by default exits the whole process.
    ASSERT_NE(window, 0u);

    // Without a window manager the X window is the whole window rectangle.
    const auto& buffer = backBuffer(top);
    const auto shown = grab(window, RECT{0, 0, 200, 150});
    // The sizes must agree before the loop, which indexes both buffers by the length of one.
    ASSERT_EQ(shown.size(), buffer.size());
    for (std::size_t i = 0; i < shown.size(); i += 4) {
        // Blue, green and red; X has no alpha.
        ASSERT_EQ(std::memcmp(&shown[i], &buffer[i], 3), 0) << "pixel " << i / 4;
    }
    // The child's picture sits at its place in the client area.
    EXPECT_EQ(pixelAt(shown, 200, 10 + 40, 10 + 8), kQuadrants[1]);

    EXPECT_EQ(stringProperty(other, window, atom("_NET_WM_NAME"), atom("UTF8_STRING")), "Präparat 1");
    const std::string className = stringProperty(other, window, XA_WM_CLASS, XA_STRING);
    // WM_CLASS is two null-terminated strings, instance and class, of 8 bytes each. The length 16
    // is given because a std::string made from the literal alone would end at the first null.
    EXPECT_EQ(className, std::string("lumivor\0Lumivor\0", 16));
    EXPECT_EQ(cardinals(window, "_NET_WM_PID", XA_CARDINAL), std::vector<long>{getpid()});
    // Straight ARGB; Xlib hands 32-bit items back sign-extended.
    EXPECT_EQ(cardinals(window, "_NET_WM_ICON", XA_CARDINAL),
              (std::vector<long>{2, 1, static_cast<std::int32_t>(0xFFFF0000u), static_cast<std::int32_t>(0x8000FF00u)}));
    EXPECT_EQ(cardinals(window, "_NET_WM_WINDOW_TYPE", XA_ATOM),
              std::vector<long>{static_cast<long>(atom("_NET_WM_WINDOW_TYPE_NORMAL"))});

    // An owned dialog, modal while its owner is disabled.
    const HWND dialog = make(0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{150, 150, 250, 220}, top);
    enableWindow(top, false);
    idle();
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(other, xWindow(dialog), &owner));
    EXPECT_EQ(owner, window);
    EXPECT_TRUE(cardinals(xWindow(dialog), "_NET_WM_ICON", XA_CARDINAL).empty()) << "its class has no icon";
    EXPECT_EQ(cardinals(xWindow(dialog), "_NET_WM_WINDOW_TYPE", XA_ATOM),
              std::vector<long>{static_cast<long>(atom("_NET_WM_WINDOW_TYPE_DIALOG"))});
    EXPECT_EQ(cardinals(xWindow(dialog), "_NET_WM_STATE", XA_ATOM),
              std::vector<long>{static_cast<long>(atom("_NET_WM_STATE_MODAL"))});
    // Once mapped, the state is the window manager's to change: asked of it
    // through the root, where the second connection listens now.
    XSelectInput(other, DefaultRootWindow(other), SubstructureNotifyMask);
    // The selection must be in force at the server before the owner is enabled, or the message to
    // the root could pass unseen.
    XSync(other, False);
    enableWindow(top, true);
    idle();
    // The round trip brings events the server has already sent into Xlib's queue; False keeps them
    // there for the loop, where True would throw them away.
    XSync(other, False);
    bool askedToDrop = false;
    while (XPending(other) > 0) {
        XEvent event;
        XNextEvent(other, &event);
        // The type is tested first because xclient is one member of a union and means something
        // for a ClientMessage alone. In the message, l[0] is the action, 0 for remove, and l[1]
        // the state it concerns. The |= keeps a match while the rest of the queue is drained.
        askedToDrop |= event.type == ClientMessage && event.xclient.window == xWindow(dialog) &&
                       event.xclient.message_type == atom("_NET_WM_STATE") && event.xclient.data.l[0] == 0 &&
                       static_cast<Atom>(event.xclient.data.l[1]) == atom("_NET_WM_STATE_MODAL");
    }
    EXPECT_TRUE(askedToDrop);
    XSelectInput(other, DefaultRootWindow(other), NoEventMask);

    // A popup that does not activate is placed by us alone, without frame.
    const HWND popup = make(WS_EX_NOACTIVATE, WS_POPUP | WS_VISIBLE, RECT{400, 400, 480, 440}, top);
    idle();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(other, xWindow(popup), &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    const auto motif = cardinals(xWindow(popup), "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"));
    // The hints are flags, functions, decorations, input mode and status, so index 2 below is the
    // decorations; the size is asserted before it is read.
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[2], 0) << "no decorations without a caption";
}

TEST_F(cX11WindowsTest, AnExposedWindowComesBackFromItsBackBufferWithoutPainting) {
    const HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{50, 60, 114, 124});
    paintProcs[top] = [this](HWND hwnd) { paintQuadrants(hwnd); };
    invalidateRect(top, nullptr, true);
    idle();
    const Window window = xWindow(top);
    const auto before = grab(window, RECT{0, 0, 64, 64});
    // Another program (a window manager switching desktops) unmaps and maps it.
    XUnmapWindow(other, window);
    XSync(other, False);
    idle();
    // Reset after the unmapping has been handled, so that the count covers what the mapping
    // causes.
    paints = 0;
    XMapWindow(other, window);
    XSync(other, False);
    idle();
    EXPECT_EQ(paints, 0);
    const auto after = grab(window, RECT{0, 0, 64, 64});
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); i += 4)
        ASSERT_EQ(std::memcmp(&after[i], &before[i], 3), 0) << "pixel " << i / 4;
    // Comparing the two grabs would also pass if both were blank; (40, 40) lies in the last
    // quadrant and shows that the picture is really there.
    EXPECT_EQ(pixelAt(after, 64, 40, 40), kQuadrants[3]);
}

TEST_F(cX11WindowsTest, ANativeChildHasAnXWindowThatFollowsIt) {
    const HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250});
    const HWND view = make(0, WS_CHILD | WS_VISIBLE, RECT{20, 30, 84, 94}, top);
    ASSERT_TRUE(setNativeChild(view));
    // Asked for at once, as a swap chain does right after making its window.
    const auto native = nativeWindowHandle(view);
    EXPECT_EQ(native.display, display->connection());
    ASSERT_NE(native.window, 0u);
    idle();
    // X gives a window's position relative to its parent, so the result can be compared directly
    // with the view's rectangle inside the top window, without adding the top's 100, 100.
    const auto geometry = [&] {
        XWindowAttributes attributes;
        EXPECT_TRUE(XGetWindowAttributes(other, static_cast<Window>(native.window), &attributes));
        return attributes;
    };
    auto attributes = geometry();
    EXPECT_EQ((RECT{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height}),
              (RECT{20, 30, 84, 94}));
    // IsViewable needs the ancestors mapped as well, so this covers the top window too.
    EXPECT_EQ(attributes.map_state, IsViewable);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(other, static_cast<Window>(native.window), &root, &parent, &children, &count));
    // XQueryTree allocates the list of children, which has to be freed although just the parent is
    // of interest.
    XFree(children);
    EXPECT_EQ(parent, xWindow(top));

    setWindowPos(view, nullptr, 40, 10, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    idle();
    attributes = geometry();
    EXPECT_EQ((RECT{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height}),
              (RECT{40, 10, 140, 60}));
    showWindow(view, SW_HIDE);
    idle();
    // IsUnmapped says the native window itself was unmapped; one hidden merely by an unmapped
    // ancestor would be IsUnviewable.
    EXPECT_EQ(geometry().map_state, IsUnmapped);
}

TEST_F(cX11WindowsTest, ANativeChildThatTheServerExposesIsPaintedAgain) {
    const HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250});
    const HWND view = make(0, WS_CHILD | WS_VISIBLE, RECT{20, 30, 84, 94}, top);
    ASSERT_TRUE(setNativeChild(view));
    const auto native = static_cast<Window>(nativeWindowHandle(view).window);
    ASSERT_NE(native, 0u);
    RECT painted{};
    int viewPaints = 0;
    paintProcs[view] = [&](HWND hwnd) {
        const auto area = takePaintArea(hwnd);
        ASSERT_TRUE(area.has_value());
        painted = area->update;
        ++viewPaints;
    };
    idle();
    // Forgets the paints from making and showing the windows, so that the counts below belong to
    // the cover.
    viewPaints = 0;
    painted = {};
    // Only the server knows: another program covers part of the child and
    // goes, as a window passing over it would.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // Root coordinates: the top's origin, plus the view's place in it, plus an offset of 8, 16 in
    // the view. The cover at (128, 146), 24 x 20, thus hides {8, 16, 32, 36} of the view.
    const Window cover = XCreateWindow(other, DefaultRootWindow(other), 100 + 20 + 8, 100 + 30 + 16, 24, 20, 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(other, cover);
    XSync(other, False);
    idle();
    XDestroyWindow(other, cover);
    XSync(other, False);
    idle();
    // The count is not reset between covering and uncovering, so a paint caused by the cover's
    // arrival would fail this as well.
    EXPECT_EQ(viewPaints, 1);
    EXPECT_EQ(painted, (RECT{8, 16, 32, 36})) << "the uncovered area, in client coordinates";
}

TEST_F(cX11WindowsTest, TheCursorShownIsTheWindowSystemsPicture) {
    // An opaque 8 x 8 picture with its hot spot off the corner.
    std::vector<std::uint8_t> pixels;
    // Bytes run blue, green, red, alpha. Blue grows with x and green with y, so a mirrored or
    // transposed picture would not match; the largest value, 7 * 30 = 210, still fits a byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 30), 200, 255});
    const auto cursor = makeCustomCursor(8, 8, pixels, 3, 5);
    ASSERT_TRUE(cursor);
    const HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250});
    hooks[top] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_SETCURSOR)
            return std::nullopt;
        setCursor(cursor->handle);
        return LRESULT{1};
    };
    idle();
    // With the root as destination the position is absolute, and (150, 150) lies inside the top
    // window, whose hook then chooses the cursor.
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 150, 150);
    idle();
    XFixesCursorImage* shown = XFixesGetCursorImage(other);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 8);
    EXPECT_EQ(shown->height, 8);
    EXPECT_EQ(shown->xhot, 3);
    EXPECT_EQ(shown->yhot, 5);
    // Builds the ARGB word from the four bytes: i = 9 is x = 1, y = 1, with bytes 30, 30, 200,
    // 255, giving 0xFFC81E1E. At full alpha the premultiplied form is the same. XFixes stores
    // pixels as unsigned long, which may have 64 bits, hence the mask to 32.
    for (int i = 0; i < 64; ++i) {
        const auto* pixel = &pixels[static_cast<std::size_t>(i) * 4];
        const unsigned long expected = 0xFF000000ul | (static_cast<unsigned long>(pixel[2]) << 16) |
                                       (static_cast<unsigned long>(pixel[1]) << 8) | pixel[0];
        ASSERT_EQ(shown->pixels[i] & 0xFFFFFFFFul, expected) << "pixel " << i;
    }
    XFree(shown);
    // The hook hands out the cursor's handle, so it goes before the cursor does; a later
    // WM_SETCURSOR would otherwise set a destroyed one.
    hooks.erase(top);
    destroyCustomCursor(cursor->handle);
}

}  // namespace
