#pragma once

#include "ui/overlay/text/cOverlayControlTextEditCore.h"

#include "core/EventBase.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}

namespace zemUI {

// The multi-line text input of the overlay controls, the text field's
// sibling, edited through the shared edit core: UTF-16 text wrapped at whole
// words at the box's width, Enter breaking lines as CR LF, a caret that moves
// by characters, visual lines and line ends, an undo history of whole texts
// with their carets, pastes made CR LF and vertical scrolling that keeps the
// caret in view.
//
// The layout (one box per UTF-16 unit and the start of each visual line) is
// made at drawing time with the renderer's canvas; moves that need it use
// the last one. A CR LF is one line break: no caret placement lands between
// its two units. Always held by a shared pointer; main thread only.
class cOverlayControlTextBox : public cOverlayControlTextEditCore {
public:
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
    // Records nothing in the history; the caret goes to 0.
    void setText(zemCore::cString newText) override;
    // Clamped; clears the selection.
    void setCaretPosition(int position) override;

    // cClipboard. A paste's line ends are made CR LF.
    void selectAll() override;

    // cOverlayControl.
    void draw(cOverlayControlRenderer& renderer) override;
    // Gained: the caret blinks and the touch keyboard shows where no
    // hardware keyboard is attached. Lost: the touch keyboard hides unless
    // another text input takes the focus.
    void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) override;
    // The I-beam over the text area, edges included.
    void handleHitTest(const HitTestEventArg& event) override;
    // Contact and Tapped place the caret and start an empty selection a drag
    // extends; Tapped offers the touch keyboard, Contact asks for the focus.
    void handleTouch(const TouchEventArg& event) override;
    // Extends the selection to the point; the wheel's form and steps that do
    // not move are ignored.
    void handleManipulation(const ManipulationEventArg& event) override;

    // Caret moves; `extend` drags the selection's moving end along.
    void moveLeft(bool extend);
    void moveRight(bool extend);
    // One visual line up (-1) or down (+1), aiming at preferredCaretX.
    void moveVertically(int lines, bool extend);
    void moveToLineEdge(bool toEnd, bool extend) override;
    // A point in the box's coordinates.
    void placeCaretAtPoint(zemMath::Point2<int> point, bool extend);

    // The text being edited and drawn.
    const zemCore::cString& getDisplayedText() const { return displayedText; }
    // Undo and redo put the caret where the entry's edit left it.
    const std::vector<sHistoryEntry>& getUndoHistory() const { return undoHistory; }
    // As the last layout made them: one per unit plus the end position, in
    // the text area's coordinates without scrolling.
    const std::vector<zemMath::Rectangle<float>>& getCharacterBoxes() const { return characterBoxes; }
    const std::vector<std::int32_t>& getLineStarts() const { return lineStarts; }
    float getLineHeight() const { return lineHeight; }
    float getScrollOffset() const { return scrollOffset; }
    zemMath::Rectangle<int> textArea();
    // Where the caret is drawn, in the text area's coordinates, scrolled.
    zemMath::Point2<float> caretPoint() const;
    // The visual line of an index; -1 outside the layout.
    int lineOfIndex(int index) const;
    // Before the CR of a line that ends with CR LF.
    int lineEndPosition(int line) const;
    int indexNearestX(int line, float x) const;

private:
    // cOverlayControlTextEditCore.
    void typeCharacter(char16_t character) override;
    void typeEnter() override;
    void typeEscape() override;
    void deleteBackward() override;
    void deleteForward() override;
    void deleteSelectedText() override;
    void moveForHorizontalKey(int direction, bool shift, bool byWord) override;
    void moveForVerticalKey(int direction, bool shift, bool byPage) override;
    void insertPastedText(const zemCore::cString& pasted) override;
    int historyLength() const override { return static_cast<int>(undoHistory.size()); }
    void restoreFromHistory(int index) override;

    void applyEdit(const zemCore::cString& newText);
    void insertText(const zemCore::cString& inserted);
    // Clamps, steps off the middle of a CR LF, and moves the caret when that
    // changes it; then extends the selection or clears it.
    void placeCaret(int index, bool extend, bool updateX);
    void moveCaretTo(int index, bool updateX);
    void finishMove(bool extend);
    bool isLineBreakAt(int index) const;
    const zemMath::Rectangle<float>& boxAt(int index) const;
    void layOutText(cOverlayControlRenderer& renderer);
    void applyScrollRule();
    void drawText(cOverlayControlRenderer& renderer, const zemMath::Rectangle<float>& area);

    zemCore::cString displayedText;
    std::vector<sHistoryEntry> undoHistory{sHistoryEntry{}};
    std::shared_ptr<zemGraphics::cTextRegion> textRegion;
    std::vector<zemMath::Rectangle<float>> characterBoxes;
    std::vector<std::int32_t> lineStarts;
    float lineHeight = 0.0f;
    bool needsTextLayout = true;
    bool scrollAfterEdit = false;
    bool textFollowsDisplay = false;
    float scrollOffset = 0.0f;
    float preferredCaretX = 0.0f;
    // The text area's width of the last layout; another width wraps anew.
    float laidOutWidth = -1.0f;
};

}  // namespace zemUI
