#include "ui/input/TouchKeyboard.h"

#include "system/cWIN32WMIQuery.h"

#include "host/window/touchKeyboard.h"

namespace zemUI {

void showTouchKeyboard() {
    // The invocation interface only toggles: asking a shown keyboard would
    // hide it.
    if (!host::isTouchKeyboardShowing()) host::toggleTouchKeyboard();
}

void hideTouchKeyboard() {
    if (host::isTouchKeyboardShowing()) host::toggleTouchKeyboard();
}

int hasHardwareKeyboard() {
    zemUtilities::cWIN32WMIQuery query;
    query.initialize();
    return static_cast<int>(
        query.execute(zemCore::cString("select * from Win32_Keyboard"), zemCore::cString("DeviceID")).size());
}

}  // namespace zemUI
