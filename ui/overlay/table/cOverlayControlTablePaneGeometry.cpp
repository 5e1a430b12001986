/*
 * Measures the pane's text and columns and computes the rectangles that drawing, hit testing and
 * scrolling share. layout fills the cached sizes: row, header and letter heights, letter widths
 * and column widths. The other methods derive from them, mostly through contentRect, whose flags
 * choose which parts of the pane are cut off. offsetY is the scroll position, 0 at the top and
 * negative once scrolled down. Until layout has run the cached sizes are zero or empty, and
 * several methods guard against that.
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

// Measuring

void cOverlayControlTablePane::layout(cOverlayControlRenderer& renderer) {
    // Zero or empty caches mean "not measured yet". Row and header heights come before the column
    // widths because they decide whether the scroll indicator is shown, and the letters come
    // before them because the strip's width depends on the letters.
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

// Works in two passes: the first sizes the fixed columns and counts the automatic ones, the second
// shares out the rest. Automatic are columns of type 3 or 4 with a negative width.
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
        // Added before the automatic columns are skipped, since they take up their two insets as
        // well.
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
        // A column's set width acts as a minimum: it can widen the column but not cut off its
        // title or image. A negative width has no effect here.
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
    // Needs a pass of its own because widest and shared are known only after all columns have been
    // seen.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const cTableColumn& column = *columns[i];
        if ((column.type == 3 || column.type == 4) && column.width < 0.0f)
            columnWidths[i] = shared;
        else if (equalColumnWidths)
            columnWidths[i] = widest;
    }
}

// Finds the one text height that all rows share. It is the largest of the measured lines,
// minimumRowHeight unless that is negative, and the first image set of each button or check
// column, so 18 for text, a minimum of 24 and a 32 high image give 32.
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
    // Turns running caret offsets into single widths: 0, 8, 15, 25 becomes 0, 8, 7, 10. Going from
    // the back matters, as each step needs the previous offset still unchanged.
    for (std::size_t i = indexLetterWidths.size(); i-- > 1;) indexLetterWidths[i] -= indexLetterWidths[i - 1];
}

// Geometry

float cOverlayControlTablePane::cellInset() { return itemFactory ? 0.0f : static_cast<float>(getThemeMetric(2)); }

// The part of a row's pitch that is not text: the padding above and below plus the separator gap.
// Padding 3 and a gap of 5 give 11.
float cOverlayControlTablePane::rowExtra() {
    float separator = 0.0f;
    if (showsRowSeparators) separator = itemFactory ? 1.0f : static_cast<float>(getThemeMetric(8));
    return 2.0f * rowPadding + separator;
}

// Border and, by flag, cell inset, check column, drag handle, index strip, indicator and header
// are taken off the pane's bounds. In a 200 by 100 pane with border 1, inset 4, indicator 10 and
// header 20, the flags for those parts give x 5, y 21, width 180 and height 78.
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

// Computed without contentRect on purpose: contentRect asks isScrollIndicatorShown, which needs
// this height, so calling it here would recurse without end.
float cOverlayControlTablePane::viewportHeight() {
    const float b = showsBorder ? static_cast<float>(getThemeMetric(0)) : 0.0f;
    const float h = showsColumnHeader && !columns.empty() ? headerHeight : 0.0f;
    return static_cast<float>(getBounds().height) - (2 * b + h);
}

// With includePadding it returns the full row, otherwise just the text part. For row 3 with
// padding 2, text height 16, separator 1 and offsetY -30, the full row starts 3 * 21 - 30 = 33
// below the content's top and is 20 high; the text part starts at 35 and is 16 high.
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

// Returns -1 outside the content, above the first row and below the last. The gap under a row
// counts as part of that row: with a pitch of 21, a distance of 50 is row 2.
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

// Without columns, or for an index past them, the whole content rectangle is returned, so a pane
// without columns acts like one wide column. With widths 50 and 60 and an inset of 3, column 2
// starts 122 to the right of column 0.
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

// Pads the content so that its scrolled end falls on a row boundary. With a viewport of 100 and a
// pitch of 30, ten rows grow from 300 to 310, and the farthest scroll of 210 is exactly 7 rows.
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
    // Rounds up, so a partly visible row counts: a viewport of 100 with a pitch of 30 holds 4. The
    // result is at least 1, which keeps paging from standing still.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(viewportHeight() / pitch)));
}

// Empty when there are no rows. Columns of other types than 0 to 4 are left out, so the list can
// be shorter than columns; compare the sizes before using both with one index.
std::vector<TableCellKind> cOverlayControlTablePane::columnKinds() {
    if (numberOfRows() == 0) return {};
    if (columns.empty()) return {TableCellKind::Text};
    std::vector<TableCellKind> kinds;
    for (const auto& column : columns) {
        // The cast relies on the first three values of TableCellKind matching column types 0 to 2.
        if (column->type >= 0 && column->type <= 2)
            kinds.push_back(static_cast<TableCellKind>(column->type));
        else if (column->type == 3 || column->type == 4)
            kinds.push_back(TableCellKind::Text);
    }
    return kinds;
}

// thumbLength equals the whole track when all content fits, so a shorter thumb means there is
// something to scroll.
bool cOverlayControlTablePane::isScrollIndicatorShown() {
    return getThemeMetric(20) > 0 && allowsScrollIndicator && thumbLength() < viewportHeight() - 2 * kTablePaneArrowLength;
}

float cOverlayControlTablePane::thumbLength() {
    const float v = viewportHeight();
    const float c = contentHeight(scrollSnapToItem);
    const float track = v - 2 * kTablePaneArrowLength;
    // The thumb's share of the track is the viewport's share of the content. The comparison also
    // keeps a content height of 0 from becoming a divisor.
    return v < c ? v / c * track : track;
}

// Maps the middle of the visible content onto the track, measured from the track's start. A thumb
// lengthened to the minimum has the excess lm - l taken off its travel and half of it added back,
// so it stays within the track at both ends.
float cOverlayControlTablePane::thumbCentre() {
    const Rectangle<float> r0 = contentRect(0);
    const float t = r0.height - 2 * kTablePaneArrowLength;
    const float l = thumbLength();
    const float lm = std::max(kTablePaneShortestThumb, l);
    if (t == lm) return t / 2;
    const float v = viewportHeight();
    const float c = contentHeight(scrollSnapToItem);
    // With t 101, v 200, c 800 and a thumb that needed no lengthening, this is 100 * 100 / 800 =
    // 12.5 at the top and 87.5 at offsetY -600.
    return (t - 1 - (lm - l)) * ((v / 2 - offsetY) / c) + (lm - l) / 2;
}

Rectangle<float> cOverlayControlTablePane::thumbRect() {
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    const float d = std::max(kTablePaneShortestThumb, tablePaneRoundedHalfAway(thumbLength()));
    const float trackX = r0.x + r0.width - w;
    const float trackY = r0.y + kTablePaneArrowLength;
    // Two pixels of track stay free on each side of the thumb.
    return {trackX + 2, trackY + tablePaneRoundedHalfAway(thumbCentre() - d / 2), w - 4, d};
}

// Arrow 0 sits at the top and any other value at the bottom. Without an indicator the rectangle is
// empty.
Rectangle<float> cOverlayControlTablePane::arrowButtonRect(int arrow) {
    if (!isScrollIndicatorShown()) return {0, 0, 0, 0};
    const Rectangle<float> r0 = contentRect(0);
    const auto w = static_cast<float>(getThemeMetric(20));
    return {r0.x + r0.width - w, arrow == 0 ? r0.y : r0.y + r0.height - kTablePaneArrowLength, w,
            kTablePaneArrowLength};
}

Rectangle<float> cOverlayControlTablePane::indexStripRect() {
    if (!showsIndexStrip) return {0, 0, 0, 0};
    // The index strip flag must stay out of this call, because contentRect calls back here for it.
    const Rectangle<float> r = contentRect(kTablePaneIndicatorFlag | kTablePaneHeaderFlag);
    float widest = 0.0f;
    for (float width : indexLetterWidths) widest = std::max(widest, width);
    const float m = std::floor(widest);
    // Three times the widest letter, rounded down first: 9.6 gives a strip 27 wide. The 30 left
    // free above and below are the 60 that indexLetterSpacing subtracts.
    return {r.x + r.width - 3 * m, r.y + 30, 3 * m, r.height - 60};
}

// Raises skip from the caller's value until the shown titles fit, and returns the gap above,
// between and below them. For 26 titles of height 14 in a viewport of 300, all 26 do not fit; skip
// 1 shows 13 and leaves 58 / 14, about 4.1. A negative result means that not even one fits.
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
    // Without titles the upper limit of the clamp below would be -1, under its lower limit, which
    // std::clamp does not allow.
    if (n == 0) return 0;
    const Rectangle<float> strip = indexStripRect();
    int skip = 0;
    indexLetterSpacing(skip);
    // Points above or below the strip count as its first or last title. With 26 titles and a skip
    // of 1, k = 7.6 becomes 3 * 2 = 6, the nearest drawn title at or before it.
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

// Returns 0 for a miss as well as for the first column, so the result alone does not tell a caller
// that a column was hit.
std::size_t cOverlayControlTablePane::columnAtPoint(Point2<float> point) {
    if (columns.empty() || columnWidths.size() != columns.size()) return 0;
    const float header = showsColumnHeader ? headerHeight : 0.0f;
    if (!(header < point.y && point.y < header + viewportHeight())) return 0;
    const auto inset = static_cast<float>(getThemeMetric(11));
    float x = contentRect(kTablePaneIndexStripFlag | kTablePaneIndicatorFlag | kTablePaneCellInsetFlag).x;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float next = x + columnWidths[i] + 2 * inset;
        // The right edge belongs to the next column, so neighbours never both match. From x 4 with
        // an inset of 3, widths 50 and 60 cover 4 to 60 and 60 to 126.
        if (point.x >= x && point.x < next) return i;
        x = next;
    }
    return 0;
}

// Horizontal values come from the column and vertical ones from the row including its padding, so
// clicks between two lines of text still hit a cell.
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

}  // namespace zemUI
