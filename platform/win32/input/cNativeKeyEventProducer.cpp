#include "platform/win32/input/cNativeKeyEventProducer.h"

#include "platform/win32/input/detail/KeyboardModifiers.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/cComponent.h"
#include "ui/input/cKeyType.h"

#include "host/window/focus.h"
#include "host/window/messages.h"

namespace zemUI {

namespace {

bool isModifierKey(std::int32_t virtualKey) {
    return virtualKey == host::VK_MENU || virtualKey == host::VK_CONTROL || virtualKey == host::VK_SHIFT;
}

}  // namespace

bool cNativeKeyEventProducer::handleMessage(const std::shared_ptr<cComponent>& component, host::UINT message,
                                            host::WPARAM wParam) {
    if (!component) return false;
    switch (message) {
        case host::WM_KEYDOWN:
        case host::WM_SYSKEYDOWN:
        case host::WM_KEYUP:
        case host::WM_SYSKEYUP: {
            const auto virtualKey = static_cast<std::int32_t>(wParam);
            const bool down = message == host::WM_KEYDOWN || message == host::WM_SYSKEYDOWN;
            KeyType keyType = virtualKeyToKeyType(virtualKey);
            if (isModifierKey(virtualKey)) {
                if (down && !mHeldModifiers.insert(virtualKey).second) return false;
                if (!down) mHeldModifiers.erase(virtualKey);
                keyType = 0;
            } else if (keyType == 0) {
                return false;
            }
            return dispatch(component, cKeyEvent(down ? KeyEventKind::Pressed : KeyEventKind::Released, virtualKey,
                                                 keyType, keyboardModifiers(), mFromTextInput, component));
        }
        case host::WM_CHAR: {
            const auto unit = static_cast<std::int32_t>(wParam);
            return dispatch(component, cKeyEvent(KeyEventKind::Typed, unit, keyTypeFromCode(unit), keyboardModifiers(),
                                                 mFromTextInput, component));
        }
        default:
            return false;
    }
}

bool cNativeKeyEventProducer::dispatch(const std::shared_ptr<cComponent>& component, const cKeyEvent& event) {
    KeyEventAction result = mHook ? mHook(event) : KeyNotConsumed;
    if (result == KeyNotConsumed) result = component->fireKeyEvent(event, component);
    return result == KeyConsumed;
}

}  // namespace zemUI
