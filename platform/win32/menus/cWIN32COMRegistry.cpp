/*
 * Sends a key message straight to the registered windows that contain its target, one after
 * another, until one uses it. The caller learns from the answer whether the message still has to
 * be dispatched.
 */
#include "platform/win32/menus/cWIN32COMRegistry.h"

#include "ui/cNativeHandleAccessor.h"

#include "host/window/windows.h"

#include <utility>

namespace zemUI {
namespace {

constexpr host::UINT kLastKeyMessage = 0x0109;

}  // namespace

std::shared_ptr<cWIN32COMRegistry> cWIN32COMRegistry::instance() {
    static const auto registry = std::make_shared<cWIN32COMRegistry>();
    return registry;
}

void cWIN32COMRegistry::registerWindow(std::weak_ptr<cNativeHandleAccessor> window) {
    mWindows.push_back(std::move(window));
}

bool cWIN32COMRegistry::offerKeyMessage(const host::MSG& message) {
    if (message.message < host::WM_KEYDOWN || message.message > kLastKeyMessage) return false;
    for (const auto& entry : mWindows) {
        // The locked pointer keeps the accessor alive while its window handles the message.
        const auto accessor = entry.lock();
        if (!accessor) continue;
        const host::HWND window = accessor->getNativeHandle();
        // An accessor can be alive without a native window; it is passed over.
        if (window == nullptr || (window != message.hwnd && !host::isChild(window, message.hwnd))) continue;
        if (host::sendMessage(window, message.message, message.wParam, message.lParam) != 0) return true;
    }
    return false;
}

}  // namespace zemUI
