/*
 * Builds the modifier mask from the sign of each key state: the high bit marks a held key, the low
 * one a toggle.
 */
#include "platform/win32/input/detail/KeyboardModifiers.h"

#include "host/window/focus.h"

namespace zemUI {

ModifierFlags keyboardModifiers() {
    ModifierFlags flags = 0;
    if (host::getKeyState(host::VK_MENU) < 0) flags |= AltModifier;
    if (host::getKeyState(host::VK_CONTROL) < 0) flags |= ControlModifier;
    if (host::getKeyState(host::VK_SHIFT) < 0) flags |= ShiftModifier;
    return flags;
}

}  // namespace zemUI
