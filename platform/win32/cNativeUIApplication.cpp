#include "platform/win32/cNativeUIApplication.h"

namespace zemUI {

std::int32_t cNativeUIApplication::run() {
    return runMessageLoop();
}

cNativeUIApplication* getNativeUIApplication() {
    return dynamic_cast<cNativeUIApplication*>(zemCore::cNativeApplicationBase::getInstance());
}

}  // namespace zemUI
