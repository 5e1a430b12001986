/*
 * Scrolls the table pane by changing one number, offsetY, which is 0 at the start of the content
 * and negative further down. Line, page, wheel, drag, thumb and index jumps work out a target and
 * hand it to setOffsetY, the one place here that rounds, clamps and stores it. A press on the
 * track or an arrow scrolls and starts the timer. scrollTick then repeats the step from the
 * pointer state that setPointerState last stored, until a release stops the timer.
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

// Scrolling

void cOverlayControlTablePane::setOffsetY(float offset, bool towardStart) {
    // While capturedItem is set every request is dropped, so a caller can't count on offsetY
    // having moved.
    if (capturedItem) return;
    // Item rows differ in height: only cell rows are rounded to whole rows.
    if (scrollSnapToItem && !itemFactory) {
        const float pitch = rowExtra() + rowTextHeight;
        if (pitch != 0.0f) {
            // The cast cuts toward zero and offsets are negative. With a pitch of 20, -50 gives n
            // = -2: towardStart lands on -40, otherwise n - 1 lands on -60. Exact multiples stay.
            const auto n = static_cast<std::int32_t>(offset / pitch);
            if (std::fmod(offset, pitch) != 0.0f)
                offset = pitch * static_cast<float>(towardStart ? n : n - 1);
        }
    }
    // A viewport of 100 over content of 400 allows -300 to 0. Content shorter than the viewport
    // would give a positive limit, so the min pins it to 0.
    const float lowest = std::min(viewportHeight() - contentHeight(scrollSnapToItem), 0.0f);
    const float next = lowest > offset ? lowest : std::min(0.0f, offset);
    if (next == offsetY) return;
    offsetY = next;
    invalidate();
}

// A row already in full view moves nothing. Below the viewport the rounding goes away from the
// start, or the row's bottom would stay cut off: bottom 120 in a viewport of 110 at offset -40
// gives -50, which a pitch of 20 turns into -60.
void cOverlayControlTablePane::scrollToRow(std::int64_t row) {
    const Rectangle<float> r = rowRect(row, 15, true);
    const float viewport = viewportHeight();
    if (r.y < 0)
        setOffsetY(offsetY - r.y, true);
    else if (r.y + r.height > viewport)
        setOffsetY(viewport - (r.y + r.height) + offsetY, false);
}

void cOverlayControlTablePane::scrollToIndexPath(const IndexPath& path) { scrollToRow(rowForIndexPath(path)); }

float cOverlayControlTablePane::rowStep() { return (itemFactory ? itemRowHeight : rowTextHeight) + rowExtra(); }

void cOverlayControlTablePane::scrollLineUp() { setOffsetY(offsetY + rowStep(), true); }

void cOverlayControlTablePane::scrollLineDown() { setOffsetY(offsetY - rowStep(), true); }

// A page is the viewport less one row, so a row of the old page stays in view.
void cOverlayControlTablePane::scrollPageUp() { setOffsetY(offsetY + (viewportHeight() - rowStep()), true); }

void cOverlayControlTablePane::scrollPageDown() { setOffsetY(offsetY - (viewportHeight() - rowStep()), true); }

void cOverlayControlTablePane::startScrollTimer() {
    if (!scrollTimer->isRunning()) scrollTimer->start();
}

void cOverlayControlTablePane::stopScrollTimer() {
    if (scrollTimer->isRunning()) scrollTimer->stop();
}

void cOverlayControlTablePane::scrollTrackPressed(Point2<float> point, const Rectangle<float>& thumb) {
    if (point.y < thumb.y) {
        trackPressUp = true;
        scrollPageUp();
    } else if (point.y > thumb.y + thumb.height) {
        trackPressUp = false;
        scrollPageDown();
    }
    startScrollTimer();
}

void cOverlayControlTablePane::scrollArrowPressed(int arrow) {
    if (arrow == 0)
        scrollLineUp();
    else if (arrow == 1)
        scrollLineDown();
    startScrollTimer();
}

void cOverlayControlTablePane::scrollTrackReleased() { stopScrollTimer(); }

void cOverlayControlTablePane::scrollArrowReleased() { stopScrollTimer(); }

void cOverlayControlTablePane::indexStripTapped(int index) { jumpToIndexTitle(index); }

void cOverlayControlTablePane::setPointerState(Point2<float> position, bool overTrack, bool overUpArrow,
                                               bool overDownArrow) {
    pointerPosition = position;
    pointerOverTrack = overTrack;
    pointerOverUpArrow = overUpArrow;
    pointerOverDownArrow = overDownArrow;
}

void cOverlayControlTablePane::scrollTick(zemUtilities::cTimer&) {
    if (!scrollTimer->isRunning()) return;
    // Off the track an arrow under the pointer wins over automatic scrolling. A positive
    // autoScrollSpeed moves toward the start.
    if (!pointerOverTrack) {
        if (pointerOverUpArrow)
            scrollLineUp();
        else if (pointerOverDownArrow)
            scrollLineDown();
        else if (autoScrollSpeed != 0.0f)
            setOffsetY(offsetY + autoScrollSpeed, true);
        return;
    }
    const Rectangle<float> thumb = thumbRect();
    // Paging goes on only in the direction of the press and ends once the thumb reaches the
    // pointer, so the thumb doesn't swing back and forth around it.
    if (trackPressUp) {
        if (thumb.y > pointerPosition.y) scrollPageUp();
    } else if (pointerPosition.y > thumb.y + thumb.height) {
        scrollPageDown();
    }
}

void cOverlayControlTablePane::scrollByWheel(float amount) {
    float step;
    if (wheelStepUnit == 0)
        step = ((itemRowHeight > 0.0f ? itemRowHeight : static_cast<float>(minimumRowHeight)) + rowExtra()) *
               wheelStepAmount;
    else if (wheelStepUnit == 1)
        step = static_cast<float>(getBounds().height) * wheelStepAmount;
    else
        step = wheelStepAmount;
    const auto height = static_cast<float>(getBounds().height);
    // One wheel event moves at most the pane's own height, however large the amount.
    setOffsetY(offsetY + std::clamp(step * amount, -height, height), true);
}

void cOverlayControlTablePane::panByDragging(float delta) {
    if (!pansByDragging || capturedItem) return;
    const float target = delta + panCarry + offsetY;
    setOffsetY(target, true);
    // Keeps what rounding or clamping held back. With a pitch of 20, a drag of -15 from 0 moves
    // nothing and carries -15; a further -10 makes -25, which scrolls to -20 and carries -5.
    panCarry = target - offsetY;
}

void cOverlayControlTablePane::dragThumb(float translation) {
    if (translation == 0.0f) return;
    const float l = thumbLength();
    // What the shortest-thumb limit adds to the proportional length. It is taken out again below,
    // so that a lengthened thumb still maps to the whole content. Without extra, a track of 100,
    // content of 400 and centre of 50 give 50 - 50 / 100 * 400 = -150.
    const float extra = std::max(kTablePaneShortestThumb, l) - l;
    const float track = isScrollIndicatorShown() ? contentRect(0).height - 2 * kTablePaneArrowLength : 0.0f;
    const float c = contentHeight(scrollSnapToItem);
    const float centre = translation + thumbGrabCentre;
    setOffsetY(track * 0.5f - (centre - extra * 0.5f) / (track - extra) * c, true);
}

void cOverlayControlTablePane::bringRowToTop(std::int64_t row) {
    setOffsetY(offsetY - rowRect(row, 15, true).y, true);
}

void cOverlayControlTablePane::jumpToIndexTitle(int index) {
    const auto source = getDataSource();
    if (!source || index < 0 || static_cast<std::size_t>(index) >= indexTitles.size()) return;
    const zemCore::cString title(indexTitles[static_cast<std::size_t>(index)]);
    const std::vector<TableCellKind> kinds = columnKinds();
    std::int32_t textColumn = 0;
    // Searches from the end, so the last text column is compared; column 0 stands in when there is
    // none.
    for (std::size_t k = kinds.size(); k-- > 0;) {
        if (kinds[k] == TableCellKind::Text) {
            textColumn = static_cast<std::int32_t>(k);
            break;
        }
    }
    const std::int64_t rows = numberOfRows();
    // Relies on rows sorted by that column. For the title C, the rows Adam, Bella, Dora stop at
    // Dora, the first that doesn't sort before it; a title after all of them shows the last row.
    for (std::int64_t row = 0; row < rows; ++row) {
        // compareLocalized: 0 equal, 1 the row sorts first, 2 the title does.
        if (source->getText(indexPathForTappedRow(row), textColumn).compareLocalized(title) != 1) {
            bringRowToTop(row);
            return;
        }
    }
    bringRowToTop(rows - 1);
}

}  // namespace zemUI
