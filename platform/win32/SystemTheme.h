#pragma once

#include <memory>

namespace zemUI {

class cOverlayControlTheme;

// A copy of the Windows overlay theme of the user's app mode (dark or
// light, as appsUseLightTheme reads it), made on first use and handed out
// to every later caller: the colours the native panels and widgets take.
// Main thread only.
[[nodiscard]] std::shared_ptr<cOverlayControlTheme> currentOverlayTheme();

// Drops the copy, so that the next call copies the theme of that moment;
// for tests that picture both app modes in one process.
void forgetOverlayTheme();

}  // namespace zemUI
