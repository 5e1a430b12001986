#pragma once

#include "ui/menus/cClipboard.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include "core/text/cString.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

// Whether a text control keeps line breaks (CR LF, one unit for the caret).
enum class TextEditLines { Single, Multiple };

// The editing both overlay text controls share, written once: the text, the
// caret and its blink, the selection, the clipboard and its availability, the
// stepping through an undo history and the key table. Positions count UTF-16
// units; none falls inside a surrogate pair or, with multiple lines, a CR LF.
// Each control says what its keys do where they differ (Enter, Escape, the
// arrows, deletions), what a paste inserts and what its history holds.
// Always held by a shared pointer; main thread only, like its caret timer.
class cOverlayControlTextEditCore : public cOverlayControl,
                                    public cClipboard,
                                    public cOverlayControlKeyboardTarget {
public:
    using EscapeHandler = std::function<void()>;
    // Whether Shift was held.
    using TabHandler = std::function<void(bool)>;

    ~cOverlayControlTextEditCore() override;

    // cOverlayControlKeyboardTarget.
    const zemCore::cString& getText() override { return text; }
    int getCaretPosition() override { return caretPosition; }

    // cClipboard. Each answers for this control only.
    void cut() override;
    void copy() override;
    void paste() override;
    // False, with the clipboard untouched, without a selection, for a control
    // that keeps its text off the clipboard, or when the clipboard cannot be
    // opened.
    bool copyToClipboard();
    // Inserts the clipboard's Unicode text as the control takes it. False,
    // with nothing changed, when the clipboard cannot be opened or holds no
    // text.
    bool pasteFromClipboard();

    // Every key is consumed.
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;

    // Back to the previous or on to the next entry of the history; nothing at
    // either end.
    void undo();
    void redo();

    void setEscapeHandler(EscapeHandler handler) { escapeHandler = std::move(handler); }
    void setTabHandler(TabHandler handler) { tabHandler = std::move(handler); }

    int getSelectionAnchor() const { return selectionAnchor; }
    int getSelectionEnd() const { return selectionEnd; }
    // Both ends at 0 or more and apart.
    bool hasSelection() const;
    int getUndoIndex() const { return undoIndex; }
    bool isCaretVisible() const { return caretVisible; }
    const std::shared_ptr<zemUtilities::cTimer>& getCaretTimer() const { return caretTimer; }

protected:
    explicit cOverlayControlTextEditCore(TextEditLines lines);

    // What the keys do.
    virtual void typeCharacter(char16_t character) = 0;
    virtual void typeEnter() = 0;
    virtual void typeEscape() = 0;
    virtual void deleteBackward() = 0;
    virtual void deleteForward() = 0;
    virtual void deleteSelectedText() = 0;
    // Left (-1) or Right (+1); byWord with Control.
    virtual void moveForHorizontalKey(int direction, bool shift, bool byWord) = 0;
    // Up (-1) or Down (+1); byPage for Page Up and Page Down.
    virtual void moveForVerticalKey(int direction, bool shift, bool byPage) = 0;
    virtual void moveToLineEdge(bool toEnd, bool shift) = 0;
    // The clipboard's text, as the control inserts it.
    virtual void insertPastedText(const zemCore::cString& pasted) = 0;
    // A masked control keeps its clear text off the clipboard.
    virtual bool keepsTextOffClipboard() const { return false; }
    // The history: how many entries it holds, and making one current.
    virtual int historyLength() const = 0;
    virtual void restoreFromHistory(int index) = 0;

    // The position clamped to the text and off the middle of a unit.
    int clampPosition(int position) const;
    int nextPosition(int position) const;
    int previousPosition(int position) const;
    int movedPosition(int position, int delta) const;
    // Units [first, last) of the text; empty for a range outside it.
    zemCore::cString textRange(int first, int last) const;
    int selectionLow() const { return std::min(selectionAnchor, selectionEnd); }
    int selectionHigh() const { return std::max(selectionAnchor, selectionEnd); }
    void clearSelection();
    // Makes the caret both ends of an empty selection unless one is there.
    void anchorAtCaret();
    // Announces cut, copy, paste and select all as focus, selection and text
    // allow them.
    void updateClipboardAvailability();
    // Puts the entry after the current one, dropping what undo had stepped
    // back over; nothing while the history itself restores an entry.
    template <typename Entry>
    void recordInHistory(std::vector<Entry>& history, Entry entry) {
        if (restoringFromHistory) return;
        ++undoIndex;
        history.erase(history.begin() + std::min(undoIndex, static_cast<int>(history.size())), history.end());
        history.push_back(std::move(entry));
    }
    // The caret's part of a focus change: the blink, and the touch keyboard
    // shown where no hardware keyboard is attached or hidden unless another
    // text input takes the focus.
    void focusCaret(bool focusedNow, const std::shared_ptr<cOverlayControl>& other);

    const TextEditLines lines;
    zemCore::cString text;
    int caretPosition = 0;
    int selectionAnchor = -1;
    int selectionEnd = -1;
    // What focusChanged last said: during a loss the parent still names the
    // control as its focused child.
    bool focused = false;
    std::shared_ptr<zemUtilities::cTimer> caretTimer;
    bool caretVisible = true;
    bool caretMoved = false;
    EscapeHandler escapeHandler;
    TabHandler tabHandler;
    int undoIndex = 0;
    bool restoringFromHistory = false;

private:
    void caretTick();
};

}  // namespace zemUI
