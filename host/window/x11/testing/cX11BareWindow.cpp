/*
 * Opens an X connection with one mapped window and lends the connection to the native display code
 * until the destructor takes it back.
 */
#include "host/window/x11/testing/cX11BareWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host::testing {

cX11BareWindow::cX11BareWindow(const std::string& displayName, int width, int height) {
    Display* connection = XOpenDisplay(displayName.c_str());
    // On failure the window stays 0, so isOpen gives false and the destructor has nothing to undo.
    if (connection == nullptr) return;
    mConnection = connection;
    const int screen = DefaultScreen(connection);
    const Window window = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(connection, window);
    // Waits until the server has made the window, before the connection is handed on.
    XSync(connection, False);
    mWindow = window;
    mVisual = static_cast<std::uint32_t>(XVisualIDFromVisual(DefaultVisual(connection, screen)));
    setNativeDisplayConnection(connection);
}

void cX11BareWindow::sync() const {
    if (mConnection != nullptr) XSync(static_cast<Display*>(mConnection), False);
}

cX11BareWindow::~cX11BareWindow() {
    auto* connection = static_cast<Display*>(mConnection);
    if (connection == nullptr) return;
    // Withdrawn before closing, so that nobody picks up a dead connection.
    setNativeDisplayConnection(nullptr);
    if (mWindow != 0) XDestroyWindow(connection, mWindow);
    XCloseDisplay(connection);
}

}  // namespace host::testing
