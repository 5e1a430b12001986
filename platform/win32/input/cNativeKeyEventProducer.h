#pragma once

#include "ui/input/cKeyEvent.h"

#include "host/window/handles.h"

#include <functional>
#include <memory>
#include <set>

namespace zemUI {

class cComponent;

// Turns the key and character messages of a peer's window into the
// component's key events, first offered to the peer's key hook. Alt,
// Control and Shift come with key type 0 and once per press (their
// auto-repeat is dropped); other keys without a key type are left to the
// window. Part of its peer; main thread only.
class cNativeKeyEventProducer {
public:
    // Answers like a key listener: anything but KeyNotConsumed ends the
    // dispatch there (handled only for KeyConsumed).
    using KeyHook = std::function<KeyEventAction(const cKeyEvent&)>;

    // fromTextInput: the peer shows a text field.
    explicit cNativeKeyEventProducer(bool fromTextInput) : mFromTextInput(fromTextInput) {}

    void setKeyHook(KeyHook hook) { mHook = std::move(hook); }

    // True when the message was a key or character message that a listener
    // consumed (the window then treats it as handled).
    bool handleMessage(const std::shared_ptr<cComponent>& component, host::UINT message, host::WPARAM wParam);

private:
    bool dispatch(const std::shared_ptr<cComponent>& component, const cKeyEvent& event);

    bool mFromTextInput;
    KeyHook mHook;
    std::set<std::int32_t> mHeldModifiers;  // virtual-key codes
};

}  // namespace zemUI
