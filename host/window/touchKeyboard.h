#pragma once

#include <string>
#include <vector>

// The system's touch keyboard as its invocation interface reaches it: one
// toggle that shows a hidden keyboard and hides a shown one. No desktop here
// offers an on-screen keyboard, so the layer only keeps whether it would be
// showing and records each toggle for tests. Any thread; one lock.
namespace host {

[[nodiscard]] bool isTouchKeyboardShowing();
void toggleTouchKeyboard();
// "shown" or "hidden" per toggle since the last take, oldest first.
[[nodiscard]] std::vector<std::string> takeTouchKeyboardRecord();

}  // namespace host
