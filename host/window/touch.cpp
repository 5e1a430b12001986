/*
 * Keeps touch registration as a flag on the window and reads contact frames out of the message
 * system's table, all under that system's lock. A frame can be read repeatedly until its handle is
 * closed, which erases the entry, so a second close returns false.
 */
#include "host/window/touch.h"

#include "host/window/detail/cMessageSystem.h"

#include <algorithm>
#include <mutex>

namespace host {

using detail::messageSystem;

bool registerTouchWindow(HWND hwnd, std::uint32_t) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return false;
    window->touch = true;
    return true;
}

bool unregisterTouchWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return false;
    window->touch = false;
    return true;
}

bool isTouchWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr && window->touch;
}

bool getTouchInputInfo(HTOUCHINPUT input, UINT count, TOUCHINPUT* inputs) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto found = system.touchFrames.find(reinterpret_cast<std::uintptr_t>(input));
    if (found == system.touchFrames.end() || inputs == nullptr)
        return false;
    // The smaller of the two counts bounds the copy: with room for 10 and a frame of 2 contacts, 2
    // are written and the other 8 entries stay as they were.
    std::copy_n(found->second.begin(), std::min<std::size_t>(count, found->second.size()), inputs);
    return true;
}

bool closeTouchInputHandle(HTOUCHINPUT input) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.touchFrames.erase(reinterpret_cast<std::uintptr_t>(input)) > 0;
}

}  // namespace host
