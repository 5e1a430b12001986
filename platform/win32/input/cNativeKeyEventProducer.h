#pragma once

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"

#include "host/window/handles.h"

#include <functional>
#include <memory>

namespace zemUI {

class cComponent;

// Turns the key and character messages of a peer's window into the
// component's key events, first offered to the peer's key hook. Alt,
// Control and Shift come with key type 0 and once per press: which of them
// are down is kept for the whole process, so their auto-repeat is dropped
// whichever window it reaches. Other keys without a key type are left to the
// window. Part of its peer; main thread only.
class cNativeKeyEventProducer {
public:
    // Answers like a key listener: anything but KeyNotConsumed ends the
    // dispatch there (handled only for KeyConsumed).
    using KeyHook = std::function<KeyEventAction(const cKeyEvent&)>;

    // fromTextInput: the peer shows a text field.
    explicit cNativeKeyEventProducer(bool fromTextInput) : mFromTextInput(fromTextInput) {}

    void setKeyHook(KeyHook hook) { mHook = std::move(hook); }

    // Hands the key message to its operation: key presses (WM_KEYDOWN,
    // WM_SYSKEYDOWN) to keyPressed, releases to keyReleased (a Delete
    // release nobody consumed also types a Delete), WM_CHAR to keyTyped.
    // True when a listener consumed it (the window then treats it as
    // handled).
    bool handleMessage(const std::shared_ptr<cComponent>& component, host::UINT message, host::WPARAM wParam,
                       host::LPARAM lParam);

    // The pressed key with the modifiers held now; nothing (false) for a
    // key without key type or a held modifier's repeat.
    bool keyPressed(const std::shared_ptr<cComponent>& component, host::WPARAM virtualKey);
    // The character with the key type whose code it is and the modifiers
    // held now; nothing (false) for a repeated character of the Shift key's
    // code, 16, which Ctrl+P types.
    bool keyTyped(const std::shared_ptr<cComponent>& component, host::WPARAM character, host::LPARAM keyData);
    // The released key; a modifier carries only its own flag, any other key
    // none.
    bool keyReleased(const std::shared_ptr<cComponent>& component, host::WPARAM virtualKey);

private:
    bool typeCharacter(const std::shared_ptr<cComponent>& component, host::WPARAM character, KeyType key);
    bool dispatchKeyEvent(const std::shared_ptr<cComponent>& component, const cKeyEvent& event);

    bool mFromTextInput;
    KeyHook mHook;
};

}  // namespace zemUI
