#include "host/window/x11/detail/sX11State.h"

#include "host/window/focus.h"
#include "host/window/menuDisplay.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace host::x11 {

namespace {

// The top-level windows of the display's thread, topmost first.
std::vector<HWND> ownTopLevels(const sX11State& state) {
    std::vector<HWND> windows;
    enumWindows([&](HWND hwnd) {
        if (getWindowThreadId(hwnd) == state.thread)
            windows.push_back(hwnd);
        return true;
    });
    return windows;
}

bool anyButtonDown() {
    return std::ranges::any_of(std::array{VK_LBUTTON, VK_RBUTTON, VK_MBUTTON},
                               [](int button) { return getAsyncKeyState(button) < 0; });
}

void syncStacking(sX11State& state, const std::vector<HWND>& order) {
    std::vector<Window> stacking;
    for (const HWND hwnd : order)
        if (const auto top = state.tops.find(hwnd); top != state.tops.end() && top->second.mapped)
            stacking.push_back(top->second.window);
    if (stacking == state.stacking)
        return;
    if (stacking.size() > 1)
        XRestackWindows(state.display, stacking.data(), static_cast<int>(stacking.size()));
    state.stacking = std::move(stacking);
}

void syncActivation(sX11State& state) {
    const HWND active = getActiveWindow();
    if (active == state.knownActive)
        return;
    const auto top = state.tops.find(active);
    if (top == state.tops.end() || top->second.overrideRedirect) {
        state.knownActive = active;
        return;
    }
    // The focus can only go to a window the server shows: asked again once
    // it does.
    if (!top->second.viewable)
        return;
    state.knownActive = active;
    // A window manager moves the focus on the request; without one, the
    // focus is ours to set.
    // Raised by the restacking: activation raised it in the window system.
    state.sendRootMessage(top->second.window, state.atoms.netActiveWindow, 1, static_cast<long>(state.lastUserTime),
                          0);
    XSetInputFocus(state.display, top->second.window, RevertToParent, CurrentTime);
}

// While a window holds the capture with a button down, the pointer is
// grabbed for it, so a drag that leaves the window keeps its moves; so
// while a menu is tracked, so that a press anywhere reaches it.
void syncCapture(sX11State& state) {
    const HWND capture = getCapture();
    const bool wanted = capture != nullptr && (anyButtonDown() || isMenuTracked());
    if (wanted == state.grabbed)
        return;
    if (!wanted) {
        XUngrabPointer(state.display, state.lastUserTime);
        state.grabbed = false;
        return;
    }
    const auto top = state.tops.find(getAncestor(capture, GA_ROOT));
    if (top == state.tops.end() || !top->second.mapped)
        return;
    state.grabbed = XGrabPointer(state.display, top->second.window, False,
                                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                 GrabModeAsync, None, None, state.lastUserTime) == GrabSuccess;
}

}  // namespace

void flush(sX11State& state) {
    const auto order = ownTopLevels(state);
    for (const HWND hwnd : order) {
        auto& top = state.tops[hwnd];
        top.hwnd = hwnd;
        state.syncTop(top, isWindowVisible(hwnd));
        if (top.window != 0)
            state.syncChildren(top);
    }
    for (auto top = state.tops.begin(); top != state.tops.end();) {
        if (std::find(order.begin(), order.end(), top->first) == order.end()) {
            if (top->second.window != 0)
                state.destroyTop(top->second);
            top = state.tops.erase(top);
        } else {
            ++top;
        }
    }
    syncStacking(state, order);
    syncActivation(state);
    syncCapture(state);
    syncCursor(state);
    state.clipboard->sync();

    std::map<HWND, RECT> dirty;
    {
        std::lock_guard held(state.dirtyLock);
        dirty.swap(state.dirty);
    }
    for (const auto& [hwnd, area] : dirty)
        if (const auto top = state.tops.find(hwnd); top != state.tops.end() && top->second.mapped)
            state.present(top->second, area);
    XFlush(state.display);
}

}  // namespace host::x11
