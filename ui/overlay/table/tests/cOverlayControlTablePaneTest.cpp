/*
 * Checks how a table pane turns its data source, metrics and columns into rectangles, row heights,
 * selections and cached row items. Layout measures text through the fixture's canvas, and the
 * geometry of cell rows builds on that height, so those tests call it before asking for
 * rectangles. Rows can instead be items, which need both a factory and a type function and are
 * cached by the row's key. Handlers record the reason or control passed with an event, which shows
 * both that a change happened and whether it was announced.
 */
#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/tests/TablePaneTestSupport.h"

#include "canvas/imageset/cImageSet.h"

#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::IndexPath;
using zemUITest::cFixedHeightItem;
using zemUITest::cTablePaneFixture;
using zemUITest::makeNumberedRows;

// Each flag bit takes one part away: 1 check column, 2 drag handle, 4 strip, 8 indicator, 16 cell
// inset, 32 header. For 15 the width is 196 - 44 - 30 - 30 - 10 = 82, starting at 2 + 44 = 46. For
// 60 it is 196 - 30 - 10 - 3 = 153: with the strip present, the inset is taken on the left alone.
TEST(cOverlayControlTablePaneTest, ContentRectLeavesOutWhatItsFlagsName) {
    struct sContentCase {
        const char* name;
        int flags;
        bool checkColumn, dragHandle, strip, header;
        Rectangle<float> expected;
    };
    // Pane 200 x 100, border 2, cell inset 3, indicator 10 (shown: 10 rows of
    // 20 in a viewport of 96), check column 44, drag handle 30 (1.5 rows),
    // strip 30 (three letters of 10), header 20.
    const sContentCase cases[] = {
        {"border only", 0x00, false, false, false, false, {2, 2, 196, 96}},
        {"indicator", 0x08, false, false, false, false, {2, 2, 186, 96}},
        {"indicator and inset", 0x18, false, false, false, false, {5, 2, 180, 96}},
        {"check column", 0x01, true, false, false, false, {46, 2, 152, 96}},
        {"check column not asked", 0x00, true, false, false, false, {2, 2, 196, 96}},
        {"drag handle", 0x02, false, true, false, false, {2, 2, 166, 96}},
        {"strip", 0x04, false, false, true, false, {2, 2, 166, 96}},
        {"strip keeps the inset on the left only", 0x1C, false, false, true, false, {5, 2, 153, 96}},
        {"header", 0x20, false, false, false, true, {2, 22, 196, 76}},
        {"rows: 15", 15, true, true, true, false, {46, 2, 82, 96}},
        {"hit testing: 60", 60, false, false, true, true, {5, 22, 153, 76}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTablePaneFixture fixture({0, 0, 200, 100});
        auto& pane = *fixture.pane;
        pane.setCustomMetric(0, 2);
        pane.setCustomMetric(2, 3);
        pane.setCustomMetric(20, 10);
        pane.setDataSource(makeNumberedRows(10));
        // The check column needs both a selection mode other than 0 and selection style 1.
        if (c.checkColumn) {
            pane.setSelectionMode(1);
            pane.setSelectionStyle(1);
        }
        if (c.dragHandle) pane.setShowsDragHandle(true);
        pane.setShowsIndexStrip(c.strip);
        if (c.header) pane.addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
        fixture.layout();
        // The expected widths count on the indicator being there; if it were hidden, the indicator
        // flag would have no 10 to take away.
        ASSERT_TRUE(pane.isScrollIndicatorShown());
        EXPECT_EQ(pane.contentRect(c.flags), c.expected);
    }
}

// A row is as high as the larger of the measured text and the floor, so 18 against 24 gives 24,
// while floors of -1 and 0 have no effect.
TEST(cOverlayControlTablePaneTest, MeasuresRowsFromTheTextAndTheFloor) {
    struct sMeasureCase {
        const char* name;
        int lines, minimum;
        int measuredHeight;
        float expected;
    };
    const sMeasureCase cases[] = {
        {"one line", 1, -1, 18, 18},
        {"floor above the text", 1, 24, 18, 24},
        {"text above the floor", 1, 12, 18, 18},
        {"floor of 0", 1, 0, 18, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTablePaneFixture fixture({0, 0, 100, 100});
        // Set before layout, since that is when the canvas is asked for the text size.
        fixture.canvas->measured = {40, c.measuredHeight};
        fixture.pane->setLinesPerRow(c.lines);
        fixture.pane->setMinimumRowHeight(c.minimum);
        fixture.layout();
        EXPECT_EQ(fixture.pane->getRowTextHeight(), c.expected);
    }

    cTablePaneFixture fixture({0, 0, 100, 100});
    fixture.layout();
    EXPECT_EQ(fixture.pane->getRowTextHeight(), 20.0f);
    // Changing the line count drops the measured height to 0 until the next layout. The canvas
    // here reports a fixed size, so three lines come out at 20 as well.
    fixture.pane->setLinesPerRow(3);
    EXPECT_EQ(fixture.pane->getRowTextHeight(), 0.0f);
    fixture.layout();
    EXPECT_EQ(fixture.pane->getRowTextHeight(), 20.0f);
}

TEST(cOverlayControlTablePaneTest, PadsTheContentToWholeRows) {
    cTablePaneFixture fixture({0, 0, 100, 95});
    fixture.pane->setDataSource(makeNumberedRows(10));
    fixture.layout();
    EXPECT_EQ(fixture.pane->contentHeight(false), 200.0f);
    // A viewport of 95 shows four whole rows and 15 of a fifth. Adding that 15 makes the lowest
    // offset 95 - 215 = -120, exactly six rows, so the last position also starts on a row.
    EXPECT_EQ(fixture.pane->contentHeight(true), 215.0f);
}

// A row owns its top edge but not its bottom one: below a header of 20, y 39 is still row 0 and y
// 40 is row 1. The same holds sideways, where x 100 is already outside a pane 100 wide. Points
// that hit no row give -1.
TEST(cOverlayControlTablePaneTest, FindsRowsBelowTheHeaderOnly) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(3));
    pane.addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
    fixture.layout();
    struct sPointCase {
        zemMath::Point2<float> point;
        std::int64_t row;
    };
    const sPointCase cases[] = {
        {{5, 10}, -1},  // header
        {{5, 20}, 0}, {{5, 39}, 0}, {{5, 40}, 1}, {{5, 79}, 2},
        {{5, 80}, -1},  // below the last row
        {{100, 30}, -1}, {{-1, 30}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(pane.rowAtPoint(c.point), c.row);
    }
    EXPECT_EQ(pane.rowRect(0, 15, true).y, 20.0f);
    EXPECT_EQ(pane.topRow(), 0);
    // Three rows fit below the header and could not scroll. Six are 120 high in the remaining 80,
    // so -30 is within range; it cuts row 0 off completely and row 1 by half, and the top row is
    // the one partly visible.
    pane.setDataSource(makeNumberedRows(6));
    pane.setOffsetY(-30, true);
    EXPECT_EQ(pane.topRow(), 1);
}

TEST(cOverlayControlTablePaneTest, SelectionOperationsFireAsTheirRulesSay) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    std::vector<unsigned> fired;
    pane.selectionChanged.addHandler([&](unsigned reason) { fired.push_back(reason); });
    pane.setSelectionMode(2);

    // Clearing an empty selection is no change and stays silent. Replacing the selection through
    // setSelection is silent too, even though the paths do change.
    pane.clearSelection();
    EXPECT_TRUE(fired.empty());
    pane.setSelection({IndexPath(1), IndexPath(2), IndexPath(4)});
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(pane.getSelectedPaths().size(), 3u);

    // Going from mode 2 to mode 1 with three rows selected drops all of them instead of keeping
    // one, and does so without an event. With a single row selected, the same switch further down
    // keeps it.
    pane.setSelectionMode(1);
    EXPECT_TRUE(pane.getSelectedPaths().empty());
    EXPECT_TRUE(fired.empty());

    pane.selectOnly(IndexPath(3));
    // Selecting the row that is already selected fires again, so a handler cannot take each event
    // for a change.
    pane.selectOnly(IndexPath(3));
    EXPECT_EQ(fired, (std::vector<unsigned>{2, 2}));
    EXPECT_TRUE(pane.isSelected(IndexPath(3)));
    pane.setSelectionMode(2);
    pane.setSelectionMode(1);
    EXPECT_TRUE(pane.isSelected(IndexPath(3)));

    // The root path stands for no row here: it empties the selection, and this still counts as the
    // third event.
    pane.selectOnly(IndexPath::rootPath);
    EXPECT_TRUE(pane.getSelectedPaths().empty());
    EXPECT_EQ(fired.size(), 3u);
    pane.selectOnly(IndexPath(1));
    pane.clearSelection();
    EXPECT_EQ(fired.size(), 5u);
    // Mode 0 does not stop setSelection from storing a path.
    pane.setSelectionMode(0);
    pane.setSelection({IndexPath(1)});
    EXPECT_TRUE(pane.isSelected(IndexPath(1)));
}

// A page move stops at the end first and wraps when it starts from there: 8 + 4 is cut to 9, while
// 9 goes on to 0. Upward it is the same, 2 to 0 and 0 to 9. Single steps wrap in the same way.
TEST(cOverlayControlTablePaneTest, MovesTheSelectionWithWrapping) {
    struct sMoveCase {
        std::uint64_t from;
        int delta;
        bool byPage;
        std::uint64_t expected;
    };
    // 10 rows of 20 in a viewport of 80: a page is 4 rows.
    const sMoveCase cases[] = {
        {4, 1, false, 5}, {4, -1, false, 3}, {9, 1, false, 0}, {0, -1, false, 9},
        {2, 1, true, 6},  {8, 1, true, 9},   {9, 1, true, 0},  {2, -1, true, 0},
        {0, -1, true, 9}, {6, -1, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.byPage ? " by pages of " : " by ") << c.delta);
        cTablePaneFixture fixture({0, 0, 100, 80});
        auto& pane = *fixture.pane;
        pane.setDataSource(makeNumberedRows(10));
        fixture.layout();
        pane.setSelectionMode(1);
        pane.selectOnly(IndexPath(c.from));
        pane.moveSelection(c.delta, c.byPage);
        EXPECT_EQ(pane.getSelectedPaths(), std::set<IndexPath>{IndexPath(c.expected)});
        // The rectangle is taken with the offset applied: row 9 lies at 180 to 200 in the content
        // and passes only if the move also scrolled it into the viewport of 80.
        const auto r = pane.rowRect(static_cast<std::int64_t>(c.expected), 15, true);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, pane.viewportHeight());
    }
}

TEST(cOverlayControlTablePaneTest, MovesFromTheSmallestPathThatNamesARow) {
    cTablePaneFixture fixture({0, 0, 100, 80});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(10));
    fixture.layout();
    pane.setSelectionMode(1);
    int fired = 0;
    pane.selectionChanged.addHandler([&](unsigned) { ++fired; });

    // An empty path names no row, so there is nothing to move from: the selection stays as it was
    // and no event fires.
    pane.setSelection({IndexPath()});
    pane.moveSelection(1, false);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(pane.getSelectedPaths(), std::set<IndexPath>{IndexPath()});

    // The set is ordered, and the empty path in it is passed over in favour of 5. The move then
    // replaces the whole selection, the empty path included.
    pane.setSelection({IndexPath(), IndexPath(5)});
    pane.moveSelection(1, false);
    EXPECT_EQ(pane.getSelectedPaths(), std::set<IndexPath>{IndexPath(6)});
}

TEST(cOverlayControlTablePaneTest, PagesItemRowsByTheirMeanHeight) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(10));
    fixture.layout();
    EXPECT_EQ(pane.getTableItemCapacity(), 5);  // cell rows of 20
    pane.setItemFactory([](const zemCore::cString&) { return std::make_shared<cFixedHeightItem>(30.0f); });
    // With a factory but no type function no items can be measured, and the capacity falls back to
    // 1 rather than 0, so a page still moves by a row.
    EXPECT_EQ(pane.getTableItemCapacity(), 1);  // no type function: no item height yet
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    EXPECT_EQ(pane.getItemRowHeight(), 30.0f);
    EXPECT_EQ(pane.getTableItemCapacity(), 4);  // 100 / 30 rounded up
    pane.setSelectionMode(1);
    pane.selectOnly(IndexPath(1));
    // A page is the capacity of 4, so row 1 leads to row 5.
    pane.moveSelection(1, true);
    EXPECT_EQ(pane.getSelectedPaths(), std::set<IndexPath>{IndexPath(5)});
}

TEST(cOverlayControlTablePaneTest, RowsWithOneKeyShareAnItemThatLinksBack) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    auto source = makeNumberedRows(3);
    // Rows 0 and 1 get the same key, 7, while row 2 has no entry here.
    source->keys = {{0, 7}, {1, 7}};
    pane.setDataSource(source);
    int made = 0;
    pane.setItemFactory([&](const zemCore::cString&) {
        ++made;
        return std::make_shared<cFixedHeightItem>(20.0f);
    });
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    // Setting the type function completes the pair and builds the items at once: one for rows 0
    // and 1 together, one for row 2.
    EXPECT_EQ(made, 2);
    const auto shared = pane.itemForIndexPath(IndexPath(1));
    EXPECT_EQ(pane.itemForIndexPath(IndexPath(0)), shared);
    EXPECT_NE(pane.itemForIndexPath(IndexPath(2)), shared);
    // The shared item carries the data of row 0, although it was asked for through row 1.
    EXPECT_EQ(std::any_cast<std::string>(shared->getUserData()), "row 0");
    EXPECT_EQ(shared->getTablePane(), pane.shared_from_this());
    EXPECT_TRUE(pane.containsControl(shared));

    // A control inside an item taking the focus makes the item the focused
    // one; losing it clears that.
    auto inner = std::make_shared<zemUI::cOverlayControl>(Rectangle<int>{0, 0, 5, 5});
    shared->insertControl(inner, zemUI::cOverlayControlContainer::kAppend);
    EXPECT_TRUE(pane.containsControl(inner));
    inner->setFocused(true);
    EXPECT_EQ(pane.getFocusedItem(), shared);
    // Two levels of focus are kept apart: the focused item is the row's item, the focused control
    // is the one inside it.
    EXPECT_EQ(pane.getFocusedControl(true), inner);
    inner->setFocused(false);
    EXPECT_EQ(pane.getFocusedItem(), nullptr);

    // Discarding by row 0 removes the item for row 1 too, as both use it. Its link to the pane is
    // cleared while the test still holds it, and row 2's item is the one left.
    pane.discardItem(IndexPath(0));
    EXPECT_EQ(shared->getTablePane(), nullptr);
    EXPECT_FALSE(pane.containsControl(shared));
    EXPECT_EQ(pane.getCachedItemCount(), 1u);
}

TEST(cOverlayControlTablePaneTest, ReloadForgetsItemsAndSelection) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(3));
    pane.setItemFactory([](const zemCore::cString&) { return std::make_shared<cFixedHeightItem>(20.0f); });
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    const auto item = pane.itemForIndexPath(IndexPath(0));
    pane.setCapturedItem(item);
    pane.setFocusedItem(item);
    pane.setSelectionMode(1);
    pane.selectOnly(IndexPath(2));
    // The handlers are added after the setup, because selectOnly above would otherwise put its own
    // event into the list.
    std::vector<unsigned> fired;
    pane.selectionChanged.addHandler([&](unsigned reason) { fired.push_back(reason); });
    std::vector<std::shared_ptr<zemUI::cOverlayControl>> focused;
    pane.focusedControlChangedEvent.addHandler([&](std::shared_ptr<zemUI::cOverlayControl> c) { focused.push_back(c); });

    pane.reloadData();
    EXPECT_EQ(pane.getCapturedItem(), nullptr);
    EXPECT_EQ(pane.getFocusedItem(), nullptr);
    EXPECT_EQ(focused, std::vector<std::shared_ptr<zemUI::cOverlayControl>>{nullptr});
    EXPECT_EQ(fired, std::vector<unsigned>{2});
    EXPECT_TRUE(pane.getSelectedPaths().empty());
    // The list pane measures first, so its rows have items again.
    EXPECT_EQ(pane.getCachedItemCount(), 0u);
    // The old item is still held here, so its address cannot be reused and a different pointer
    // proves that a new item was made.
    EXPECT_NE(pane.itemForIndexPath(IndexPath(0)), item);
}

TEST(cOverlayControlTablePaneTest, CheckColumnOwnsEveryPoint) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(3));
    pane.setItemFactory([](const zemCore::cString&) { return std::make_shared<cFixedHeightItem>(20.0f); });
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    const auto second = pane.itemForIndexPath(IndexPath(1));
    // Item rows lie 21 apart, the item's 20 plus 1, so y 25 falls in row 1, which covers 21 to 41.
    // Below the last row the pane itself is returned.
    EXPECT_EQ(pane.getControlAtPoint({5, 25}, true, true), second);
    EXPECT_EQ(pane.getControlAtPoint({5, 95}, true, true), pane.shared_from_this());
    EXPECT_EQ(pane.getBoundsOfControl(second), Rectangle<int>(0, 21, 100, 20));

    pane.setSelectionMode(2);
    pane.setSelectionStyle(1);
    EXPECT_NE(pane.getCheckColumn(), nullptr);
    EXPECT_EQ(pane.getCheckColumn()->type, 1);
    // The same point now gives the pane instead of the item, as x 5 lies in the check column.
    EXPECT_EQ(pane.getControlAtPoint({5, 25}, true, true), pane.shared_from_this());
    pane.setSelectionMode(0);
    EXPECT_EQ(pane.getCheckColumn(), nullptr);
}

TEST(cOverlayControlTablePaneTest, ScrollIndicatorMetricIsTheControlsOwn) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setCustomMetric(20, 12);
    pane.setDataSource(makeNumberedRows(20));
    fixture.layout();
    EXPECT_TRUE(pane.isScrollIndicatorShown());
    // Hiding works by setting metric 20 to 0 on the control, and the arrow buttons, which take
    // their width from it, become empty.
    pane.setShowsScrollIndicator(false);
    EXPECT_EQ(pane.getThemeMetric(20), 0);
    EXPECT_FALSE(pane.isScrollIndicatorShown());
    EXPECT_EQ(pane.arrowButtonRect(0), Rectangle<float>(0, 0, 0, 0));
    pane.setShowsScrollIndicator(true);
    // Showing the indicator again removes the control's own value altogether, so the 12 set at the
    // start does not come back.
    EXPECT_FALSE(pane.getCustomTheme()->hasMetric(20));
}

TEST(cOverlayControlTablePaneTest, PlacesTheThumbAlongTheTrack) {
    // Viewport 100, content 400: the track is 68 long, the thumb 17 (drawn
    // 20), and it moves from the track's top to its bottom.
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setCustomMetric(20, 12);
    pane.setDataSource(makeNumberedRows(20));
    fixture.layout();
    // The track is 100 less two arrow buttons of 16, and the thumb takes the visible share of it:
    // 68 x 100 / 400 = 17.
    EXPECT_FLOAT_EQ(pane.thumbLength(), 17.0f);
    EXPECT_EQ(pane.arrowButtonRect(0), Rectangle<float>(88, 0, 12, 16));
    EXPECT_EQ(pane.arrowButtonRect(1), Rectangle<float>(88, 84, 12, 16));
    EXPECT_EQ(pane.thumbRect(), Rectangle<float>(90, 15, 8, 20));  // centre 9.5, rounded away from zero
    // The lowest offset puts the drawn thumb at 64 to 84, its end meeting the top of the lower
    // arrow button.
    pane.setOffsetY(-300, true);
    EXPECT_EQ(pane.thumbRect(), Rectangle<float>(90, 64, 8, 20));
}

TEST(cOverlayControlTablePaneTest, IndexStripMeasuresItsLetters) {
    cTablePaneFixture fixture({0, 0, 200, 200});
    auto& pane = *fixture.pane;
    pane.setShowsIndexStrip(true);
    ASSERT_EQ(pane.getIndexTitles().size(), 26u);
    EXPECT_EQ(pane.getIndexTitles().front(), "A");
    EXPECT_EQ(pane.getIndexTitles().back(), "Z");
    fixture.layout();
    // There is one more entry than there are letters, and the first is 0. The last is 10, the
    // width of one letter, so the entries are not running sums.
    ASSERT_EQ(pane.getIndexLetterWidths().size(), 27u);
    EXPECT_EQ(pane.getIndexLetterWidths()[0], 0.0f);
    EXPECT_EQ(pane.getIndexLetterWidths()[26], 10.0f);
    EXPECT_EQ(pane.getIndexLetterHeight(), 20.0f);
    // The strip is three letter widths wide at the right edge, 200 - 30 = 170. Its 140 is seven
    // letter heights, centred with 30 above and below.
    EXPECT_EQ(pane.indexStripRect(), Rectangle<float>(170, 30, 30, 140));
    pane.setShowsIndexStrip(false);
    EXPECT_TRUE(pane.getIndexTitles().empty());
    EXPECT_TRUE(pane.getIndexLetterWidths().empty());
    EXPECT_EQ(pane.indexStripRect(), Rectangle<float>(0, 0, 0, 0));
}

TEST(cOverlayControlTablePaneTest, GivesOneDrawingKindPerDrawableColumn) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.addColumn(std::make_shared<zemUI::cTableColumn>(0, "Go"));
    EXPECT_TRUE(pane.columnKinds().empty());  // no rows
    pane.setDataSource(makeNumberedRows(2));
    for (int type : {1, 2, 3, 4, 5}) pane.addColumn(std::make_shared<zemUI::cTableColumn>(type, "Column"));
    using zemUI::TableCellKind;
    // Six columns of types 0 to 5 give five kinds, in column order, so one type is left out of the
    // drawing.
    EXPECT_EQ(pane.columnKinds(), (std::vector<TableCellKind>{TableCellKind::Button, TableCellKind::Check,
                                                              TableCellKind::ThreeState, TableCellKind::Text,
                                                              TableCellKind::Text}));
    pane.getColumns().clear();
    // Without columns, rows are still drawn, as a single text cell.
    EXPECT_EQ(pane.columnKinds(), std::vector<TableCellKind>{TableCellKind::Text});
}

TEST(cOverlayControlTablePaneTest, SideColumnsTakeTheirWidthsFromTheirImages) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    EXPECT_EQ(pane.checkColumnWidth(), 44.0f);
    EXPECT_EQ(pane.dragHandleColumnWidth(), 44.0f);
    // Before layout there is no row height to work from, and the drag handle column uses the same
    // 44 as the check column.
    fixture.layout();
    EXPECT_EQ(pane.dragHandleColumnWidth(), 30.0f);  // 1.5 rows of 20
    pane.setShowsDragHandle(true);
    ASSERT_NE(pane.getDragHandleColumn(), nullptr);
    EXPECT_EQ(pane.getDragHandleColumn()->type, 0);
    // The program's drag-handle template, tinted as a button.
    ASSERT_EQ(pane.getDragHandleColumn()->imageSets.size(), 1u);
    const auto made = zemUI::cTableColumn::asButtonImageSet(pane.getDragHandleColumn()->imageSets[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->image(0), nullptr);
    auto handle = std::make_shared<zemUI::cImageButtonImageSet>();
    // A new image set replaces the template in the column that already exists, without hiding and
    // showing it again.
    pane.setDragHandleImageSet(handle);
    EXPECT_EQ(pane.getDragHandleColumn()->imageSets, std::vector<std::shared_ptr<zemUI::cImageSet>>{handle});
    pane.setShowsDragHandle(false);
    EXPECT_EQ(pane.getDragHandleColumn(), nullptr);
}

}  // namespace
