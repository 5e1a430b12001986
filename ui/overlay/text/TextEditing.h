#pragma once

#include "ui/input/cKeyType.h"

#include "core/EventBase.h"

namespace zemUI {

// What the text field and the text box share of their editing: the key
// types of their key tables that no other control names, and two helpers.

inline constexpr KeyType kTextEditBackspace = 8;
inline constexpr KeyType kTextEditCutCharacter = 9;
inline constexpr KeyType kTextEditDelete = 18;
inline constexpr KeyType kTextEditEnd = 22;
inline constexpr KeyType kTextEditRedoCharacter = 23;
inline constexpr KeyType kTextEditCopyCharacter = 24;
inline constexpr KeyType kTextEditHome = 32;
inline constexpr KeyType kTextEditLeft = 38;
inline constexpr KeyType kTextEditPageDown = 47;
inline constexpr KeyType kTextEditPageUp = 48;
inline constexpr KeyType kTextEditRight = 57;
inline constexpr KeyType kTextEditSelectAllCharacter = 66;
inline constexpr KeyType kTextEditUndoCharacter = 67;
inline constexpr KeyType kTextEditPasteCharacter = 69;
inline constexpr KeyType kTextEditTab = 70;

inline constexpr int kTextEditIBeamCursor = 8;
inline constexpr int kTextEditArrowCursor = 1;

// Sets the flag for the lifetime of the scope, also when a listener throws.
class cTextEditFlagScope {
public:
    explicit cTextEditFlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    cTextEditFlagScope(const cTextEditFlagScope&) = delete;
    cTextEditFlagScope& operator=(const cTextEditFlagScope&) = delete;
    ~cTextEditFlagScope() { mFlag = false; }

private:
    bool& mFlag;
};

// Stores a clipboard availability flag and announces it when it changes.
inline void changeTextEditFlag(bool& flag, bool value, zemCore::EventBase<bool>& changed) {
    if (flag == value) return;
    flag = value;
    changed.fire(value);
}

}  // namespace zemUI
