#pragma once

#include "ui/input/cKeyType.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <algorithm>

namespace zemUI {

// What the text field and the text box share of their editing: the key
// types of their key tables that no other control names, the rule of where a
// caret may stand, and two helpers.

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

// Positions count UTF-16 units, but some units stand together: the two
// halves of a surrogate pair (an emoji, a supplementary Chinese or Japanese
// character) and, in a control that keeps line breaks, CR LF. No caret,
// deletion or selection edge falls between them.
inline bool splitsTextEditUnit(const zemCore::cString& text, int position, bool lineBreaks) {
    if (position <= 0 || position >= text.length()) return false;
    const char16_t before = text.wideChars()[position - 1];
    const char16_t after = text.wideChars()[position];
    if ((before & 0xFC00) == 0xD800 && (after & 0xFC00) == 0xDC00) return true;
    return lineBreaks && before == u'\r' && after == u'\n';
}

// The position clamped to the text, moved back to the start of the unit it
// would split.
inline int snapTextEditPosition(const zemCore::cString& text, int position, bool lineBreaks) {
    position = std::clamp(position, 0, text.length());
    return splitsTextEditUnit(text, position, lineBreaks) ? position - 1 : position;
}

// The position moved by delta units, clamped to the text, and on in the
// direction of the move off a unit it would split.
inline int moveTextEditPosition(const zemCore::cString& text, int position, int delta, bool lineBreaks) {
    position = std::clamp(position + delta, 0, text.length());
    if (!splitsTextEditUnit(text, position, lineBreaks)) return position;
    return delta < 0 ? position - 1 : position + 1;
}

// One code point (or line break) after and before the position.
inline int nextTextEditPosition(const zemCore::cString& text, int position, bool lineBreaks) {
    return moveTextEditPosition(text, position, 1, lineBreaks);
}
inline int previousTextEditPosition(const zemCore::cString& text, int position, bool lineBreaks) {
    return moveTextEditPosition(text, position, -1, lineBreaks);
}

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
