/*
 * Lays out a flat list in which row i is the path [i], and keeps that layout in step with the
 * source's events. With an item factory, measureItems records each row's height and top, and
 * rowRect, rowAtPoint and contentHeight work from those records; while there are none they fall
 * back to the base pane's geometry. Changes of source, factory or type function, reloads, removals
 * and moves all measure again. For removals and moves the cached items are dropped in the event
 * before the change, and the measuring waits for the event after it.
 */
#include "ui/overlay/table/cOverlayControlTableListPane.h"

#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableListDataSource.h"

#include <cmath>

namespace zemUI {

namespace {

// Left and top edges count as inside, right and bottom do not, so two rows that touch cannot both
// claim a point. A row at y 20 with height 10 holds 20 but not 30.
bool listPaneRectHolds(const zemMath::Rectangle<float>& r, zemMath::Point2<float> p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

}  // namespace

cOverlayControlTableListPane::cOverlayControlTableListPane() : cOverlayControlTablePane({0, 0, 10, 10}) {}

// The source is shared and may outlive the pane, so its events must stop pointing here.
cOverlayControlTableListPane::~cOverlayControlTableListPane() { leaveSource(); }

// Mirrors the connections made in setDataSource; an event added there must be disconnected here
// too.
void cOverlayControlTableListPane::leaveSource() {
    if (!dataSource) return;
    dataSource->reloaded.disconnect(this, &cOverlayControlTableListPane::sourceReloaded);
    dataSource->contentChanged.disconnect(this, &cOverlayControlTableListPane::sourceContentChanged);
    dataSource->rowsWillBeRemoved.disconnect(this, &cOverlayControlTableListPane::rowsWillBeRemoved);
    dataSource->rowsRemoved.disconnect(this, &cOverlayControlTableListPane::rowsRemoved);
    dataSource->rowsWillMove.disconnect(this, &cOverlayControlTableListPane::rowsWillMove);
    dataSource->rowsMoved.disconnect(this, &cOverlayControlTableListPane::rowsMoved);
}

void cOverlayControlTableListPane::setDataSource(std::shared_ptr<cTableListDataSource> source) {
    // Must run while dataSource still names the old source. Setting the same source twice
    // therefore leaves each handler connected once.
    leaveSource();
    dataSource = std::move(source);
    if (dataSource) {
        dataSource->reloaded.connect(this, &cOverlayControlTableListPane::sourceReloaded);
        dataSource->contentChanged.connect(this, &cOverlayControlTableListPane::sourceContentChanged);
        dataSource->rowsWillBeRemoved.connect(this, &cOverlayControlTableListPane::rowsWillBeRemoved);
        dataSource->rowsRemoved.connect(this, &cOverlayControlTableListPane::rowsRemoved);
        dataSource->rowsWillMove.connect(this, &cOverlayControlTableListPane::rowsWillMove);
        dataSource->rowsMoved.connect(this, &cOverlayControlTableListPane::rowsMoved);
    }
    clearSelection();
    // Runs for a null source as well, which empties the layout and sets itemRowHeight to
    // minimumRowHeight.
    measureItems();
}

void cOverlayControlTableListPane::sourceReloaded() {
    reloadData();
    // The offset is applied again after the reload, when contentHeight already answers from the
    // new layout.
    setOffsetY(offsetY, true);
    invalidate();
}

// Treats the recorded heights as still valid: unlike a reload, this does not measure.
void cOverlayControlTableListPane::sourceContentChanged() {
    setOffsetY(offsetY, true);
    invalidate();
}

void cOverlayControlTableListPane::discardRows(const IndexPath& first, std::size_t count) {
    if (count == 0) return;
    const auto k = static_cast<std::uint64_t>(static_cast<std::size_t>(first));
    // For first [4] and a count of 3 this discards the items of rows 4, 5 and 6.
    for (std::size_t i = 0; i < count; ++i) discardItem(IndexPath(k + i));
}

// Acts before the removal, while these paths still name the rows that are going.
void cOverlayControlTableListPane::rowsWillBeRemoved(const IndexPath& first, std::size_t count) {
    discardRows(first, count);
}

// Every top after a removed row changes, so the layout is rebuilt whole. With heights 20, 30, 20
// the tops are 0, 20, 50; without the middle row the last top becomes 20.
void cOverlayControlTableListPane::rowsRemoved(const IndexPath&, std::size_t) { measureItems(); }

void cOverlayControlTableListPane::rowsWillMove(const IndexPath& from, const IndexPath&, std::size_t count) {
    discardRows(from, count);
}

void cOverlayControlTableListPane::rowsMoved(const IndexPath&, const IndexPath&, std::size_t) { measureItems(); }

std::shared_ptr<cTableDataSource> cOverlayControlTableListPane::getDataSource() { return dataSource; }

void cOverlayControlTableListPane::setItemFactory(ItemFactory factory) {
    // The base must store the factory first, since measureItems asks hasItemFactory. An empty
    // factory clears the layout and brings back the base geometry.
    cOverlayControlTablePane::setItemFactory(std::move(factory));
    measureItems();
}

void cOverlayControlTableListPane::setItemTypeFunction(ItemTypeFunction function) {
    cOverlayControlTablePane::setItemTypeFunction(std::move(function));
    measureItems();
}

// The row is not checked: -1, which rowAtPoint returns for no row, would wrap to a huge index, so
// callers must test for it first.
IndexPath cOverlayControlTableListPane::indexPathForRow(std::int64_t row) {
    return IndexPath(static_cast<std::uint64_t>(row));
}

IndexPath cOverlayControlTableListPane::indexPathForTappedRow(std::int64_t row) { return indexPathForRow(row); }

std::int64_t cOverlayControlTableListPane::rowForIndexPath(const IndexPath& path) {
    return static_cast<std::int64_t>(static_cast<std::size_t>(path));
}

std::int64_t cOverlayControlTableListPane::numberOfRows() {
    return dataSource ? static_cast<std::int64_t>(dataSource->numberOfRows()) : 0;
}

void cOverlayControlTableListPane::measureItems() {
    itemRowHeight = 0.0f;
    itemLayout.clear();
    if (hasItemFactory() && dataSource) {
        float sum = 0.0f;
        for (std::int64_t row = 0; row < numberOfRows(); ++row) {
            const auto item = itemForIndexPath(indexPathForRow(row));
            // Leaves the rows measured so far in the layout and itemRowHeight at 0, because the
            // average below is skipped.
            if (!item) return;
            const float height = item->getPreferredHeight();
            // The top is the sum before this row is added: heights 20, 30, 25 give tops 0, 20, 50.
            itemLayout.push_back({height, sum});
            sum += height;
        }
    }
    if (itemLayout.empty()) {
        itemRowHeight = static_cast<float>(minimumRowHeight);
    } else {
        const sItemLayout& last = itemLayout.back();
        // The last top plus its height is the total, so this is the mean height: (50 + 25) / 3 =
        // 25 for those rows.
        itemRowHeight = (last.top + last.height) / static_cast<float>(itemLayout.size());
    }
}

void cOverlayControlTableListPane::reloadData() {
    // Measured first, so that base code asking for row geometry during the reload finds the new
    // layout.
    measureItems();
    cOverlayControlTablePane::reloadData();
}

void cOverlayControlTableListPane::drawTextCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                               float height, const zemCore::cString& text, const IndexPath&,
                                               std::int64_t, std::int32_t column, bool enabled,
                                               const zemMath::Color4<float>& color) {
    const auto index = static_cast<std::size_t>(column);
    // A column outside the list takes alignment 1 instead of reading past the end of columns.
    const std::int32_t alignment = column >= 0 && index < columns.size() ? columns[index]->alignment : 1;
    paintTextCell(renderer, x, y, width, height, text, alignment, enabled, color);
}

zemMath::Rectangle<float> cOverlayControlTableListPane::rowRect(std::int64_t row, int insetFlags, bool includePadding) {
    if (!usesItemRows()) return cOverlayControlTablePane::rowRect(row, insetFlags, includePadding);
    // The empty rectangle holds no point, so a row without a record cannot be hit.
    if (row < 0 || static_cast<std::size_t>(row) >= itemLayout.size()) return {0, 0, 0, 0};
    zemMath::Rectangle<float> r = contentRect(insetFlags);
    const sItemLayout& record = itemLayout[static_cast<std::size_t>(row)];
    const float header = showsColumnHeader && !columns.empty() ? headerHeight : 0.0f;
    // Say rowExtra() is 4, rowPadding 2, the header 20, offsetY -30 and the content top 0. Row 2
    // with top 50 and height 25 then starts at 8 + 50 + 20 - 30 = 48 and is 27 high with padding,
    // or starts at 50 and is 25 high without.
    r.y += rowExtra() * static_cast<float>(row) + record.top + (includePadding ? 0.0f : rowPadding) + header + offsetY;
    r.height = record.height + (includePadding ? rowPadding : 0.0f);
    return r;
}

std::int64_t cOverlayControlTableListPane::rowAtPoint(zemMath::Point2<float> point) {
    if (!usesItemRows()) return cOverlayControlTablePane::rowAtPoint(point);
    const zemMath::Rectangle<float> r = contentRect(0);
    if (!listPaneRectHolds(r, point)) return -1;
    const float d = point.y - r.y - offsetY;
    if (d < 0 || d >= contentHeight(false)) return -1;
    // Heights differ, so the row cannot be found by division. Testing rowRect itself keeps hits in
    // line with the row geometry, at a cost that grows with the row number.
    for (std::size_t row = 0; row < itemLayout.size(); ++row) {
        if (listPaneRectHolds(rowRect(static_cast<std::int64_t>(row), 0, true), point))
            return static_cast<std::int64_t>(row);
    }
    return -1;
}

float cOverlayControlTableListPane::contentHeight(bool padToRows) {
    if (!usesItemRows()) return cOverlayControlTablePane::contentHeight(padToRows);
    // usesItemRows has ruled out an empty layout, which back() needs.
    const sItemLayout& last = itemLayout.back();
    const float height =
        static_cast<float>(itemLayout.size() - 1) * rowExtra() + last.top + last.height;
    // The extra counts between rows only: three rows with an extra of 4 and a last bottom of 75
    // give 8 + 75 = 83. Padding is based on the last row's height, as the rows share no common
    // one.
    return padToRows ? padContentHeight(height, last.height) : height;
}

}  // namespace zemUI
