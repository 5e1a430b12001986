/*
 * Handles dragging a row: auto-scroll, the drop target under the pointer, and handing the move to
 * the data source. A pointer move goes through dragRow to updateDropTarget, which leaves at most
 * one of insertBeforeRow and dropOntoRow set, with -1 meaning none. The drawing code shows those
 * two fields and endDrag acts on them. canDropAt caches the data source's answers in dropAnswers,
 * which hold for one dragged row and so are dropped when the drag ends.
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

// Re-ordering rows

// Faster the further the pointer is beyond the top or the bottom, up to a
// limit; positive speeds move toward the first row.
void cOverlayControlTablePane::dragRow(Point2<float> location) {
    const float y = location.y;
    const float viewport = viewportHeight();
    float speed = 0.0f;
    if (y < 0.0f)
        speed = std::min(-y * kTablePaneAutoScrollFactor, kTablePaneFastestAutoScroll);
    else if (y > viewport)
        speed = -std::min((y - viewport) * kTablePaneAutoScrollFactor, kTablePaneFastestAutoScroll);
    autoScrollSpeed = speed;
    // A timer that already runs is left alone and picks up the new autoScrollSpeed; only the first
    // move past an edge starts it.
    if (speed != 0.0f && !scrollTimer->isRunning()) {
        startScrollTimer();
        updateDropTarget(location);
        return;
    }
    if (speed == 0.0f) stopScrollTimer();
    updateDropTarget(location);
}

// A row taking drops onto it is the target in its middle 40 %, its upper and
// lower 30 % insert above and below it; over a row refusing drops each half
// inserts. An insertion right above or below the dragged row would not move
// it and is never offered.
void cOverlayControlTablePane::updateDropTarget(Point2<float> location) {
    insertBeforeRow = -1;
    dropOntoRow = -1;
    const std::int64_t row = rowAtPoint(location);
    const std::int64_t source = dragSourceRow;
    if (row == -1 || row == source || source == -1) {
        invalidate();
        return;
    }
    const Rectangle<float> rect = rowRect(row, 15, true);
    // With row 3 dragged, hovering row 2 gives no "below" and hovering row 4 gives no "above", as
    // both mean the gap beside row 3. Below the last row the result equals numberOfRows(), an
    // insertion at the end.
    const std::int64_t below = row < numberOfRows() && source != row + 1 ? row + 1 : -1;
    const std::int64_t above = row == source + 1 ? -1 : row;
    float upper = 0.5f;
    float lower = 0.5f;
    if (canDropAt(row, true)) {
        upper = above != -1 && canDropAt(above, false) ? 0.3f : 0.0f;
        lower = below != -1 && canDropAt(below, false) ? 0.7f : 1.0f;
    }
    // For a row 40 high starting at 100, a pointer at 110 gives t = 0.25, which is within the
    // upper 0.3 and inserts above.
    const float t = (location.y - rect.y) / rect.height;
    if (t <= upper)
        insertBeforeRow = above;
    else if (t >= lower)
        insertBeforeRow = below;
    // A refused insertion falls back to dropping onto the row. That also covers t being exactly 0
    // or 1 when the neighbouring insertion was ruled out above.
    if (insertBeforeRow != -1 && !canDropAt(insertBeforeRow, false)) insertBeforeRow = -1;
    if (insertBeforeRow == -1) dropOntoRow = canDropAt(row, true) ? row : -1;
    invalidate();
}

// Asks the data source at most once per row and kind of drop during a drag, since pointer moves
// repeat the question constantly. Slot 0 holds the answer for inserting before the row, slot 1 for
// dropping onto it.
bool cOverlayControlTablePane::canDropAt(std::int64_t row, bool onto) {
    const auto source = getDataSource();
    if (row == -1 || !source) return false;
    auto found = dropAnswers.find(static_cast<std::uint64_t>(row));
    if (found == dropAnswers.end())
        found = dropAnswers.emplace(static_cast<std::uint64_t>(row),
                                    std::array<std::uint8_t, 2>{kTablePaneNotAsked, kTablePaneNotAsked})
                    .first;
    std::uint8_t& answer = found->second[onto ? 1 : 0];
    if (answer == kTablePaneNotAsked) {
        const std::set<IndexPath> dragged{IndexPath(static_cast<std::uint64_t>(dragSourceRow))};
        answer = (onto ? source->canDropOnRow(row, dragged) : source->canInsertRows(row, dragged)) ? 1 : 0;
    }
    return answer == 1;
}

// Commits the target unless cancelled. The data source is called before the targets are reset,
// because the reset would erase where the row goes.
void cOverlayControlTablePane::endDrag(bool cancelled) {
    if (!dragging) return;
    if (cancelled) {
        resetPointerState();
        invalidate();
    }
    mouseCursor = pointerOverDragHandle ? 3 : 1;
    const auto source = getDataSource();
    if (!cancelled && dragSourceRow != -1 && source) {
        const std::set<IndexPath> dragged{IndexPath(static_cast<std::uint64_t>(dragSourceRow))};
        if (insertBeforeRow != -1)
            source->insertRows(insertBeforeRow, dragged);
        else if (dropOntoRow != -1)
            source->dropOnRow(dropOntoRow, dragged);
    }
    if (autoScrollSpeed != 0.0f) {
        autoScrollSpeed = 0.0f;
        stopScrollTimer();
    }
    insertBeforeRow = -1;
    dropOntoRow = -1;
    dropAnswers.clear();
}

}  // namespace zemUI
