/*
 * Holds the table pane's settings, item cache, focus, selection and pointer state; measuring and
 * painting happen elsewhere in the class. Setters store a value and then mark the row height
 * unknown, ask for layout or ask for a redraw. Row items are made on demand, kept in itemCache
 * under the data source's key for the row, and wired back to the pane so that their redraw and
 * focus changes reach it. The selection is a set of index paths, and selectionChanged tells
 * listeners about changes made through some of the methods only. Pointer and drag state is dropped
 * in one place, resetPointerState, which the state-change overrides call.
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

// The timer is made here and its tick connected at once. The connection holds a plain this, so the
// destructor has to undo it.
cOverlayControlTablePane::cOverlayControlTablePane(const Rectangle<int>& bounds)
    : cOverlayControl(bounds),
      textRegion(std::make_shared<zemGraphics::cTextRegion>(static_cast<zemGraphics::Alignment>(33))),
      scrollTimer(std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, 100, false,
                                                          "overlayTablePaneScrollTimer")) {
    textRegion->setAlignment(static_cast<zemGraphics::Alignment>(17));
    textRegion->setTextColor(zemMath::Color4<float>(1.0f, 1.0f, 1.0f, 1.0f));
    textRegion->font()->setSize(getThemeMetric(4));
    scrollTimer->tickEvent.connect(this, &cOverlayControlTablePane::scrollTick);
}

// getScrollTimer and itemForIndexPath hand out shared pointers, so the timer and the items can
// outlive the pane. Each connection that names this is therefore cut here, or a later event would
// call into a destroyed object. The items' focus handlers need no such step, since they hold the
// pane weakly.
cOverlayControlTablePane::~cOverlayControlTablePane() {
    scrollTimer->tickEvent.disconnect(this, &cOverlayControlTablePane::scrollTick);
    scrollTimer->stop();
    for (const auto& [key, item] : itemCache) {
        // The cache can hold empty entries, left by itemForIndexPath when no item could be made,
        // so each loop over it tests the pointer.
        if (item) item->redrawNeededEvent.disconnect(this, &cOverlayControlTablePane::itemRedrawNeeded);
    }
    if (focusedItem)
        focusedItem->focusedControlChangedEvent.disconnect(this, &cOverlayControlTablePane::focusedItemControlChanged);
}

// Configuration

void cOverlayControlTablePane::setLinesPerRow(std::int32_t lines) {
    if (lines == linesPerRow) return;
    linesPerRow = lines;
    // Zero marks the row height as unknown, which makes the next layout measure it again. The
    // other setters that change what a row holds do the same.
    rowTextHeight = 0.0f;
    invalidate();
}

void cOverlayControlTablePane::setMinimumRowHeight(std::int32_t height) {
    if (height == minimumRowHeight) return;
    minimumRowHeight = height;
    rowTextHeight = 0.0f;
    invalidate();
}

void cOverlayControlTablePane::addColumn(std::shared_ptr<cTableColumn> column) {
    columns.push_back(std::move(column));
    rowTextHeight = 0.0f;
    setNeedsLayout();
}

// Appends copies of the shared pointers, so the pane and the caller share the column objects.
// Existing columns keep their positions.
void cOverlayControlTablePane::addColumns(const std::vector<std::shared_ptr<cTableColumn>>& added) {
    columns.insert(columns.end(), added.begin(), added.end());
    rowTextHeight = 0.0f;
    setNeedsLayout();
}

void cOverlayControlTablePane::setShowsRowSeparators(bool shows) {
    showsRowSeparators = shows;
    rowTextHeight = 0.0f;
}

void cOverlayControlTablePane::setShowsIndexStrip(bool shows) {
    if (shows == showsIndexStrip) return;
    showsIndexStrip = shows;
    rebuildIndexTitles();
    invalidate();
}

// Appends one single-character title per letter without clearing first. That gives no duplicates
// because setShowsIndexStrip returns early when nothing changes, so the list is empty whenever the
// strip is switched on.
void cOverlayControlTablePane::rebuildIndexTitles() {
    if (showsIndexStrip) {
        for (const char* letter = kTablePaneIndexLetters; *letter; ++letter) indexTitles.emplace_back(1, *letter);
    } else {
        indexTitles.clear();
        indexLetterWidths.clear();
    }
}

void cOverlayControlTablePane::setWheelStep(std::int32_t unit, float amount) {
    wheelStepUnit = unit;
    wheelStepAmount = amount;
}

void cOverlayControlTablePane::setSelectionMode(std::int32_t mode) {
    if (mode == selectionMode) return;
    selectionMode = mode;
    // Going to single selection with several rows selected drops them all instead of picking one:
    // three selected paths become none, while a single one is kept. No selectionChanged is fired
    // here, so a caller that tracks the selection has to read it again.
    if (mode == 0 || (mode == 1 && selectedPaths.size() > 1)) selectedPaths.clear();
    rebuildCheckColumn();
    if (selectionStyle == 1) setNeedsLayout();
    invalidate();
}

// Clears the selection even when the style stays the same, and fires no event for it.
void cOverlayControlTablePane::setSelectionStyle(std::int32_t style) {
    selectionStyle = style;
    selectedPaths.clear();
    rebuildCheckColumn();
    if (selectionMode != 0 && style == 1) {
        setNeedsLayout();
        invalidate();
    }
}

// Brings the check column in line with the mode and style, so both must be set before the call. An
// existing column is kept as it is, which makes repeated calls harmless. The column lives apart
// from columns and does not shift their indexes.
void cOverlayControlTablePane::rebuildCheckColumn() {
    const bool wanted = selectionMode != 0 && selectionStyle == 1;
    if (!wanted) {
        checkColumn.reset();
    } else if (!checkColumn) {
        // The 1 is the column type behind TableCellKind::Check; the drag handle column below uses
        // 0, the type behind Button.
        checkColumn = std::make_shared<cTableColumn>(1, "", checkColumnWidth());
        if (checkImageSet) checkColumn->addImageSet(checkImageSet);
    }
}

void cOverlayControlTablePane::rebuildDragHandleColumn() {
    if (!showsDragHandle) {
        dragHandleColumn.reset();
    } else if (!dragHandleColumn) {
        dragHandleColumn = std::make_shared<cTableColumn>(0, "", dragHandleColumnWidth());
        if (dragHandleImageSet) dragHandleColumn->addImageSet(dragHandleImageSet);
    }
}

void cOverlayControlTablePane::setCheckImageSet(std::shared_ptr<cImageSet> imageSet) {
    checkImageSet = std::move(imageSet);
    // Without a column the set is only remembered; rebuildCheckColumn adds it when it makes the
    // column.
    if (!checkColumn) return;
    checkColumn->imageSets.clear();
    checkColumn->addImageSet(checkImageSet);
    invalidate();
}

void cOverlayControlTablePane::setShowsDragHandle(bool shows) {
    if (shows == showsDragHandle) return;
    showsDragHandle = shows;
    if (shows && !dragHandleImageSet) {
        // Without the picture there is no set; the handle is then a plain
        // button.
        dragHandleImageSet = makeTemplateButtonImageSet("UIDragHandleTemplate");
        if (dragHandleColumn && dragHandleImageSet) {
            dragHandleColumn->imageSets.clear();
            dragHandleColumn->addImageSet(dragHandleImageSet);
            invalidate();
        }
    }
    // Runs after the template set is loaded, so that a new column gets its images and a width
    // taken from them.
    rebuildDragHandleColumn();
    invalidate();
}

void cOverlayControlTablePane::setDragHandleImageSet(std::shared_ptr<cImageSet> imageSet) {
    dragHandleImageSet = std::move(imageSet);
    if (!dragHandleColumn) return;
    dragHandleColumn->imageSets.clear();
    dragHandleColumn->addImageSet(dragHandleImageSet);
    invalidate();
}

void cOverlayControlTablePane::setCapturedItem(std::shared_ptr<cOverlayControl> item) {
    if (item == capturedItem) return;
    capturedItem = std::move(item);
    invalidate();
}

void cOverlayControlTablePane::releaseCapturedItem() {
    if (!capturedItem) return;
    capturedItem.reset();
    invalidate();
}

float cOverlayControlTablePane::checkColumnWidth() { return tablePaneSideColumnWidth(checkImageSet); }

// Caps the handle at one and a half row text heights once rows are measured: with a picture width
// of 40 and a text height of 20 the result is 30. While the text height is still 0 the cap is
// skipped, since it would make the width 0.
float cOverlayControlTablePane::dragHandleColumnWidth() {
    const float width = tablePaneSideColumnWidth(dragHandleImageSet);
    return rowTextHeight > 0.0f ? std::min(width, 1.5f * rowTextHeight) : width;
}

// Items

void cOverlayControlTablePane::setItemFactory(ItemFactory factory) {
    itemFactory = std::move(factory);
    rowTextHeight = 0.0f;
    rowPadding = 0.0f;
}

void cOverlayControlTablePane::setItemTypeFunction(ItemTypeFunction function) { itemTypeFunction = std::move(function); }

// Looks the item up by the row's key, not by its position, so a row that moves keeps its item as
// long as its key stays the same. A new item is fully wired before it is stored in the cache.
std::shared_ptr<cOverlayControlTableItem> cOverlayControlTablePane::itemForIndexPath(const IndexPath& path) {
    const auto source = getDataSource();
    if (!itemFactory || !source) return nullptr;
    RowIdentity identity = source->getRowIdentity(path);
    // The index operator adds an empty entry for an unknown key. The reference stays valid while
    // the factory runs, even if that adds other entries, because std::map does not move its
    // elements.
    std::shared_ptr<cOverlayControlTableItem>& entry = itemCache[identity.key];
    if (!entry && itemTypeFunction) {
        auto item = itemFactory(itemTypeFunction(path));
        if (!item) return nullptr;
        item->setTablePane(std::static_pointer_cast<cOverlayControlTablePane>(shared_from_this()));
        item->redrawNeededEvent.connect(this, &cOverlayControlTablePane::itemRedrawNeeded);
        item->setUserData(identity.payload);
        // The cache owns the item and the item owns this handler, so a shared pointer to the pane
        // would close a cycle and neither would be freed.
        const std::weak_ptr<cOverlayControl> weakPane = weak_from_this();
        item->setFocusChangedHandler([weakPane](std::shared_ptr<cOverlayControl> control, bool focused) {
            const auto pane = std::static_pointer_cast<cOverlayControlTablePane>(weakPane.lock());
            if (!pane) return;
            // Losing focus, or a control that is not a table item, gives null and so clears the
            // focused item.
            pane->setFocusedItem(focused ? std::dynamic_pointer_cast<cOverlayControlTableItem>(control) : nullptr);
        });
        entry = std::move(item);
    }
    return entry;
}

void cOverlayControlTablePane::itemRedrawNeeded(cOverlayControl&) { invalidate(); }

// Uses find, so a row that never had an item does not gain an empty entry. The links to the pane
// are cut before the erase because others may still hold the item.
void cOverlayControlTablePane::discardItem(const IndexPath& path) {
    const auto source = getDataSource();
    if (!itemFactory || !source) return;
    const auto found = itemCache.find(source->getRowIdentity(path).key);
    if (found == itemCache.end()) return;
    if (const auto& item = found->second) {
        item->setTablePane(nullptr);
        item->redrawNeededEvent.disconnect(this, &cOverlayControlTablePane::itemRedrawNeeded);
        item->setFocusChangedHandler(nullptr);
    }
    itemCache.erase(found);
}

// Connections are cut while the cache still lists the items. focusedItem holds its own reference,
// so setFocusedItem can still unhook and unfocus it after the cache is cleared. Listeners of the
// selection event, fired only if something was selected, already see the empty cache.
void cOverlayControlTablePane::reloadData() {
    for (const auto& [key, item] : itemCache) {
        if (item) item->redrawNeededEvent.disconnect(this, &cOverlayControlTablePane::itemRedrawNeeded);
    }
    itemCache.clear();
    capturedItem.reset();
    hoveredItem.reset();
    setFocusedItem(nullptr);
    clearSelection();
    notifyContentChanged();
}

void cOverlayControlTablePane::setFocusedItem(const std::shared_ptr<cOverlayControlTableItem>& item) {
    if (item == focusedItem) return;
    if (focusedItem) {
        // Disconnected before the inner control loses focus, so that this loss is not passed on to
        // the parent through focusedItemControlChanged.
        focusedItem->focusedControlChangedEvent.disconnect(this, &cOverlayControlTablePane::focusedItemControlChanged);
        if (const auto focused = focusedItem->getFocusedControl(true)) focused->setFocused(false);
    }
    focusedItem = item;
    if (focusedItem)
        focusedItem->focusedControlChangedEvent.connect(this, &cOverlayControlTablePane::focusedItemControlChanged);
    // Fired after the swap, also with null, so listeners that ask the pane get the new state.
    focusedControlChangedEvent.fire(focusedItem);
}

// Passes a focus change inside the focused item up to the pane's parent, which records the control
// as its focused child.
void cOverlayControlTablePane::focusedItemControlChanged(std::shared_ptr<cOverlayControl> control) {
    if (const auto parent = getParent()) parent->setFocusedChild(control);
}

// Selection

void cOverlayControlTablePane::setSelection(const std::set<IndexPath>& paths) {
    // getSelectedPaths returns a reference to this very set, so a caller may hand it straight
    // back; copying is then skipped.
    if (&paths != &selectedPaths) selectedPaths = paths;
    invalidate();
}

void cOverlayControlTablePane::clearSelection() {
    if (selectedPaths.empty()) return;
    selectedPaths.clear();
    invalidate();
    selectionChanged.fire(2);
}

void cOverlayControlTablePane::selectOnly(const IndexPath& path) {
    selectedPaths.clear();
    if (!(path == IndexPath::rootPath)) selectedPaths.insert(path);
    invalidate();
    selectionChanged.fire(2);
}

void cOverlayControlTablePane::moveSelection(int delta, bool byPage) {
    if (selectionMode != 1) return;
    // An empty path (which setSelection accepts) names no row to move from:
    // the smallest path that has one is used.
    const auto from = std::find_if(selectedPaths.begin(), selectedPaths.end(),
                                   [](const IndexPath& path) { return path.getCount() > 0; });
    if (from == selectedPaths.end()) return;
    // The capacity is at least 1, so a page key moves by one row or more even in a very low pane.
    if (byPage) delta *= static_cast<int>(getTableItemCapacity());
    const auto n = static_cast<std::int32_t>(numberOfRows());
    // Copied out as a number, because selectOnly clears the set that from points into.
    const auto current = static_cast<std::int32_t>(from->at(0));
    std::int32_t next = current + delta;
    // A line step wraps at once, while a page step stops at the end first and wraps only from
    // there. With 10 rows and a page of 4, paging down from row 8 gives 12 and lands on 9; from 9
    // it gives 13 and wraps to 0. Paging up from row 2 lands on 0, and from 0 on 9.
    if (next < 0) {
        next = byPage && current != 0 ? 0 : n - 1;
    } else if (next >= n) {
        if (!byPage)
            next = 0;
        else
            next = current == n - 1 ? 0 : n - 1;
    }
    selectOnly(IndexPath(static_cast<std::uint64_t>(next)));
    scrollToRow(next);
}

// Containment

bool cOverlayControlTablePane::containsControl(const std::shared_ptr<cOverlayControl>& control) {
    if (!itemFactory) return false;
    for (const auto& [key, item] : itemCache) {
        if (!item) continue;
        if (item == control || item->containsControl(control)) return true;
    }
    return false;
}

bool cOverlayControlTablePane::capturesGesture() { return true; }

bool cOverlayControlTablePane::handlesTap() { return true; }

// With row items the answer comes from the focused item alone. With cell rows the pane has no
// inner controls, so it asks its parent, and always without descending.
std::shared_ptr<cOverlayControl> cOverlayControlTablePane::getFocusedControl(bool deep) {
    if (itemFactory) return focusedItem ? focusedItem->getFocusedControl(deep) : nullptr;
    const auto parent = getParent();
    return parent ? parent->getFocusedControl(false) : nullptr;
}

std::shared_ptr<cOverlayControl> cOverlayControlTablePane::getControlAtPoint(Point2<int> point, bool visibleOnly,
                                                                            bool deep) {
    auto self = shared_from_this();
    // With a check column the pane answers for every point itself, so controls inside the items
    // are not returned.
    if (selectionMode != 0 && selectionStyle == 1) return self;
    const std::int64_t row = rowAtPoint({static_cast<float>(point.x), static_cast<float>(point.y)});
    const auto source = getDataSource();
    if (!itemFactory || !source || row < 0 || static_cast<std::uint64_t>(row) >= itemCache.size()) return self;
    const auto found = itemCache.find(source->getRowIdentity(IndexPath(static_cast<std::uint64_t>(row))).key);
    if (found == itemCache.end() || !found->second) return self;
    const auto& item = found->second;
    const Rectangle<float> r = rowRect(row, 15, true);
    const Point2<int> inItem(point.x - getBounds().x, point.y - getBounds().y - static_cast<int>(r.y));
    auto hit = item->getControlAtPoint(inItem, visibleOnly, deep);
    // A point on the item but on none of its inner controls yields the item itself.
    return hit ? hit : item;
}

// Searches from the top visible row downward, so a control in a row scrolled off above gives the
// empty rectangle. Only cached items are looked at and none are made. The result is shifted by the
// pane's own position.
Rectangle<int> cOverlayControlTablePane::getBoundsOfControl(const std::shared_ptr<cOverlayControl>& control) {
    const auto source = getDataSource();
    const std::int64_t first = topRow();
    if (!itemFactory || !source || first < 0) return {0, 0, 0, 0};
    const std::int64_t rows = numberOfRows();
    for (std::int64_t row = first; row < rows; ++row) {
        const IndexPath path(static_cast<std::uint64_t>(row));
        const auto found = itemCache.find(source->getRowIdentity(path).key);
        if (found == itemCache.end() || !found->second) continue;
        Rectangle<int> r;
        if (found->second == control) {
            // In the bits of contentRect, 31 leaves out the side columns, strip, indicator and
            // cell inset, while 15 keeps the inset in. The horizontal extent thus comes from the
            // inset column and the vertical one from the row without its padding.
            const Rectangle<float> column = columnRect(0, 31);
            const Rectangle<float> rowBox = rowRect(rowForIndexPath(path), 15, false);
            r = {static_cast<int>(column.x), static_cast<int>(rowBox.y), static_cast<int>(column.width),
                 static_cast<int>(rowBox.height)};
        } else {
            r = found->second->getBoundsOfControl(control);
        }
        if (r != Rectangle<int>(0, 0, 0, 0)) return {r.x + getBounds().x, r.y + getBounds().y, r.width, r.height};
    }
    return {0, 0, 0, 0};
}

// Selection by input

void cOverlayControlTablePane::setIndexPathSelected(const IndexPath& path, bool selected, unsigned reason) {
    const auto source = getDataSource();
    if (!source || !source->isRowEnabled(path) || !source->canSelectRow(path)) return;
    if (selected)
        selectedPaths.insert(path);
    else
        selectedPaths.erase(path);
    selectionChanged.fire(reason);
    invalidate();
}

// Pointer state

void cOverlayControlTablePane::resetPointerState() {
    pointerDown = false;
    pointerOverTrack = false;
    pointerOverThumb = false;
    pointerOverUpArrow = false;
    pointerOverDownArrow = false;
    thumbPressed = false;
    upArrowPressed = false;
    downArrowPressed = false;
    thumbGrabCentre = 0.0f;
    panCarry = 0.0f;
    pointerOverIndexStrip = false;
    indexStripPressed = false;
    pointerOverDragHandle = false;
    dragSourceRow = -1;
    dragging = false;
    dropOntoRow = -1;
    insertBeforeRow = -1;
    dropAnswers.clear();
    hoveredCellColumn = -1;
    hoveredCellRow = -1;
    highlightedButtonColumn = -1;
    highlightedButtonRow = -1;
    stopScrollTimer();
}

int cOverlayControlTablePane::getMouseCursor() { return hoveredItem ? hoveredItem->getMouseCursor() : mouseCursor; }

void cOverlayControlTablePane::enabledChanged() {
    invalidate();
    resetPointerState();
    invalidate();
}

void cOverlayControlTablePane::showingChanged() {
    // Only hiding drops the state; becoming visible just redraws.
    if (!isShowing()) resetPointerState();
    invalidate();
}

void cOverlayControlTablePane::notifyShowing() {
    if (!isShowing()) resetPointerState();
    cOverlayControl::notifyShowing();
}

void cOverlayControlTablePane::focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) {
    if (!focused) resetPointerState();
    cOverlayControl::focusChanged(focused, other);
}

void cOverlayControlTablePane::manipulationEnded() {
    // Must come before the reset, which clears dragging and both drop targets; the other way round
    // the drop would never be carried out.
    if (dragging) endDrag(false);
    resetPointerState();
    invalidate();
}

}  // namespace zemUI
