/*
 * Draws and edits one line of text, with an optional prefix, mask, icon, clear button and
 * completion popup. Key, paste, clear and completion edits funnel into setText, which records
 * history, fires the change events, refreshes the popup and marks the text for measuring. Caret
 * moves go through placeCaret, which only raises flags; the next draw measures if needed and then
 * scrolls, so caretOffsets and scrollOffset lag behind an edit until that draw. Caret and
 * selection positions count units of text alone, and the prefix length is added whenever
 * caretOffsets is indexed. The popup is built on first use and presented by the parent container,
 * with popupClosing keeping text changes from reopening it.
 */
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/input/cKeyEvent.h"
#include "ui/menus/ClipboardText.h"
#include "ui/overlay/OverlayControlPopupBehavior.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/text/TextEditing.h"

#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Inset.h"
#include "system/cFutureAction.h"
#include "system/cTimer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace zemUI {

namespace {

// How long closeCompletionPopup holds popupClosing up, so that a text change in that time does not
// bring the list straight back.
constexpr std::uint64_t kTextFieldPopupClosingTime = 500;  // milliseconds
constexpr int kTextFieldPopupMaximumHeight = 300;
constexpr char16_t kTextFieldMask = u'\u25CF';
// The resting alignment of textRegion. Drawing may switch to the centred one for a single call and
// must put this one back, because the same region serves measuring, the placeholder and the text.
constexpr auto kTextFieldAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::VCenter);
constexpr auto kTextFieldCentredAlignment =
    static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter);

}  // namespace


cOverlayControlTextField::cOverlayControlTextField(bool alternateCornerRadius)
    : cOverlayControlTextEditCore(TextEditLines::Single),
      alternateCornerRadius(alternateCornerRadius),
      textRegion(std::make_shared<zemGraphics::cTextRegion>(static_cast<zemGraphics::Alignment>(33))) {
    textRegion->setTextColor({1, 1, 1, 1});
    textRegion->setAlignment(kTextFieldAlignment);
}

cOverlayControlTextField::~cOverlayControlTextField() = default;

// Assigning the text

void cOverlayControlTextField::setText(zemCore::cString newText) {
    // Leaves the caret alone: callers that need it elsewhere place it afterwards. A caret left
    // beyond a shorter text is brought back by measure. Setting an equal text does nothing at all,
    // so no event fires and no history is recorded.
    if (newText == text) return;
    textWillChangeEvent.fire(newText, text);
    // Compared again because the event just fired may have led a listener to change one of the two
    // strings; if they now agree there is nothing left to assign.
    if (newText == text) return;
    text = newText;
    recordInHistory(undoHistory, text.toStdString());
    // The offsets in caretOffsets belong to the old string. Measuring needs a renderer, so it
    // waits for the next draw.
    needsMeasure = true;
    scrollAfterEdit = true;
    setNeedsLayout();
    invalidate();
    // Runs after text is assigned, since the candidates are reloaded from it, and before listeners
    // hear of the change.
    refreshCompletions();
    textChangedEvent.fire(text);
    updateClipboardAvailability();
}

void cOverlayControlTextField::setCaretPosition(int position) { placeCaret(position); }

// Editing primitives

void cOverlayControlTextField::placeCaret(int position) {
    // Out-of-range positions are clamped rather than refused, so callers may pass a computed
    // position. An unchanged position returns early and requests neither scrolling nor a repaint.
    position = clampPosition(position);
    if (position == caretPosition) return;
    caretPosition = position;
    caretVisible = true;
    // Read by draw, which then applies the scroll rule to bring the caret into view.
    caretMoved = true;
    invalidate();
}

// Closes an edit or caret move. Clipboard availability depends on the selection, so call this
// after the selection has its final value.
void cOverlayControlTextField::finishMove() {
    updateClipboardAvailability();
    invalidate();
}

// Replaces the selection, if there is one, then splits the text at the caret. With "abc" and the
// caret at 1, typing x gives "a" + "x" + "bc" and the caret goes to 2. The text is set before the
// caret moves, so that the new position exists when it is clamped.
void cOverlayControlTextField::typeCharacter(char16_t character) {
    if (hasSelection()) deleteSelectedText();
    setText(textRange(0, caretPosition) + zemCore::cString(&character, 0, 1) + textRange(caretPosition, text.length()));
    placeCaret(caretPosition + 1);
    clearSelection();
    finishMove();
}

void cOverlayControlTextField::insertText(const zemCore::cString& inserted) {
    // The selection goes even when inserted is empty. In that case setText sees an equal string
    // and returns, and the early return below leaves the caret where the deletion put it.
    if (hasSelection()) deleteSelectedText();
    setText(textRange(0, caretPosition) + inserted + textRange(caretPosition, text.length()));
    if (inserted.isEmpty()) return;
    placeCaret(caretPosition + inserted.length());
    clearSelection();
    finishMove();
}

// A selection is deleted as a whole and no further character goes with it. Otherwise the caret
// steps back by previousPosition, which decides how many units are removed.
void cOverlayControlTextField::deleteBackward() {
    if (hasSelection()) {
        deleteSelectedText();
        return;
    }
    if (caretPosition == 0) return;
    scrollAfterEdit = true;
    // Worked out before setText, while caretPosition still refers to the string being cut.
    const int first = previousPosition(caretPosition);
    setText(textRange(0, first) + textRange(caretPosition, text.length()));
    placeCaret(first);
    clearSelection();
    finishMove();
}

// Mirror of deleteBackward, except that the caret does not move: the text after it closes up to
// the caret's position. At the end of the text nothing happens.
void cOverlayControlTextField::deleteForward() {
    if (hasSelection()) {
        deleteSelectedText();
        return;
    }
    if (caretPosition >= text.length()) return;
    scrollAfterEdit = true;
    setText(textRange(0, caretPosition) + textRange(nextPosition(caretPosition), text.length()));
    clearSelection();
    finishMove();
}

void cOverlayControlTextField::deleteSelectedText() {
    if (!hasSelection()) return;
    // Lets draw pull scrolled text back to the right when the shorter string no longer needs so
    // much scrolling.
    scrollAfterEdit = true;
    // Both ends are taken before the text changes. With "hello" and a selection from 1 to 3, the
    // pieces "h" and "lo" remain and the caret lands on 1.
    const int lo = selectionLow();
    const int hi = selectionHigh();
    setText(textRange(0, lo) + textRange(hi, text.length()));
    placeCaret(lo);
    clearSelection();
    finishMove();
}

// Caret movement

void cOverlayControlTextField::anchorSelection() {
    // A negative anchor or end means no selection has been started. One already started keeps its
    // anchor, so repeated shifted moves extend the same range, even if it is still empty.
    if (selectionAnchor >= 0 && selectionEnd >= 0) return;
    anchorAtCaret();
    updateClipboardAvailability();
}

// A zero delta returns before the selection is touched. With shift, the anchor must be set before
// the caret leaves, as it marks where the caret stood; the selection end then moves by the same
// delta as the caret. Without shift the selection is dropped.
void cOverlayControlTextField::moveCaret(int delta, bool shift) {
    if (delta == 0) return;
    if (shift) anchorSelection();
    placeCaret(movedPosition(caretPosition, delta));
    if (shift)
        selectionEnd = movedPosition(selectionEnd, delta);
    else
        clearSelection();
    finishMove();
}

void cOverlayControlTextField::moveForHorizontalKey(int direction, bool shift, bool byWord) {
    if (!byWord)
        moveCaret(direction, shift);
    else if (direction < 0)
        moveWordLeft(shift);
    else
        moveWordRight(shift);
}

// A single line has no line above or below, so vertical keys drive the completion list instead.
// Shift has no meaning there and is ignored.
void cOverlayControlTextField::moveForVerticalKey(int direction, bool, bool byPage) {
    moveCompletionSelection(direction, byPage);
}

// With shift the old caret position is anchored first, then the selection end is set to the
// caret's new place instead of being moved by a delta.
void cOverlayControlTextField::moveToLineEdge(bool toEnd, bool shift) {
    if (shift) anchorSelection();
    placeCaret(toEnd ? text.length() : 0);
    if (shift)
        selectionEnd = clampPosition(caretPosition);
    else
        clearSelection();
    finishMove();
}

// Stops at the nearest space left of the caret, or at 0 if there is none. In "ab cd" with the
// caret at 5, the scan finds the space at 2 and moves by -3; a second call finds no space and
// moves by -2 to the start.
void cOverlayControlTextField::moveWordLeft(bool shift) {
    int space = -1;
    for (int i = caretPosition - 1; i >= 0 && i < text.length(); --i) {
        if (text.wideChars()[i] == u' ') {
            space = i;
            break;
        }
    }
    if (space >= 0 && space < caretPosition)
        moveCaret(space - caretPosition, shift);
    else
        moveCaret(-caretPosition, shift);
}

void cOverlayControlTextField::moveWordRight(bool shift) {
    // The search begins one past the caret, so a caret resting at a space does not find that same
    // space again. In "ab cd" a caret at 0 goes to 2, and from 2 to the end at 5. The length test
    // keeps the search start inside the text.
    const int space = caretPosition + 1 < text.length() ? text.indexOf(u' ', caretPosition + 1) : -1;
    if (space > caretPosition)
        moveCaret(space - caretPosition, shift);
    else
        moveCaret(text.length() - caretPosition, shift);
}

// Anchors at 0 and puts the caret at the end, so a later shifted move changes the right end of the
// range. On an empty text both ends are 0.
void cOverlayControlTextField::selectAll() {
    selectionAnchor = 0;
    selectionEnd = 0;
    updateClipboardAvailability();
    placeCaret(text.length());
    selectionEnd = clampPosition(caretPosition);
    finishMove();
}

// Undo and redo

void cOverlayControlTextField::restoreFromHistory(int index) {
    {
        // The flag covers only the setText call, marking that change as one that comes from the
        // history and not from typing. The inner block ends it before the caret is placed.
        const cTextEditFlagScope restoring(restoringFromHistory);
        undoIndex = index;
        // The index is not checked here; the caller must pass one that lies within undoHistory.
        setText(zemCore::cString(undoHistory[static_cast<std::size_t>(index)]));
    }
    placeCaret(text.length());
    clearSelection();
    finishMove();
}

// The clipboard

void cOverlayControlTextField::insertPastedText(const zemCore::cString& pasted) {
    // One line: what follows the first line break cannot belong to it, and
    // the other control characters are ones typing never enters.
    std::u16string line;
    // Pasting "ab", a tab, "c", a line break and "de" inserts "abc": the tab is below 32 and
    // skipped, and the loop stops at the break. If nothing is left, insertText still removes the
    // selection.
    const char16_t* units = pasted.wideChars();
    for (int i = 0; i < pasted.length(); ++i) {
        const char16_t unit = units[i];
        if (unit == u'\r' || unit == u'\n') break;
        if (unit >= 32) line.push_back(unit);
    }
    insertText(zemCore::cString(line.data(), 0, static_cast<std::int32_t>(line.size())));
}

// Setters

void cOverlayControlTextField::setPlaceholder(const zemCore::cString& newPlaceholder) {
    placeholder = newPlaceholder;
    invalidate();
}

void cOverlayControlTextField::setPrefix(const zemCore::cString& newPrefix) {
    prefix = newPrefix;
    // The prefix is part of the measured string, so its length and width shift the caret offsets.
    needsMeasure = true;
    invalidate();
}

// Masking changes the width of the displayed characters, hence the new measurement, and clipboard
// availability is worked out again along with it.
void cOverlayControlTextField::setMasksText(bool masks) {
    if (masks == masksText) return;
    masksText = masks;
    needsMeasure = true;
    updateClipboardAvailability();
    invalidate();
}

void cOverlayControlTextField::setBehaviorFlags(int flags) {
    behaviorFlags = flags;
    invalidate();
}

void cOverlayControlTextField::setClearButtonMode(int mode) {
    clearButtonMode = mode;
    invalidate();
}

void cOverlayControlTextField::setClearButtonImages(std::shared_ptr<cImageSet> images) {
    clearButtonImages = std::move(images);
    invalidate();
}

void cOverlayControlTextField::setIconImages(std::shared_ptr<cImageSet> images) {
    iconImages = std::move(images);
    invalidate();
}

// Focus and keys

void cOverlayControlTextField::focusChanged(bool focusedNow, const std::shared_ptr<cOverlayControl>& other) {
    // On gaining focus the selection is made before the popup is shown; on losing it the popup is
    // closed. Clipboard availability is refreshed once the selection is settled, and the base
    // class is told last.
    focusCaret(focusedNow, other);
    if (focusedNow) {
        if (behaviorFlags & kSelectAllOnFocus) selectAll();
        showCompletionPopup();
    } else {
        closeCompletionPopup();
    }
    updateClipboardAvailability();
    cOverlayControl::focusChanged(focusedNow, other);
}

// An open popup takes Enter for itself: a selected row is accepted, and with no row the list just
// closes. returnHandler is called only when no popup is showing.
void cOverlayControlTextField::typeEnter() {
    if (isCompletionPopupShowing()) {
        const int row = selectedCompletionRow();
        if (row >= 0)
            acceptCompletion(row);
        else
            closeCompletionPopup();
    } else if (returnHandler) {
        returnHandler();
    }
}

// With the popup open, Escape only closes it; it takes another press with the popup gone to reach
// escapeHandler.
void cOverlayControlTextField::typeEscape() {
    if (isCompletionPopupShowing())
        closeCompletionPopup();
    else if (escapeHandler)
        escapeHandler();
}

KeyEventAction cOverlayControlTextField::handleKeyEvent(const cKeyEvent& event) {
    // The field alone takes select all from a pressed key as well.
    if (event.action() == KeyEventKind::Pressed && event.keyType() == kTextEditSelectAllCharacter) {
        selectAll();
        return KeyConsumed;
    }
    return cOverlayControlTextEditCore::handleKeyEvent(event);
}

// Drops the selection and returns the caret to the start, so no earlier editing position carries
// over a change of showing.
void cOverlayControlTextField::showingChanged() {
    clearSelection();
    updateClipboardAvailability();
    invalidate();
    placeCaret(0);
}

// Geometry

float cOverlayControlTextField::cornerRadius() {
    // A radius above zero also selects the rounded style elsewhere: textInset, the clear button's
    // gap and the extra background fill in draw depend on it.
    return static_cast<float>(getThemeMetric(alternateCornerRadius ? 19 : 18));
}

int cOverlayControlTextField::textInset() { return getThemeMetric(cornerRadius() > 0.0f ? 3 : 2); }

std::shared_ptr<zemImaging::cImage> cOverlayControlTextField::iconImage() const {
    // A set without a state-0 picture has no size to lay the text out by:
    // it counts as no icon.
    return iconImages ? iconImages->image(0) : nullptr;
}

// Mode 1 shows the button whenever there is text, mode 2 only while focused as well; other modes
// hide it. The text width depends on the result, so typing the first character or gaining focus
// can narrow the text area.
bool cOverlayControlTextField::clearButtonShown() const {
    return !text.isEmpty() && (clearButtonMode == 1 || (clearButtonMode == 2 && focused));
}

// Without an image the button is a square of at least 20. For a 200 by 30 field with border 1 and
// square corners, 30 - 12 = 18 is raised to 20, x is 200 - 5 - 20 = 175 and y is 1 + (28 - 20) / 2
// = 5. A hidden button gives an empty rectangle at the origin, which callers must not treat as a
// target.
zemMath::Rectangle<int> cOverlayControlTextField::clearButtonRect() {
    if (!clearButtonShown()) return {0, 0, 0, 0};
    const int w = getBounds().width;
    const int h = getBounds().height;
    int e = std::max(std::min(w, h) - 12, 20);
    int f = e;
    if (const auto image = clearButtonImages ? clearButtonImages->image(0) : nullptr) {
        e = image->dimensions().width;
        f = image->dimensions().height;
    }
    const int g = cornerRadius() > 0.0f ? getThemeMetric(3) : 5;
    const int border = getThemeMetric(0);
    const int y = border + static_cast<int>(std::lround(static_cast<double>((h - 2 * border) - f) / 2.0));
    return {w - g - e, y, e, f};
}

int cOverlayControlTextField::textWidth() {
    int width = getBounds().width - 2 * textInset();
    // Replaces the width computed above instead of reducing it. With square corners textInset is
    // the same metric 2, so the text ends 5 pixels before the button.
    if (clearButtonShown()) width = (clearButtonRect().x - 5) - getThemeMetric(2);
    // textRect moves its left edge by the same amount, so an icon takes room from the left and the
    // right edge of the text stays put.
    if (const auto icon = iconImage()) width -= getThemeMetric(12) + icon->dimensions().width;
    return width;
}

zemMath::Rectangle<int> cOverlayControlTextField::textRect() {
    int x = textInset();
    if (const auto icon = iconImage()) x += getThemeMetric(12) + icon->dimensions().width;
    const int border = getThemeMetric(0);
    return {x, border, textWidth(), getBounds().height - 2 * border};
}

// Measuring and scrolling

zemCore::cString cOverlayControlTextField::displayedText() const {
    // One mask character stands for each unit of the text, so a caret position is the same index
    // in the masked and the plain string. The prefix stays readable.
    return masksText ? prefix + zemCore::cString(zemCore::cString(&kTextFieldMask, 0, 1), text.length())
                     : prefix + text;
}

// Refreshes caretOffsets and textHeight for the displayed string, prefix included. It must run
// before anything in a draw that reads the caret's x position.
void cOverlayControlTextField::measure(cOverlayControlRenderer& renderer) {
    const zemCore::cString displayed = displayedText();
    if (!displayed.isEmpty()) {
        textRegion->setText(displayed);
        renderer.getCaretOffsets(caretOffsets, *textRegion);
    } else {
        // An empty string has no height to size the caret by, so a sample letter is measured in
        // its place, with a single offset of 0 for the caret.
        textRegion->setText(zemCore::cString("W"));
        caretOffsets.assign(1, 0.0f);
    }
    textHeight = renderer.measureText(*textRegion).height;
    // The text became shorter than the caret position, as after a setText from outside. Placing
    // the caret again clamps it, and the old scrolling is dropped with it.
    if (prefix.length() + caretPosition >= static_cast<int>(caretOffsets.size())) {
        placeCaret(caretPosition);
        scrollOffset = 0.0f;
    }
    needsMeasure = false;
}

// Returns 0 before the first measurement. Later indexes are clamped, so one computed from newer
// text than was measured gives the nearest known offset and not a read out of bounds.
float cOverlayControlTextField::caretOffset(int index) const {
    if (caretOffsets.empty()) return 0.0f;
    return caretOffsets[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(caretOffsets.size()) - 1))];
}

// Relative to the left edge of textRect, with scrolling applied: scrollOffset is negative when the
// text is shifted left.
float cOverlayControlTextField::caretX() const { return caretOffset(prefix.length() + caretPosition) + scrollOffset; }

void cOverlayControlTextField::applyScrollRule(bool edit) {
    const float cx = caretX();
    const auto width = static_cast<float>(textWidth());
    if (cx < 0.0f) {
        // The caret is hidden on the left, so the text moves right until the caret sits at 0. With
        // an offset of 30 and scrollOffset -50, cx is -20 and scrollOffset becomes -30. The cap at
        // 0 prevents a gap before the text.
        scrollOffset = std::min(scrollOffset - cx, 0.0f);
    } else if (cx >= width - 1.0f) {
        // The caret and one character's width stay in view.
        const int at = prefix.length() + caretPosition;
        // With width 100, caret offset 205, no scrolling and a last character 8 wide, scrollOffset
        // becomes -(105 + 8) = -113 and the caret is drawn at 92. Position 0 is left out because
        // it has no preceding text character to measure.
        if (caretPosition != 0) scrollOffset -= (cx - width) + (caretOffset(at) - caretOffset(at - 1));
    } else if (edit && scrollOffset < 0.0f) {
        // After an edit the scrolling starts afresh, so a shortened text slides back into view.
        // The second call scrolls again only as far as the caret needs, and passing false makes
        // the recursion stop there.
        scrollOffset = 0.0f;
        applyScrollRule(false);
    }
    caretMoved = false;
}

// Pointer input

void cOverlayControlTextField::caretFromPoint(zemMath::Point2<int> point, bool extend) {
    // Finds the first character start at or right of the point and compares it with the start
    // before it; the nearer one wins, and a tie goes to the right. With starts at 10 and 20,
    // point.x 13 gives x 15 and a tie, so position 1; point.x 12 gives 14 and position 0.
    const zemMath::Rectangle<int> r = textRect();
    const auto x = static_cast<float>(point.x + 2);
    const int length = text.length();
    const int first = prefix.length();
    const auto coordinate = [&](int i) { return static_cast<float>(r.x) + caretOffset(first + i) + scrollOffset; };
    int later = length;
    float laterX = 0.0f;  // past the last start the end wins whatever the distance
    // For an empty text this is -1, which the final test catches, so the caret goes to 0.
    int earlier = length - 1;
    float earlierX = length > 0 ? coordinate(length - 1) : 0.0f;
    for (int i = 0; i < length; ++i) {
        const float xi = coordinate(i);
        if (x <= xi) {
            later = i;
            laterX = xi;
            earlier = i > 0 ? i - 1 : 0;
            earlierX = i > 0 ? coordinate(i - 1) : 0.0f;
            break;
        }
    }
    placeCaret((laterX - x) <= (x - earlierX) || earlier < 0 ? later : earlier);
    // A drag extends only a selection that has been started; a touch contact leaves an empty one
    // at the caret for this purpose.
    if (extend && selectionAnchor >= 0 && selectionEnd >= 0) {
        selectionEnd = clampPosition(caretPosition);
        finishMove();
    }
}

void cOverlayControlTextField::handleHitTest(const HitTestEventArg& event) {
    const zemMath::Rectangle<int> r = textRect();
    const zemMath::Point2<int> p = event.location;
    const bool overText = p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
    mouseCursor = isEnabled() && overText ? kTextEditIBeamCursor : kTextEditArrowCursor;
    const zemMath::Rectangle<int> c = clearButtonRect();
    const bool overClear = p.x >= c.x && p.x < c.x + c.width && p.y >= c.y && p.y < c.y + c.height;
    // Hit tests come with pointer movement, so a repaint is requested only when the pointer enters
    // or leaves the button.
    if (overClear == pointerOverClearButton) return;
    pointerOverClearButton = overClear;
    invalidate();
}

void cOverlayControlTextField::handleTouch(const TouchEventArg& event) {
    if (!isEnabled()) return;
    switch (event.action) {
        case TouchAction::Contact:
            // When a contact is about to give focus and focus selects everything, the caret is not
            // placed, as that would work against the selection.
            if (!(behaviorFlags & kSelectAllOnFocus) || focused) {
                caretFromPoint(event.location, false);
                // The selection is cleared first and both ends are then set to the caret; the
                // other way round the new start would be lost.
                clearSelection();
                finishMove();
                // An empty selection that a drag extends.
                selectionAnchor = caretPosition;
                selectionEnd = caretPosition;
                updateClipboardAvailability();
                if (popupDataSource && popupDataSource->numberOfRows() > 1) showCompletionPopup();
            }
            if (focused)
                invalidate();
            else
                setFocused(true);
            break;
        case TouchAction::Tapped: {
            const zemMath::Rectangle<int> c = clearButtonRect();
            const zemMath::Point2<int> p = event.location;
            // A finger is broad: the button's far edges count for touch.
            const int reach = event.source == EventSource::Gesture ? 1 : 0;
            const bool onClear =
                p.x >= c.x && p.x < c.x + c.width + reach && p.y >= c.y && p.y < c.y + c.height + reach;
            // The width test matters for a hidden button: with the extra reach of 1, its empty
            // rectangle would still contain a touch at exactly (0, 0).
            if (!onClear || c.width == 0) break;
            // Clearing goes through selection and deletion, so it reaches setText and gets the
            // same history entry, events and popup refresh as a typed deletion.
            selectAll();
            deleteSelectedText();
            break;
        }
        case TouchAction::DoubleTapped: selectAll(); break;
        default: break;
    }
}

bool cOverlayControlTextField::handlesTap() { return true; }

void cOverlayControlTextField::handleManipulation(const ManipulationEventArg& event) {
    // Events without movement, or with no button or finger down, are no drag and must not move the
    // caret.
    if (event.deltaTranslation.x == 0.0f && event.deltaTranslation.y == 0.0f) return;
    if (event.hasNoButtonOrContacts()) return;
    caretFromPoint(event.location, true);
}

// Drawing

void cOverlayControlTextField::drawDisplayedText(cOverlayControlRenderer& renderer,
                                                 const zemMath::Rectangle<float>& rectangle) {
    // The rectangle arrives already shifted by scrollOffset and widened by its size, so offsets
    // are added to its x without scrolling again.
    textRegion->setBounds(rectangle, false);
    textRegion->setText(displayedText());
    const bool enabled = isEnabled();
    // The selection is painted only in an enabled, focused field; otherwise the text is drawn once
    // in a single colour.
    if (!hasSelection() || !enabled || !focused) {
        textRegion->setTextColor(getThemeColor(enabled ? 0 : 3));
        // Centring is limited to unscrolled text, because the caret offsets and the scroll rule
        // assume text that starts at the left.
        const bool centred = (behaviorFlags & kCentreWhenNotFocused) && !focused && scrollOffset == 0.0f;
        if (centred) textRegion->setAlignment(kTextFieldCentredAlignment);
        renderer.drawText(*textRegion);
        textRegion->setAlignment(kTextFieldAlignment);
        return;
    }
    const int first = prefix.length();
    // The selection may run in either direction, so the ends are ordered first. Adding the prefix
    // length turns them into indexes of the displayed string.
    const int lo = std::min(selectionAnchor, selectionEnd) + first;
    const int hi = std::max(selectionAnchor, selectionEnd) + first;
    const float x = rectangle.x;
    const float y = rectangle.y;
    const float cy = rectangle.y + rectangle.height / 2.0f;
    // The text is drawn twice in full, each time clipped to one part, so that characters keep
    // their places across the colour change. With offsets 8 and 24 for the ends, the unselected
    // part is 0 to 8 and 24 onwards, and the selected part is what remains.
    const unsigned all = renderer.createRectGeometry(rectangle);
    // The unselected area: left of the selection and right of it.
    const unsigned unselected = renderer.createRectGeometry(0.0f, 0.0f, 0.0f, 0.0f);
    if (lo > 0) renderer.unionGeometry(unselected, renderer.createRectGeometry(x, y, caretOffset(lo), rectangle.height));
    if (hi < displayedText().length())
        renderer.unionGeometry(unselected, renderer.createRectGeometry(x + caretOffset(hi), y,
                                                                       rectangle.width - caretOffset(hi),
                                                                       rectangle.height));
    // Works on a copy, since the full area is needed again for the selected part.
    const unsigned plain = renderer.copyGeometry(all);
    renderer.intersectGeometry(plain, unselected);
    renderer.pushGeometryClip(plain);
    textRegion->setTextColor(getThemeColor(0));
    renderer.drawText(*textRegion);
    renderer.popClip();

    const unsigned selected = renderer.copyGeometry(all);
    renderer.subtractGeometry(selected, unselected);
    renderer.intersectGeometry(selected, all);
    renderer.pushGeometryClip(selected);
    renderer.color = getThemeColor(7);
    // The fill runs from the left edge of the text to the end of the selection; the clip cuts away
    // what lies before the selection's start.
    renderer.fillRoundedRectangle(x, cy - textHeight / 2.0f, caretOffset(hi), textHeight + 1.0f, 0.0f, false);
    textRegion->setTextColor(getThemeColor(4));
    renderer.drawText(*textRegion);
    renderer.popClip();
    // The geometries are released together, once both clips that used them have been popped.
    renderer.releaseGeometries();
}

void cOverlayControlTextField::draw(cOverlayControlRenderer& renderer) {
    // The order matters: the scroll rule reads the offsets that measure fills, and measure itself
    // may move the caret and so ask for scrolling in this same draw.
    if (needsMeasure) measure(renderer);
    if (caretMoved || scrollAfterEdit) applyScrollRule(scrollAfterEdit);
    scrollAfterEdit = false;

    const int w = getBounds().width;
    const int h = getBounds().height;
    const float radius = cornerRadius();
    const bool enabled = isEnabled();
    // A rounded shape leaves the corners uncovered, so a square fill goes underneath to colour
    // them.
    if (radius > 0.0f) {
        renderer.color = getThemeColor(5);
        renderer.fillRoundedRectangle(0, 0, w, h, 0.0f, false);
    }
    renderer.color = getThemeColor(8);
    renderer.fillRoundedRectangle(0, 0, w, h, radius, false);
    renderer.color = getThemeColor(!enabled ? 12 : focused ? 11 : 10);
    renderer.drawRoundedRectangle(0, 0, w, h, getThemeMetric(0), radius, false);

    const zemMath::Rectangle<int> r = textRect();
    // The clip is given in the renderer's outer coordinates, hence the added origin, while the
    // drawing calls below use the field's own.
    renderer.pushClip(zemMath::Rectangle<int>(r.x + renderer.origin.x, r.y + renderer.origin.y, r.width, r.height),
                      0.0f, false);
    // A prefix counts as displayed text, so a field that has one does not show its placeholder.
    if (displayedText().isEmpty() && !focused && !placeholder.isEmpty()) {
        {
            textRegion->setBounds(zemMath::Rectangle<float>(static_cast<float>(r.x), static_cast<float>(r.y),
                                                            static_cast<float>(r.width), static_cast<float>(r.height)),
                                  false);
            textRegion->setTextColor(getThemeColor(enabled ? 2 : 3));
            textRegion->setText(placeholder);
            renderer.drawText(*textRegion);
        }
    } else {
        // Widening by the scrolled distance keeps the right edge where it was: with r.x 5, width
        // 100 and scrollOffset -30, the rectangle runs from -25 to 105.
        drawDisplayedText(renderer, zemMath::Rectangle<float>(static_cast<float>(r.x) + scrollOffset,
                                                              static_cast<float>(r.y),
                                                              static_cast<float>(r.width) + std::fabs(scrollOffset),
                                                              static_cast<float>(r.height)));
    }
    renderer.popClip();

    if (const auto icon = iconImage()) {
        // Disabled outranks focused, and focused outranks empty. A set may lack a picture for the
        // state, in which case nothing is drawn, though the text still leaves room for the state-0
        // picture.
        const int state = !enabled ? 2 : focused ? 3 : text.isEmpty() ? 1 : 0;
        if (const auto image = iconImages->image(state)) {
            const zemMath::Dimension2<int> size = image->dimensions();
            renderer.drawImage(*image, zemMath::Rectangle<int>(textInset(), static_cast<int>(h / 2.0f - size.height / 2.0f),
                                                               size.width, size.height));
        }
    }

    if (clearButtonShown()) {
        const zemMath::Rectangle<int> c = clearButtonRect();
        const std::shared_ptr<zemImaging::cImage> image =
            clearButtonImages ? clearButtonImages->image(!enabled ? 2 : focused ? 3 : 0) : nullptr;
        if (image) {
            renderer.drawImage(*image, c);
        } else {
            // Without an image a circle with a cross is drawn, 20 across and from the corner of
            // the button's rectangle. Only this form shows the pointer being over it.
            renderer.color = getThemeColor(pointerOverClearButton ? 11 : 49);
            const auto x = static_cast<float>(c.x);
            const auto y = static_cast<float>(c.y);
            renderer.drawEllipse(x, y, 20.0f, 20.0f, 1.0f);
            renderer.drawLine(x + 4.0f, y + 4.0f, x + 16.0f, y + 16.0f);
            renderer.drawLine(x + 16.0f, y + 4.0f, x + 4.0f, y + 16.0f);
        }
    }

    // Drawn after the text clip is popped, so a caret at the very edge of the text area is not cut
    // off. textHeight comes from the measurement, which is why an empty field still has a caret of
    // full height.
    if (focused && caretVisible) {
        renderer.color = getThemeColor(48);
        const float x = static_cast<float>(r.x) + caretX();
        const float cy = static_cast<float>(r.y) + static_cast<float>(r.height) / 2.0f;
        renderer.drawLine(x, cy - textHeight / 2.0f, x, cy + textHeight / 2.0f);
    }
}

// The completion popup

int cOverlayControlTextField::popupIntOption(int key, int absent) const {
    const auto found = popupOptions.find(key);
    // A stored option must hold exactly an int; any_cast throws std::bad_any_cast for another
    // type. The fallback covers only a missing key.
    return found == popupOptions.end() ? absent : std::any_cast<int>(found->second);
}

void cOverlayControlTextField::makeCompletionPopup() {
    // The field's address serves as a key for adding and removing its listeners, and is not
    // followed as a pointer. The callbacks hold weak references, so the popup does not keep the
    // field alive and they do nothing once it is gone.
    const auto listenerId = reinterpret_cast<std::uintptr_t>(this);
    const std::weak_ptr<cOverlayControlTextField> weakField = weakSelf();

    popupMinimumRowHeight = popupIntOption(kPopupMinimumRowHeight, 24);
    const int linesPerRow = popupIntOption(kPopupLinesPerRow, 1);
    popupListPane = std::make_shared<cOverlayControlTableListPane>();
    popupListPane->setBounds({0, 0, 10, 10});
    popupListPane->setShowsScrollIndicator(true);
    popupListPane->setSelectionMode(1);
    popupListPane->setShowsBorder(false);
    popupListPane->setMinimumRowHeight(popupMinimumRowHeight);
    popupListPane->setLinesPerRow(linesPerRow);
    // The container's background shows through the rows.
    popupListPane->setCustomColor(5, {0.0f, 0.0f, 0.0f, 0.0f});
    popupListPane->selectionChanged.addListener(listenerId, [weakField](unsigned reason) {
        // Other reasons for a selection change do not accept the row. Without this test, any
        // change of selection could put a candidate into the text.
        if (reason != 0) return;
        if (const auto field = weakField.lock()) field->acceptCompletion(field->selectedCompletionRow());
    });

    popupDataSource = std::make_shared<cPopupListDataSource>(weakField);
    popupDataSource->reloadCandidates(text);
    popupListPane->setDataSource(popupDataSource);

    auto theme = std::make_shared<cOverlayControlTheme>();
    theme->setColor(5, getThemeColor(54));
    theme->setColor(10, getThemeColor(11));
    theme->setMetric(13, getThemeMetric(17));
    if (popupTheme) {
        // The field's colours serve as defaults for a supplied theme. They are added to that theme
        // object itself, which is then used, so others who share it see them too.
        popupTheme->addMissingEntries(*theme);
        theme = popupTheme;
    }

    popupContainer = std::make_shared<cPopupListContainer>();
    popupContainer->setBounds({0, 0, 10, 10});
    popupContainer->setCustomTheme(theme);
    const std::weak_ptr<cPopupListContainer> weakContainer = popupContainer;
    const std::weak_ptr<cOverlayControlTableListPane> weakPane = popupListPane;
    popupContainer->boundsChangedEvent.addListener(
        listenerId, [weakContainer, weakPane](const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>&) {
            const auto container = weakContainer.lock();
            const auto pane = weakPane.lock();
            if (!container || !pane) return;
            const int m = container->getThemeMetric(0);
            // Keeps the list inside the container's border on all sides: with metric 1 and bounds
            // of 200 by 100, the pane becomes {1, 1, 198, 98}.
            pane->setBounds({m, m, bounds.width - 2 * m, bounds.height - 2 * m});
        });
    popupContainer->insertControl(popupListPane, cOverlayControlContainer::kAppend);
}

void cOverlayControlTextField::showCompletionPopup() {
    // Does nothing when the popup is already up, so callers may ask for it on focus, touch, key or
    // text change without checking.
    if (!completionProvider || !completionEnabled || isCompletionPopupShowing()) return;
    const std::shared_ptr<cOverlayControlContainer> parent = getParent();
    if (!parent) return;
    if (!popupListPane) makeCompletionPopup();

    const auto listenerId = reinterpret_cast<std::uintptr_t>(this);
    // Removed before it is added, because this runs on each showing while the pane is kept, and
    // listeners would otherwise pile up.
    popupListPane->layoutChangedEvent.removeListener(listenerId);
    popupListPane->layoutChangedEvent.addListener(listenerId, [weakField = weakSelf()] {
        if (const auto field = weakField.lock()) field->layoutCompletionPopup();
    });
    // Starting with no selected row means that Enter closes the list instead of accepting a
    // leftover choice.
    popupListPane->clearSelection();
    popupListPane->scrollToRow(0);
    parent->presentPopupFromHere(popupContainer, PopupDismissesOnOutsideTap | PopupPassesInputOn);
}

void cOverlayControlTextField::closeCompletionPopup() {
    if (!isCompletionPopupShowing()) return;
    // Raised before the dismissal, and lowered by the timer only if the field still exists. The
    // parent used below is not null, because isCompletionPopupShowing has just found it.
    popupClosing = true;
    getParent()->requestDismissPopup(popupContainer);
    zemUtilities::performAfter(kTextFieldPopupClosingTime, [weakField = weakSelf()] {
        if (const auto field = weakField.lock()) field->popupClosing = false;
    });
}

bool cOverlayControlTextField::isCompletionPopupShowing() {
    const std::shared_ptr<cOverlayControlContainer> parent = getParent();
    // The pane is tested because before it is built popupContainer is null too, and comparing it
    // with a parent that presents nothing would report a popup as showing.
    if (!parent || !popupListPane) return false;
    return parent->presentedPopup == popupContainer;
}

void cOverlayControlTextField::refreshCompletions() {
    // Until the popup has been built there are no candidates to reload; makeCompletionPopup loads
    // them from the current text when it runs.
    if (!popupListPane) return;
    popupDataSource->reloadCandidates(text);
    layoutCompletionPopup();
    // While the popup is closing or a candidate is being accepted, the list is updated but not
    // shown again.
    if (!popupClosing) showCompletionPopup();
}

void cOverlayControlTextField::layoutCompletionPopup() {
    const std::shared_ptr<cOverlayControlContainer> root = getRootAncestor();
    if (!root || !popupListPane) return;
    // The bounds within the root tell how much room lies below the field, while the field's own
    // bounds place the popup in the parent that presents it.
    const zemMath::Rectangle<int> r = getBoundsInAncestor(root);
    const zemMath::Rectangle<int>& f = getBounds();

    // The height is limited by the maximum and then by the room below, but the minimum of four
    // rows is applied last and wins. With content 100 high the start is 102; if only 48 remains
    // below and rows are 24 high, the result is 96 before margins.
    int height = static_cast<int>(std::ceil(popupListPane->contentHeight(false) + 1.1f));
    if (height > 0) height = std::min(height, kTextFieldPopupMaximumHeight);
    height = std::min(height, root->getBounds().height - (r.y + r.height) - 2);
    height = std::max(height, 4 * popupMinimumRowHeight);

    zemMath::Inset<int> margins;
    if (const auto found = popupOptions.find(kPopupMargins); found != popupOptions.end())
        margins = std::any_cast<zemMath::Inset<int>>(found->second);
    popupContainer->setBounds({f.x + margins.left, f.y + f.height + 2 + margins.top,
                               r.width - margins.right - margins.left, height - margins.bottom - margins.top});
}

int cOverlayControlTextField::selectedCompletionRow() {
    if (!popupListPane) return -1;
    // Takes the first element of the first non-empty path as the row. The result is -1 when
    // nothing is selected, which acceptCompletion rejects.
    for (const IndexPath& path : popupListPane->getSelectedPaths())
        if (path.getCount() > 0) return static_cast<int>(path.at(0));
    return -1;
}

void cOverlayControlTextField::moveCompletionSelection(int delta, bool byPage) {
    if (!popupListPane) return;
    // The first key press only opens the list; the selection starts with the next one.
    if (!isCompletionPopupShowing()) {
        showCompletionPopup();
        return;
    }
    if (selectedCompletionRow() >= 0) {
        popupListPane->moveSelection(delta, byPage);
        return;
    }
    const std::size_t rows = popupDataSource->numberOfRows();
    // Returns before rows - 1 below, which would wrap round to a huge unsigned value for an empty
    // list.
    if (rows == 0) return;
    // Moving up enters the list from the bottom and moving down from the top: with 5 rows, a delta
    // of -1 selects row 4 and a delta of 1 selects row 0.
    popupListPane->selectOnly(IndexPath(delta <= 0 ? rows - 1 : 0));
}

void cOverlayControlTextField::acceptCompletion(int row) {
    if (row < 0 || !popupDataSource || static_cast<std::size_t>(row) >= popupDataSource->numberOfRows()) return;
    // Kept as a separate string because the setText below reloads the candidates, after which the
    // same row may hold something else or not exist.
    const zemCore::cString candidate = popupDataSource->getText(IndexPath(static_cast<std::uint64_t>(row)), 0);
    // Held up during setText, whose refresh would otherwise present the list again.
    popupClosing = true;
    if (acceptFlags & kAcceptClosesPopup) closeCompletionPopup();
    if (acceptFlags & kAcceptReplacesText) {
        setText(candidate);
        selectAll();
    }
    // Fires last, so listeners find the field with its new text and selection if the flags asked
    // for a replacement. It fires whatever the flags are, letting a listener handle the candidate
    // itself.
    completionAcceptedEvent.fire(row, candidate);
    popupClosing = false;
}

}  // namespace zemUI
