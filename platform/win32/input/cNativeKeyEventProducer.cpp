#include "platform/win32/input/cNativeKeyEventProducer.h"

#include "platform/win32/input/detail/KeyboardModifiers.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/cComponent.h"
#include "ui/input/cKeyType.h"

#include "host/window/focus.h"
#include "host/window/messages.h"

#include <map>

namespace zemUI {

namespace {

constexpr host::WPARAM kDeleteVirtualKey = 0x2E;
constexpr KeyType kAltKey = 2;
constexpr KeyType kControlKey = 16;
constexpr KeyType kShiftKey = 63;

bool isModifierKey(KeyType key) {
    return key == kAltKey || key == kControlKey || key == kShiftKey;
}

ModifierFlags ownFlag(KeyType modifier) {
    switch (modifier) {
        case kAltKey: return AltModifier;
        case kControlKey: return ControlModifier;
        case kShiftKey: return ShiftModifier;
        default: return 0;
    }
}

// Which modifiers are down, for every producer: a press in one window and
// its repeat in another are one press.
std::map<KeyType, bool>& heldModifierKeys() {
    static std::map<KeyType, bool> held;
    return held;
}

}  // namespace

bool cNativeKeyEventProducer::handleMessage(const std::shared_ptr<cComponent>& component, host::UINT message,
                                            host::WPARAM wParam, host::LPARAM lParam) {
    switch (message) {
        case host::WM_KEYDOWN:
        case host::WM_SYSKEYDOWN:
            return keyPressed(component, wParam);
        case host::WM_KEYUP:
        case host::WM_SYSKEYUP: {
            const bool consumed = keyReleased(component, wParam);
            // The Delete key types nothing of its own; its release stands in,
            // with Delete's key type (its code is also the character ".").
            if (!consumed && message == host::WM_KEYUP && wParam == kDeleteVirtualKey)
                return typeCharacter(component, wParam, virtualKeyToKeyType(static_cast<std::int32_t>(wParam)));
            return consumed;
        }
        case host::WM_CHAR:
            return keyTyped(component, wParam, lParam);
        default:
            return false;
    }
}

bool cNativeKeyEventProducer::keyPressed(const std::shared_ptr<cComponent>& component, host::WPARAM virtualKey) {
    if (!component) return false;
    const auto code = static_cast<std::int32_t>(virtualKey);
    const KeyType key = virtualKeyToKeyType(code);
    const bool modifier = isModifierKey(key);
    if (modifier) {
        bool& held = heldModifierKeys()[key];
        if (held) return false;
        held = true;
    } else if (key == 0) {
        return false;
    }
    return dispatchKeyEvent(component, cKeyEvent(KeyEventKind::Pressed, code, modifier ? 0 : key, keyboardModifiers(),
                                                 mFromTextInput, component));
}

bool cNativeKeyEventProducer::keyTyped(const std::shared_ptr<cComponent>& component, host::WPARAM character,
                                       host::LPARAM keyData) {
    if (!component) return false;
    // The table holds characters' own codes, so a printable character finds
    // its own key type, never that of a key with the same virtual-key code.
    const KeyType key = keyTypeFromCode(static_cast<std::int32_t>(character));
    if (host::loWord(static_cast<host::WPARAM>(keyData)) != 0 && key == kShiftKey) return false;
    return typeCharacter(component, character, key);
}

bool cNativeKeyEventProducer::typeCharacter(const std::shared_ptr<cComponent>& component, host::WPARAM character,
                                            KeyType key) {
    return dispatchKeyEvent(component, cKeyEvent(KeyEventKind::Typed, static_cast<std::int32_t>(character), key,
                                                 keyboardModifiers(), mFromTextInput, component));
}

bool cNativeKeyEventProducer::keyReleased(const std::shared_ptr<cComponent>& component, host::WPARAM virtualKey) {
    if (!component) return false;
    const auto code = static_cast<std::int32_t>(virtualKey);
    const KeyType key = virtualKeyToKeyType(code);
    const bool modifier = isModifierKey(key);
    if (modifier) heldModifierKeys()[key] = false;
    if (!modifier && key == 0) return false;
    return dispatchKeyEvent(component, cKeyEvent(KeyEventKind::Released, code, modifier ? 0 : key, ownFlag(key),
                                                 mFromTextInput, component));
}

bool cNativeKeyEventProducer::dispatchKeyEvent(const std::shared_ptr<cComponent>& component, const cKeyEvent& event) {
    KeyEventAction result = mHook ? mHook(event) : KeyNotConsumed;
    if (result == KeyNotConsumed) result = component->fireKeyEvent(event, component);
    return result == KeyConsumed;
}

}  // namespace zemUI
