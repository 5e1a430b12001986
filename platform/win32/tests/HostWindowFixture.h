#pragma once

// What the window system's peer tests share: a plain host top-level on the
// headless display with a root container handed to it, and probes of the
// pixels and points of the windows under it.

#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/cComponent.h"
#include "ui/cNativePeerFactory.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "SnapshotFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace zemUITest {

// Registers the plain host class of the name once per run; whether it is
// there to make windows of.
inline bool registerHostClass(const std::u16string& name, std::uintptr_t background = 0) {
    static std::set<std::u16string> registered;
    if (registered.contains(name)) return true;
    host::WNDCLASSEXW windowClass;
    windowClass.lpszClassName = name;
    windowClass.lpfnWndProc = &host::defWindowProc;
    windowClass.hbrBackground = background;
    if (host::registerClassEx(windowClass) == 0) return false;
    registered.insert(name);
    return true;
}

// A visible popup of the class at the screen rectangle; null when the class
// cannot be registered or the window made.
inline host::HWND makeHostTopLevel(const std::u16string& className, int x, int y, int width, int height,
                                   std::uintptr_t background = 0) {
    const bool registered = registerHostClass(className, background);
    EXPECT_TRUE(registered);
    if (!registered) return nullptr;
    const host::HWND top = host::createWindowEx(0, className, u"", host::WS_POPUP | host::WS_VISIBLE, x, y, width,
                                                height, nullptr, 0, nullptr);
    EXPECT_NE(top, nullptr);
    return top;
}

// Gives the root its peer and the top-level as the window it draws into.
inline void hostRoot(zemUI::cComponent& root, host::HWND top) {
    root.ensurePeerIfMissing();
    dynamic_cast<zemUI::cWIN32Component&>(*root.getPeer()).setHostWindow(top);
}

// Takes the tree off the display and the top-level away, and puts back the
// peer factory the tests found.
inline void closeHostRoot(zemUI::cComponent& root, host::HWND top, host::cHeadlessDisplay& display) {
    root.setDisplayable(false);
    host::destroyWindow(top);
    display.runUntilIdle();
    zemUI::installNativePeerFactory(nullptr);
}

// The point of a window's client area on the screen.
inline host::POINT screenPoint(host::HWND window, int x, int y) {
    host::POINT point{x, y};
    EXPECT_TRUE(host::clientToScreen(window, point));
    return point;
}

// The colour of a snapshot's pixel (blue, green, red, alpha in memory).
inline host::COLORREF pixelAt(const host::sSnapshot& snapshot, int x, int y) {
    const std::uint8_t* pixel = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
    return host::rgb(pixel[2], pixel[1], pixel[0]);
}

// A window's rectangle in its parent's client coordinates.
inline host::RECT rectInParent(host::HWND window) {
    host::RECT rect;
    EXPECT_TRUE(host::getWindowRect(window, rect));
    host::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    (void)host::mapWindowPoints(nullptr, host::getParent(window), corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace zemUITest
