/*
 * Checks how a tree pane turns a tree of named items into rows, and how those rows react to taps,
 * keys, scrolling, source changes and drawing. A fixture joins a pane to an in-memory source and a
 * recording canvas. Larger tests run a table of cases, where an action works on the pane and the
 * resulting row names are compared with a list. Names are read from the source through the paths
 * the pane reports, so a stale path shows up as a wrong or missing name. When a case edits the
 * source's tree, the pane learns of it through the signal fired afterwards, which has to describe
 * the edit exactly.
 */
#include "ui/overlay/table/cOverlayControlTableTreePane.h"

#include "ui/input/cKeyEvent.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/tests/TablePaneTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zemUI::IndexPath;
using zemUITest::cNamedTreeSource;
using zemUITest::treeItem;

using Pane = zemUI::cOverlayControlTableTreePane;
using Names = std::vector<std::string>;

// Builds the path from the top down, each step extending the previous path by one index: {1, 0}
// first becomes {1}, then {1, 0}. An empty list gives a default-constructed path.
IndexPath treePath(std::initializer_list<std::uint64_t> indices) {
    IndexPath path;
    for (auto index : indices) path = IndexPath(path, index);
    return path;
}

// A hidden-root tree pane 200 x 100 of rows 20 high (five in view) without
// border, insets, padding, separators or indicator, laid out on a recording
// canvas.
class cTreePaneFixture {
public:
    // Ends with a layout, so a test starts with the top-level rows in place and the source already
    // asked for its counts.
    explicit cTreePaneFixture(std::vector<zemUITest::sTreeItem> items)
        : source(std::make_shared<cNamedTreeSource>(std::move(items))) {
        // The name rows() reports for the root once a case shows it.
        source->root.name = "root";
        pane->setBounds({0, 0, 200, 100});
        // With these at 0, row n starts at y = 20 * n, which tap() and the offsets and coordinates
        // expected below depend on.
        for (int metric : {0, 2, 7, 8, 9, 10, 11, 20}) pane->setCustomMetric(metric, 0);
        pane->setShowsRoot(false);
        pane->setDataSource(source);
        pane->layout(*renderer);
    }

    // Searches the pane anew on each call, so a case can name an item by its current path after a
    // change instead of keeping a node pointer across it.
    Pane::sLocatedNode at(std::initializer_list<std::uint64_t> indices) {
        return pane->locateIndexPath(treePath(indices));
    }
    // The result may be null when the path leads to no node; a test that dereferences it asserts
    // first.
    zemUI::TreePaneNode* node(std::initializer_list<std::uint64_t> indices) { return at(indices).node; }

    // The names of the rows from the first to the last.
    Names rows() {
        // Takes two steps per row, the path from the pane and the text from the source, so the
        // list is right only if both agree about the tree.
        Names names;
        for (std::int64_t row = 0; row < pane->numberOfRows(); ++row)
            names.push_back(source->getText(pane->indexPathForRow(row), 0).toStdString());
        return names;
    }
    // Aims at the middle of the row: row 1 gives y = 30. No scroll offset is added, so the row
    // number holds only while the pane is scrolled to the top.
    void tap(std::int64_t row, zemUI::ModifierFlags modifiers = 0) {
        zemUI::TouchEventArg event;
        event.location = {10, static_cast<int>(row) * 20 + 10};
        event.modifiers = modifiers;
        event.source = zemUI::EventSource::Gesture;
        event.action = zemUI::TouchAction::Tapped;
        pane->handleTouch(event);
    }
    // Returns the pane's own answer, which tells whether it used the key or left it to others.
    zemUI::KeyEventAction key(zemUI::KeyType type) {
        return pane->handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, type, 0, false, nullptr));
    }
    // The first take() discards what layout and earlier calls recorded, so the result holds the
    // calls of this one draw() only.
    std::vector<std::string> draw() {
        pane->layout(*renderer);
        canvas->take();
        pane->draw(*renderer);
        return canvas->take();
    }

    // Must be the source the pane uses, because rows() reads the names here. A test that gives the
    // pane another source replaces this pointer too.
    std::shared_ptr<cNamedTreeSource> source;
    // Has to be declared before the renderer, whose initializer uses it: members are initialized
    // in the order of their declaration.
    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    std::shared_ptr<Pane> pane = std::make_shared<Pane>();
};

constexpr zemUI::KeyType kTreeTestLeft = 38;
constexpr zemUI::KeyType kTreeTestRight = 57;

// The shapes matter to the cases: a is a leaf, and b is two levels deep, so that expanding b alone
// (b0, b1) and expanding its whole subtree (also b10, b11) give different rows.
std::vector<zemUITest::sTreeItem> threeTopLevelItems() {
    return {treeItem("a"), treeItem("b", {treeItem("b0"), treeItem("b1", {treeItem("b10"), treeItem("b11")})}),
            treeItem("c", {treeItem("c0")})};
}

// Every case starts from a new fixture with all three items collapsed. The last argument of
// expand() decides whether the descendants are expanded as well.
TEST(cOverlayControlTableTreePaneTest, ShowsTheExpandedItemsAsRows) {
    struct sRowsCase {
        const char* name;
        std::function<void(cTreePaneFixture&)> act;
        Names rows;
    };
    const sRowsCase cases[] = {
        {"three top-level items", [](cTreePaneFixture&) {}, {"a", "b", "c"}},
        {"the second one expanded", [](cTreePaneFixture& f) { f.pane->expand(f.node({1}), false, false); },
         {"a", "b", "b0", "b1", "c"}},
        {"the root shown", [](cTreePaneFixture& f) { f.pane->setShowsRoot(true); }, {"root", "a", "b", "c"}},
        {"the root shown, then hidden again",
         [](cTreePaneFixture& f) {
             // Showing the root shifts the rows but not the paths: b becomes row 2, yet {1} still
             // finds it.
             f.pane->setShowsRoot(true);
             f.pane->expand(f.node({1}), false, false);
             f.pane->setShowsRoot(false);
         },
         {"a", "b", "b0", "b1", "c"}},
        {"an item without children does not expand",
         [](cTreePaneFixture& f) { f.pane->expand(f.node({0}), false, false); }, {"a", "b", "c"}},
        {"expanding twice", [](cTreePaneFixture& f) {
             f.pane->expand(f.node({1}), false, false);
             // Must change nothing; adding the children a second time would list b0 and b1 twice.
             f.pane->expand(f.node({1}), false, false);
         },
         {"a", "b", "b0", "b1", "c"}},
        {"collapsing the hidden root leaves the top level",
         [](cTreePaneFixture& f) {
             // Opens all eight rows, c0 included, before the root is collapsed. The three expected
             // rows show that the top level stays and that b and c no longer count as expanded.
             f.pane->expand(f.node({1}), false, true);
             f.pane->expand(f.node({2}), false, false);
             // getRootNode() gives access to a const node, while collapse() takes a mutable one.
             f.pane->collapse(const_cast<zemUI::TreePaneNode*>(f.pane->getRootNode()), false);
         },
         {"a", "b", "c"}},
        {"a Control-tap expands the whole subtree", [](cTreePaneFixture& f) { f.tap(1, zemUI::ControlModifier); },
         {"a", "b", "b0", "b1", "b10", "b11", "c"}},
        {"a tap collapses, the descendants keep their state",
         [](cTreePaneFixture& f) {
             // Expands b and b1. The plain tap that follows collapses b alone, so b1 stays
             // expanded out of sight.
             f.tap(1, zemUI::ControlModifier);
             f.tap(1);
         },
         {"a", "b", "c"}},
        {"the next tap shows them expanded again",
         [](cTreePaneFixture& f) {
             f.tap(1, zemUI::ControlModifier);
             f.tap(1);
             // Expands b again; b10 and b11 come back with it because b1 was never collapsed
             // itself.
             f.tap(1);
         },
         {"a", "b", "b0", "b1", "b10", "b11", "c"}},
        {"a Control-tap on an expanded item collapses the subtree",
         [](cTreePaneFixture& f) {
             f.tap(1, zemUI::ControlModifier);
             // Unlike a plain tap, this collapses b1 too, so the tap after it brings back b0 and
             // b1 but not b10 and b11.
             f.tap(1, zemUI::ControlModifier);
             f.tap(1);
         },
         {"a", "b", "b0", "b1", "c"}},
        {"a disabled row does not expand",
         [](cTreePaneFixture& f) {
             // Disabled by name after the layout, so the pane has to take the source's present
             // answer into account at the tap.
             f.source->disabled.insert("b");
             f.tap(1);
         },
         {"a", "b", "c"}},
        {"a deep path is revealed", [](cTreePaneFixture& f) { f.pane->scrollToIndexPath(treePath({1, 1, 1})); },
         {"a", "b", "b0", "b1", "b10", "b11", "c"}},
        {"a reload forgets every expansion",
         [](cTreePaneFixture& f) {
             f.tap(1, zemUI::ControlModifier);
             // The items themselves are unchanged, so any difference in the rows comes from the
             // lost expansion.
             f.source->reloaded.fire();
         },
         {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTreePaneFixture fixture(threeTopLevelItems());
        c.act(fixture);
        EXPECT_EQ(fixture.rows(), c.rows);
        // Row to path and back must return the same row for the whole list, with the root shown as
        // well as hidden.
        for (std::int64_t row = 0; row < fixture.pane->numberOfRows(); ++row)
            EXPECT_EQ(fixture.pane->rowForIndexPath(fixture.pane->indexPathForRow(row)), row) << "row " << row;
        // Each pass starts from a cache the previous one may have filled.
        fixture.draw();
        // Drawing may make the children of rows it reaches, but must not expand them, so the rows
        // stay as they were.
        EXPECT_EQ(fixture.rows(), c.rows);
    }
}

// Revealing moves the pane by the least amount needed. Offsets go negative as the content moves
// up.
TEST(cOverlayControlTableTreePaneTest, RevealingScrollsTheRowIntoViewOnly) {
    cTreePaneFixture fixture(threeTopLevelItems());
    auto& pane = *fixture.pane;
    // Also expands b and b1, without which b11 has no row. Row 5 covers y 100 to 120 and the view
    // ends at 100, so the pane moves by 20.
    pane.scrollToIndexPath(treePath({1, 1, 1}));
    // b11 is row 5, just below the five rows in view.
    EXPECT_EQ(pane.getOffsetY(), -20.0f);
    // b0 is row 2, y 40 to 60, and lies inside the visible 20 to 120, so nothing moves.
    pane.scrollToIndexPath(treePath({1, 0}));
    EXPECT_EQ(pane.getOffsetY(), -20.0f);
    // Row 0 ends at y 20, just above the view, so the pane goes back to the top.
    pane.scrollToIndexPath(treePath({0}));
    EXPECT_EQ(pane.getOffsetY(), 0.0f);
}

TEST(cOverlayControlTableTreePaneTest, LeftAndRightCollapseAndExpandTheSelectedItem) {
    struct sKeyCase {
        const char* name;
        std::vector<zemUI::KeyType> keys;
        // One answer per key, in the order pressed; the rows are compared after the last key.
        std::vector<zemUI::KeyEventAction> answers;
        Names rows;
    };
    const sKeyCase cases[] = {
        {"Right expands", {kTreeTestRight}, {zemUI::KeyConsumed}, {"a", "b", "b0", "b1", "c"}},
        {"Right on an expanded item is the table's", {kTreeTestRight, kTreeTestRight},
         {zemUI::KeyConsumed, zemUI::KeyNotConsumed}, {"a", "b", "b0", "b1", "c"}},
        {"Left collapses", {kTreeTestRight, kTreeTestLeft}, {zemUI::KeyConsumed, zemUI::KeyConsumed},
         {"a", "b", "c"}},
        {"Left on a collapsed item is the table's", {kTreeTestLeft}, {zemUI::KeyNotConsumed}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTreePaneFixture fixture(threeTopLevelItems());
        fixture.pane->setSelectionMode(1);
        // The keys act on the selected item, here b, which has children and starts collapsed.
        fixture.pane->setSelection({treePath({1})});
        std::vector<zemUI::KeyEventAction> answers;
        for (auto key : c.keys) answers.push_back(fixture.key(key));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(fixture.rows(), c.rows);
    }
}

// Expanding b completely gives five rows of its own (b, b0, b00, b1, b2) between a and c, so a
// change that miscounts them displaces c.
std::vector<zemUITest::sTreeItem> treeForChanges() {
    return {treeItem("a", {treeItem("a0"), treeItem("a1")}),
            treeItem("b", {treeItem("b0", {treeItem("b00")}), treeItem("b1"), treeItem("b2")}), treeItem("c")};
}

TEST(cOverlayControlTableTreePaneTest, FollowsItemsTheSourceInsertsAndRemoves) {
    using zemUITest::sTreeItem;
    struct sChangeCase {
        const char* name;
        std::function<void(cTreePaneFixture&)> act;
        Names rows;
    };
    // The path names the place of the first new item: its last index is the position and the rest
    // leads to the parent. It must not be empty, and the position may be one past the last child.
    const auto insert = [](cTreePaneFixture& f, std::initializer_list<std::uint64_t> at,
                           std::vector<std::string> names) {
        const IndexPath path = treePath(at);
        const std::uint64_t count = path.getCount();
        // A single index means a top-level item, whose parent is the root; otherwise {1, 0} is cut
        // to {1} and looked up.
        sTreeItem* parent = count == 1 ? &f.source->root : f.source->find([&] {
            IndexPath parentPath;
            for (std::uint64_t i = 0; i + 1 < count; ++i) parentPath = IndexPath(parentPath, path.at(i));
            return parentPath;
        }());
        auto where = parent->children.begin() + static_cast<std::ptrdiff_t>(path.back());
        // Goes through the names backwards, putting each in front of the one before: "newer" goes
        // in first, then "new" ahead of it, which keeps the given order. insert() returns a fresh
        // iterator, needed because the old one is no longer valid.
        for (auto name = names.rbegin(); name != names.rend(); ++name) where = parent->children.insert(where, treeItem(*name));
        // Fired after the edit, so that a pane asking the source in response sees the new items
        // already in place.
        f.source->rowsInserted.fire(path, names.size());
    };
    // Here the path names the first item to go, and that item and the n - 1 siblings after it must
    // exist for the range passed to erase().
    const auto remove = [](cTreePaneFixture& f, std::initializer_list<std::uint64_t> at, std::size_t n) {
        const IndexPath path = treePath(at);
        sTreeItem* parent = &f.source->root;
        for (std::uint64_t i = 0; i + 1 < path.getCount(); ++i)
            parent = &parent->children[static_cast<std::size_t>(path.at(i))];
        const auto first = parent->children.begin() + static_cast<std::ptrdiff_t>(path.back());
        parent->children.erase(first, first + static_cast<std::ptrdiff_t>(n));
        // The path now tells where the removed items used to be; whatever is found there
        // afterwards has moved up.
        f.source->rowsRemoved.fire(path, n);
    };
    const auto expandAll = [](cTreePaneFixture& f) { f.pane->expand(f.node({1}), false, true); };
    const sChangeCase cases[] = {
        {"the whole tree of b", expandAll, {"a", "b", "b0", "b00", "b1", "b2", "c"}},
        {"removing b with its four rows",
         [&](cTreePaneFixture& f) {
             expandAll(f);
             remove(f, {1}, 1);
         },
         {"a", "c"}},
        {"removing two items at once",
         [&](cTreePaneFixture& f) {
             expandAll(f);
             // Takes out b0 and b1 but three rows, since b00 goes with its parent: seven rows
             // become four.
             remove(f, {1, 0}, 2);
         },
         {"a", "b", "b2", "c"}},
        {"inserting under an expanded parent",
         [&](cTreePaneFixture& f) {
             expandAll(f);
             // b0 moves from {1, 0} to {1, 1} and has to stay expanded with b00 below it.
             insert(f, {1, 0}, {"new"});
         },
         {"a", "b", "new", "b0", "b00", "b1", "b2", "c"}},
        {"inserting two items at once",
         [&](cTreePaneFixture& f) {
             expandAll(f);
             // Index 3 is one past b2, so this appends; the new rows must still come before c.
             insert(f, {1, 3}, {"new", "newer"});
         },
         {"a", "b", "b0", "b00", "b1", "b2", "new", "newer", "c"}},
        {"inserting under a collapsed parent that made its children",
         [&](cTreePaneFixture& f) {
             f.pane->expand(f.node({0}), false, false);
             // Leaves a collapsed although the pane has already made its child nodes, so the
             // insertion must update them without adding rows.
             f.pane->collapse(f.node({0}), false);
             insert(f, {0, 1}, {"new"});
         },
         {"a", "b", "c"}},
        {"... which shows it when expanded",
         [&](cTreePaneFixture& f) {
             f.pane->expand(f.node({0}), false, false);
             f.pane->collapse(f.node({0}), false);
             insert(f, {0, 1}, {"new"});
             f.pane->expand(f.node({0}), false, false);
         },
         {"a", "a0", "new", "a1", "b", "c"}},
        {"inserting under a parent whose children were never made",
         [&](cTreePaneFixture& f) {
             // The pane has no nodes for a's children yet. Expanding a later reads them from the
             // source, and "new" must appear once, not twice.
             insert(f, {0, 0}, {"new"});
             f.pane->expand(f.node({0}), false, false);
         },
         {"a", "new", "a0", "a1", "b", "c"}},
        {"inserting a top-level item",
         [&](cTreePaneFixture& f) {
             expandAll(f);
             // b moves from {1} to {2} and must keep its expansion although its path has changed.
             insert(f, {0}, {"new"});
         },
         {"new", "a", "b", "b0", "b00", "b1", "b2", "c"}},
        {"a source that counts fewer children when they are made",
         [&](cTreePaneFixture& f) {
             // No signal is fired. The pane counted two children for a at layout and finds one
             // when it expands a, and the later count has to win.
             f.source->root.children[0].children.pop_back();
             f.pane->expand(f.node({0}), false, false);
         },
         {"a", "a0", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTreePaneFixture fixture(treeForChanges());
        c.act(fixture);
        EXPECT_EQ(fixture.rows(), c.rows);
        // Every row's node carries the path the source now gives the row.
        for (std::int64_t row = 0; row < fixture.pane->numberOfRows(); ++row) {
            const IndexPath path = fixture.pane->indexPathForRow(row);
            EXPECT_EQ(fixture.pane->rowForIndexPath(path), row) << "row " << row;
            EXPECT_EQ(fixture.source->getText(path, 0).toStdString(), c.rows[static_cast<std::size_t>(row)]);
        }
        EXPECT_NO_THROW(fixture.draw());
    }
}

// An insertion beside b0 changes the path of b00 one level further down, from {1, 0, 0} to {1, 1,
// 0}, and the path stored in its node must follow.
TEST(cOverlayControlTableTreePaneTest, RenumbersTheDescendantsOfMovedItems) {
    cTreePaneFixture fixture(treeForChanges());
    auto& pane = *fixture.pane;
    pane.expand(fixture.node({1}), false, true);
    fixture.source->root.children[1].children.insert(fixture.source->root.children[1].children.begin(),
                                                     treeItem("new"));
    fixture.source->rowsInserted.fire(treePath({1, 0}), 1);
    const auto located = fixture.at({1, 1, 0});
    ASSERT_NE(located.node, nullptr);
    EXPECT_EQ(located.node->indexPath, treePath({1, 1, 0}));
    EXPECT_EQ(fixture.source->getText(located.node->indexPath, 0).toStdString(), "b00");
    // The rows are a, b, new, b0, b00, so b00 is the fifth.
    EXPECT_EQ(located.row, 4);
}

// Guards against building the whole tree up front: with the root there are 101 items here, while
// childQuestions counts how often the source was asked about children.
TEST(cOverlayControlTableTreePaneTest, AsksTheSourceOnlyAboutItemsItReaches) {
    std::vector<zemUITest::sTreeItem> items;
    for (int i = 0; i < 50; ++i) items.push_back(treeItem("item " + std::to_string(i), {treeItem("child")}));
    cTreePaneFixture fixture(items);
    // The root's count, asked again when its children are made, then each
    // top-level item's count.
    EXPECT_EQ(fixture.source->childQuestions, 52);
    fixture.draw();
    const int afterFirstPass = fixture.source->childQuestions;
    // The pass reaches the five rows in view and the one below: each makes
    // its one child, asking its own count again and the child's.
    EXPECT_EQ(afterFirstPass, 52 + 6 * 2);
    // The children reached are already made, so a second pass over the same rows asks nothing and
    // the total stays at 64.
    fixture.draw();
    EXPECT_EQ(fixture.source->childQuestions, afterFirstPass);
}

TEST(cOverlayControlTableTreePaneTest, KeepsTheRowCacheInStepWithScrolling) {
    std::vector<zemUITest::sTreeItem> items;
    for (int i = 0; i < 20; ++i) items.push_back(treeItem("t" + std::to_string(i), {treeItem("c" + std::to_string(i))}));
    cTreePaneFixture fixture(items);
    auto& pane = *fixture.pane;
    // The paths of later top-level items do not shift as earlier ones expand, so i can be used
    // directly. Ten of the twenty items gain one row each, 30 in all.
    for (int i = 0; i < 20; i += 2) pane.expand(fixture.node({static_cast<std::uint64_t>(i)}), false, false);
    const Names all = fixture.rows();
    ASSERT_EQ(all.size(), 30u);
    struct sScrollStep {
        const char* name;
        std::function<void()> scroll;
    };
    // The steps run on one pane and build on each other, so their order matters: the collapse of
    // item 0 happens in view because the step before returns to the top. The 30 rows are 600 high,
    // so -10000 lies far beyond the end.
    const sScrollStep steps[] = {
        {"line down", [&] { pane.scrollLineDown(); }},
        {"line down again", [&] { pane.scrollLineDown(); }},
        {"line up", [&] { pane.scrollLineUp(); }},
        {"page down", [&] { pane.scrollPageDown(); }},
        {"a few lines up", [&] { pane.setOffsetY(pane.getOffsetY() + 60, true); }},
        {"to the end", [&] { pane.setOffsetY(-10000, true); }},
        {"to the top", [&] { pane.setOffsetY(0, true); }},
        {"collapse in view", [&] { pane.collapse(fixture.node({0}), false); }},
    };
    fixture.draw();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.scroll();
        // Read again after each step, because the last one removes c0 and leaves 29 rows.
        const Names expected = fixture.rows();
        fixture.draw();
        // The comparison below pairs cache entry i with row first + i, which is meaningful only if
        // the cache starts at the top row.
        ASSERT_EQ(pane.getRowCacheFirstRow(), static_cast<std::size_t>(pane.topRow()));
        ASSERT_FALSE(pane.getRowCache().empty());
        for (std::size_t i = 0; i < pane.getRowCache().size(); ++i)
            EXPECT_EQ(fixture.source->getText(pane.getRowCache()[i]->indexPath, 0).toStdString(),
                      expected[pane.getRowCacheFirstRow() + i]);
    }
}

// The type function gives every row the same type, "row", while the factory would make a new item
// at each call.
TEST(cOverlayControlTableTreePaneTest, DrawsRowItemsWithoutThrowing) {
    cTreePaneFixture fixture(threeTopLevelItems());
    auto& pane = *fixture.pane;
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    pane.setItemFactory([](const zemCore::cString&) { return std::make_shared<zemUITest::cFixedHeightItem>(20.0f); });
    pane.expand(fixture.node({1}), false, true);
    EXPECT_NO_THROW(fixture.draw());
    // Several rows were drawn, yet one item is cached, so rows of the same type share it.
    EXPECT_EQ(pane.getCachedItemCount(), 1u);
}

// A toggle set whose on (expanded) picture is 9 wide and off (collapsed)
// picture 11 wide, so the drawn width names the state.
std::shared_ptr<zemUI::cImageToggleButtonImageSet> makeDisclosureTestSet() {
    auto set = std::make_shared<zemUI::cImageToggleButtonImageSet>();
    for (int state = 0; state < 12; ++state) {
        // States 0, 3, 6 and 9 get the 9 wide picture, the other eight the 11 wide one.
        const unsigned width = state % 3 == 0 ? 9 : 11;
        set->addImage(state, std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                                  zemMath::Dimension2<unsigned>(width, 7),
                                                                  zemImaging::PixelFormat::BGRA, 0));
    }
    return set;
}

// The expected numbers follow from the sizes. The drawn disclosure is 13 wide, so the text starts
// at 13 + 16 = 29; with pictures it starts at 9 + 16 = 25 or 11 + 16 = 27. A leaf has no box, so
// a0 starts at its indentation, 12. Disclosures are centred in the 20 high row and rounded down:
// (20 - 13) / 2 gives 3, (20 - 7) / 2 gives 6, and b adds 40. An expanded item has one line, a
// collapsed one a second, vertical line.
TEST(cOverlayControlTableTreePaneTest, DrawsIndentationAndDisclosures) {
    struct sDrawCase {
        const char* name;
        bool images;
        std::vector<std::string> expected;
    };
    // Rows: a (expanded, y 0), a0 (a leaf one level down, y 20), b
    // (collapsed, y 40). The box is the disclosure's width + 16 wide; the
    // text starts after the indentation and the box.
    const sDrawCase cases[] = {
        {"plus and minus",
         false,
         {"drawTextRegion a 29", "drawRectangle 8 3 13 13 1", "drawLine 1 11 10 19 10",
          "drawTextRegion a0 12", "drawTextRegion b 29", "drawRectangle 8 43 13 13 1",
          "drawLine 1 11 50 19 50", "drawLine 1 15 46 15 54"}},
        {"images by state",
         true,
         {"drawTextRegion a 25", "drawImage 9 7 8 6 9 7", "drawTextRegion a0 12", "drawTextRegion b 27",
          "drawImage 11 7 8 46 11 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTreePaneFixture fixture({treeItem("a", {treeItem("a0")}), treeItem("b", {treeItem("b0")})});
        fixture.pane->setShowsRowSeparators(false);
        fixture.pane->setShowsBorder(false);
        // Without a set the pane draws the disclosure itself, as a rectangle with lines.
        if (c.images) fixture.pane->setDisclosureImageSet(makeDisclosureTestSet());
        fixture.pane->expand(fixture.node({0}), false, false);
        std::vector<std::string> shown;
        for (const auto& call : fixture.draw()) {
            // The trailing space makes the whole name match. Rounded rectangles are listed
            // although no case expects one, so that drawing one would fail the comparison.
            for (const char* kind : {"drawRectangle ", "drawRoundedRectangleI ", "drawLine ", "drawTextRegion ",
                                     "drawImage "}) {
                if (call.rfind(kind, 0) != 0) continue;
                // The kind and the first numbers: enough to place each call.
                std::istringstream in(call);
                std::string word, out;
                // Text calls keep the kind, the text and x, which works because the names contain
                // no spaces. Others keep up to seven words; the loop ends sooner when a call has
                // fewer, as the six of drawLine.
                const int words = call.rfind("drawTextRegion", 0) == 0 ? 3 : 7;
                for (int i = 0; i < words && in >> word; ++i) out += (i ? " " : "") + word;
                shown.push_back(out);
            }
        }
        EXPECT_EQ(shown, c.expected);
    }
}

}  // namespace

// The pane is 200 wide and "Name" has no width of its own, so it gets what is left: 200 - 30 - 50
// = 120. With uniform widths the 30 wide column grows to 50 like its neighbour, leaving 100.
TEST(cOverlayControlTableTreePaneTest, UniformColumnWidthsLeaveTheAutomaticColumnItsShare) {
    cTreePaneFixture f(threeTopLevelItems());
    f.pane->setShowsColumnHeader(false);
    f.pane->addColumns({std::make_shared<zemUI::cTableColumn>(3, "Name"),
                        std::make_shared<zemUI::cTableColumn>(4, "Pinned", 30.0f),
                        std::make_shared<zemUI::cTableColumn>(4, "Shown", 50.0f)});
    f.pane->layout(*f.renderer);
    EXPECT_EQ(f.pane->getColumnWidths(), (std::vector<float>{120, 30, 50}));
    f.pane->setUniformColumnWidths(true);
    f.pane->layout(*f.renderer);
    EXPECT_EQ(f.pane->getColumnWidths(), (std::vector<float>{100, 50, 50}));
}

// Without a text column the pane has no tree column: a tap on a button
// column is the button's, and expands nothing.
TEST(cOverlayControlTableTreePaneTest, WithoutATextColumnATapReachesTheButton) {
    // Records each button tap as the item's name and the column, so the test can tell which row
    // the tap reached.
    struct cButtonSource : cNamedTreeSource {
        using cNamedTreeSource::cNamedTreeSource;
        std::int32_t buttonTapped(const IndexPath& path, std::int32_t column, zemUI::ModifierFlags,
                                  zemMath::Point2<int>) override {
            tapped.push_back(getText(path, column).toStdString() + " " + std::to_string(column));
            return 0;
        }
        std::vector<std::string> tapped;
    };
    cTreePaneFixture f(threeTopLevelItems());
    auto source = std::make_shared<cButtonSource>(threeTopLevelItems());
    f.source = source;
    f.pane->setDataSource(source);
    // A header above the rows would shift them away from the positions tap() computes.
    f.pane->setShowsColumnHeader(false);
    // As wide as the pane, so the tap at x = 10 falls on this column.
    f.pane->addColumns({std::make_shared<zemUI::cTableColumn>(0, "Go", 200.0f)});
    f.pane->layout(*f.renderer);
    f.tap(1);
    EXPECT_EQ(source->tapped, std::vector<std::string>{"b 0"});
    // b has children and would expand on such a tap in a pane with a tree column.
    EXPECT_EQ(f.rows(), (Names{"a", "b", "c"}));
}
