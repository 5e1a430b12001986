/*
 * Paints the pane from back to front: background, column header, rows, scroll indicator, index
 * strip and border. drawRows walks the visible rows and hands each to drawCells when every column
 * has a known cell kind, or to drawItemRow otherwise; both end in the paint helpers for buttons,
 * checks and text. Positions come from the geometry methods, so layout must have measured rows and
 * columns first. One textRegion is shared by all text drawing, so each user sets its text, bounds
 * and alignment anew, and the methods that change its font size for a whole pass put it back to
 * metric 4.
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

// Drawing

void cOverlayControlTablePane::draw(cOverlayControlRenderer& renderer) {
    const bool indicator = isScrollIndicatorShown();
    // The indicator takes width away from the columns, so its appearing or vanishing forces a new
    // layout before anything is painted with the old widths.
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
    // The border comes last so that rows and strips reaching the edge cannot cover it.
    if (showsBorder) {
        renderer.color = getThemeColor(10);
        renderer.drawRoundedRectangle(0.0f, 0.0f, static_cast<float>(own.width), static_cast<float>(own.height),
                                      static_cast<float>(getThemeMetric(0)), static_cast<float>(getThemeMetric(13)),
                                      false);
    }
}

// Draws the titles and the dividers between them, using the widths that measureColumnWidths
// stored. A column without a stored width yet counts as 0 wide.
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
        // The gap between two titles is twice the inset, and the divider stands in its middle.
        // With a start of 4, an inset of 3 and a first width of 50, the divider is at 57 and the
        // second title at 60.
        x += inset + w;
        if (i + 1 < columns.size()) {
            renderer.color = getThemeColor(49);
            renderer.drawLine(1.0f, x, 4.0f, x, h - 4);
        }
        x += inset;
    }
    textRegion->font()->setSize(getThemeMetric(4));
}

// Paints from the row at the top edge down to the first one past the bottom. The clip cuts partly
// visible rows at the header and the lower edge; the loop leaves only by break, so pushClip and
// popClip stay paired.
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
    // columnKinds leaves out columns of unknown type and returns a single text kind for a pane
    // without columns. In both cases the sizes differ, and the row goes to drawItemRow instead of
    // indexing columns with a list that does not match.
    const bool cellsMatch = !itemFactory && !kinds.empty() && kinds.size() == columns.size();
    const std::int64_t rows = numberOfRows();
    // topRow gives -1 when no row lies at the top edge, for example when the content is pulled
    // down; painting then starts at row 0.
    for (std::int64_t row = std::max<std::int64_t>(topRow(), 0); row < rows; ++row) {
        const IndexPath path = indexPathForRow(row);
        const Rectangle<float> rowBox = rowRect(row, 15, true);
        const Rectangle<float> cellBox = rowRect(row, 15, false);
        const bool selectable = source->canSelectRow(path);
        // The check cells disappear for the length of a drag.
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
        // Rows lie in ascending order, so no later row can be visible either. Anything already
        // painted for this one falls to the clip.
        if (rowBox.y > r.y + r.height) break;
        // The row to be dropped onto is highlighted in every selection style, while selected rows
        // are highlighted only in style 0.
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

        // The separator gives way where the insertion line is about to be drawn, so the two do not
        // overlap.
        const bool lineBelow = dragging && insertBeforeRow == row + 1;
        if (showsRowSeparators && row + 1 < rows && !lineBelow) {
            // Centres the separator in the gap below the row: with a gap of 5 and a separator 1
            // wide it lies 3 below the row's lower edge, 1 + (5 - 1) / 2.
            const float y = rowBox.y + rowBox.height + 1 + (gap - separatorWidth) / 2;
            renderer.color = getThemeColor(49);
            renderer.drawLine(separatorWidth, r.x + separatorInset, y, r.x + r.width - separatorInset, y);
        }
        // One line between two rows, at the top of the row it goes before;
        // below the last row only for an insertion at the end.
        const bool lineAtEnd = lineBelow && row + 1 == rows;
        // With three rows, insertBeforeRow 1 draws the line at the top of row 1. The value 3
        // matches no row, so row 2 draws it at its bottom as lineAtEnd.
        if (dragging && (insertBeforeRow == row || lineAtEnd)) {
            const float y = std::floor(lineAtEnd ? rowBox.y + rowBox.height : rowBox.y);
            renderer.color = getThemeColor(44);
            renderer.drawLine(2.0f, separatorInset / 2, y, r.x + r.width - separatorInset / 2, y);
        }
    }
    renderer.popClip();
    textRegion->font()->setSize(getThemeMetric(4));
}

// Expects kinds to have one entry per column, which drawRows checks beforehand; columns is indexed
// without a further test.
void cOverlayControlTablePane::drawCells(cOverlayControlRenderer& renderer, const std::vector<TableCellKind>& kinds,
                                         const IndexPath& path, std::int64_t row, const Rectangle<float>& cellBox) {
    const auto source = getDataSource();
    const auto inset = static_cast<float>(getThemeMetric(11));
    float x = contentRect(31).x;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto column = static_cast<std::int32_t>(i);
        const cTableColumn& owner = *columns[i];
        const bool enabled = source->isCellEnabled(path, column) && source->isRowEnabled(path);
        // Only button and check cells can be hidden this way. A disabled text cell is still drawn,
        // in the disabled colour.
        const bool shown = enabled || !owner.hidesDisabledCells;
        // A cell looks active only if the data source enables both it and its row and the pane
        // itself is enabled.
        const bool live = enabled && isEnabled();
        const float width = columnRect(i, 31).width;
        std::shared_ptr<cImageSet> imageSet;
        if (kinds[i] != TableCellKind::Text) {
            const std::uint64_t index = source->getImageSetIndex(path, column);
            // An index past the list means no image set, and the paint helpers then draw the plain
            // themed look.
            if (index < owner.imageSets.size()) imageSet = owner.imageSets[static_cast<std::size_t>(index)];
        }
        switch (kinds[i]) {
        case TableCellKind::Button:
            if (shown) {
                // The highlighted button must also be the cell under the pointer. A button that
                // was pressed and then left with the pointer still down therefore loses its
                // pressed look until the pointer returns.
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
        // Advances by the same step as columnRect, width plus an inset on either side, so that
        // cells stay under their titles and match hit testing.
        x += (i < columnWidths.size() ? columnWidths[i] : 0.0f) + 2 * inset;
    }
}

// Draws a row as one piece: the text of column 0 when there is no item factory, otherwise the
// factory's item. A row whose item is null stays blank.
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
    // An item that wants the cell rectangle gives up room for the drag handle and the check column
    // only in selectable rows, because drawRows paints those two nowhere else.
    if (item->wantsCellRectLayout()) {
        flags = 0x1C;
        if (showsDragHandle && selectable) flags |= kTablePaneDragHandleFlag;
        if (checkColumn && selectable) flags |= kTablePaneCheckColumnFlag;
    }
    const Rectangle<float> column = columnRect(0, flags);
    const Rectangle<int> box(static_cast<int>(column.x), static_cast<int>(cellBox.y), static_cast<int>(column.width),
                             static_cast<int>(cellBox.height));
    // Layout is costly and depends on size alone, so it runs only when the size changed or the
    // item asks for it. Scrolling changes just the position, which the setBounds below applies in
    // each pass.
    if (item->getNeedsLayout() || item->getBounds().width != box.width || item->getBounds().height != box.height) {
        item->setBounds({0, 0, box.width, box.height});
        item->layout(renderer);
    }
    item->setBounds(box);
    // Compares first so that an unchanged state does not trigger setEnabled on every repaint.
    if (item->isEnabled() != isEnabled()) item->setEnabled(isEnabled());
    item->setSelectable(cellEnabled);
    item->drawInto(renderer, true, renderer.opacity, renderer.origin);
}

// Disabled wins over pressed and pressed over hover, both for the image index and for the theme
// colour. With an image set the title is not drawn.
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
    // The face keeps the cell margin on each side but never gets smaller than 10. With a margin of
    // 4, a width of 60 gives 52, while a width of 12 would give 4 and is raised to 10, still
    // centred in the cell.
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

// Takes 0 for unchecked, 1 for checked and 2 for the mixed state.
void cOverlayControlTablePane::paintCheckCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                              float height, std::int32_t value, bool enabled,
                                              const std::shared_ptr<cImageToggleButtonImageSet>& imageSet) {
    if (imageSet) {
        renderer.color.alpha = 1.0f;
        // Images 0 to 2 are checked, unchecked and mixed, and the same order follows for disabled
        // cells from 3. A disabled unchecked cell thus uses image 1 + 3 = 4.
        const int state = (value == 0 ? 1 : value == 2 ? 2 : 0) + (enabled ? 0 : 3);
        fitImage(renderer, x, y, width, height, imageSet->image(state), 4.0f);
        return;
    }
    // Subtracts half of the 12 pixel box to centre it and lands on whole pixels: a cell at 100
    // with a width of 30 puts the box at 109.
    const float bx = std::floor(tablePaneRoundedHalfAway(x + width / 2 - 6));
    const float by = std::floor(tablePaneRoundedHalfAway(y + height / 2 - 6));
    renderer.color = getThemeColor(49);
    renderer.drawRoundedRectangle(Rectangle<float>(bx, by, 12.0f, 12.0f), 1.0f, 0.0f, false);
    if (value == 1) {
        // The points form one unbroken line that runs over the tick three times, each pass a pixel
        // lower, which makes the thin strokes look thick.
        static constexpr float kCheckMark[][2] = {{3, 5}, {5, 7}, {9, 3}, {9, 4}, {5, 8},
                                                  {3, 6}, {3, 7}, {5, 9}, {10, 4}};
        for (std::size_t i = 1; i < std::size(kCheckMark); ++i)
            renderer.drawLine(1.0f, bx + kCheckMark[i - 1][0], by + kCheckMark[i - 1][1], bx + kCheckMark[i][0],
                              by + kCheckMark[i][1]);
    } else if (value == 2) {
        renderer.drawLine(2.0f, bx + 3, by + 6, bx + 10, by + 6);
    }
}

// The caller chooses the horizontal alignment; vertical centring is always added.
void cOverlayControlTablePane::paintTextCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                             float height, const zemCore::cString& text, std::int32_t alignment,
                                             bool enabled, const zemMath::Color4<float>& color) {
    textRegion->setText(text);
    textRegion->setBounds({x, y, width, height}, true);
    textRegion->setAlignment(static_cast<zemGraphics::Alignment>(alignment | zemGraphics::VCenter));
    // Disabled text ignores the row's own colour. A colour with all four components 0 stands for
    // "none given" and selects the theme's text colour.
    if (!enabled)
        textRegion->setTextColor(getThemeColor(3));
    else if (color == zemMath::Color4<float>(0, 0, 0, 0))
        textRegion->setTextColor(getThemeColor(0));
    else
        textRegion->setTextColor(color);
    textRegion->setTrimming(textCellTrimming);
    renderer.drawText(*textRegion);
    // The region is shared, so trimming left on would also cut header titles, button captions and
    // index letters.
    textRegion->setTrimming(zemGraphics::TextTrimming::None);
}

// Centres the image and only ever shrinks it, keeping its proportions; an image that fits is drawn
// at its own size. The inset is the total margin of both sides.
void cOverlayControlTablePane::fitImage(cOverlayControlRenderer& renderer, float x, float y, float width,
                                        float height, const std::shared_ptr<zemImaging::cImage>& image, float inset) {
    if (!image) return;
    const auto iw = static_cast<float>(image->width());
    const auto ih = static_cast<float>(image->height());
    float dw = iw;
    float dh = ih;
    if (width < iw || height < ih) {
        // A 40 by 20 image in a 24 by 24 cell with inset 4 gets min(20 / 20, 20 / 40) = 0.5 and is
        // drawn 20 by 10, at 2 from the left and 7 from the top.
        const float s = std::min((height - inset) / ih, (width - inset) / iw);
        dw = std::trunc(iw * s);
        dh = std::trunc(ih * s);
    }
    renderer.drawImage(*image, static_cast<int>(std::floor(x + width / 2 - dw / 2)),
                       static_cast<int>(std::floor(y + height / 2 - dh / 2)), static_cast<int>(dw),
                       static_cast<int>(dh));
}

// Paints the track between the two arrow buttons first and the thumb over it. Pressed takes
// precedence over hover for all three parts, and an idle arrow button has the colour of the track.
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
        // The factor mirrors one arrow shape: 1 points up, -1 points down. For the upper button
        // with its middle at 10 the tip starts at 7, and the columns 3 to either side run from 10
        // to 12.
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

// Draws every title, or every (skip + 1)th one when they do not all fit. With 26 titles and a skip
// of 1 that is 13 titles: 0, 2, 4 and so on.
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
        // Entry 0 is the caret offset before the first letter, so the width of title g is at g +
        // 1. The size check above relies on the same extra entry.
        const float wg = indexLetterWidths[g + 1];
        textRegion->setBounds({strip.x + strip.width / 2 - wg / 2, y, wg, indexLetterHeight}, true);
        textRegion->setText(indexTitles[g]);
        // indexTitleAtPoint rounds to the same multiples of skip + 1, so an index it returns
        // belongs to a title that is drawn.
        const bool highlighted = pointerOverIndexStrip && static_cast<std::int32_t>(g) == highlightedIndexTitle;
        textRegion->setTextColor(getThemeColor(highlighted ? 0 : 1));
        renderer.drawText(*textRegion);
        y += spacing + indexLetterHeight;
    }
    textRegion->font()->setSize(getThemeMetric(4));
}

}  // namespace zemUI
