/*
 * Keeps one state for the whole process, made on first use, whose mutex covers both the flag and
 * the record so that a toggle changes them together.
 */
#include "host/window/touchKeyboard.h"

#include <mutex>

namespace host {

namespace {
struct sTouchKeyboardState {
    std::mutex lock;
    bool showing = false;
    std::vector<std::string> record;
};

sTouchKeyboardState& touchKeyboard() {
    static sTouchKeyboardState state;
    return state;
}
}  // namespace

bool isTouchKeyboardShowing() {
    auto& state = touchKeyboard();
    std::lock_guard guard(state.lock);
    return state.showing;
}

void toggleTouchKeyboard() {
    auto& state = touchKeyboard();
    std::lock_guard guard(state.lock);
    state.showing = !state.showing;
    state.record.emplace_back(state.showing ? "shown" : "hidden");
}

std::vector<std::string> takeTouchKeyboardRecord() {
    auto& state = touchKeyboard();
    std::lock_guard guard(state.lock);
    std::vector<std::string> taken;
    // Swapping under the lock leaves an empty record behind, so no toggle is lost or handed out
    // twice.
    taken.swap(state.record);
    return taken;
}

}  // namespace host
