/*
 * Keeps one shared copy of the overlay theme, made on first request; forgetting it drops only this
 * reference, so earlier callers keep the theme they hold.
 */
#include "platform/win32/SystemTheme.h"

#include "ui/overlay/cOverlayControlWindowsTheme.h"

namespace zemUI {

namespace {

std::shared_ptr<cOverlayControlTheme>& overlayTheme() {
    static std::shared_ptr<cOverlayControlTheme> theme;
    return theme;
}

}  // namespace

std::shared_ptr<cOverlayControlTheme> currentOverlayTheme() {
    auto& theme = overlayTheme();
    if (!theme)
        theme = copySystemTheme();
    return theme;
}

void forgetOverlayTheme() {
    overlayTheme().reset();
}

}  // namespace zemUI
