#pragma once

#include "ui/input/InputEventTypes.h"
#include "ui/input/cKeyType.h"

#include <cstdint>
#include <memory>

namespace zemUI {

class cComponent;

// One key input of a component: a press, a release or a typed character.
// Made by the component's native peer, copied freely, main thread.
class cKeyEvent {
public:
    // rawCode: the platform's virtual-key code of a press or release, the
    // character of a typed event. keyType: 0 when the key has none, and for
    // Alt, Control and Shift themselves. fromTextInput: the source's peer is a
    // text field, so listeners that take plain keys as commands leave it.
    // source: the component whose producer fires it (shared).
    cKeyEvent(KeyEventKind action, std::int32_t rawCode, KeyType keyType, ModifierFlags modifiers,
              bool fromTextInput, std::shared_ptr<cComponent> source);
    cKeyEvent(const cKeyEvent&) = default;
    cKeyEvent& operator=(const cKeyEvent&) = default;
    virtual ~cKeyEvent();

    KeyEventKind action() const { return mAction; }
    std::int32_t rawCode() const { return mRawCode; }
    KeyType keyType() const { return mKeyType; }
    ModifierFlags modifiers() const { return mModifiers; }
    bool isAltDown() const { return (mModifiers & AltModifier) != 0; }
    bool isFourthModifierDown() const { return (mModifiers & FourthModifier) != 0; }
    bool isControlDown() const { return (mModifiers & ControlModifier) != 0; }
    bool isShiftDown() const { return (mModifiers & ShiftModifier) != 0; }
    bool isFromTextInput() const { return mFromTextInput; }
    const std::shared_ptr<cComponent>& source() const { return mSource; }

private:
    KeyEventKind mAction;
    std::int32_t mRawCode;
    KeyType mKeyType;
    ModifierFlags mModifiers;
    bool mFromTextInput;
    std::shared_ptr<cComponent> mSource;
};

}  // namespace zemUI
