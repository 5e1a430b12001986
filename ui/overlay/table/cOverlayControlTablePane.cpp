#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableDataSource.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/imageset/cImageSet.h"
#include "system/cTimer.h"

#include <algorithm>
#include <cmath>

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
        textRegion->font()->setSize(getThemeMetric(4));
    }
    if (showsIndexStrip && indexLetterWidths.empty()) measureIndexLetters(renderer);
    cOverlayControl::layout(renderer);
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

std::vector<int> cOverlayControlTablePane::columnKinds() {
    if (numberOfRows() == 0) return {};
    if (columns.empty()) return {3};
    std::vector<int> kinds;
    for (const auto& column : columns) {
        if (column->type >= 0 && column->type <= 2)
            kinds.push_back(column->type);
        else if (column->type == 3 || column->type == 4)
            kinds.push_back(3);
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
    const std::vector<int> kinds = columnKinds();
    std::int32_t textColumn = 0;
    for (std::size_t k = kinds.size(); k-- > 0;) {
        if (kinds[k] == 3) {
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

}  // namespace zemUI
