/*
 * Acts on an X server from a connection of its own, as a second program would: it poses as a
 * window manager or waits for one, finds and measures windows, takes screenshots, watches for
 * changes and clicks. Requests that others must see are followed by XSync, so the server has
 * handled them when the method returns. The waiting methods share the connection's event queue and
 * discard events they don't want, so they can't run side by side on one object.
 */
#include "host/window/x11/testing/cX11TestClient.h"

#include "host/window/x11/cX11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <cairo.h>
#include <cstring>
#include <poll.h>

namespace host::testing {

namespace {

Display* xDisplay(void* connection) { return static_cast<Display*>(connection); }

}  // namespace

// A failed opening leaves the connection null. The destructor accepts that, but the methods that
// use the connection need it open.
cX11TestClient::cX11TestClient(const std::string& displayName) : mConnection(XOpenDisplay(displayName.c_str())) {}

cX11TestClient::~cX11TestClient() {
    if (mConnection == nullptr)
        return;
    if (mDamage != 0)
        XDamageDestroy(xDisplay(mConnection), static_cast<Damage>(mDamage));
    XCloseDisplay(xDisplay(mConnection));
}

// Leaves the marks by which programs recognise a window manager, without managing anything. The
// check window has to name itself in the same property as the root does, which tells a live
// manager from a leftover of a dead one. It is never mapped and lasts as long as this connection.
void cX11TestClient::announceFrameDrawingWindowManager() {
    Display* const other = xDisplay(mConnection);
    const Window root = DefaultRootWindow(other);
    const Window check = XCreateSimpleWindow(other, root, -10, -10, 1, 1, 0, 0, 0);
    XChangeProperty(other, root, XInternAtom(other, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(other, check, XInternAtom(other, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    const Atom supported[] = {XInternAtom(other, "_NET_WM_FRAME_DRAWN", False),
                              XInternAtom(other, "_NET_WM_FRAME_TIMINGS", False),
                              XInternAtom(other, "_NET_WM_SYNC_REQUEST", False)};
    XChangeProperty(other, root, XInternAtom(other, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 3);
    XSync(other, False);
}

bool cX11TestClient::waitForWindowManager(std::chrono::milliseconds timeout) {
    Display* const other = xDisplay(mConnection);
    const Window root = DefaultRootWindow(other);
    const Atom check = XInternAtom(other, "_NET_SUPPORTING_WM_CHECK", False);
    // Selected before the property is first read. An announcement between the reading and the wait
    // then still produces an event; in the other order it could be missed until the timeout.
    XSelectInput(other, root, PropertyChangeMask);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool announced = XGetWindowProperty(other, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                                  &after, &data) == Success &&
                               count == 1;
        if (data != nullptr)
            XFree(data);
        if (announced)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd connection{ConnectionNumber(other), POLLIN, 0};
        // Events Xlib has already read no longer make the socket readable, so polling with some in
        // the queue could sleep although there is news.
        if (XPending(other) == 0)
            poll(&connection, 1, static_cast<int>(left.count()));
        // What the events say doesn't matter: they only wake the loop, which reads the property
        // again.
        while (XPending(other) > 0) {
            XEvent event;
            XNextEvent(other, &event);
        }
    }
    XSelectInput(other, root, NoEventMask);
    XSync(other, False);
    return std::chrono::steady_clock::now() < deadline;
}

// Gives position on the screen and size. XGetGeometry places a window relative to its parent,
// which may be a manager's frame, so x and y are replaced by the window's origin translated to the
// root. Any failure gives four zeros.
std::array<int, 4> cX11TestClient::placeOf(std::uintptr_t window) const {
    Display* const other = xDisplay(mConnection);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    Window child = 0;
    if (XGetGeometry(other, static_cast<Window>(window), &root, &x, &y, &width, &height, &border, &depth) == 0 ||
        XTranslateCoordinates(other, static_cast<Window>(window), root, 0, 0, &x, &y, &child) == 0)
        return {0, 0, 0, 0};
    return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

// Goes down from the root one level at a time, asking which child of the current window holds the
// point, for instance root, frame, client, native child. It returns the deepest one, or the root
// where no window lies.
std::uintptr_t cX11TestClient::windowAt(int x, int y) const {
    Display* const other = xDisplay(mConnection);
    const Window root = DefaultRootWindow(other);
    Window at = root;
    for (;;) {
        int inX = 0;
        int inY = 0;
        Window child = 0;
        // Only mapped children are found, so a hidden window never stands in the way.
        if (XTranslateCoordinates(other, root, at, x, y, &inX, &inY, &child) == 0 || child == 0)
            return at;
        at = child;
    }
}

namespace {

// The rectangle of `window` as the screen shows it.
sWindowShot grabRectangle(Display* other, Window window, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    XImage* image = XGetImage(other, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    sWindowShot shot{width, height, {}};
    shot.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // The server's own layout is already BGRX at 24 and 32 bits deep: rows
    // copied whole, which the benchmarks' screenshot watchers need to keep
    // up with a program's frames.
    const bool bgrx = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = &shot.pixels[static_cast<std::size_t>(row) * width * 4];
        if (bgrx) {
            // Copied row by row because the image's rows may be longer than width * 4 bytes.
            std::memcpy(out, image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line,
                        static_cast<std::size_t>(width) * 4);
            // The server doesn't define the fourth byte at 24 bits deep, so it is set to make
            // shots comparable.
            for (int column = 0; column < width; ++column)
                out[column * 4 + 3] = 0xFF;
            continue;
        }
        // The slow path lets Xlib deal with byte order and pixel size, but it still expects eight
        // bits a colour with blue lowest: 0x112233 is stored as 33 22 11 FF.
        for (int column = 0; column < width; ++column, out += 4) {
            const unsigned long pixel = XGetPixel(image, column, row);
            out[0] = pixel & 0xFF;
            out[1] = (pixel >> 8) & 0xFF;
            out[2] = (pixel >> 16) & 0xFF;
            out[3] = 0xFF;
        }
    }
    XDestroyImage(image);
    return shot;
}

}  // namespace

sWindowShot cX11TestClient::grab(std::uintptr_t window) const {
    if (window == 0)
        return {};
    Display* const other = xDisplay(mConnection);
    // Starts as zeros, so a query that fails leaves a size of 0 by 0 and the result is an empty
    // shot.
    XWindowAttributes attributes{};
    XGetWindowAttributes(other, static_cast<Window>(window), &attributes);
    return grabRectangle(other, static_cast<Window>(window), 0, 0, attributes.width, attributes.height);
}

sWindowShot cX11TestClient::grabScreenArea(int x, int y, int width, int height) const {
    Display* const other = xDisplay(mConnection);
    return grabRectangle(other, DefaultRootWindow(other), x, y, width, height);
}

sWindowShot cX11TestClient::grabScreen() const {
    return grab(DefaultRootWindow(xDisplay(mConnection)));
}

// The watch is made on the first call and kept, so a change between two calls ends the second at
// once. Returns false on timeout or if the server lacks the damage extension.
bool cX11TestClient::waitForScreenChange(std::chrono::milliseconds timeout) {
    Display* const other = xDisplay(mConnection);
    if (mDamage == 0) {
        int error = 0;
        if (!XDamageQueryExtension(other, &mDamageEvent, &error))
            return false;
        mDamage = XDamageCreate(other, DefaultRootWindow(other), XDamageReportNonEmpty);
        XSync(other, False);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(other) > 0) {
            XEvent event;
            XNextEvent(other, &event);
            if (event.type == mDamageEvent + XDamageNotify) {
                // The server reports nothing more while the damage stays
                // non-empty, so the events queued so far are stale: dropped
                // first, then everything damaged so far is taken, so that
                // the next change sends the next wait its event. Dropping
                // after taking could drop that event and leave the watch
                // deaf for good.
                XSync(other, False);
                while (XPending(other) > 0)
                    XNextEvent(other, &event);
                XDamageSubtract(other, static_cast<Damage>(mDamage), None, None);
                // No reply is awaited here, so without the flush the subtraction could stay in
                // Xlib's buffer and the server would go on reporting nothing.
                XFlush(other);
                return true;
            }
        }
        // Worked out anew on each round, since unrelated events can end the poll early and must
        // not extend the whole wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(other), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
        XEventsQueued(other, QueuedAfterReading);
    }
}

// The server treats these events like those of a real mouse, so grabs and the window manager take
// part. On return the server has processed them, but the program clicked may not have handled them
// yet.
bool cX11TestClient::click(int x, int y) {
    Display* const other = xDisplay(mConnection);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(other, &event, &error, &major, &minor))
        return false;
    XTestFakeMotionEvent(other, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(other, 1, True, CurrentTime);
    XTestFakeButtonEvent(other, 1, False, CurrentTime);
    XSync(other, False);
    return true;
}

// Provokes an X error on the display's own connection by mapping an id meant to name no window.
// Errors arrive later than their requests, so the XSync brings it in before the method returns.
void cX11TestClient::causeErrorOn(const cX11Display& display) {
    Display* const own = xDisplay(display.connection());
    XMapWindow(own, 0x7FFFFFF);
    XSync(own, False);
}

bool writePng(const sWindowShot& shot, const std::string& path) {
    // Cairo takes the rows as writable; the shot is the caller's and stays as it is.
    std::vector<std::uint8_t> copy = shot.pixels;
    // The surface uses the copy's memory and doesn't own it, so it is destroyed before the copy
    // goes out of scope. Cairo ignores the fourth byte in this format. A surface that couldn't be
    // made carries its error into the write, which then gives false.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(copy.data(), CAIRO_FORMAT_RGB24, shot.width, shot.height, shot.width * 4);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace host::testing
