#include "platform/win32/cNativeUIApplication.h"

#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include <utility>

namespace zemUI {

cNativeUIApplication::cNativeUIApplication(std::vector<zemCore::cString> arguments)
    : zemCore::cNativeApplication(std::move(arguments)) {
    selectSystemTheme();
}

std::int32_t cNativeUIApplication::run() {
    return runMessageLoop();
}

cNativeUIApplication* getNativeUIApplication() {
    return dynamic_cast<cNativeUIApplication*>(zemCore::cNativeApplicationBase::getInstance());
}

}  // namespace zemUI
