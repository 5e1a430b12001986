#pragma once

#include "ui/menus/cClipboard.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include "core/EventBase.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}
namespace zemUtilities {
class cTimer;
}

namespace zemUI {

// The multi-line text input of the overlay controls, the text field's
// sibling: UTF-16 text wrapped at whole words at the box's width, Enter
// breaking lines as CR LF, a caret that moves by characters, visual lines
// and line ends, a selection, an undo history of whole texts with their
// carets, the clipboard and vertical scrolling that keeps the caret in view.
//
// The layout (one box per UTF-16 unit and the start of each visual line) is
// made at drawing time with the renderer's canvas; moves that need it use
// the last one. A CR LF is one line break: no caret placement lands between
// its two units. Always held by a shared pointer; main thread only.
class cOverlayControlTextBox : public cOverlayControl, public cClipboard, public cOverlayControlKeyboardTarget {
public:
    using EscapeHandler = std::function<void()>;
    // Whether Shift was held.
    using TabHandler = std::function<void(bool)>;

    struct sHistoryEntry {
        std::string text;  // UTF-8
        std::int32_t caret = 0;
    };

    // (new text), after every change of the text.
    zemCore::EventBase<const zemCore::cString&> textChangedEvent;
    // (proposed, current), before a change; listeners may rewrite proposed.
    zemCore::EventBase<zemCore::cString&, const zemCore::cString&> textWillChangeEvent;

    cOverlayControlTextBox();
    ~cOverlayControlTextBox() override;

    // cOverlayControlKeyboardTarget.
    const zemCore::cString& getText() override { return text; }
    // Records nothing in the history; the caret goes to 0.
    void setText(zemCore::cString newText) override;
    int getCaretPosition() override { return caretPosition; }
    // Clamped; clears the selection.
    void setCaretPosition(int position) override;

    // cClipboard.
    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    // False, with nothing changed, without a selection or when the clipboard
    // cannot be opened.
    bool copyToClipboard();
    // Inserts the clipboard's Unicode text with its line ends made CR LF.
    // False, with nothing changed, when the clipboard cannot be opened or
    // holds no text.
    bool pasteFromClipboard();

    // cOverlayControl.
    void draw(cOverlayControlRenderer& renderer) override;
    // Gained: the caret blinks and the touch keyboard shows where no
    // hardware keyboard is attached. Lost: the touch keyboard hides unless
    // another text input takes the focus.
    void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) override;
    // Every key is consumed.
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    // The I-beam over the text area, edges included.
    void handleHitTest(const HitTestEventArg& event) override;
    // Contact and Tapped place the caret and start an empty selection a drag
    // extends; Tapped offers the touch keyboard, Contact asks for the focus.
    void handleTouch(const TouchEventArg& event) override;
    // Extends the selection to the point; the wheel's form and steps that do
    // not move are ignored.
    void handleManipulation(const ManipulationEventArg& event) override;

    void undo();
    void redo();

    // Caret moves; `extend` drags the selection's moving end along.
    void moveLeft(bool extend);
    void moveRight(bool extend);
    // One visual line up (-1) or down (+1), aiming at preferredCaretX.
    void moveVertically(int lines, bool extend);
    void moveToLineEdge(bool toEnd, bool extend);
    // A point in the box's coordinates.
    void placeCaretAtPoint(zemMath::Point2<int> point, bool extend);

    void setEscapeHandler(EscapeHandler handler) { escapeHandler = std::move(handler); }
    void setTabHandler(TabHandler handler) { tabHandler = std::move(handler); }

    // The text being edited and drawn.
    const zemCore::cString& getDisplayedText() const { return displayedText; }
    int getSelectionAnchor() const { return selectionAnchor; }
    int getSelectionEnd() const { return selectionEnd; }
    // Both ends at 0 or more and apart.
    bool hasSelection() const;
    const std::vector<sHistoryEntry>& getUndoHistory() const { return undoHistory; }
    int getUndoIndex() const { return undoIndex; }
    // As the last layout made them: one per unit plus the end position, in
    // the text area's coordinates without scrolling.
    const std::vector<zemMath::Rectangle<float>>& getCharacterBoxes() const { return characterBoxes; }
    const std::vector<std::int32_t>& getLineStarts() const { return lineStarts; }
    float getLineHeight() const { return lineHeight; }
    float getScrollOffset() const { return scrollOffset; }
    bool isCaretVisible() const { return caretVisible; }
    const std::shared_ptr<zemUtilities::cTimer>& getCaretTimer() const { return caretTimer; }
    zemMath::Rectangle<int> textArea();
    // Where the caret is drawn, in the text area's coordinates, scrolled.
    zemMath::Point2<float> caretPoint() const;
    // The visual line of an index; -1 outside the layout.
    int lineOfIndex(int index) const;
    // Before the CR of a line that ends with CR LF.
    int lineEndPosition(int line) const;
    int indexNearestX(int line, float x) const;

private:
    void applyEdit(const zemCore::cString& newText);
    void typeCharacter(char16_t character);
    void insertText(const zemCore::cString& inserted);
    void removeSelectionForInsert();
    void deleteBackward();
    void deleteForward();
    void deleteSelectedText();
    void restoreFromHistory(int index);
    // Clamps, steps off the middle of a CR LF, and moves the caret when that
    // changes it; then extends the selection or clears it.
    void placeCaret(int index, bool extend, bool updateX);
    void moveCaretTo(int index, bool updateX);
    void finishMove(bool extend);
    void anchorAtCaret();
    void clearSelection();
    void updateClipboardState();
    int clampPosition(int position) const;
    bool isLineBreakAt(int index) const;
    zemCore::cString textRange(int first, int last) const;
    const zemMath::Rectangle<float>& boxAt(int index) const;
    void layOutText(cOverlayControlRenderer& renderer);
    void applyScrollRule();
    void drawText(cOverlayControlRenderer& renderer, const zemMath::Rectangle<float>& area);
    void caretTick();

    zemCore::cString text;
    zemCore::cString displayedText;
    EscapeHandler escapeHandler;
    TabHandler tabHandler;
    std::vector<sHistoryEntry> undoHistory{sHistoryEntry{}};
    int undoIndex = 0;
    bool restoringFromHistory = false;
    std::shared_ptr<zemGraphics::cTextRegion> textRegion;
    std::vector<zemMath::Rectangle<float>> characterBoxes;
    std::vector<std::int32_t> lineStarts;
    float lineHeight = 0.0f;
    bool needsTextLayout = true;
    bool scrollAfterEdit = false;
    bool textFollowsDisplay = false;
    float scrollOffset = 0.0f;
    int caretPosition = 0;
    std::shared_ptr<zemUtilities::cTimer> caretTimer;
    bool caretVisible = true;
    bool caretMoved = false;
    float preferredCaretX = 0.0f;
    int selectionAnchor = -1;
    int selectionEnd = -1;
    // What focusChanged last said: during a loss the parent still names
    // this box as its focused child.
    bool focused = false;
    // The text area's width of the last layout; another width wraps anew.
    float laidOutWidth = -1.0f;
};

}  // namespace zemUI
