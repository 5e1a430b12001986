#include "platform/win32/windows/WindowDpi.h"

#include "host/window/monitors.h"

namespace zemUI {

unsigned getWindowDpi(host::HWND window) {
    return host::getDpiForWindow(window);
}

}  // namespace zemUI
