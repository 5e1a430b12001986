#include "platform/win32/SystemTheme.h"

#include "ui/overlay/cOverlayControlWindowsTheme.h"

namespace zemUI {

std::shared_ptr<cOverlayControlTheme> currentOverlayTheme() {
    static const std::shared_ptr<cOverlayControlTheme> theme = copySystemTheme();
    return theme;
}

}  // namespace zemUI
