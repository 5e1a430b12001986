/*
 * Runs a 100 x 100 list pane against a source of numbered rows and checks item heights, hit
 * testing, item caching, scrolling and selection. useItems installs a factory that deals out items
 * of given heights, and the layout is then built from them. The source sends no events by itself,
 * so a test edits its rows and fires the matching event by hand.
 */
#include "ui/overlay/table/cOverlayControlTableListPane.h"

#include "ui/overlay/table/tests/TablePaneTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::IndexPath;
using zemUITest::cFixedHeightItem;
using zemUITest::cTablePaneFixture;
using zemUITest::makeNumberedRows;

using ListItemHeights = std::vector<float>;

// A list pane whose row r gets an item of heights[r] (none past the end).
class cTableListPaneTest : public testing::Test {
protected:
    // Heights are dealt out in the order items are made, so row r gets heights[r] when the rows
    // are asked for from the top. The counter is not reset here, which makes this a call for once
    // per test.
    void useItems(const ListItemHeights& itemHeights) {
        heights = itemHeights;
        pane.setItemFactory([this](const zemCore::cString&) -> std::shared_ptr<zemUI::cOverlayControlTableItem> {
            if (made >= heights.size()) return nullptr;
            return std::make_shared<cFixedHeightItem>(heights[made++]);
        });
        pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    }

    cTablePaneFixture fixture{{0, 0, 100, 100}};
    // This refers into the fixture, which must therefore be declared before it.
    zemUI::cOverlayControlTableListPane& pane = *fixture.pane;
    ListItemHeights heights;
    std::size_t made = 0;
};

TEST_F(cTableListPaneTest, LaysOutItemsOfTheirOwnHeights) {
    pane.setDataSource(makeNumberedRows(3));
    useItems({30, 50, 20});
    const auto& layout = pane.getItemLayout();
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[1].height, 50.0f);
    EXPECT_EQ(layout[1].top, 30.0f);
    EXPECT_EQ(layout[2].top, 80.0f);
    EXPECT_FLOAT_EQ(pane.getItemRowHeight(), 100.0f / 3);
    // The tops in the layout leave out a gap of 1 between rows. The heights add up to 100 and the
    // two gaps make 102, and row 1 is drawn at 31 though its top is 30.
    EXPECT_EQ(pane.contentHeight(false), 102.0f);
    EXPECT_EQ(pane.rowRect(1, 15, true), Rectangle<float>(0, 31, 100, 50));
    EXPECT_EQ(pane.rowRect(3, 15, true), Rectangle<float>(0, 0, 0, 0));

    struct sItemHitCase {
        float y;
        std::int64_t row;
    };
    // Row 0 covers y 0 up to 30, row 1 covers 31 up to 81 and row 2 starts at 82. The gaps at 30
    // and 81 belong to no row and give -1.
    const sItemHitCase cases[] = {{0, 0}, {29, 0}, {30, -1}, {31, 1}, {80, 1}, {81, -1}, {82, 2}, {99, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(pane.rowAtPoint({10, c.y}), c.row);
    }
    pane.setOffsetY(-2, true);
    EXPECT_EQ(pane.rowRect(1, 15, true).y, 29.0f);
    EXPECT_EQ(pane.rowAtPoint({10, 28}), -1);  // the gap moved up with the rows
    EXPECT_EQ(pane.rowAtPoint({10, 29}), 1);
}

TEST_F(cTableListPaneTest, StopsMeasuringAtTheFirstRowWithoutAnItem) {
    pane.setDataSource(makeNumberedRows(4));
    useItems({30, 50});
    EXPECT_EQ(pane.getItemLayout().size(), 2u);
    // Two of the four rows have items, so there is no average height to give and the result is 0.
    // Rows past the measured ones have an empty rectangle and are not hit.
    EXPECT_EQ(pane.getItemRowHeight(), 0.0f);
    EXPECT_EQ(pane.rowRect(2, 15, true), Rectangle<float>(0, 0, 0, 0));
    EXPECT_EQ(pane.rowAtPoint({10, 90}), -1);
}

TEST_F(cTableListPaneTest, WithoutRowsTheItemHeightIsTheFloor) {
    pane.setDataSource(makeNumberedRows(0));
    EXPECT_EQ(pane.getItemRowHeight(), -1.0f);
    pane.setMinimumRowHeight(24);
    pane.setDataSource(makeNumberedRows(0));
    EXPECT_EQ(pane.getItemRowHeight(), 24.0f);
    EXPECT_TRUE(pane.getItemLayout().empty());
}

TEST_F(cTableListPaneTest, RemovalDiscardsExactlyTheRemovedRowsItems) {
    // Keys follow the rows' own names, as a source keeps them.
    auto source = makeNumberedRows(6);
    for (std::uint64_t row = 0; row < 6; ++row) source->keys[row] = 100 + row;
    pane.setDataSource(source);
    // Nine heights for six rows leave spares, so a row whose item was lost would get a new one,
    // and the pointer comparisons below would show it.
    useItems({10, 10, 10, 10, 10, 10, 10, 10, 10});
    std::vector<std::shared_ptr<zemUI::cOverlayControlTableItem>> before;
    for (std::uint64_t row = 0; row < 6; ++row) before.push_back(pane.itemForIndexPath(IndexPath(row)));

    // This event comes while the source still holds the rows. It names the first row and the
    // count, here rows 2 to 4, and their items lose their pane.
    source->rowsWillBeRemoved.fire(IndexPath(2), 3);
    for (std::uint64_t row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const bool removed = row >= 2 && row <= 4;
        EXPECT_EQ(before[row]->getTablePane() == nullptr, removed);
    }
    EXPECT_EQ(pane.getCachedItemCount(), 3u);

    // The old row 5 now sits at index 2 but keeps its key 105, and by that key the pane finds its
    // cached item again.
    source->names = {"row 0", "row 1", "row 5"};
    source->keys = {{0, 100}, {1, 101}, {2, 105}};
    source->rowsRemoved.fire(IndexPath(2), 3);
    EXPECT_EQ(pane.getItemLayout().size(), 3u);
    EXPECT_EQ(pane.itemForIndexPath(IndexPath(0)), before[0]);
    EXPECT_EQ(pane.itemForIndexPath(IndexPath(2)), before[5]);

    // An empty path names no first row and is refused for a count of 1, but a count of 0 passes.
    EXPECT_THROW(source->rowsWillBeRemoved.fire(IndexPath(), 1), zemCore::cExceptionBase);
    source->rowsWillBeRemoved.fire(IndexPath(), 0);
}

TEST_F(cTableListPaneTest, FollowsItsSourceUntilReplaced) {
    auto first = makeNumberedRows(10);
    pane.setDataSource(first);
    fixture.layout();
    pane.setSelectionMode(1);
    pane.selectOnly(IndexPath(1));
    pane.setOffsetY(-60, true);

    // Six rows of 20 make 120 in a pane of 100, so the offset can go no lower than -20 and is
    // pulled back from -60. A content change keeps the selection, whereas a reload clears it.
    first->names.resize(6);
    first->contentChanged.fire();
    EXPECT_EQ(pane.getOffsetY(), -20.0f);
    EXPECT_TRUE(pane.isSelected(IndexPath(1)));
    first->reloaded.fire();
    EXPECT_TRUE(pane.getSelectedPaths().empty());

    pane.selectOnly(IndexPath(2));
    auto second = makeNumberedRows(2);
    pane.setDataSource(second);
    EXPECT_TRUE(pane.getSelectedPaths().empty());
    EXPECT_EQ(pane.getOffsetY(), -20.0f);  // binding does not move the offset
    // The first source is no longer bound, and the pane goes by the second one's two rows. They
    // make 40, which fits into 100, so the offset returns to 0.
    first->reloaded.fire();
    second->contentChanged.fire();
    EXPECT_EQ(pane.getOffsetY(), 0.0f);
    EXPECT_EQ(pane.numberOfRows(), 2);
}

TEST_F(cTableListPaneTest, RowsAreTheirPathsFirstIndex) {
    // Deeper indices are dropped: the path 7, 3 gives row 7. An empty path has no first index and
    // throws.
    EXPECT_EQ(pane.rowForIndexPath(IndexPath(IndexPath(7), 3)), 7);
    EXPECT_EQ(pane.indexPathForRow(4), IndexPath(4));
    EXPECT_EQ(pane.indexPathForTappedRow(4), IndexPath(4));
    try {
        (void)pane.rowForIndexPath(IndexPath());
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_STREQ(failure.message.utf8(), "IndexPath::operator size_t - indices are null");
    }
    EXPECT_EQ(pane.numberOfRows(), 0);
}

}  // namespace
