/*
 * Holds the text, caret, selection and undo position that overlay text controls share, and turns
 * key events into calls that act on them. handleKeyEvent runs clipboard, undo and redo commands
 * through methods here and hands typing, deletion and caret moves to virtual methods of the
 * derived control. Positions are checked against the current text, so a control has to store its
 * new text before it clamps a caret or selection end. The caret blinks on a repeating timer that
 * focusCaret starts and stops with the focus.
 */
#include "ui/overlay/text/cOverlayControlTextEditCore.h"

#include "ui/input/OnScreenKeyboard.h"
#include "ui/input/cKeyEvent.h"
#include "ui/menus/ClipboardText.h"
#include "ui/overlay/text/TextEditing.h"

#include "system/cTimer.h"

#include <cstdint>

namespace zemUI {

namespace {

// Each tick flips the caret, so a full blink takes twice this.
constexpr std::uint64_t kTextEditCaretInterval = 750;  // milliseconds

}  // namespace

cOverlayControlTextEditCore::cOverlayControlTextEditCore(TextEditLines lines)
    : cOverlayControl(zemMath::Rectangle<int>(0, 0, 10, 10)),
      lines(lines),
      caretTimer(std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, kTextEditCaretInterval,
                                                        false, zemCore::cString("overlayTextBoxCarrotTimer"))) {
    caretTimer->tickEvent.addListener(reinterpret_cast<std::uintptr_t>(this),
                                      [this](zemUtilities::cTimer&) { caretTick(); });
}

// The timer is shared through getCaretTimer and can outlive the control, while its listener holds
// a plain this pointer; stopping it ends the ticks that would call into a destroyed object.
cOverlayControlTextEditCore::~cOverlayControlTextEditCore() { caretTimer->stop(); }

// Positions and the selection

bool cOverlayControlTextEditCore::hasSelection() const {
    // Ends of 3 and 3 are an anchor waiting to be extended; 3 and 5 select units 3 and 4.
    return selectionAnchor >= 0 && selectionEnd >= 0 && selectionAnchor != selectionEnd;
}

int cOverlayControlTextEditCore::clampPosition(int position) const {
    // The last argument makes a CR LF count as one step in multi-line controls; the stepping
    // methods below pass it for the same reason.
    return snapTextEditPosition(text, position, lines == TextEditLines::Multiple);
}

int cOverlayControlTextEditCore::nextPosition(int position) const {
    return nextTextEditPosition(text, position, lines == TextEditLines::Multiple);
}

int cOverlayControlTextEditCore::previousPosition(int position) const {
    return previousTextEditPosition(text, position, lines == TextEditLines::Multiple);
}

int cOverlayControlTextEditCore::movedPosition(int position, int delta) const {
    return moveTextEditPosition(text, position, delta, lines == TextEditLines::Multiple);
}

zemCore::cString cOverlayControlTextEditCore::textRange(int first, int last) const {
    // Bounds outside the text are cut back, so callers need not check them: in "hello", -2 to 3
    // gives "hel", 4 to 9 gives "o" and 5 to 9 is empty.
    first = std::max(first, 0);
    last = std::min(last, text.length());
    if (first >= last) return zemCore::cString();
    return zemCore::cString(text.wideChars(), first, last - first);
}

void cOverlayControlTextEditCore::clearSelection() {
    selectionAnchor = -1;
    selectionEnd = -1;
}

void cOverlayControlTextEditCore::anchorAtCaret() {
    // An existing anchor stays, so repeated Shift moves grow from one place: from 4, two steps
    // right give 4 to 5 and then 4 to 6.
    if (selectionAnchor >= 0 && selectionEnd >= 0) return;
    selectionAnchor = caretPosition;
    selectionEnd = caretPosition;
}

// The clipboard

void cOverlayControlTextEditCore::updateClipboardAvailability() {
    // The flags are worked out here and not on demand, so this has to be called after focus,
    // selection or text changes. Paste follows the focus alone; the clipboard's content is not
    // looked at.
    const bool copyable = focused && hasSelection() && !keepsTextOffClipboard();
    changeTextEditFlag(mCanCut, copyable, canCutChanged);
    changeTextEditFlag(mCanCopy, copyable, canCopyChanged);
    changeTextEditFlag(mCanPaste, focused, canPasteChanged);
    changeTextEditFlag(mCanSelectAll, focused && !text.isEmpty(), canSelectAllChanged);
}

bool cOverlayControlTextEditCore::copyToClipboard() {
    if (!hasSelection() || keepsTextOffClipboard()) return false;
    const zemCore::cString selected = textRange(selectionLow(), selectionHigh());
    if (selected.isEmpty()) return false;
    return setClipboardText(selected);
}

bool cOverlayControlTextEditCore::pasteFromClipboard() {
    zemCore::cString pasted;
    if (!getClipboardText(pasted)) return false;
    insertPastedText(pasted);
    return true;
}

void cOverlayControlTextEditCore::cut() {
    // The selection is deleted only once the clipboard has taken it, so a failed copy loses no
    // text.
    if (copyToClipboard()) deleteSelectedText();
}

void cOverlayControlTextEditCore::copy() { copyToClipboard(); }

void cOverlayControlTextEditCore::paste() { pasteFromClipboard(); }

// Undo and redo

void cOverlayControlTextEditCore::undo() {
    // Entry 0 is the oldest state and has nothing before it. With three entries and undoIndex at
    // 2, undo restores entry 1, while redo does nothing.
    if (undoIndex <= 0) return;
    restoreFromHistory(undoIndex - 1);
}

void cOverlayControlTextEditCore::redo() {
    if (undoIndex >= historyLength() - 1) return;
    restoreFromHistory(undoIndex + 1);
}

// Focus and keys

void cOverlayControlTextEditCore::caretTick() {
    caretVisible = !caretVisible;
    invalidate();
}

void cOverlayControlTextEditCore::focusCaret(bool focusedNow, const std::shared_ptr<cOverlayControl>& other) {
    focused = focusedNow;
    if (focusedNow) {
        caretTimer->start();
        // Shows the caret at once instead of in whichever half of the blink it was left.
        caretVisible = true;
        if (!hasPhysicalKeyboard()) showOnScreenKeyboard();
    } else {
        caretTimer->stop();
        // With no successor, or one that takes no text, the touch keyboard goes; between two text
        // inputs it stays up.
        if (!other || !other->isKeyboardTarget()) hideOnScreenKeyboard();
    }
}

KeyEventAction cOverlayControlTextEditCore::handleKeyEvent(const cKeyEvent& event) {
    const bool shift = event.isShiftDown();
    // Characters and commands are handled as Typed, navigation and Delete as Pressed. A new key
    // belongs in one of the two switches, or a press that reports both kinds would act twice.
    if (event.action() == KeyEventKind::Typed) {
        switch (event.keyType()) {
            case kTextEditBackspace: deleteBackward(); break;
            case kTextEditCutCharacter: cut(); break;
            case kTextEditCopyCharacter: copyToClipboard(); break;
            case kTextEditPasteCharacter: pasteFromClipboard(); break;
            case kTextEditSelectAllCharacter: selectAll(); break;
            case kTextEditUndoCharacter:
                if (shift)
                    redo();
                else
                    undo();
                break;
            case kTextEditRedoCharacter: redo(); break;
            case kEnterKey: typeEnter(); break;
            case kEscapeKey: typeEscape(); break;
            case kTextEditTab:
                // Without a handler Tab does nothing; it does not reach the default case, so no
                // tab character is inserted.
                if (tabHandler) tabHandler(shift);
                break;
            default:
                // Codes below 32 are control characters; those without a case above are dropped,
                // and 32, the space, is the first that is typed.
                if (event.rawCode() >= 32) typeCharacter(static_cast<char16_t>(event.rawCode()));
                break;
        }
    } else if (event.action() == KeyEventKind::Pressed) {
        switch (event.keyType()) {
            case kTextEditDelete: deleteForward(); break;
            case kDownKey: moveForVerticalKey(1, shift, false); break;
            case kUpKey: moveForVerticalKey(-1, shift, false); break;
            case kTextEditPageDown: moveForVerticalKey(1, shift, true); break;
            case kTextEditPageUp: moveForVerticalKey(-1, shift, true); break;
            case kTextEditHome: moveToLineEdge(false, shift); break;
            case kTextEditEnd: moveToLineEdge(true, shift); break;
            case kTextEditLeft: moveForHorizontalKey(-1, shift, event.isControlDown()); break;
            case kTextEditRight: moveForHorizontalKey(1, shift, event.isControlDown()); break;
            default: break;
        }
    }
    return KeyConsumed;
}

}  // namespace zemUI
