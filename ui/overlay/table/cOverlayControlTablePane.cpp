#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableDataSource.h"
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

namespace {

using zemMath::Point2;
using zemMath::Rectangle;

constexpr int kTablePaneCheckColumnFlag = 0x01;
constexpr int kTablePaneDragHandleFlag = 0x02;
constexpr int kTablePaneIndexStripFlag = 0x04;
constexpr int kTablePaneIndicatorFlag = 0x08;
constexpr int kTablePaneCellInsetFlag = 0x10;
constexpr int kTablePaneHeaderFlag = 0x20;
constexpr float kTablePaneArrowLength = 16.0f;
constexpr float kTablePaneShortestThumb = 20.0f;
constexpr float kTablePaneSmallestSideColumn = 44.0f;
constexpr const char* kTablePaneIndexLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Left and top edges inside, right and bottom edges outside.
bool tablePaneRectHolds(const Rectangle<float>& r, Point2<float> p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

float tablePaneRoundedHalfAway(float value) { return std::round(value); }

// All four edges inside.
bool tablePaneRectHoldsClosed(const Rectangle<float>& r, Point2<float> p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

Point2<float> tablePaneFloatPoint(Point2<int> p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A box of the size centred in the content rectangle, floored to whole
// pixels: where a mouse must press a button or check box of a cell.
bool tablePaneCentredBoxHolds(const Rectangle<float>& content, float width, float height, Point2<float> p) {
    const Rectangle<float> box(std::floor(content.x + content.width / 2 - width / 2),
                               std::floor(content.y + content.height / 2 - height / 2), width, height);
    return tablePaneRectHoldsClosed(box, p);
}

constexpr float kTablePaneAutoScrollFactor = 0.8f;
constexpr float kTablePaneFastestAutoScroll = 44.0f;
constexpr std::uint8_t kTablePaneNotAsked = 2;

// The width of the first image of a side column's set plus 4, at least 44.
float tablePaneSideColumnWidth(const std::shared_ptr<cImageSet>& imageSet) {
    if (!imageSet) return kTablePaneSmallestSideColumn;
    return std::max(kTablePaneSmallestSideColumn, static_cast<float>(imageSet->size().width) + 4.0f);
}

}  // namespace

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

cOverlayControlTablePane::~cOverlayControlTablePane() {
    scrollTimer->tickEvent.disconnect(this, &cOverlayControlTablePane::scrollTick);
    scrollTimer->stop();
    for (const auto& [key, item] : itemCache) {
        if (item) item->redrawNeededEvent.disconnect(this, &cOverlayControlTablePane::itemRedrawNeeded);
    }
    if (focusedItem)
        focusedItem->focusedControlChangedEvent.disconnect(this, &cOverlayControlTablePane::focusedItemControlChanged);
}

// Configuration

void cOverlayControlTablePane::setLinesPerRow(std::int32_t lines) {
    if (lines == linesPerRow) return;
    linesPerRow = lines;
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
    if (mode == 0 || (mode == 1 && selectedPaths.size() > 1)) selectedPaths.clear();
    rebuildCheckColumn();
    if (selectionStyle == 1) setNeedsLayout();
    invalidate();
}

void cOverlayControlTablePane::setSelectionStyle(std::int32_t style) {
    selectionStyle = style;
    selectedPaths.clear();
    rebuildCheckColumn();
    if (selectionMode != 0 && style == 1) {
        setNeedsLayout();
        invalidate();
    }
}

void cOverlayControlTablePane::rebuildCheckColumn() {
    const bool wanted = selectionMode != 0 && selectionStyle == 1;
    if (!wanted) {
        checkColumn.reset();
    } else if (!checkColumn) {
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

std::shared_ptr<cOverlayControlTableItem> cOverlayControlTablePane::itemForIndexPath(const IndexPath& path) {
    const auto source = getDataSource();
    if (!itemFactory || !source) return nullptr;
    RowIdentity identity = source->getRowIdentity(path);
    std::shared_ptr<cOverlayControlTableItem>& entry = itemCache[identity.key];
    if (!entry && itemTypeFunction) {
        auto item = itemFactory(itemTypeFunction(path));
        if (!item) return nullptr;
        item->setTablePane(std::static_pointer_cast<cOverlayControlTablePane>(shared_from_this()));
        item->redrawNeededEvent.connect(this, &cOverlayControlTablePane::itemRedrawNeeded);
        item->setUserData(identity.payload);
        const std::weak_ptr<cOverlayControl> weakPane = weak_from_this();
        item->setFocusChangedHandler([weakPane](std::shared_ptr<cOverlayControl> control, bool focused) {
            const auto pane = std::static_pointer_cast<cOverlayControlTablePane>(weakPane.lock());
            if (!pane) return;
            pane->setFocusedItem(focused ? std::dynamic_pointer_cast<cOverlayControlTableItem>(control) : nullptr);
        });
        entry = std::move(item);
    }
    return entry;
}

void cOverlayControlTablePane::itemRedrawNeeded(cOverlayControl&) { invalidate(); }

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
        focusedItem->focusedControlChangedEvent.disconnect(this, &cOverlayControlTablePane::focusedItemControlChanged);
        if (const auto focused = focusedItem->getFocusedControl(true)) focused->setFocused(false);
    }
    focusedItem = item;
    if (focusedItem)
        focusedItem->focusedControlChangedEvent.connect(this, &cOverlayControlTablePane::focusedItemControlChanged);
    focusedControlChangedEvent.fire(focusedItem);
}

void cOverlayControlTablePane::focusedItemControlChanged(std::shared_ptr<cOverlayControl> control) {
    if (const auto parent = getParent()) parent->setFocusedChild(control);
}

// Selection

void cOverlayControlTablePane::setSelection(const std::set<IndexPath>& paths) {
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
    if (byPage) delta *= static_cast<int>(getTableItemCapacity());
    const auto n = static_cast<std::int32_t>(numberOfRows());
    const auto current = static_cast<std::int32_t>(from->at(0));
    std::int32_t next = current + delta;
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

// Measuring

void cOverlayControlTablePane::layout(cOverlayControlRenderer& renderer) {
    if (rowTextHeight == 0.0f && !itemFactory) measureRows(renderer);
    if (headerHeight == 0.0f) {
        textRegion->font()->setSize(getThemeMetric(5));
        textRegion->setText("W");
        headerHeight = std::ceil(renderer.measureText(*textRegion).height);
    }
    if (showsIndexStrip && indexLetterWidths.empty()) measureIndexLetters(renderer);
    measureColumnWidths(renderer);
    textRegion->font()->setSize(getThemeMetric(4));
    cOverlayControl::layout(renderer);
}

void cOverlayControlTablePane::measureColumnWidths(cOverlayControlRenderer& renderer) {
    // Titles are measured at the size the header draws them with, whatever
    // pass ran last.
    textRegion->font()->setSize(getThemeMetric(5));
    const auto inset = static_cast<float>(getThemeMetric(11));
    float available = contentRect(kTablePaneIndexStripFlag | kTablePaneIndicatorFlag | kTablePaneCellInsetFlag).width;
    if (isScrollIndicatorShown()) available -= static_cast<float>(getThemeMetric(20));
    if (showsIndexStrip) available -= indexStripRect().width;
    if (checkColumn) available -= checkColumnWidth();

    const auto measuredWidth = [&](const zemCore::cString& text) {
        textRegion->setText(text);
        return renderer.measureText(*textRegion).width;
    };
    columnWidths.assign(columns.size(), 0.0f);
    std::size_t automatic = 0;
    float widest = 0.0f;
    float sum = 0.0f;
    float fixedSum = 0.0f;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const cTableColumn& column = *columns[i];
        sum += 2 * inset;
        if ((column.type == 3 || column.type == 4) && column.width < 0.0f) {
            ++automatic;
            continue;
        }
        const float title = showsColumnHeader ? measuredWidth(column.title) : 0.0f;
        const std::shared_ptr<cImageSet> first = column.imageSets.empty() ? nullptr : column.imageSets.front();
        float w = title;
        if (column.type == 0) {
            const auto buttons = cTableColumn::asButtonImageSet(first);
            if (buttons && buttons->image(0))
                w = std::max(title, static_cast<float>(buttons->image(0)->width()) + 2 * inset);
            else
                w = std::max(title, measuredWidth(column.title) + 4 + 2 * inset);
        } else if (column.type == 1 || column.type == 2) {
            const auto toggles = cTableColumn::asToggleImageSet(first);
            if (toggles && toggles->image(0))
                w = std::max(title, static_cast<float>(toggles->image(0)->width()) + 2 * inset);
            else
                w = std::max(title, 2 * inset + 12);
        }
        w = std::max(w, column.width);
        columnWidths[i] = w;
        widest = std::max(widest, w);
        sum += w;
        fixedSum += w;
    }
    // Equal widths widen the fixed columns before the automatic ones share
    // what is left.
    if (equalColumnWidths) sum += widest * static_cast<float>(columns.size() - automatic) - fixedSum;
    // A pane too narrow for its fixed columns leaves the automatic ones
    // empty rather than of negative width.
    const float shared = automatic > 0 ? std::max(0.0f, (available - sum) / static_cast<float>(automatic)) : 0.0f;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const cTableColumn& column = *columns[i];
        if ((column.type == 3 || column.type == 4) && column.width < 0.0f)
            columnWidths[i] = shared;
        else if (equalColumnWidths)
            columnWidths[i] = widest;
    }
}

void cOverlayControlTablePane::measureRows(cOverlayControlRenderer& renderer) {
    textRegion->font()->setSize(getThemeMetric(5));
    zemCore::cString text;
    for (std::int32_t line = 0; line < linesPerRow; ++line) {
        if (line > 0) text += zemCore::cString("\r\n");
        text += zemCore::cString("W");
    }
    textRegion->setText(text);
    rowTextHeight = std::ceil(renderer.measureText(*textRegion).height);
    rowPadding = static_cast<float>(getThemeMetric(7));
    textRegion->font()->setSize(getThemeMetric(4));
    if (minimumRowHeight >= 0) rowTextHeight = std::max(rowTextHeight, static_cast<float>(minimumRowHeight));
    for (const auto& column : columns) {
        if (column->imageSets.empty()) continue;
        const auto& first = column->imageSets.front();
        const bool toggle = (column->type == 1 || column->type == 2) && cTableColumn::asToggleImageSet(first);
        const bool button = column->type == 0 && cTableColumn::asButtonImageSet(first);
        if (toggle || button) rowTextHeight = std::max(rowTextHeight, static_cast<float>(first->size().height));
    }
}

void cOverlayControlTablePane::measureIndexLetters(cOverlayControlRenderer& renderer) {
    textRegion->font()->setSize(getThemeMetric(6));
    textRegion->setText(kTablePaneIndexLetters);
    indexLetterWidths.clear();
    renderer.getCaretOffsets(indexLetterWidths, *textRegion);
    indexLetterHeight = renderer.measureText(*textRegion).height;
    textRegion->font()->setSize(getThemeMetric(5));
    for (std::size_t i = indexLetterWidths.size(); i-- > 1;) indexLetterWidths[i] -= indexLetterWidths[i - 1];
}

// Geometry

float cOverlayControlTablePane::cellInset() { return itemFactory ? 0.0f : static_cast<float>(getThemeMetric(2)); }

float cOverlayControlTablePane::rowExtra() {
    float separator = 0.0f;
    if (showsRowSeparators) separator = itemFactory ? 1.0f : static_cast<float>(getThemeMetric(8));
    return 2.0f * rowPadding + separator;
}

Rectangle<float> cOverlayControlTablePane::contentRect(int insetFlags) {
    const float b = showsBorder ? static_cast<float>(getThemeMetric(0)) : 0.0f;
    const float l = (insetFlags & kTablePaneCellInsetFlag) ? cellInset() : 0.0f;
    const bool indicator = isScrollIndicatorShown();
    const float r = indicator && !showsIndexStrip ? l : 0.0f;
    const float c = (insetFlags & kTablePaneCheckColumnFlag) && selectionMode != 0 && selectionStyle == 1
                        ? checkColumnWidth()
                        : 0.0f;
    const float d = (insetFlags & kTablePaneDragHandleFlag) && showsDragHandle ? dragHandleColumnWidth() : 0.0f;
    const float i = (insetFlags & kTablePaneIndexStripFlag) && showsIndexStrip ? indexStripRect().width : 0.0f;
    const float s = (insetFlags & kTablePaneIndicatorFlag) && indicator ? static_cast<float>(getThemeMetric(20)) : 0.0f;
    const float h = (insetFlags & kTablePaneHeaderFlag) && showsColumnHeader && !columns.empty() ? headerHeight : 0.0f;
    const auto& own = getBounds();
    return {b + l + c, b + h, static_cast<float>(own.width) - (2 * b + l + r + c + d + i + s),
            static_cast<float>(own.height) - (2 * b + h)};
}

float cOverlayControlTablePane::viewportHeight() {
    const float b = showsBorder ? static_cast<float>(getThemeMetric(0)) : 0.0f;
    const float h = showsColumnHeader && !columns.empty() ? headerHeight : 0.0f;
    return static_cast<float>(getBounds().height) - (2 * b + h);
}

Rectangle<float> cOverlayControlTablePane::rowRect(std::int64_t row, int insetFlags, bool includePadding) {
    Rectangle<float> r = contentRect(insetFlags);
    // Rows start below the header whichever flags ask for the rectangle, so
    // that the rows drawn, hit and scrolled to are the same rows.
    if (!(insetFlags & kTablePaneHeaderFlag) && showsColumnHeader && !columns.empty()) r.y += headerHeight;
    const float separator = showsRowSeparators ? static_cast<float>(getThemeMetric(8)) : 0.0f;
    r.y += offsetY + static_cast<float>(row) * (2 * rowPadding + rowTextHeight + separator) +
           (includePadding ? 0.0f : rowPadding);
    r.height = rowTextHeight + (includePadding ? 2 * rowPadding : 0.0f);
    return r;
}

std::int64_t cOverlayControlTablePane::rowAtPoint(Point2<float> point) {
    const Rectangle<float> r = contentRect(60);
    if (!tablePaneRectHolds(r, point)) return -1;
    const float d = point.y - r.y - offsetY;
    if (d < 0 || d >= contentHeight(false)) return -1;
    const float pitch = rowExtra() + rowTextHeight;
    if (pitch <= 0.0f) return -1;
    return static_cast<std::int64_t>(d / pitch);
}

std::int64_t cOverlayControlTablePane::topRow() {
    const Rectangle<float> r = contentRect(31);
    const float headerTop = showsColumnHeader && !columns.empty() ? headerHeight : 0.0f;
    return rowAtPoint({r.x, r.y + headerTop});
}

Rectangle<float> cOverlayControlTablePane::columnRect(std::size_t column, int insetFlags) {
    Rectangle<float> r = contentRect(insetFlags);
    if (columns.empty() || column >= columns.size()) return r;
    const float inset = static_cast<float>(getThemeMetric(11));
    for (std::size_t earlier = 0; earlier < column; ++earlier)
        r.x += (earlier < columnWidths.size() ? columnWidths[earlier] : 0.0f) + 2 * inset;
    r.width = column < columnWidths.size() ? columnWidths[column] : 0.0f;
    const float top = showsColumnHeader ? headerHeight : 0.0f;
    r.height -= top;
    r.y = top;
    return r;
}

float cOverlayControlTablePane::padContentHeight(float height, float pitch) {
    if (pitch <= 0.0f) return height;
    const float remainder = std::fmod(viewportHeight(), pitch);
    return remainder != 0.0f ? height + remainder : height;
}

float cOverlayControlTablePane::contentHeight(bool padToRows) {
    const float pitch = rowTextHeight + rowExtra();
    const float height = static_cast<float>(numberOfRows()) * pitch;
    return padToRows ? padContentHeight(height, pitch) : height;
}

std::int64_t cOverlayControlTablePane::getTableItemCapacity() {
    // Item rows page by their mean height; until one is known a page is a row.
    const float pitch = itemFactory ? itemRowHeight : rowExtra() + rowTextHeight;
    if (pitch <= 0.0f) return 1;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(viewportHeight() / pitch)));
}

std::vector<TableCellKind> cOverlayControlTablePane::columnKinds() {
    if (numberOfRows() == 0) return {};
    if (columns.empty()) return {TableCellKind::Text};
    std::vector<TableCellKind> kinds;
    for (const auto& column : columns) {
        if (column->type >= 0 && column->type <= 2)
            kinds.push_back(static_cast<TableCellKind>(column->type));
        else if (column->type == 3 || column->type == 4)
            kinds.push_back(TableCellKind::Text);
    }
    return kinds;
}

bool cOverlayControlTablePane::isScrollIndicatorShown() {
    return getThemeMetric(20) > 0 && allowsScrollIndicator && thumbLength() < viewportHeight() - 2 * kTablePaneArrowLength;
}

float cOverlayControlTablePane::thumbLength() {
    const float v = viewportHeight();
    const float c = contentHeight(scrollSnapToItem);
    const float track = v - 2 * kTablePaneArrowLength;
    return v < c ? v / c * track : track;
}

float cOverlayControlTablePane::thumbCentre() {
    const Rectangle<float> r0 = contentRect(0);
    const float t = r0.height - 2 * kTablePaneArrowLength;
    const float l = thumbLength();
    const float lm = std::max(kTablePaneShortestThumb, l);
    if (t == lm) return t / 2;
    const float v = viewportHeight();
    const float c = contentHeight(scrollSnapToItem);
    return (t - 1 - (lm - l)) * ((v / 2 - offsetY) / c) + (lm - l) / 2;
}

Rectangle<float> cOverlayControlTablePane::thumbRect() {
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    const float d = std::max(kTablePaneShortestThumb, tablePaneRoundedHalfAway(thumbLength()));
    const float trackX = r0.x + r0.width - w;
    const float trackY = r0.y + kTablePaneArrowLength;
    return {trackX + 2, trackY + tablePaneRoundedHalfAway(thumbCentre() - d / 2), w - 4, d};
}

Rectangle<float> cOverlayControlTablePane::arrowButtonRect(int arrow) {
    if (!isScrollIndicatorShown()) return {0, 0, 0, 0};
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    return {r0.x + r0.width - w, arrow == 0 ? r0.y : r0.y + r0.height - kTablePaneArrowLength, w,
            kTablePaneArrowLength};
}

Rectangle<float> cOverlayControlTablePane::indexStripRect() {
    if (!showsIndexStrip) return {0, 0, 0, 0};
    const Rectangle<float> r = contentRect(kTablePaneIndicatorFlag | kTablePaneHeaderFlag);
    float widest = 0.0f;
    for (float width : indexLetterWidths) widest = std::max(widest, width);
    const float m = std::floor(widest);
    return {r.x + r.width - 3 * m, r.y + 30, 3 * m, r.height - 60};
}

float cOverlayControlTablePane::indexLetterSpacing(int& skip) {
    const auto n = static_cast<float>(indexTitles.size());
    float spacing = 0.0f;
    for (;;) {
        const float shown = std::ceil(n / static_cast<float>(skip + 1));
        spacing = (viewportHeight() - shown * indexLetterHeight - 60) / (shown + 1);
        // Skipping more cannot show fewer than one title.
        if (spacing >= 0.0f || shown <= 1.0f) return spacing;
        ++skip;
    }
}

int cOverlayControlTablePane::indexTitleAtPoint(Point2<float> point) {
    const auto n = static_cast<int>(indexTitles.size());
    if (n == 0) return 0;
    const Rectangle<float> strip = indexStripRect();
    int skip = 0;
    indexLetterSpacing(skip);
    const float k = std::clamp((point.y - strip.y) / (strip.height / static_cast<float>(n)), 0.0f,
                               static_cast<float>(n - 1));
    return static_cast<int>(std::floor(k / static_cast<float>(skip + 1))) * (skip + 1);
}

Rectangle<float> cOverlayControlTablePane::dragHandleRect() {
    if (!showsDragHandle) return {0, 0, 0, 0};
    const Rectangle<float> r = contentRect(0x3D);
    const float w = dragHandleColumnWidth();
    return {r.x + r.width - w, r.y, w, r.height};
}

std::size_t cOverlayControlTablePane::columnAtPoint(Point2<float> point) {
    if (columns.empty() || columnWidths.size() != columns.size()) return 0;
    const float header = showsColumnHeader ? headerHeight : 0.0f;
    if (!(header < point.y && point.y < header + viewportHeight())) return 0;
    const auto inset = static_cast<float>(getThemeMetric(11));
    float x = contentRect(kTablePaneIndexStripFlag | kTablePaneIndicatorFlag | kTablePaneCellInsetFlag).x;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float next = x + columnWidths[i] + 2 * inset;
        if (point.x >= x && point.x < next) return i;
        x = next;
    }
    return 0;
}

Rectangle<float> cOverlayControlTablePane::cellRect(std::size_t column, std::int64_t row) {
    const Rectangle<float> c = columnRect(column, 31);
    const Rectangle<float> r = rowRect(row, 15, true);
    return {c.x, r.y, c.width, r.height};
}

Rectangle<float> cOverlayControlTablePane::cellContentRect(const Rectangle<float>& cell) {
    const auto inset = static_cast<float>(getThemeMetric(11));
    const float b = showsBorder ? static_cast<float>(getThemeMetric(0)) : 0.0f;
    return {cell.x + inset - b, cell.y, cell.width - 2 * inset, cell.height};
}

// Drawing

void cOverlayControlTablePane::draw(cOverlayControlRenderer& renderer) {
    const bool indicator = isScrollIndicatorShown();
    if (indicator != lastIndicatorShown) {
        layout(renderer);
        lastIndicatorShown = indicator;
    }
    const auto& own = getBounds();
    renderer.color = getThemeColor(5);
    renderer.fillRoundedRectangle(0, 0, own.width, own.height, 0.0f, false);
    if (showsColumnHeader) drawColumnHeader(renderer);
    drawRows(renderer);
    if (indicator) drawScrollIndicator(renderer);
    if (showsIndexStrip) drawIndexStrip(renderer);
    if (showsBorder) {
        renderer.color = getThemeColor(10);
        renderer.drawRoundedRectangle(0.0f, 0.0f, static_cast<float>(own.width), static_cast<float>(own.height),
                                      static_cast<float>(getThemeMetric(0)), static_cast<float>(getThemeMetric(13)),
                                      false);
    }
}

void cOverlayControlTablePane::drawColumnHeader(cOverlayControlRenderer& renderer) {
    if (columns.empty()) return;
    const float h = headerHeight;
    const auto width = static_cast<float>(getBounds().width);
    const float b = showsBorder ? static_cast<float>(getThemeMetric(0)) : 0.0f;
    const auto cell = static_cast<float>(getThemeMetric(2));
    const auto inset = static_cast<float>(getThemeMetric(11));
    renderer.color = getThemeColor(49);
    renderer.drawLine(1.0f, b, h - 1, width - b - 1, h - 1);
    textRegion->font()->setSize(getThemeMetric(5));
    textRegion->setTextColor(getThemeColor(0));
    textRegion->setAlignment(static_cast<zemGraphics::Alignment>(18));
    float x = cell;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float w = i < columnWidths.size() ? columnWidths[i] : 0.0f;
        textRegion->setText(columns[i]->title);
        textRegion->setBounds({x, cell, w, h - 2 * cell}, true);
        renderer.drawText(*textRegion);
        x += inset + w;
        if (i + 1 < columns.size()) {
            renderer.color = getThemeColor(49);
            renderer.drawLine(1.0f, x, 4.0f, x, h - 4);
        }
        x += inset;
    }
    textRegion->font()->setSize(getThemeMetric(4));
}

void cOverlayControlTablePane::drawRows(cOverlayControlRenderer& renderer) {
    const auto source = getDataSource();
    if (!source) return;
    textRegion->font()->setSize(getThemeMetric(5));
    const float header = showsColumnHeader && !columns.empty() ? headerHeight : 0.0f;
    renderer.pushClip(renderer.origin.x, renderer.origin.y + static_cast<int>(header) + 1, getBounds().width,
                      static_cast<int>(viewportHeight()), 0.0f, false);

    const std::vector<TableCellKind> kinds = columnKinds();
    const Rectangle<float> r = contentRect(0x2C);
    const float gap = itemFactory ? 1.0f : static_cast<float>(getThemeMetric(8));
    const auto separatorWidth = static_cast<float>(getThemeMetric(9));
    const auto separatorInset = static_cast<float>(getThemeMetric(10));
    const auto highlightInset = static_cast<float>(getThemeMetric(2) / 2);
    const auto highlightRadius = static_cast<float>(getThemeMetric(16));
    const Rectangle<float> handle = dragHandleRect();
    const bool cellsMatch = !itemFactory && !kinds.empty() && kinds.size() == columns.size();
    const std::int64_t rows = numberOfRows();
    for (std::int64_t row = std::max<std::int64_t>(topRow(), 0); row < rows; ++row) {
        const IndexPath path = indexPathForRow(row);
        const Rectangle<float> rowBox = rowRect(row, 15, true);
        const Rectangle<float> cellBox = rowRect(row, 15, false);
        const bool selectable = source->canSelectRow(path);
        if (checkColumn && selectable && !dragging) {
            const auto toggles = checkColumn->imageSets.empty()
                                     ? nullptr
                                     : cTableColumn::asToggleImageSet(checkColumn->imageSets.front());
            paintCheckCell(renderer, r.x, cellBox.y, checkColumnWidth(), cellBox.height, isSelected(path) ? 1 : 0,
                           true, toggles);
        }
        // The handle and the insertion lines sit on the row's own
        // rectangle, like its cells.
        if (showsDragHandle && selectable && (!dragging || row == dragSourceRow)) {
            const auto buttons = dragHandleColumn && !dragHandleColumn->imageSets.empty()
                                     ? cTableColumn::asButtonImageSet(dragHandleColumn->imageSets.front())
                                     : nullptr;
            paintButtonCell(renderer, handle.x, cellBox.y, handle.width, cellBox.height, true, row == dragSourceRow,
                            dragging, zemCore::cString(), buttons);
        }
        if (rowBox.y > r.y + r.height) break;
        if ((selectionStyle == 0 || row == dropOntoRow) && (isSelected(path) || row == dropOntoRow)) {
            renderer.color = getThemeColor(9);
            renderer.fillRoundedRectangle(
                Rectangle<int>(static_cast<int>(rowBox.x + highlightInset), static_cast<int>(rowBox.y + highlightInset),
                               static_cast<int>(rowBox.width - 2 * highlightInset),
                               static_cast<int>(rowBox.height - 2 * highlightInset)),
                highlightRadius, false);
        }
        if (cellsMatch)
            drawCells(renderer, kinds, path, row, cellBox);
        else
            drawItemRow(renderer, path, row, selectable, cellBox);

        const bool lineBelow = dragging && insertBeforeRow == row + 1;
        if (showsRowSeparators && row + 1 < rows && !lineBelow) {
            const float y = rowBox.y + rowBox.height + 1 + (gap - separatorWidth) / 2;
            renderer.color = getThemeColor(49);
            renderer.drawLine(separatorWidth, r.x + separatorInset, y, r.x + r.width - separatorInset, y);
        }
        // One line between two rows, at the top of the row it goes before;
        // below the last row only for an insertion at the end.
        const bool lineAtEnd = lineBelow && row + 1 == rows;
        if (dragging && (insertBeforeRow == row || lineAtEnd)) {
            const float y = std::floor(lineAtEnd ? rowBox.y + rowBox.height : rowBox.y);
            renderer.color = getThemeColor(44);
            renderer.drawLine(2.0f, separatorInset / 2, y, r.x + r.width - separatorInset / 2, y);
        }
    }
    renderer.popClip();
    textRegion->font()->setSize(getThemeMetric(4));
}

void cOverlayControlTablePane::drawCells(cOverlayControlRenderer& renderer, const std::vector<TableCellKind>& kinds,
                                         const IndexPath& path, std::int64_t row, const Rectangle<float>& cellBox) {
    const auto source = getDataSource();
    const auto inset = static_cast<float>(getThemeMetric(11));
    float x = contentRect(31).x;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto column = static_cast<std::int32_t>(i);
        const cTableColumn& owner = *columns[i];
        const bool enabled = source->isCellEnabled(path, column) && source->isRowEnabled(path);
        const bool shown = enabled || !owner.hidesDisabledCells;
        const bool live = enabled && isEnabled();
        const float width = columnRect(i, 31).width;
        std::shared_ptr<cImageSet> imageSet;
        if (kinds[i] != TableCellKind::Text) {
            const std::uint64_t index = source->getImageSetIndex(path, column);
            if (index < owner.imageSets.size()) imageSet = owner.imageSets[static_cast<std::size_t>(index)];
        }
        switch (kinds[i]) {
        case TableCellKind::Button:
            if (shown) {
                const bool hover = static_cast<std::int64_t>(i) == highlightedButtonColumn &&
                                   row == highlightedButtonRow && highlightedButtonColumn == hoveredCellColumn &&
                                   highlightedButtonRow == hoveredCellRow;
                paintButtonCell(renderer, x, cellBox.y, width, cellBox.height, live, hover, hover && pointerDown,
                                source->getText(path, column), cTableColumn::asButtonImageSet(imageSet));
            }
            break;
        case TableCellKind::Check:
        case TableCellKind::ThreeState:
            if (shown) {
                const std::int32_t value = kinds[i] == TableCellKind::Check ? (source->isChecked(path, column) ? 1 : 0)
                                                                             : source->getToggleState(path, column);
                paintCheckCell(renderer, x, cellBox.y, width, cellBox.height, value, live,
                               cTableColumn::asToggleImageSet(imageSet));
            }
            break;
        default:
            drawTextCell(renderer, x, cellBox.y, width, cellBox.height, source->getText(path, column), path, row,
                         column, live, source->getRowColor(path, column));
            break;
        }
        x += (i < columnWidths.size() ? columnWidths[i] : 0.0f) + 2 * inset;
    }
}

void cOverlayControlTablePane::drawItemRow(cOverlayControlRenderer& renderer, const IndexPath& path, std::int64_t row,
                                           bool selectable, const Rectangle<float>& cellBox) {
    const auto source = getDataSource();
    const bool cellEnabled = !checkColumn && source->isCellEnabled(path, 0) && source->isRowEnabled(path);
    if (!itemFactory) {
        const Rectangle<float> column = columnRect(0, 31);
        drawTextCell(renderer, column.x, cellBox.y, column.width, cellBox.height, source->getText(path, 0), path, row,
                     0, cellEnabled && isEnabled(), source->getRowColor(path, 0));
        return;
    }
    const auto item = itemForIndexPath(path);
    if (!item) return;
    int flags = 31;
    if (item->wantsCellRectLayout()) {
        flags = 0x1C;
        if (showsDragHandle && selectable) flags |= kTablePaneDragHandleFlag;
        if (checkColumn && selectable) flags |= kTablePaneCheckColumnFlag;
    }
    const Rectangle<float> column = columnRect(0, flags);
    const Rectangle<int> box(static_cast<int>(column.x), static_cast<int>(cellBox.y), static_cast<int>(column.width),
                             static_cast<int>(cellBox.height));
    if (item->getNeedsLayout() || item->getBounds().width != box.width || item->getBounds().height != box.height) {
        item->setBounds({0, 0, box.width, box.height});
        item->layout(renderer);
    }
    item->setBounds(box);
    if (item->isEnabled() != isEnabled()) item->setEnabled(isEnabled());
    item->setSelectable(cellEnabled);
    item->drawInto(renderer, true, renderer.opacity, renderer.origin);
}

void cOverlayControlTablePane::paintButtonCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                               float height, bool enabled, bool hover, bool pressed,
                                               const zemCore::cString& title,
                                               const std::shared_ptr<cImageButtonImageSet>& imageSet) {
    if (imageSet) {
        renderer.color.alpha = 1.0f;
        const int state = !enabled ? 2 : pressed ? 1 : hover ? 3 : 0;
        fitImage(renderer, x, y, width, height, imageSet->image(state), 4.0f);
        return;
    }
    const auto cell = static_cast<float>(getThemeMetric(2));
    const float w = std::max(width - 2 * cell, 10.0f);
    const float h = std::max(height - 2 * cell, 10.0f);
    const Rectangle<float> face(tablePaneRoundedHalfAway(x + width / 2 - w / 2),
                                tablePaneRoundedHalfAway(y + height / 2 - h / 2), w, h);
    renderer.color = getThemeColor(49);
    renderer.drawRoundedRectangle(face, 1.0f, 0.0f, false);
    renderer.color = getThemeColor(!enabled ? 29 : pressed ? 23 : hover ? 26 : 20);
    renderer.fillRoundedRectangle(face, 0.0f, false);
    textRegion->setText(title);
    textRegion->setBounds(face, true);
    textRegion->setAlignment(static_cast<zemGraphics::Alignment>(18));
    textRegion->setTextColor(getThemeColor(enabled ? 0 : 3));
    renderer.drawText(*textRegion);
}

void cOverlayControlTablePane::paintCheckCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                              float height, std::int32_t value, bool enabled,
                                              const std::shared_ptr<cImageToggleButtonImageSet>& imageSet) {
    if (imageSet) {
        renderer.color.alpha = 1.0f;
        const int state = (value == 0 ? 1 : value == 2 ? 2 : 0) + (enabled ? 0 : 3);
        fitImage(renderer, x, y, width, height, imageSet->image(state), 4.0f);
        return;
    }
    const float bx = std::floor(tablePaneRoundedHalfAway(x + width / 2 - 6));
    const float by = std::floor(tablePaneRoundedHalfAway(y + height / 2 - 6));
    renderer.color = getThemeColor(49);
    renderer.drawRoundedRectangle(Rectangle<float>(bx, by, 12.0f, 12.0f), 1.0f, 0.0f, false);
    if (value == 1) {
        static constexpr float kCheckMark[][2] = {{3, 5}, {5, 7}, {9, 3}, {9, 4}, {5, 8},
                                                  {3, 6}, {3, 7}, {5, 9}, {10, 4}};
        for (std::size_t i = 1; i < std::size(kCheckMark); ++i)
            renderer.drawLine(1.0f, bx + kCheckMark[i - 1][0], by + kCheckMark[i - 1][1], bx + kCheckMark[i][0],
                              by + kCheckMark[i][1]);
    } else if (value == 2) {
        renderer.drawLine(2.0f, bx + 3, by + 6, bx + 10, by + 6);
    }
}

void cOverlayControlTablePane::paintTextCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                             float height, const zemCore::cString& text, std::int32_t alignment,
                                             bool enabled, const zemMath::Color4<float>& color) {
    textRegion->setText(text);
    textRegion->setBounds({x, y, width, height}, true);
    textRegion->setAlignment(static_cast<zemGraphics::Alignment>(alignment | zemGraphics::VCenter));
    if (!enabled)
        textRegion->setTextColor(getThemeColor(3));
    else if (color == zemMath::Color4<float>(0, 0, 0, 0))
        textRegion->setTextColor(getThemeColor(0));
    else
        textRegion->setTextColor(color);
    textRegion->setTrimming(zemGraphics::TextTrimming::EllipsisCharacter);
    renderer.drawText(*textRegion);
    textRegion->setTrimming(zemGraphics::TextTrimming::None);
}

void cOverlayControlTablePane::fitImage(cOverlayControlRenderer& renderer, float x, float y, float width,
                                        float height, const std::shared_ptr<zemImaging::cImage>& image, float inset) {
    if (!image) return;
    const auto iw = static_cast<float>(image->width());
    const auto ih = static_cast<float>(image->height());
    float dw = iw;
    float dh = ih;
    if (width < iw || height < ih) {
        const float s = std::min((height - inset) / ih, (width - inset) / iw);
        dw = std::trunc(iw * s);
        dh = std::trunc(ih * s);
    }
    renderer.drawImage(*image, static_cast<int>(std::floor(x + width / 2 - dw / 2)),
                       static_cast<int>(std::floor(y + height / 2 - dh / 2)), static_cast<int>(dw),
                       static_cast<int>(dh));
}

void cOverlayControlTablePane::drawScrollIndicator(cOverlayControlRenderer& renderer) {
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    renderer.color = getThemeColor(13);
    renderer.fillRoundedRectangle(Rectangle<float>(r0.x + r0.width - w, r0.y + kTablePaneArrowLength, w,
                                                   r0.height - 2 * kTablePaneArrowLength),
                                  0.0f, false);
    renderer.color = getThemeColor(thumbPressed ? 16 : pointerOverThumb ? 15 : 14);
    renderer.fillRoundedRectangle(thumbRect(), 2.0f, false);
    for (int arrow = 0; arrow < 2; ++arrow) {
        const bool pressed = arrow == 0 ? upArrowPressed : downArrowPressed;
        const bool over = arrow == 0 ? pointerOverUpArrow : pointerOverDownArrow;
        const Rectangle<float> button = arrowButtonRect(arrow);
        renderer.color = getThemeColor(pressed ? 16 : over ? 15 : 13);
        renderer.fillRoundedRectangle(button, 0.0f, false);
        renderer.color = getThemeColor(pressed ? 19 : over ? 18 : 17);
        const float c = arrow == 0 ? 1.0f : -1.0f;
        const float cx = button.x + button.width / 2;
        const float cy = button.y + button.height / 2 - 3 * c;
        renderer.drawLine(1.0f, cx, cy, cx, cy + 2 * c);
        for (int j = 1; j <= 3; ++j) {
            const auto f = static_cast<float>(j);
            renderer.drawLine(1.0f, cx - f, cy + f * c, cx - f, cy + (f + 2) * c);
            renderer.drawLine(1.0f, cx + f, cy + f * c, cx + f, cy + (f + 2) * c);
        }
    }
}

void cOverlayControlTablePane::drawIndexStrip(cOverlayControlRenderer& renderer) {
    int skip = 0;
    const float spacing = indexLetterSpacing(skip);
    // Not even one letter fits: the strip stays empty.
    if (spacing < 0.0f || indexLetterWidths.size() != indexTitles.size() + 1) return;
    textRegion->font()->setSize(getThemeMetric(6));
    textRegion->setAlignment(static_cast<zemGraphics::Alignment>(17));
    const Rectangle<float> strip = indexStripRect();
    float y = strip.y + spacing;
    for (std::size_t g = 0; g < indexTitles.size(); g += static_cast<std::size_t>(skip) + 1) {
        const float wg = indexLetterWidths[g + 1];
        textRegion->setBounds({strip.x + strip.width / 2 - wg / 2, y, wg, indexLetterHeight}, true);
        textRegion->setText(indexTitles[g]);
        const bool highlighted = pointerOverIndexStrip && static_cast<std::int32_t>(g) == highlightedIndexTitle;
        textRegion->setTextColor(getThemeColor(highlighted ? 0 : 1));
        renderer.drawText(*textRegion);
        y += spacing + indexLetterHeight;
    }
    textRegion->font()->setSize(getThemeMetric(4));
}

// Scrolling

void cOverlayControlTablePane::setOffsetY(float offset, bool towardStart) {
    if (capturedItem) return;
    // Item rows differ in height: only cell rows are rounded to whole rows.
    if (scrollSnapToItem && !itemFactory) {
        const float pitch = rowExtra() + rowTextHeight;
        if (pitch != 0.0f) {
            const auto n = static_cast<std::int32_t>(offset / pitch);
            if (std::fmod(offset, pitch) != 0.0f)
                offset = pitch * static_cast<float>(towardStart ? n : n - 1);
        }
    }
    const float lowest = std::min(viewportHeight() - contentHeight(scrollSnapToItem), 0.0f);
    const float next = lowest > offset ? lowest : std::min(0.0f, offset);
    if (next == offsetY) return;
    offsetY = next;
    invalidate();
}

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
    setOffsetY(offsetY + std::clamp(step * amount, -height, height), true);
}

void cOverlayControlTablePane::panByDragging(float delta) {
    if (!pansByDragging || capturedItem) return;
    const float target = delta + panCarry + offsetY;
    setOffsetY(target, true);
    panCarry = target - offsetY;
}

void cOverlayControlTablePane::dragThumb(float translation) {
    if (translation == 0.0f) return;
    const float l = thumbLength();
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
    for (std::size_t k = kinds.size(); k-- > 0;) {
        if (kinds[k] == TableCellKind::Text) {
            textColumn = static_cast<std::int32_t>(k);
            break;
        }
    }
    const std::int64_t rows = numberOfRows();
    for (std::int64_t row = 0; row < rows; ++row) {
        // compareLocalized: 0 equal, 1 the row sorts first, 2 the title does.
        if (source->getText(indexPathForTappedRow(row), textColumn).compareLocalized(title) != 1) {
            bringRowToTop(row);
            return;
        }
    }
    bringRowToTop(rows - 1);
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

std::shared_ptr<cOverlayControl> cOverlayControlTablePane::getFocusedControl(bool deep) {
    if (itemFactory) return focusedItem ? focusedItem->getFocusedControl(deep) : nullptr;
    const auto parent = getParent();
    return parent ? parent->getFocusedControl(false) : nullptr;
}

std::shared_ptr<cOverlayControl> cOverlayControlTablePane::getControlAtPoint(Point2<int> point, bool visibleOnly,
                                                                            bool deep) {
    auto self = shared_from_this();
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
    return hit ? hit : item;
}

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
    if (dragging) endDrag(false);
    resetPointerState();
    invalidate();
}

// Keys

KeyEventAction cOverlayControlTablePane::handleKeyEvent(const cKeyEvent& event) {
    const KeyType key = event.keyType();
    if (event.action() == KeyEventKind::Typed && key == kEscapeKey && dragging) {
        endDrag(true);
        return KeyConsumed;
    }
    if (event.action() == KeyEventKind::Pressed && selectionMode == 1 && (key == kDownKey || key == kUpKey)) {
        if (selectedPaths.empty() || selectionStyle != 0) return KeyConsumed;
        const std::int64_t row = rowForIndexPath(*selectedPaths.begin());
        const std::int64_t rows = numberOfRows();
        // A selected path without a row gives nothing to move from.
        if (row < 0 || row >= rows) return KeyConsumed;
        const std::int64_t next = key == kDownKey ? row + 1 : row - 1;
        if (next >= 0 && next < rows) {
            const IndexPath path = indexPathForTappedRow(next);
            clearSelection();
            setIndexPathSelected(path, true, 1);
        }
        return KeyConsumed;
    }
    return focusedItem ? focusedItem->handleKeyEvent(event) : KeyNotConsumed;
}

// Hover

void cOverlayControlTablePane::handleHitTest(const HitTestEventArg& event) {
    const Point2<float> location = tablePaneFloatPoint(event.location);
    pointerPosition = location;
    bool changed = hoverScrollIndicator(location);
    if (showsIndexStrip) {
        const bool over = tablePaneRectHolds(indexStripRect(), location);
        if (over != pointerOverIndexStrip) {
            pointerOverIndexStrip = over;
            changed = true;
        }
        if (over) {
            const int title = indexTitleAtPoint(location);
            if (title != highlightedIndexTitle) {
                highlightedIndexTitle = title;
                changed = true;
            }
        }
    }
    if (changed) invalidate();
    const bool handleChanged = hoverDragHandle(location);
    mouseCursor = handleChanged && pointerOverDragHandle ? 3 : 1;
    if (handleChanged) invalidate();

    if (pointerOverTrack || pointerOverUpArrow || pointerOverDownArrow || pointerOverIndexStrip) return;
    if (usesCheckColumn() || pointerOverDragHandle) return;
    if (!usesCellRows()) {
        hoverItems(event);
        return;
    }
    const sTableCellHit hit = cellHitAt(location, event.sourceEventType == EventSource::Mouse);
    if (hit.row != -1 && !columnWidths.empty()) {
        cellHovered(hit);
    } else if (hoveredCellColumn != -1 || hoveredCellRow != -1) {
        resetPointerState();
        invalidate();
    }
}

bool cOverlayControlTablePane::hoverScrollIndicator(Point2<float> location) {
    if (!isScrollIndicatorShown()) return false;
    bool changed = false;
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    const Rectangle<float> track(r0.x + r0.width - w, r0.y + kTablePaneArrowLength, w,
                                 r0.height - 2 * kTablePaneArrowLength);
    if (tablePaneRectHoldsClosed(track, location)) {
        if (!pointerOverTrack) {
            pointerOverTrack = true;
            changed = true;
        }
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

void cOverlayControlTablePane::hoverItems(const HitTestEventArg& event) {
    const Point2<float> location = tablePaneFloatPoint(event.location);
    const std::int64_t row = rowAtPoint(location);
    HitTestEventArg leave = event;
    leave.location = {-1, -1};
    if (row == -1) {
        if (hoveredItem) {
            const auto old = std::move(hoveredItem);
            hoveredItem.reset();
            old->handleHitTest(leave);
        }
        return;
    }
    const std::shared_ptr<cOverlayControl> item = itemForIndexPath(IndexPath(static_cast<std::uint64_t>(row)));
    HitTestEventArg inRow = event;
    inRow.location = relativeToRow(event.location, row);
    if (item != hoveredItem) {
        if (hoveredItem) hoveredItem->handleHitTest(leave);
        hoveredItem = item;
        if (hoveredItem) hoveredItem->handleHitTest(inRow);
    }
    if (hoveredItem && (!capturedItem || capturedItem == hoveredItem)) hoveredItem->handleHitTest(inRow);
}

Point2<int> cOverlayControlTablePane::relativeToRow(Point2<int> location, std::int64_t row) {
    const Rectangle<float> r = rowRect(row, 15, true);
    return {static_cast<int>(std::floor(static_cast<float>(location.x) - r.x)),
            static_cast<int>(std::floor(static_cast<float>(location.y) - r.y))};
}

sTableCellHit cOverlayControlTablePane::cellHitAt(Point2<float> location, bool isMouse) {
    sTableCellHit hit;
    hit.column = columnAtPoint(location);
    hit.row = rowAtPoint(location);
    hit.location = location;
    hit.isMouse = isMouse;
    if (hit.row == -1) return hit;
    hit.cell = cellRect(hit.column, hit.row);
    hit.content = cellContentRect(hit.cell);
    if (const auto source = getDataSource())
        hit.enabled = source->isCellEnabled(indexPathForTappedRow(hit.row), static_cast<std::int32_t>(hit.column));
    return hit;
}

TableCellKind cOverlayControlTablePane::cellKind(std::size_t column) {
    const std::vector<TableCellKind> kinds = columnKinds();
    return column < kinds.size() ? kinds[column] : TableCellKind::None;
}

namespace {

// The button image of a cell, or the whole content rectangle without one.
bool tablePaneOnButton(const std::shared_ptr<cTableColumn>& column, const sTableCellHit& hit) {
    float width = hit.content.width;
    float height = hit.content.height;
    if (column && !column->imageSets.empty()) {
        const auto buttons = cTableColumn::asButtonImageSet(column->imageSets.front());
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

void cOverlayControlTablePane::cellHovered(const sTableCellHit& hit) {
    hoveredCellColumn = static_cast<std::int64_t>(hit.column);
    hoveredCellRow = hit.row;
    const auto column = hit.column < columns.size() ? columns[hit.column] : nullptr;
    if (cellKind(hit.column) != TableCellKind::Button || !hit.enabled || (hit.isMouse && !tablePaneOnButton(column, hit))) {
        invalidate();
        return;
    }
    if (highlightedButtonColumn == hoveredCellColumn && highlightedButtonRow == hit.row) return;
    highlightedButtonColumn = hoveredCellColumn;
    highlightedButtonRow = hit.row;
    invalidate();
}

// Touches

void cOverlayControlTablePane::handleTouch(const TouchEventArg& event) {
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

void cOverlayControlTablePane::touchContact(const TouchEventArg& event) {
    const Point2<float> location = tablePaneFloatPoint(event.location);
    pointerDown = true;
    setFocused(true);
    const bool indicator = isScrollIndicatorShown();
    if (indicator && pointerOverTrack) {
        const Rectangle<float> thumb = thumbRect();
        if (tablePaneRectHolds(thumb, location)) {
            thumbPressed = true;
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
    if ((modifiers & ControlModifier) != 0 && column && column->dragsOnControlTap) {
        if (auto dragged = source->getDragObject(path, columnIndex)) {
            beginDrag(std::move(dragged), point);
            return;
        }
    }
    switch (kind) {
    case TableCellKind::Button:
        if (!hit.enabled || (hit.isMouse && !tablePaneOnButton(column, hit))) return;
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
        source->setToggleState(source->getToggleState(path, columnIndex) == 1 ? 0 : 1, path, columnIndex);
        break;
    case TableCellKind::Text:
        if (selectionMode == 1 && selectionStyle == 0 && hit.enabled) {
            clearSelection();
            setIndexPathSelected(path, true, 0);
        }
        break;
    default:
        break;
    }
}

void cOverlayControlTablePane::cellSecondaryTapped(const sTableCellHit& hit, ModifierFlags) {
    const auto source = getDataSource();
    if (!source || columnKinds().empty()) return;
    const Point2<int> point(static_cast<int>(hit.location.x), static_cast<int>(hit.location.y));
    if (auto dragged = source->getDragObject(indexPathForTappedRow(hit.row), static_cast<std::int32_t>(hit.column)))
        beginDrag(std::move(dragged), point);
}

void cOverlayControlTablePane::cellDoubleTapped(const sTableCellHit&) {}

void cOverlayControlTablePane::forwardTouch(const TouchEventArg& event) {
    if (!hoveredItem || (capturedItem && capturedItem != hoveredItem)) return;
    TouchEventArg inRow = event;
    inRow.location = relativeToRow(event.location, rowAtPoint(tablePaneFloatPoint(event.location)));
    hoveredItem->handleTouch(inRow);
    setFocusedItem(std::dynamic_pointer_cast<cOverlayControlTableItem>(hoveredItem));
}

void cOverlayControlTablePane::forwardManipulation(const ManipulationEventArg& event) {
    if (!hoveredItem || (capturedItem && capturedItem != hoveredItem)) return;
    ManipulationEventArg inRow = event;
    inRow.location = relativeToRow(event.location, rowAtPoint(tablePaneFloatPoint(event.location)));
    hoveredItem->handleManipulation(inRow);
}

void cOverlayControlTablePane::handleTapBehaviorRequest(TapBehaviorRequestArg& request) {
    request.tapBehavior |= HoldBackUpdatesWhileTap;
    if (!itemFactory || usesCheckColumn()) return;
    const Point2<float> location = tablePaneFloatPoint(request.location);
    const std::int64_t row = rowAtPoint(location);
    if (row == -1) return;
    const auto item = itemForIndexPath(IndexPath(static_cast<std::uint64_t>(row)));
    if (!item) return;
    const Rectangle<float> content = cellContentRect(cellRect(columnAtPoint(location), row));
    TapBehaviorRequestArg inCell = request;
    inCell.location = {static_cast<int>(std::floor(location.x - content.x)),
                       static_cast<int>(std::floor(location.y - content.y))};
    item->handleTapBehaviorRequest(inCell);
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
    if (indexStripPressed) {
        pointerOverIndexStrip = true;
        indexStripDragged(indexTitleAtPoint(location));
    } else if (thumbPressed) {
        if (event.netTranslation.y != 0.0f) dragThumb(event.netTranslation.y);
    } else if (dragging) {
        dragRow(location);
    } else if (!pointerOverTrack && !upArrowPressed && !downArrowPressed && pointerDown) {
        if (pansByDragging && !capturedItem)
            panByDragging(event.deltaTranslation.y);
        else if (!usesCheckColumn())
            forwardManipulation(event);
    }
}

void cOverlayControlTablePane::indexStripDragged(int index) {
    if (index == highlightedIndexTitle) return;
    highlightedIndexTitle = index;
    jumpToIndexTitle(index);
}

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
    const std::int64_t below = row < numberOfRows() && source != row + 1 ? row + 1 : -1;
    const std::int64_t above = row == source + 1 ? -1 : row;
    float upper = 0.5f;
    float lower = 0.5f;
    if (canDropAt(row, true)) {
        upper = above != -1 && canDropAt(above, false) ? 0.3f : 0.0f;
        lower = below != -1 && canDropAt(below, false) ? 0.7f : 1.0f;
    }
    const float t = (location.y - rect.y) / rect.height;
    if (t <= upper)
        insertBeforeRow = above;
    else if (t >= lower)
        insertBeforeRow = below;
    if (insertBeforeRow != -1 && !canDropAt(insertBeforeRow, false)) insertBeforeRow = -1;
    if (insertBeforeRow == -1) dropOntoRow = canDropAt(row, true) ? row : -1;
    invalidate();
}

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
