/*
 * Turns the table pane's key, hover, touch and manipulation events into scrolling, selection,
 * drags and calls to row items or the data source. Hover comes first: handleHitTest records which
 * part lies under the pointer, and touchContact reads several of those flags to decide what a
 * press has hit. The resulting press flags then steer handleManipulation while the touch lasts.
 * Row content takes one of two ways: with usesCellRows the pane finds the cell itself and talks to
 * the data source, otherwise the event is shifted into row coordinates and passed to hoveredItem.
 * With a check column, a tap switches the selection of the whole row.
 */
#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableDataSource.h"
#include "ui/overlay/table/detail/TablePaneGeometry.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/imageset/cImageSet.h"
#include "system/cTimer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
namespace zemUI {

using namespace detail;
using zemMath::Point2;
using zemMath::Rectangle;

// Keys

KeyEventAction cOverlayControlTablePane::handleKeyEvent(const cKeyEvent& event) {
    const KeyType key = event.keyType();
    // Escape is taken only during a drag, and endDrag gets true here where a normal release passes
    // false. Without a drag the key goes on to the focused item.
    if (event.action() == KeyEventKind::Typed && key == kEscapeKey && dragging) {
        endDrag(true);
        return KeyConsumed;
    }
    // In selection mode 1 the up and down keys are consumed even when nothing can move, so the
    // focused item does not see these presses.
    if (event.action() == KeyEventKind::Pressed && selectionMode == 1 && (key == kDownKey || key == kUpKey)) {
        if (selectedPaths.empty() || selectionStyle != 0) return KeyConsumed;
        const std::int64_t row = rowForIndexPath(*selectedPaths.begin());
        const std::int64_t rows = numberOfRows();
        // A selected path without a row gives nothing to move from.
        if (row < 0 || row >= rows) return KeyConsumed;
        const std::int64_t next = key == kDownKey ? row + 1 : row - 1;
        // The selection stops at both ends instead of wrapping. With 5 rows and row 4 selected,
        // the down key gives next = 5, which fails the test, and row 4 stays selected.
        if (next >= 0 && next < rows) {
            const IndexPath path = indexPathForTappedRow(next);
            // The old path has to go first, because setIndexPathSelected is asked only to add the
            // new one.
            clearSelection();
            setIndexPathSelected(path, true, 1);
        }
        return KeyConsumed;
    }
    // forwardTouch chooses the focused item, so keys reach the row item that last took a touch.
    return focusedItem ? focusedItem->handleKeyEvent(event) : KeyNotConsumed;
}

// Hover

void cOverlayControlTablePane::handleHitTest(const HitTestEventArg& event) {
    // Updates the pane's own parts first and the rows last, since the flags set on the way decide
    // whether the rows may react at all.
    const Point2<float> location = tablePaneFloatPoint(event.location);
    pointerPosition = location;
    bool changed = hoverScrollIndicator(location);
    if (showsIndexStrip) {
        const bool over = tablePaneRectHolds(indexStripRect(), location);
        if (over != pointerOverIndexStrip) {
            pointerOverIndexStrip = over;
            changed = true;
        }
        // The title is looked up only over the strip, so the last highlighted title stays in place
        // when the pointer leaves it.
        if (over) {
            const int title = indexTitleAtPoint(location);
            if (title != highlightedIndexTitle) {
                highlightedIndexTitle = title;
                changed = true;
            }
        }
    }
    if (changed) invalidate();
    // Kept apart from the other changes because the cursor depends on this result alone.
    const bool handleChanged = hoverDragHandle(location);
    mouseCursor = handleChanged && pointerOverDragHandle ? 3 : 1;
    if (handleChanged) invalidate();

    // The indicator and the index strip take the pointer for themselves, so a row beneath them
    // gets no hover.
    if (pointerOverTrack || pointerOverUpArrow || pointerOverDownArrow || pointerOverIndexStrip) return;
    if (usesCheckColumn() || pointerOverDragHandle) return;
    if (!usesCellRows()) {
        hoverItems(event);
        return;
    }
    const sTableCellHit hit = cellHitAt(location, event.sourceEventType == EventSource::Mouse);
    if (hit.row != -1 && !columnWidths.empty()) {
        // The cell is looked up once and handed on as a whole, so cellHovered works with the same
        // column, row and enabled state that were tested here.
        cellHovered(hit);
    } else if (hoveredCellColumn != -1 || hoveredCellRow != -1) {
        resetPointerState();
        invalidate();
    }
}

bool cOverlayControlTablePane::hoverScrollIndicator(Point2<float> location) {
    // Without an indicator the flags keep their old values, so touchContact asks
    // isScrollIndicatorShown again before it uses them.
    if (!isScrollIndicatorShown()) return false;
    bool changed = false;
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    // The track is the strip at the right edge between the two arrows. If the content were 200
    // high and an arrow 10 long, it would start 10 below the top and be 180 high.
    const Rectangle<float> track(r0.x + r0.width - w, r0.y + kTablePaneArrowLength, w,
                                 r0.height - 2 * kTablePaneArrowLength);
    if (tablePaneRectHoldsClosed(track, location)) {
        if (!pointerOverTrack) {
            pointerOverTrack = true;
            changed = true;
        }
        // The thumb is tested only inside the track, and leaving the track clears both flags, so
        // pointerOverThumb is not set here without pointerOverTrack.
        const bool overThumb = tablePaneRectHolds(thumbRect(), location);
        if (overThumb != pointerOverThumb) {
            pointerOverThumb = overThumb;
            changed = true;
        }
    } else if (pointerOverTrack) {
        pointerOverTrack = false;
        pointerOverThumb = false;
        changed = true;
    }
    const bool overUp = tablePaneRectHoldsClosed(arrowButtonRect(0), location);
    const bool overDown = tablePaneRectHoldsClosed(arrowButtonRect(1), location);
    if (overUp != pointerOverUpArrow || overDown != pointerOverDownArrow) {
        pointerOverUpArrow = overUp;
        pointerOverDownArrow = overDown;
        changed = true;
    }
    return changed;
}

// Over a row's handle the row is found anew on every move, which counts as a
// change, so the open hand stays; below the last row nothing changes after
// the first move.
bool cOverlayControlTablePane::hoverDragHandle(Point2<float> location) {
    if (!showsDragHandle) {
        pointerOverDragHandle = false;
        dragSourceRow = -1;
        return false;
    }
    bool changed = false;
    const bool over = tablePaneRectHolds(dragHandleRect(), location);
    if (over != pointerOverDragHandle) {
        pointerOverDragHandle = over;
        // This branch runs only if the over state did not change. On the move that leaves the
        // handle, dragSourceRow therefore keeps its row, and the next move clears it.
        changed = true;
    } else if (dragSourceRow != -1) {
        dragSourceRow = -1;
        changed = true;
    }
    if (over) {
        const std::int64_t row = rowAtPoint(location);
        if (row != dragSourceRow) {
            dragSourceRow = row;
            changed = true;
        }
    }
    return changed;
}

// Keeps hoveredItem in step with the row under the pointer. The old item is told of the leave
// through the location (-1, -1) before the new one gets its first event.
void cOverlayControlTablePane::hoverItems(const HitTestEventArg& event) {
    const Point2<float> location = tablePaneFloatPoint(event.location);
    const std::int64_t row = rowAtPoint(location);
    HitTestEventArg leave = event;
    leave.location = {-1, -1};
    if (row == -1) {
        if (hoveredItem) {
            // The member is emptied before the call, so code that runs inside the item's handler
            // already finds no hovered item, while the local pointer keeps the item alive.
            const auto old = std::move(hoveredItem);
            hoveredItem.reset();
            old->handleHitTest(leave);
        }
        return;
    }
    // The cast to unsigned is valid only because row -1 has returned above.
    const std::shared_ptr<cOverlayControl> item = itemForIndexPath(IndexPath(static_cast<std::uint64_t>(row)));
    HitTestEventArg inRow = event;
    inRow.location = relativeToRow(event.location, row);
    if (item != hoveredItem) {
        if (hoveredItem) hoveredItem->handleHitTest(leave);
        hoveredItem = item;
        if (hoveredItem) hoveredItem->handleHitTest(inRow);
    }
    // While another item holds the capture, moves inside the hovered item are held back. Changes
    // of the hovered item above are still reported.
    if (hoveredItem && (!capturedItem || capturedItem == hoveredItem)) hoveredItem->handleHitTest(inRow);
}

Point2<int> cOverlayControlTablePane::relativeToRow(Point2<int> location, std::int64_t row) {
    const Rectangle<float> r = rowRect(row, 15, true);
    // Rounds down rather than towards zero, so points left of or above the row stay evenly spaced.
    // With y = 10 and a row at 12.5 the result is -3, where a plain cast would give -2.
    return {static_cast<int>(std::floor(static_cast<float>(location.x) - r.x)),
            static_cast<int>(std::floor(static_cast<float>(location.y) - r.y))};
}

// Gathers what a tap or hover needs to know about a cell. Callers must check row first: when it is
// -1, the rectangles and the enabled flag still hold their defaults.
sTableCellHit cOverlayControlTablePane::cellHitAt(Point2<float> location, bool isMouse) {
    sTableCellHit hit;
    hit.column = columnAtPoint(location);
    hit.row = rowAtPoint(location);
    hit.location = location;
    hit.isMouse = isMouse;
    if (hit.row == -1) return hit;
    hit.cell = cellRect(hit.column, hit.row);
    hit.content = cellContentRect(hit.cell);
    // Without a data source, enabled keeps the default of sTableCellHit.
    if (const auto source = getDataSource())
        hit.enabled = source->isCellEnabled(indexPathForTappedRow(hit.row), static_cast<std::int32_t>(hit.column));
    return hit;
}

TableCellKind cOverlayControlTablePane::cellKind(std::size_t column) {
    const std::vector<TableCellKind> kinds = columnKinds();
    // A column past the end of the list counts as None, so callers need not check the index.
    return column < kinds.size() ? kinds[column] : TableCellKind::None;
}

namespace {

// The button image of a cell, or the whole content rectangle without one.
bool tablePaneOnButton(const std::shared_ptr<cTableColumn>& column, const sTableCellHit& hit) {
    float width = hit.content.width;
    float height = hit.content.height;
    if (column && !column->imageSets.empty()) {
        const auto buttons = cTableColumn::asButtonImageSet(column->imageSets.front());
        // The image is null when the set is not a button set, and the content size chosen above
        // then stays in force.
        if (const auto image = buttons ? buttons->image(0) : nullptr) {
            width = static_cast<float>(image->width());
            height = static_cast<float>(image->height());
        }
    }
    return tablePaneCentredBoxHolds(hit.content, width, height, hit.location);
}

// The check box of a cell: its toggle image, or the 12 x 12 box drawn
// without one.
bool tablePaneOnCheckBox(const std::shared_ptr<cTableColumn>& column, const sTableCellHit& hit) {
    // Unlike a button, a check box without an image does not fill the cell. In a content rectangle
    // of 100 x 20, only the 12 x 12 box responds.
    float width = 12.0f;
    float height = 12.0f;
    if (column && !column->imageSets.empty()) {
        const auto toggles = cTableColumn::asToggleImageSet(column->imageSets.front());
        if (const auto image = toggles ? toggles->image(0) : nullptr) {
            width = static_cast<float>(image->width());
            height = static_cast<float>(image->height());
        }
    }
    return tablePaneCentredBoxHolds(hit.content, width, height, hit.location);
}

}  // namespace

// Records every hovered cell but highlights only an enabled button. A mouse must be on the button
// image itself, while other pointers may be anywhere in the cell.
void cOverlayControlTablePane::cellHovered(const sTableCellHit& hit) {
    hoveredCellColumn = static_cast<std::int64_t>(hit.column);
    hoveredCellRow = hit.row;
    const auto column = hit.column < columns.size() ? columns[hit.column] : nullptr;
    if (cellKind(hit.column) != TableCellKind::Button || !hit.enabled || (hit.isMouse && !tablePaneOnButton(column, hit))) {
        invalidate();
        return;
    }
    // Moves within the button already highlighted end here without a redraw.
    if (highlightedButtonColumn == hoveredCellColumn && highlightedButtonRow == hit.row) return;
    highlightedButtonColumn = hoveredCellColumn;
    highlightedButtonRow = hit.row;
    invalidate();
}

// Touches

void cOverlayControlTablePane::handleTouch(const TouchEventArg& event) {
    // Both kinds of tap share one handler, which tells them apart by event.action. Held and
    // NoTapped change nothing.
    switch (event.action) {
    case TouchAction::Contact:
        touchContact(event);
        break;
    case TouchAction::Released:
        touchReleased(event);
        break;
    case TouchAction::Tapped:
    case TouchAction::DoubleTapped:
        touchTapped(event);
        break;
    case TouchAction::Held:
    case TouchAction::NoTapped:
        break;
    }
}

// Decides what the press belongs to. The indicator, index strip and drag handle are tried before
// the rows, and one branch at most runs, so a press on these parts does not reach a row item.
void cOverlayControlTablePane::touchContact(const TouchEventArg& event) {
    const Point2<float> location = tablePaneFloatPoint(event.location);
    pointerDown = true;
    setFocused(true);
    const bool indicator = isScrollIndicatorShown();
    if (indicator && pointerOverTrack) {
        const Rectangle<float> thumb = thumbRect();
        if (tablePaneRectHolds(thumb, location)) {
            thumbPressed = true;
            // Notes where the thumb stood when it was grabbed. The end of the touch sets this back
            // to 0.
            thumbGrabCentre = thumbCentre();
        } else {
            scrollTrackPressed(location, thumb);
        }
    } else if (indicator && pointerOverUpArrow) {
        upArrowPressed = true;
        scrollArrowPressed(0);
    } else if (indicator && pointerOverDownArrow) {
        downArrowPressed = true;
        scrollArrowPressed(1);
    } else if (showsIndexStrip && tablePaneRectHolds(indexStripRect(), location)) {
        indexStripPressed = true;
    } else if (showsDragHandle && tablePaneRectHolds(dragHandleRect(), location)) {
        // The row comes from the hover that precedes every contact; without
        // one the drag moves nothing.
        dragging = true;
        mouseCursor = 4;
    } else if (!usesCheckColumn()) {
        forwardTouch(event);
    }
    invalidate();
}

void cOverlayControlTablePane::touchReleased(const TouchEventArg& event) {
    indexStripPressed = false;
    thumbPressed = false;
    pointerDown = false;
    thumbGrabCentre = 0.0f;
    panCarry = 0.0f;
    // The drag ends before the event is forwarded below, so the row item gets the release after
    // endDrag has run.
    if (dragging) endDrag(false);
    if (isScrollIndicatorShown() && pointerOverTrack) {
        scrollTrackReleased();
    } else if (upArrowPressed) {
        upArrowPressed = false;
        scrollArrowReleased();
    } else if (downArrowPressed) {
        downArrowPressed = false;
        scrollArrowReleased();
    }
    invalidate();
    if (!usesCheckColumn()) forwardTouch(event);
}

void cOverlayControlTablePane::touchTapped(const TouchEventArg& event) {
    // Repeats resets from touchReleased, so a touch that ends in a tap also stops strip and thumb
    // dragging and panning.
    indexStripPressed = false;
    thumbPressed = false;
    pointerDown = false;
    thumbGrabCentre = 0.0f;
    panCarry = 0.0f;
    const Point2<float> location = tablePaneFloatPoint(event.location);
    const bool tapped = event.action == TouchAction::Tapped;
    const bool isMouse = event.source == EventSource::Mouse;
    const Rectangle<float> r0 = contentRect(0);
    const auto indicatorWidth = static_cast<float>(getThemeMetric(20));
    // Covers the full content height including the arrows, unlike the shorter track in
    // hoverScrollIndicator.
    const Rectangle<float> indicatorColumn(r0.x + r0.width - indicatorWidth, r0.y, indicatorWidth, r0.height);
    if (showsIndexStrip && tablePaneRectHolds(indexStripRect(), location)) {
        indexStripTapped(indexTitleAtPoint(location));
    } else if (isScrollIndicatorShown() && tablePaneRectHoldsClosed(indicatorColumn, location)) {
        // The indicator takes the tap even between its parts.
    } else if (usesCheckColumn() && tapped) {
        const std::int64_t row = rowAtPoint(location);
        if (row != -1) {
            const IndexPath path = indexPathForTappedRow(row);
            setIndexPathSelected(path, !isSelected(path), 2);
            invalidate();
        }
    } else if (usesCellRows()) {
        const sTableCellHit hit = cellHitAt(location, isMouse);
        // A tap below the last row clears the selection.
        if (hit.row == -1)
            clearSelection();
        else if (tapped && isMouse && event.button == MouseButton::Right)
            cellSecondaryTapped(hit, event.modifiers);
        else if (tapped)
            cellTapped(hit, event.modifiers);
        else
            cellDoubleTapped(hit);
    } else {
        forwardTouch(event);
    }
    invalidate();
}

void cOverlayControlTablePane::cellTapped(const sTableCellHit& hit, ModifierFlags modifiers) {
    const auto source = getDataSource();
    const std::vector<TableCellKind> kinds = columnKinds();
    if (!source || kinds.empty()) return;
    const IndexPath path = indexPathForTappedRow(hit.row);
    const TableCellKind kind = hit.column < kinds.size() ? kinds[hit.column] : TableCellKind::None;
    const auto column = hit.column < columns.size() ? columns[hit.column] : nullptr;
    const auto columnIndex = static_cast<std::int32_t>(hit.column);
    const Point2<int> point(static_cast<int>(hit.location.x), static_cast<int>(hit.location.y));
    // This drag comes before the action of the cell kind. If the data source offers no object, the
    // tap goes on as an ordinary one.
    if ((modifiers & ControlModifier) != 0 && column && column->dragsOnControlTap) {
        if (auto dragged = source->getDragObject(path, columnIndex)) {
            beginDrag(std::move(dragged), point);
            return;
        }
    }
    switch (kind) {
    case TableCellKind::Button:
        if (!hit.enabled || (hit.isMouse && !tablePaneOnButton(column, hit))) return;
        // A result of 2 from buttonTapped asks for a drag, which starts only if the source also
        // supplies an object.
        if (source->buttonTapped(path, columnIndex, modifiers, point) == 2) {
            if (auto dragged = source->getDragObject(path, columnIndex)) beginDrag(std::move(dragged), point);
        }
        break;
    case TableCellKind::Check:
        if (!hit.enabled || (hit.isMouse && !tablePaneOnCheckBox(column, hit))) return;
        source->setChecked(!source->isChecked(path, columnIndex), path, columnIndex);
        break;
    case TableCellKind::ThreeState:
        if (!hit.enabled || (hit.isMouse && !tablePaneOnCheckBox(column, hit))) return;
        // State 1 becomes 0 and any other state becomes 1, so 2 turns into 1 and a tap never sets
        // a third state.
        source->setToggleState(source->getToggleState(path, columnIndex) == 1 ? 0 : 1, path, columnIndex);
        break;
    case TableCellKind::Text:
        // Only text cells select a row on a tap. The old selection is cleared first, which leaves
        // the tapped row as the single choice.
        if (selectionMode == 1 && selectionStyle == 0 && hit.enabled) {
            clearSelection();
            setIndexPathSelected(path, true, 0);
        }
        break;
    default:
        break;
    }
}

// The enabled flag plays no part here. Whether a drag begins rests on getDragObject alone.
void cOverlayControlTablePane::cellSecondaryTapped(const sTableCellHit& hit, ModifierFlags) {
    const auto source = getDataSource();
    if (!source || columnKinds().empty()) return;
    const Point2<int> point(static_cast<int>(hit.location.x), static_cast<int>(hit.location.y));
    if (auto dragged = source->getDragObject(indexPathForTappedRow(hit.row), static_cast<std::int32_t>(hit.column)))
        beginDrag(std::move(dragged), point);
}

void cOverlayControlTablePane::cellDoubleTapped(const sTableCellHit&) {}

void cOverlayControlTablePane::forwardTouch(const TouchEventArg& event) {
    // A press without a row under the pointer finds the row itself: the rows
    // may have been reloaded under a resting pointer since its last move.
    if (!hoveredItem && event.action == TouchAction::Contact) {
        HitTestEventArg hover;
        hover.location = event.location;
        hover.modifiers = event.modifiers;
        hover.sourceEventType = event.source;
        hover.inside = true;
        hoverItems(hover);
    }
    // A captured item keeps touches away from other rows until the capture ends.
    if (!hoveredItem || (capturedItem && capturedItem != hoveredItem)) return;
    TouchEventArg inRow = event;
    inRow.location = relativeToRow(event.location, rowAtPoint(tablePaneFloatPoint(event.location)));
    hoveredItem->handleTouch(inRow);
    // The cast yields null if the hovered control is not a table item, so the focus is then set to
    // no item.
    setFocusedItem(std::dynamic_pointer_cast<cOverlayControlTableItem>(hoveredItem));
}

void cOverlayControlTablePane::forwardManipulation(const ManipulationEventArg& event) {
    // Makes no attempt to find a row, unlike forwardTouch, and relies on the item that hover or
    // the contact has set.
    if (!hoveredItem || (capturedItem && capturedItem != hoveredItem)) return;
    ManipulationEventArg inRow = event;
    inRow.location = relativeToRow(event.location, rowAtPoint(tablePaneFloatPoint(event.location)));
    hoveredItem->handleManipulation(inRow);
}

// Lets the item under the point adjust the tap behaviour. Without a factory, row or item, or with
// a check column, the request leaves with only the added flag.
void cOverlayControlTablePane::handleTapBehaviorRequest(TapBehaviorRequestArg& request) {
    request.tapBehavior |= HoldBackUpdatesWhileTap;
    if (!itemFactory || usesCheckColumn()) return;
    const Point2<float> location = tablePaneFloatPoint(request.location);
    const std::int64_t row = rowAtPoint(location);
    if (row == -1) return;
    const auto item = itemForIndexPath(IndexPath(static_cast<std::uint64_t>(row)));
    if (!item) return;
    // The item gets a point relative to the cell's content, not to the row as in forwardTouch.
    const Rectangle<float> content = cellContentRect(cellRect(columnAtPoint(location), row));
    TapBehaviorRequestArg inCell = request;
    inCell.location = {static_cast<int>(std::floor(location.x - content.x)),
                       static_cast<int>(std::floor(location.y - content.y))};
    item->handleTapBehaviorRequest(inCell);
    // The copy already carried the flag added above, and its value replaces the request's whole,
    // so the item has the last word. The caller's location stays untouched.
    request.tapBehavior = inCell.tapBehavior;
    request.inset = inCell.inset;
}

// Manipulations

void cOverlayControlTablePane::handleManipulation(const ManipulationEventArg& event) {
    const Point2<float> location = tablePaneFloatPoint(event.location);
    pointerPosition = location;
    // The wheel: no button and no contact.
    if (event.button == MouseButton::None && event.fingerCount == 0) {
        if (event.phase == ScrollPhase::Changed) scrollByWheel(event.deltaTranslation.y);
        return;
    }
    // The part that was pressed keeps the gesture, even when the pointer has since moved off it.
    if (indexStripPressed) {
        // Keeps the strip marked as hovered when the finger slides off its side.
        pointerOverIndexStrip = true;
        indexStripDragged(indexTitleAtPoint(location));
    } else if (thumbPressed) {
        if (event.netTranslation.y != 0.0f) dragThumb(event.netTranslation.y);
    } else if (dragging) {
        dragRow(location);
    } else if (!pointerOverTrack && !upArrowPressed && !downArrowPressed && pointerDown) {
        // Panning gives way to a captured item, which then receives the movement itself.
        if (pansByDragging && !capturedItem)
            panByDragging(event.deltaTranslation.y);
        else if (!usesCheckColumn())
            forwardManipulation(event);
    }
}

void cOverlayControlTablePane::indexStripDragged(int index) {
    // Jumps only when the title changes. Moves over titles 3, 3 and 4 cause one jump to 3 and one
    // to 4, if another title was highlighted before.
    if (index == highlightedIndexTitle) return;
    highlightedIndexTitle = index;
    jumpToIndexTitle(index);
}

}  // namespace zemUI
