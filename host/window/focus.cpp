/*
 * Moves the activation, the focus and the mouse capture between windows, and answers questions
 * about keys and the cursor. The moving functions share one shape: they decide and change state
 * under the system's lock, let it go, and then send messages, because a window procedure may call
 * back into these functions. A procedure may also destroy windows, so activateWindow and setFocus
 * look their target up again before storing it. Focus follows activation: setFocus first activates
 * the top-level window, and losing the activation takes the focus along.
 */
#include "host/window/focus.h"

#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/activation.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include "host/process/threads.h"

#include <mutex>
#include <utility>

namespace host {

using detail::messageSystem;

namespace {

// The top-level windows of the calling thread, in z-order.
std::vector<HWND> ownTopLevels(detail::cMessageSystem& system) {
    std::vector<HWND> windows;
    const auto self = system.currentQueue();
    for (const HWND hwnd : system.topLevels())
        if (system.findWindow(hwnd)->owner == self)
            windows.push_back(hwnd);
    return windows;
}

}  // namespace

// The old window hears of the change first, then the state is switched, then the new window is
// told. No window is given the focus here; it is only taken from the old one. Null is answered
// both for a refused target and when no window was active, so callers that need to know must read
// the active window afterwards.
HWND detail::activateWindow(HWND target, WPARAM how) {
    auto& system = messageSystem();
    HWND previous = nullptr;
    HWND lostFocus = nullptr;
    std::vector<HWND> appWindows;
    {
        std::lock_guard held(system.lock);
        if (target != nullptr && !canActivate(system, target))
            return nullptr;
        previous = system.input.active;
        if (previous == target)
            return previous;
        // Gathered before the first message; the same list serves whichever WM_ACTIVATEAPP round
        // follows.
        appWindows = ownTopLevels(system);
    }
    if (previous != nullptr) {
        send(previous, WM_NCACTIVATE, 0, reinterpret_cast<LPARAM>(target));
        send(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(target));
        // Windows are told that the application is left only when the activation goes to none; a
        // move between two windows sends no WM_ACTIVATEAPP.
        if (target == nullptr)
            for (const HWND hwnd : appWindows)
                send(hwnd, WM_ACTIVATEAPP, 0, 0);
        {
            std::lock_guard held(system.lock);
            // Read only after the messages above, whose handlers may have moved the focus. It is
            // cleared before WM_KILLFOCUS goes out, so a handler calling getFocus gets null.
            if (system.input.focus != nullptr && system.isDescendant(previous, system.input.focus))
                lostFocus = std::exchange(system.input.focus, nullptr);
        }
        if (lostFocus != nullptr)
            send(lostFocus, WM_KILLFOCUS, 0, 0);
    }
    {
        std::lock_guard held(system.lock);
        // The messages above may have destroyed it (a popup that closes when
        // the focus leaves it): nothing is left to activate.
        if (target != nullptr && system.findWindow(target) == nullptr)
            target = nullptr;
        system.input.active = target;
        if (target != nullptr) {
            auto& order = system.topLevels();
            // Erased before it is inserted, so the window is listed once, now at the front of the
            // z-order.
            std::erase(order, target);
            order.insert(order.begin(), target);
            system.orderTopLevels();
        }
    }
    // Tested again because the target may have been dropped above; the activation then rests with
    // no window.
    if (target != nullptr) {
        if (previous == nullptr)
            for (const HWND hwnd : appWindows)
                send(hwnd, WM_ACTIVATEAPP, 1, 0);
        send(target, WM_NCACTIVATE, 1, reinterpret_cast<LPARAM>(previous));
        send(target, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
    }
    return previous;
}

// What the window holds is noted in one go under the lock and given up afterwards, since each step
// sends messages. The successor is picked while the window still has its place among the others.
void detail::leaveInputOf(HWND hwnd) {
    auto& system = messageSystem();
    bool releasing = false;
    bool wasActive = false;
    bool hadFocus = false;
    HWND next = nullptr;
    {
        std::lock_guard held(system.lock);
        releasing = system.input.capture != nullptr && system.isDescendant(hwnd, system.input.capture);
        wasActive = system.input.active == hwnd;
        hadFocus = system.input.focus != nullptr && system.isDescendant(hwnd, system.input.focus);
        if (wasActive)
            next = nextToActivate(system, hwnd);
    }
    if (releasing)
        releaseCapture();
    // activateWindow already takes the focus from the window it deactivates, so the separate step
    // is for a window that holds the focus without being active, such as a child about to go.
    if (wasActive)
        activateWindow(next, WA_ACTIVE);
    else if (hadFocus)
        setFocus(nullptr);
}

// Null takes the focus away and leaves the activation as it is. A null answer can mean a refusal
// or that no window had the focus before.
HWND setFocus(HWND hwnd) {
    auto& system = messageSystem();
    HWND root = nullptr;
    bool activate = false;
    {
        std::lock_guard held(system.lock);
        if (hwnd != nullptr) {
            if (system.findWindow(hwnd) == nullptr || !system.isEnabledWindow(hwnd))
                return nullptr;
            root = system.rootOf(hwnd);
            if (system.findWindow(root)->messageOnly)
                return nullptr;
            activate = system.input.active != root;
            if (activate && !detail::canActivate(system, root))
                return nullptr;
        }
    }
    // This must come before the focus is read: the activation messages can themselves move the
    // focus or destroy the window, which is why both are looked at afresh below.
    if (activate)
        detail::activateWindow(root, WA_ACTIVE);
    HWND previous = nullptr;
    {
        std::lock_guard held(system.lock);
        if (hwnd != nullptr && system.findWindow(hwnd) == nullptr)
            return nullptr;
        previous = system.input.focus;
        // Also met when a handler focused this window during the activation; its messages have
        // then been sent already, and the window itself is answered.
        if (previous == hwnd)
            return previous;
        // Stored before the messages, so getFocus names the new window even while the old one
        // handles WM_KILLFOCUS.
        system.input.focus = hwnd;
    }
    if (previous != nullptr)
        detail::send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd != nullptr)
        detail::send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND getFocus() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.input.focus;
}

HWND setActiveWindow(HWND hwnd) {
    HWND root = nullptr;
    {
        auto& system = messageSystem();
        std::lock_guard held(system.lock);
        // A child stands for its top-level window. Null passes through as a request to activate
        // none, while a handle without a root is turned away.
        root = system.rootOf(hwnd);
        if (hwnd != nullptr && root == nullptr)
            return nullptr;
    }
    return detail::activateWindow(root, WA_ACTIVE);
}

bool setForegroundWindow(HWND hwnd) {
    if (!isWindow(hwnd))
        return false;
    setActiveWindow(hwnd);
    // Read back instead of trusting the answer of setActiveWindow, where null does not tell a
    // refusal from success.
    return getActiveWindow() == getAncestor(hwnd, GA_ROOT);
}

HWND getActiveWindow() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.input.active;
}

HWND getForegroundWindow() {
    return getActiveWindow();
}

HWND setCapture(HWND hwnd) {
    auto& system = messageSystem();
    HWND previous = nullptr;
    {
        std::lock_guard held(system.lock);
        if (system.findWindow(hwnd) == nullptr)
            return nullptr;
        previous = std::exchange(system.input.capture, hwnd);
    }
    // Capturing again for the same window changes nothing and sends nothing.
    if (previous != nullptr && previous != hwnd)
        detail::send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

bool releaseCapture() {
    auto& system = messageSystem();
    HWND previous = nullptr;
    {
        std::lock_guard held(system.lock);
        // Emptied before the message, so a handler of WM_CAPTURECHANGED that calls releaseCapture
        // again finds no capture and the calls do not recurse.
        previous = std::exchange(system.input.capture, nullptr);
    }
    if (previous != nullptr)
        detail::send(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND getCapture() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.input.capture;
}

bool trackMouseEvent(const TRACKMOUSEEVENT& track) {
    auto& system = messageSystem();
    bool leftAlready = false;
    bool nonClient = false;
    {
        std::lock_guard held(system.lock);
        if (system.findWindow(track.hwndTrack) == nullptr || (track.dwFlags & TME_LEAVE) == 0)
            return false;
        if ((track.dwFlags & TME_CANCEL) != 0) {
            // Only the window's own request is withdrawn; cancelling when another window is
            // tracked still answers true.
            if (system.input.tracking == track.hwndTrack)
                system.input.tracking = nullptr;
            return true;
        }
        nonClient = (track.dwFlags & TME_NONCLIENT) != 0;
        // If the mouse is not over the window, no later leave could be noticed. The message is
        // then posted at once and no tracking is recorded.
        leftAlready = system.input.underMouse != track.hwndTrack;
        if (!leftAlready) {
            system.input.tracking = track.hwndTrack;
            system.input.trackingNonClient = nonClient;
        }
    }
    if (leftAlready)
        postMessage(track.hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return true;
}

// Answers whether the window was disabled before, not whether the call succeeded; false is also
// the answer for an invalid handle.
bool enableWindow(HWND hwnd, bool enable) {
    auto& system = messageSystem();
    bool wasDisabled = false;
    bool dropFocus = false;
    bool dropCapture = false;
    {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return false;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Already in the wanted state: enabling an enabled window compares false with false and
        // returns without WM_ENABLE.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable) {
            window->style &= ~WS_DISABLED;
        } else {
            // Set before the focus is dropped, so the window already counts as disabled while
            // WM_KILLFOCUS is handled.
            window->style |= WS_DISABLED;
            dropFocus = system.input.focus != nullptr && system.isDescendant(hwnd, system.input.focus);
            dropCapture = system.input.capture != nullptr && system.isDescendant(hwnd, system.input.capture);
        }
    }
    if (dropFocus)
        setFocus(nullptr);
    if (dropCapture)
        releaseCapture();
    detail::send(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool isWindowEnabled(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    // Looks at the window's own style only; a disabled parent makes no difference here.
    return window != nullptr && (window->style & WS_DISABLED) == 0;
}

std::int16_t getKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto key = static_cast<std::size_t>(virtualKey);
    // A thread without a queue took no key message: nothing is down for it.
    const auto queue = system.findQueue(currentThreadId());
    if (!queue)
        return 0;
    // The high bit makes the result negative: a key that is down gives -32768, and -32767 if it is
    // toggled as well.
    return static_cast<std::int16_t>((queue->keyDown[key] ? 0x8000 : 0) | (queue->keyToggled[key] ? 1 : 0));
}

std::int16_t getAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // Comes from the shared input state, not the calling thread's queue, so it works for a thread
    // without one; the toggle bit is not reported.
    return static_cast<std::int16_t>(system.input.keyDown[static_cast<std::size_t>(virtualKey)] ? 0x8000 : 0);
}

bool getCursorPos(POINT& point) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    point = system.input.cursor;
    return true;
}

std::uintptr_t setCursor(std::uintptr_t cursor) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // Swapped under the lock, so the caller gets exactly the cursor it replaced and can put it
    // back.
    return std::exchange(system.input.shownCursor, cursor);
}

std::uintptr_t getCursor() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.input.shownCursor;
}

}  // namespace host
