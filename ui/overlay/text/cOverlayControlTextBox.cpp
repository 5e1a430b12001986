/*
 * Keeps a multi-line text with its caret and selection, and draws them word-wrapped and scrolled.
 * Edits build a whole new string from the ranges around the caret and pass it to applyEdit, which
 * lets listeners rewrite it, stores it and records it for undo. Nothing is measured at that
 * moment: edits and moves raise flags, and draw lays the text out again and scrolls before it
 * paints. Until then, caret geometry and line lookups use the boxes of the previous layout and
 * must cope with indexes beyond it. Text positions double as box indexes, with one extra box for
 * the end.
 */
#include "ui/overlay/text/cOverlayControlTextBox.h"

#include "ui/input/OnScreenKeyboard.h"
#include "ui/input/cKeyEvent.h"
#include "ui/menus/ClipboardText.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/text/TextEditing.h"

#include "canvas/cTextRegion.h"
#include "system/cTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zemUI {

namespace {

constexpr auto kTextBoxAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top);
// How far right of a line's last unit a selection that goes on covers.
constexpr float kTextBoxSelectionOverhang = 4.0f;

zemMath::Rectangle<float> textBoxFloatRect(const zemMath::Rectangle<int>& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
            static_cast<float>(r.height)};
}

}  // namespace

// The alignment handed to the region's constructor is replaced straight away by left and top, and
// drawText sets the colour again from the theme.
cOverlayControlTextBox::cOverlayControlTextBox()
    : cOverlayControlTextEditCore(TextEditLines::Multiple),
      textRegion(std::make_shared<zemGraphics::cTextRegion>(static_cast<zemGraphics::Alignment>(33))) {
    textRegion->setTextColor({1, 1, 1, 1});
    textRegion->setAlignment(kTextBoxAlignment);
    textRegion->setWordWrap(true);
}

cOverlayControlTextBox::~cOverlayControlTextBox() = default;

// True at the CR of a CR LF pair but not at its LF. Testing index + 1 against the length keeps the
// look at the following unit inside the text.
bool cOverlayControlTextBox::isLineBreakAt(int index) const {
    return index >= 0 && index + 1 < displayedText.length() && displayedText.wideChars()[index] == u'\r' &&
           displayedText.wideChars()[index + 1] == u'\n';
}

// Clamps the index because, between an edit and the next draw, the text can be longer than the
// boxes known so far; an index past them gives the box of the end position. The reference points
// into characterBoxes, so do not keep it across a layout.
const zemMath::Rectangle<float>& cOverlayControlTextBox::boxAt(int index) const {
    static const zemMath::Rectangle<float> kNoBox{0.0f, 0.0f, 0.0f, 0.0f};
    if (characterBoxes.empty()) return kNoBox;
    return characterBoxes[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(characterBoxes.size()) - 1))];
}

// The layout's questions

zemMath::Point2<float> cOverlayControlTextBox::caretPoint() const {
    const int last = static_cast<int>(characterBoxes.size()) - 1;
    if (last < 0) return {0.0f, 0.0f};
    // The last box is the zero-width one that layOutText adds for the end of the text, so the
    // caret can also stand on an empty last line.
    if (caretPosition >= last) {
        const zemMath::Rectangle<float>& box = boxAt(last);
        return {box.x + box.width, box.y + scrollOffset};
    }
    if (caretPosition <= 0) return {0.0f, 0.0f};
    const int line = lineOfIndex(caretPosition);
    // Where a line wraps, one position is both the right edge of the unit above and the start of
    // the lower line. Its own box puts the caret on the lower line; elsewhere the right edge of
    // the preceding unit is used.
    if (line >= 0 && lineStarts[static_cast<std::size_t>(line)] == caretPosition)
        return {boxAt(caretPosition).x, boxAt(caretPosition).y + scrollOffset};
    const zemMath::Rectangle<float>& before = boxAt(caretPosition - 1);
    return {before.x + before.width, before.y + scrollOffset};
}

int cOverlayControlTextBox::lineOfIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(characterBoxes.size()) || lineStarts.empty()) return -1;
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), index);
    return static_cast<int>(after - lineStarts.begin()) - 1;
}

int cOverlayControlTextBox::lineEndPosition(int line) const {
    if (line + 1 >= static_cast<int>(lineStarts.size())) return displayedText.length();
    // The position after this unit already belongs to the next line, so the end lies before it.
    // With lines starting at 0 and 4, the end is 2 if units 2 and 3 are a CR LF, and 3 if the line
    // merely wrapped after unit 3.
    const int lastUnit = lineStarts[static_cast<std::size_t>(line) + 1] - 1;
    return isLineBreakAt(lastUnit - 1) ? lastUnit - 1 : lastUnit;
}

int cOverlayControlTextBox::indexNearestX(int line, float x) const {
    if (line < 0 || line >= static_cast<int>(lineStarts.size())) return 0;
    const int end = lineEndPosition(line);
    const int boxes = static_cast<int>(characterBoxes.size());
    for (int i = lineStarts[static_cast<std::size_t>(line)]; i <= end && i < boxes; ++i) {
        const zemMath::Rectangle<float>& box = characterBoxes[static_cast<std::size_t>(i)];
        if (box.x == x) return i;
        // The first box that reaches past x decides, by its nearer edge: for a box from 10 to 18,
        // x = 13 gives i and x = 14, the middle, gives i + 1. A line break gives the place before
        // its CR whatever its width, which keeps the caret on this line.
        if (box.x + box.width > x) {
            if (isLineBreakAt(i)) return i;
            return box.x + box.width - x > x - box.x ? i : i + 1;
        }
    }
    return end;
}

// Assigning the text

void cOverlayControlTextBox::setText(zemCore::cString newText) {
    if (newText == text) return;
    // newText is this method's own copy, so listeners can change it in place. The second
    // comparison drops the change if they turned it back into the current text.
    textWillChangeEvent.fire(newText, text);
    if (newText == text) return;
    text = newText;
    // Edits before the next drawing work on the new text, not the old one.
    displayedText = text;
    needsTextLayout = true;
    textFollowsDisplay = false;
    // Has to follow the assignment of text, against which clampPosition checks. It also clears the
    // selection, whose ends were positions in the old text.
    placeCaret(0, false, true);
    setNeedsLayout();
    textChangedEvent.fire(text);
}

void cOverlayControlTextBox::setCaretPosition(int position) { placeCaret(position, false, true); }

// Caret and selection

void cOverlayControlTextBox::moveCaretTo(int index, bool updateX) {
    // Clamping comes first, so a request that lands on the present position changes nothing.
    // caretMoved stays set until draw runs applyScrollRule. The x stored here comes from the last
    // layout.
    index = clampPosition(index);
    if (index == caretPosition) return;
    caretPosition = index;
    caretVisible = true;
    caretMoved = true;
    if (updateX) preferredCaretX = caretPoint().x;
    invalidate();
}

void cOverlayControlTextBox::finishMove(bool extend) {
    if (extend) {
        // Extending needs an anchor set beforehand, by anchorAtCaret or handleTouch; without one
        // the caret has moved but no selection begins.
        if (selectionAnchor < 0 || selectionEnd < 0) return;
        selectionEnd = clampPosition(caretPosition);
    } else {
        clearSelection();
    }
    updateClipboardAvailability();
    invalidate();
}

void cOverlayControlTextBox::placeCaret(int index, bool extend, bool updateX) {
    moveCaretTo(index, updateX);
    finishMove(extend);
}

void cOverlayControlTextBox::moveLeft(bool extend) {
    // At the start this returns before finishMove, so a selection stays as it is;
    // moveForHorizontalKey clears it itself when Shift is up.
    if (caretPosition == 0) return;
    placeCaret(previousPosition(caretPosition), extend, true);
}

void cOverlayControlTextBox::moveRight(bool extend) {
    placeCaret(nextPosition(caretPosition), extend, true);
}

void cOverlayControlTextBox::moveVertically(int lines, bool extend) {
    if (extend) anchorAtCaret();
    const int target = lineOfIndex(caretPosition) + lines;
    if (target < 0) {
        placeCaret(0, extend, false);
    } else if (target >= static_cast<int>(lineStarts.size())) {
        placeCaret(displayedText.length(), extend, false);
    } else {
        const float x = preferredCaretX >= 0.0f ? preferredCaretX : boxAt(caretPosition).x;
        placeCaret(indexNearestX(target, x), extend, false);
    }
}

void cOverlayControlTextBox::moveToLineEdge(bool toEnd, bool extend) {
    if (extend) anchorAtCaret();
    const int line = lineOfIndex(caretPosition);
    // No line is found when the caret lies beyond the last layout, as after typing at the end of
    // the text before the next draw.
    if (line < 0) return;
    placeCaret(toEnd ? lineEndPosition(line) : lineStarts[static_cast<std::size_t>(line)], extend, true);
}

void cOverlayControlTextBox::placeCaretAtPoint(zemMath::Point2<int> point, bool extend) {
    if (characterBoxes.empty()) {
        placeCaret(0, false, true);
        return;
    }
    const zemMath::Rectangle<int> area = textArea();
    // Converts the point to the layout's unscrolled coordinates. With area.y at 2 and scrollOffset
    // at -40, a point at y = 22 lies 60 down in the text.
    const float y = static_cast<float>(point.y - area.y) - scrollOffset;
    const zemMath::Rectangle<float>& last = characterBoxes.back();
    if (y > last.y + last.height) {
        placeCaret(displayedText.length(), extend, true);
        return;
    }
    int line = 0;
    for (std::size_t l = 0; l < lineStarts.size(); ++l) {
        const zemMath::Rectangle<float>& first = boxAt(lineStarts[l]);
        if (y >= first.y && y < first.y + first.height) line = static_cast<int>(l);
    }
    placeCaret(indexNearestX(line, static_cast<float>(point.x + 2 - area.x)), extend, true);
}

void cOverlayControlTextBox::selectAll() {
    // selectionEnd is set again after the move because moveCaretTo does nothing but return when
    // the caret is already at the end. In an empty text both ends stay 0, which hasSelection does
    // not count.
    selectionAnchor = 0;
    selectionEnd = 0;
    moveCaretTo(displayedText.length(), true);
    selectionEnd = clampPosition(caretPosition);
    updateClipboardAvailability();
    invalidate();
}

// Editing

void cOverlayControlTextBox::applyEdit(const zemCore::cString& newText) {
    // Typing, insertion, deletion and undo all change the text through here, and callers place the
    // caret afterwards, since clamping needs the new text. An edit that changes nothing, or that a
    // listener turns back into the current text, leaves no history entry and fires no
    // textChangedEvent.
    if (newText == displayedText) return;
    zemCore::cString proposed = newText;
    textWillChangeEvent.fire(proposed, text);
    if (proposed == text) return;
    // A listener's rewrite is what the box holds, shows and remembers.
    text = proposed;
    displayedText = proposed;
    // The entry takes the caret as it stands before the caller moves it; typeCharacter and
    // insertText then overwrite it in the last entry.
    recordInHistory(undoHistory, sHistoryEntry{displayedText.toStdString(), caretPosition});
    needsTextLayout = true;
    textFollowsDisplay = true;
    invalidate();
    textChangedEvent.fire(text);
}

void cOverlayControlTextBox::typeCharacter(char16_t character) {
    // Removing the selection is an edit of its own and leaves the caret at the selection's low
    // end. Typing x over units 1 to 3 of "hello" records "ho" and then "hxo", so one undo brings
    // back "ho".
    deleteSelectedText();
    applyEdit(textRange(0, caretPosition) + zemCore::cString(&character, 0, 1) +
              textRange(caretPosition, displayedText.length()));
    moveRight(false);
    clearSelection();
    // Marks the column as unknown, since the new character has no box yet; draw takes it from the
    // fresh layout.
    preferredCaretX = -1.0f;
    undoHistory.back().caret = caretPosition;
}

void cOverlayControlTextBox::insertText(const zemCore::cString& inserted) {
    deleteSelectedText();
    // Converted before the splice because the length can change: a, LF, b is three units but
    // becomes four, and the caret has to advance by four.
    const zemCore::cString converted = inserted.toCRLF();
    applyEdit(textRange(0, caretPosition) + converted + textRange(caretPosition, displayedText.length()));
    // Every unit moves the caret once; a CR LF is one Right of two units.
    placeCaret(caretPosition + converted.length(), false, true);
    preferredCaretX = -1.0f;
    undoHistory.back().caret = caretPosition;
}

void cOverlayControlTextBox::deleteSelectedText() {
    if (!hasSelection()) return;
    // If the caret already stands at the low end, placeCaret does not set caretMoved; this flag
    // still makes draw check the scrolling.
    scrollAfterEdit = true;
    const int lo = selectionLow();
    const int hi = selectionHigh();
    applyEdit(textRange(0, lo) + textRange(hi, displayedText.length()));
    placeCaret(lo, false, true);
}

void cOverlayControlTextBox::deleteBackward() {
    if (hasSelection()) {
        deleteSelectedText();
        return;
    }
    if (caretPosition == 0) return;
    scrollAfterEdit = true;
    // Found before the edit, while the text still holds the units to remove. In a, CR, LF, b with
    // the caret at 3 this gives 1, so both units of the break go at once.
    const int first = previousPosition(caretPosition);
    applyEdit(textRange(0, first) + textRange(caretPosition, displayedText.length()));
    placeCaret(first, false, true);
    preferredCaretX = -1.0f;
}

void cOverlayControlTextBox::deleteForward() {
    if (hasSelection()) {
        deleteSelectedText();
        return;
    }
    if (caretPosition >= displayedText.length()) return;
    scrollAfterEdit = true;
    const int last = nextPosition(caretPosition);
    applyEdit(textRange(0, caretPosition) + textRange(last, displayedText.length()));
    preferredCaretX = -1.0f;
    // The caret keeps its position, so no placeCaret follows to reset the selection ends and
    // refresh the clipboard flags.
    clearSelection();
    updateClipboardAvailability();
    invalidate();
}

void cOverlayControlTextBox::restoreFromHistory(int index) {
    undoIndex = index;
    const sHistoryEntry& entry = undoHistory[static_cast<std::size_t>(index)];
    {
        // While the flag is held, recordInHistory neither adds an entry nor drops the ones redo
        // still needs. Listeners are asked as for any other edit and may rewrite the restored
        // text.
        const cTextEditFlagScope restoring(restoringFromHistory);
        applyEdit(zemCore::cString(entry.text));
    }
    placeCaret(undoHistory[static_cast<std::size_t>(index)].caret, false, true);
}

// The clipboard

void cOverlayControlTextBox::insertPastedText(const zemCore::cString& pasted) { insertText(pasted); }

// Focus, keys and pointer

void cOverlayControlTextBox::focusChanged(bool focusedNow, const std::shared_ptr<cOverlayControl>& other) {
    // Sets focused, from which the clipboard flags are computed, so it has to run first.
    focusCaret(focusedNow, other);
    updateClipboardAvailability();
    cOverlayControl::focusChanged(focusedNow, other);
}

void cOverlayControlTextBox::typeEnter() { insertText(zemCore::cString(u"\r\n")); }

void cOverlayControlTextBox::typeEscape() {
    if (escapeHandler) escapeHandler();
}

void cOverlayControlTextBox::moveForHorizontalKey(int direction, bool shift, bool) {
    // The anchor must be there before the caret moves, or finishMove has nothing to extend.
    // Without Shift, a selection from 2 to 5 with the caret at 5 becomes a bare caret at 4 on
    // Left, not at 2. The unnamed argument is byWord: Control makes no difference here.
    if (shift) anchorAtCaret();
    if (direction < 0)
        moveLeft(shift);
    else
        moveRight(shift);
    if (shift)
        selectionEnd = clampPosition(selectionEnd);
    else
        clearSelection();
    updateClipboardAvailability();
    invalidate();
}

void cOverlayControlTextBox::moveForVerticalKey(int direction, bool shift, bool byPage) {
    // Page Up and Page Down do not move the caret of a box.
    if (!byPage) moveVertically(direction, shift);
}

zemMath::Rectangle<int> cOverlayControlTextBox::textArea() {
    // The side inset depends on whether metric 18, also passed to the outline in draw, is above
    // zero. For a control of 100 by 60 with an inset of 4 and a border of 1, the area is 92 by 58
    // at (4, 1).
    const int inset = getThemeMetric(getThemeMetric(18) > 0 ? 3 : 2);
    const int border = getThemeMetric(0);
    return {inset, border, getBounds().width - 2 * inset, getBounds().height - 2 * border};
}

void cOverlayControlTextBox::handleHitTest(const HitTestEventArg& event) {
    const zemMath::Rectangle<int> r = textArea();
    const zemMath::Point2<int> p = event.location;
    const bool overText = p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
    mouseCursor = overText ? kTextEditIBeamCursor : kTextEditArrowCursor;
}

void cOverlayControlTextBox::handleTouch(const TouchEventArg& event) {
    if (event.action != TouchAction::Contact && event.action != TouchAction::Tapped) return;
    // Placing without extending resets both selection ends to -1. They are set to the caret
    // further down because finishMove refuses to extend from -1, and handleManipulation depends on
    // that during a drag.
    placeCaretAtPoint(event.location, false);
    clearSelection();
    updateClipboardAvailability();
    invalidate();
    // An empty selection that a drag extends.
    selectionAnchor = caretPosition;
    selectionEnd = caretPosition;
    updateClipboardAvailability();
    if (event.action == TouchAction::Tapped) {
        if (!hasPhysicalKeyboard()) showOnScreenKeyboard();
    } else if (focused) {
        invalidate();
    } else {
        setFocused(true);
    }
}

void cOverlayControlTextBox::handleManipulation(const ManipulationEventArg& event) {
    if (event.deltaTranslation.x == 0.0f && event.deltaTranslation.y == 0.0f) return;
    if (event.hasNoButtonOrContacts()) return;
    placeCaretAtPoint(event.location, true);
}

// Layout and drawing

void cOverlayControlTextBox::layOutText(cOverlayControlRenderer& renderer) {
    if (textFollowsDisplay) {
        text = displayedText;
        textFollowsDisplay = false;
    }
    // Measuring one letter gives a line height for an empty text too. The same region then takes
    // the real text, so this has to come first.
    textRegion->setText(zemCore::cString("W"));
    lineHeight = renderer.measureText(*textRegion).height;
    if (text.isEmpty()) {
        characterBoxes.assign(1, zemMath::Rectangle<float>(0.0f, 0.0f, 0.0f, lineHeight));
    } else {
        textRegion->setText(text);
        renderer.getLineRects(characterBoxes, *textRegion);
        const zemMath::Rectangle<float> last =
            characterBoxes.empty() ? zemMath::Rectangle<float>(0.0f, 0.0f, 0.0f, lineHeight) : characterBoxes.back();
        // Adds the box for the position after the last unit. After a closing CR LF it starts a
        // line of its own: a, b, CR, LF has 4 units and 5 boxes, and the caret at 4 stands on the
        // empty line.
        if (text.endsWith(zemCore::cString(u"\r\n")))
            characterBoxes.emplace_back(0.0f, last.y + last.height, 0.0f, last.height);
        else
            characterBoxes.emplace_back(last.x + last.width, last.y, 0.0f, last.height);
    }
    displayedText = text;
    lineStarts.assign(1, 0);
    float lineTop = characterBoxes.front().y;
    for (std::size_t i = 1; i < characterBoxes.size(); ++i) {
        // A box starts a line when it lies more than half a line below the first box of the
        // current one, so small height differences do not split a line. At a line height of 16, a
        // box 3 lower stays and one 16 lower starts a new line.
        if (characterBoxes[i].y > lineTop + lineHeight * 0.5f) {
            lineStarts.push_back(static_cast<std::int32_t>(i));
            lineTop = characterBoxes[i].y;
        }
    }
    needsTextLayout = false;
}

void cOverlayControlTextBox::applyScrollRule() {
    // Scrolls just far enough to show the caret's line and leaves the offset alone if it is in
    // view. With 59 visible and a box from 80 to 96, the offset becomes -37; going back to a box
    // at 0 makes top -37 and the offset 0 again.
    const zemMath::Rectangle<float>& box = boxAt(caretPosition);
    const float top = scrollOffset + box.y;
    const float visible = static_cast<float>(getBounds().height - 2 * getThemeMetric(0)) - 1.0f;
    if (top < 0.0f)
        scrollOffset -= top;
    else if (top + box.height > visible)
        scrollOffset = visible - (box.y + box.height);
    caretMoved = false;
    scrollAfterEdit = false;
}

void cOverlayControlTextBox::drawText(cOverlayControlRenderer& renderer, const zemMath::Rectangle<float>& area) {
    // Scrolling shifts the region itself. With an offset of -37 it starts 37 higher and is 37
    // taller, so its lower edge stays at the area's.
    textRegion->setBounds({area.x, area.y + scrollOffset, area.width, area.height + std::fabs(scrollOffset)}, false);
    textRegion->setText(displayedText);
    const bool enabled = isEnabled();
    // Without the focus, or when disabled, the selection is kept but not shown.
    if (!hasSelection() || !enabled || !focused) {
        textRegion->setTextColor(getThemeColor(enabled ? 0 : 3));
        renderer.drawText(*textRegion);
        return;
    }
    const int lo = std::min(selectionAnchor, selectionEnd);
    const int hi = std::max(selectionAnchor, selectionEnd);
    const int firstLine = std::max(lineOfIndex(lo), 0);
    const int lastLine = std::max(lineOfIndex(hi), firstLine);
    const unsigned shape = renderer.createRectGeometry(0.0f, 0.0f, 0.0f, 0.0f);
    for (int line = firstLine; line <= lastLine; ++line) {
        const int start = lineStarts[static_cast<std::size_t>(line)];
        const int lastUnit = line + 1 < static_cast<int>(lineStarts.size())
                                 ? lineStarts[static_cast<std::size_t>(line) + 1] - 1
                                 : static_cast<int>(characterBoxes.size()) - 1;
        // Lines after the first start at 0 rather than area.x, which the intersection with whole
        // trims later. Lines before the last run past the left edge of their final unit by the
        // overhang. The last line stops at the left edge of hi, as unit hi itself is not selected.
        const float left = line == firstLine ? area.x + boxAt(lo).x : 0.0f;
        const float right =
            line == lastLine ? area.x + boxAt(hi).x : area.x + boxAt(lastUnit).x + kTextBoxSelectionOverhang;
        const zemMath::Rectangle<float>& first = boxAt(start);
        renderer.unionGeometry(shape, renderer.createRectGeometry(left, area.y + scrollOffset + first.y, right - left,
                                                                  first.height));
    }
    const unsigned whole = renderer.createRectGeometry(area);
    // The text is drawn twice through complementary clips, so a glyph crossing the selection's
    // edge changes colour right there. Copies are combined because shape and whole are each needed
    // again for the second pass.
    const unsigned plain = renderer.copyGeometry(whole);
    renderer.subtractGeometry(plain, shape);
    renderer.pushGeometryClip(plain);
    textRegion->setTextColor(getThemeColor(0));
    renderer.drawText(*textRegion);
    renderer.popClip();

    const unsigned selected = renderer.copyGeometry(shape);
    renderer.intersectGeometry(selected, whole);
    renderer.pushGeometryClip(selected);
    renderer.color = getThemeColor(7);
    renderer.fillRoundedRectangle(area, 0.0f, false);
    textRegion->setTextColor(getThemeColor(4));
    renderer.drawText(*textRegion);
    renderer.popClip();
    renderer.releaseGeometries();
}

void cOverlayControlTextBox::draw(cOverlayControlRenderer& renderer) {
    const zemMath::Rectangle<int> areaRect = textArea();
    const zemMath::Rectangle<float> area = textBoxFloatRect(areaRect);
    textRegion->setBounds(area, false);
    if (area.width != laidOutWidth) {
        // Wrapping follows the width at once; the caret's line is brought
        // back into view under the new layout.
        laidOutWidth = area.width;
        needsTextLayout = true;
        caretMoved = true;
    }
    // The order matters: the layout supplies the boxes, a negative preferredCaretX is renewed from
    // them, and the scroll rule needs the caret's new line. Painting then relies on the resulting
    // scrollOffset.
    if (needsTextLayout) layOutText(renderer);
    if (preferredCaretX < 0.0f) preferredCaretX = caretPoint().x;
    if (caretMoved || scrollAfterEdit) applyScrollRule();

    const auto w = static_cast<float>(getBounds().width);
    const auto h = static_cast<float>(getBounds().height);
    const bool enabled = isEnabled();
    renderer.color = getThemeColor(5);
    renderer.fillRoundedRectangle(0.0f, 0.0f, w, h, 0.0f, false);
    // Being disabled outweighs having the focus.
    renderer.color = getThemeColor(!enabled ? 12 : focused ? 11 : 10);
    renderer.drawRoundedRectangle(0.0f, 0.0f, w, h, static_cast<float>(getThemeMetric(0)),
                                  static_cast<float>(getThemeMetric(18)), false);

    if (!displayedText.isEmpty()) {
        // Scrolled text would otherwise run over the border and beyond.
        renderer.pushClip(zemMath::Rectangle<int>(areaRect.x + renderer.origin.x, areaRect.y + renderer.origin.y,
                                                  areaRect.width, areaRect.height),
                          0.0f, false);
        drawText(renderer, area);
        renderer.popClip();
    }

    if (focused && caretVisible) {
        // caretPoint already contains scrollOffset, so just the area's origin is added.
        const zemMath::Point2<float> caret = caretPoint();
        renderer.color = getThemeColor(48);
        renderer.drawLine(area.x + caret.x, area.y + caret.y, area.x + caret.x, area.y + caret.y + lineHeight);
    }
}

}  // namespace zemUI
