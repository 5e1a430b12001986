/*
 * Checks how the list source turns one folder of the favorites manager's tree into table rows,
 * folders first and bookmarks after them. Rows are built by a reload, which a new filter text or
 * another current folder also brings about. Drag and drop goes the long way round: the source
 * checks the request and has the manager make the move, and the manager's itemMoved, forwarded by
 * the fixture, lets the source patch its rows or reload them. A shared event log shows which of
 * the two happened. Row numbers in the tests depend on the order in which the fixture fills the
 * tree.
 */
#include "app/bookmarks/cFavoritesTableListDataSource.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "state/cState.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using Lumivor::cFavoritesTableListDataSource;
using Lumivor::cState;
using zemIO::cPath;
using zemUI::IndexPath;

// Passed as an index, this appends, so the order of the add calls below is the order of the rows.
constexpr std::size_t kListEnd = cFavoritesManager::npos;

// Root: the locked folder "Pack" of a configured pack, "Heart" (bookmarks
// Valve and "HEART wall", sub-folder Chambers) and Lungs; bookmarks Aorta
// (its description names the heart), Femur and valve. The manager is
// published, its moves reach the source as the pane forwards them, and the
// source's events are logged in order.
class cFavoritesTableListDataSourceTest : public LumivorTest::cFavoritesFixture {
protected:
    void SetUp() override {
        cFavoritesFixture::SetUp();
        // The source finds its manager under this property: once a test removes the entry, the
        // next reload leaves no rows.
        store().setValue(Lumivor::KVRProperty::FavoritesManager, manager);
        for (const char* name : {"Pack", "Heart", "Lungs"}) manager->addDirectory(cPath("/"), name);
        manager->getTree()->getDirectory(cPath("/Pack/"))->editable = false;
        manager->addDirectory(cPath("/Heart/"), "Chambers");
        aorta->setDescription("Leaves the heart");
        // These follow the three folders in the root's rows, giving Aorta row 3, Femur row 4 and
        // valve row 5.
        for (const auto& state : {aorta, femur, valve}) manager->addFavorite(state, cPath("/"), kListEnd);
        manager->addFavorite(withContent("Valve"), cPath("/Heart/"), kListEnd);
        manager->addFavorite(withContent("HEART wall"), cPath("/Heart/"), kListEnd);
        manager->itemMoved.addListener(2, [this](const auto& state, const cPath& from, std::size_t oldIndex,
                                                 const cPath& to, std::size_t newIndex) {
            source->onItemMoved(state, from, oldIndex, to, newIndex);
        });
        source->reloaded.addListener(1, [this] { events.push_back("reloaded"); });
        source->filterChanged.addListener(1, [this] { events.push_back("filter changed"); });
        source->rowsWillMove.addListener(1, [this](const IndexPath& from, const IndexPath& to, std::size_t count) {
            events.push_back("will move " + rows(from, to, count));
        });
        source->rowsMoved.addListener(1, [this](const IndexPath& from, const IndexPath& to, std::size_t count) {
            events.push_back("moved " + rows(from, to, count));
        });
        source->rowsWillBeRemoved.addListener(1, [this](const IndexPath& first, std::size_t count) {
            events.push_back("will remove " + std::to_string(first.at(0)) + " " + std::to_string(count));
        });
        source->rowsRemoved.addListener(1, [this](const IndexPath& first, std::size_t count) {
            events.push_back("removed " + std::to_string(first.at(0)) + " " + std::to_string(count));
        });
    }

    // The status matters: a bookmark with content can be chosen and dragged, while one set to
    // LinkOnly is refused both.
    static std::shared_ptr<cState> withContent(const char* name) {
        auto state = named(name);
        state->setStatus(Lumivor::StateStatus::Content);
        return state;
    }

    // Gives "from to count", so one row going from 1 to 2 is logged as "1 2 1".
    static std::string rows(const IndexPath& from, const IndexPath& to, std::size_t count) {
        return std::to_string(from.at(0)) + " " + std::to_string(to.at(0)) + " " + std::to_string(count);
    }

    // Folder paths and bookmark names, in row order.
    std::string listed() const {
        std::string text;
        for (const std::any& object : source->getRowObjects()) {
            if (!text.empty()) text += ",";
            // The pointer form of any_cast yields null for a bookmark row, which then takes the
            // other branch. There the value form throws if the object is neither kind, so an
            // unexpected row type fails the test.
            if (const auto* path = std::any_cast<cPath>(&object))
                text += path->toString().utf8();
            else
                text += std::any_cast<std::shared_ptr<cState>>(object)->getName().utf8();
        }
        return text;
    }

    std::shared_ptr<cState> aorta = withContent("Aorta");
    std::shared_ptr<cState> femur = withContent("Femur");
    std::shared_ptr<cState> valve = withContent("valve");
    std::shared_ptr<cFavoritesTableListDataSource> source = std::make_shared<cFavoritesTableListDataSource>();
    std::vector<std::string> events;
};

TEST_F(cFavoritesTableListDataSourceTest, ListsFoldersThenBookmarksAndSearchesBelowIgnoringCase) {
    EXPECT_EQ(source->numberOfRows(), 0u) << "nothing before the first reload";
    // The argument decides whether listeners are told: false fills the rows silently, as the empty
    // log below shows, while true at the end of this test logs "reloaded".
    source->reload(false);
    EXPECT_EQ(listed(), "/Pack/,/Heart/,/Lungs/,Aorta,Femur,valve");
    EXPECT_TRUE(events.empty());

    // The folder by its name, the bookmark inside it in other letter case,
    // Aorta by its description alone.
    source->setFilterText("heart");
    // A folder matches by its own name and not by its path, so Chambers is absent although it lies
    // under Heart. The shown folder's matching bookmarks come before those found deeper down.
    EXPECT_EQ(listed(), "/Heart/,Aorta,HEART wall");
    EXPECT_EQ(events, (std::vector<std::string>{"reloaded", "filter changed"}));
    source->setFilterText("heart");
    source->setCurrentPath(cPath("/"));
    EXPECT_EQ(events.size(), 2u) << "the same text or folder again does not reload";

    source->setFilterText("");
    source->setCurrentPath(cPath("/Heart/"));
    EXPECT_EQ(listed(), "/Heart/Chambers/,Valve,HEART wall");
    // Clearing the filter adds two events and changing the folder adds one: 2 + 2 + 1 = 5.
    EXPECT_EQ(events.size(), 5u);

    // Without a manager the rows go, and the reload is still told.
    store().remove(Lumivor::KVRProperty::FavoritesManager);
    source->reload(true);
    EXPECT_EQ(source->numberOfRows(), 0u);
    EXPECT_EQ(events.back(), "reloaded");
}

TEST_F(cFavoritesTableListDataSourceTest, RowObjectsAndSelection) {
    auto link = withContent("Link");
    link->setStatus(Lumivor::StateStatus::LinkOnly);
    // Appended after valve, the link becomes row 6, which makes 7 the first index past the rows in
    // the cases below.
    manager->addFavorite(link, cPath("/"), kListEnd);
    source->reload(false);

    const zemUI::RowIdentity folder = source->getRowIdentity(IndexPath(1));
    // A folder is keyed by the hash of its path with the closing slash, a bookmark by the address
    // of its state object.
    EXPECT_EQ(folder.key, zemCore::cString("/Heart/").hashCode());
    EXPECT_EQ(std::any_cast<cPath>(folder.payload), cPath("/Heart/"));
    const zemUI::RowIdentity bookmark = source->getRowIdentity(IndexPath(4));
    EXPECT_EQ(bookmark.key, reinterpret_cast<std::uintptr_t>(femur.get()));
    // The payload pairs the bookmark with the folder that holds it, unlike getRowObjects, which
    // gives the bare state.
    const auto row = std::any_cast<cFavoritesTableListDataSource::BookmarkRow>(bookmark.payload);
    EXPECT_EQ(row.first, femur);
    EXPECT_EQ(row.second, cPath("/"));

    // (row, selectable, movable): a locked folder can be chosen but not
    // moved; a bookmark that is only a link neither.
    const std::vector<std::tuple<std::uint64_t, bool, bool>> cases = {
        {0, true, false}, {1, true, true}, {3, true, true}, {6, false, false}, {7, false, false}};
    for (const auto& [index, selectable, movable] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(source->isRowEnabled(IndexPath(index)), selectable);
        // Despite its name, canSelectRow answers whether a row may be dragged; isRowEnabled
        // answers whether it may be chosen.
        EXPECT_EQ(source->canSelectRow(IndexPath(index)), movable);
    }
    source->setCurrentPath(cPath("/Pack/"));
    manager->addFavorite(withContent("Locked"), cPath("/Pack/"), kListEnd);
    // Only moves are forwarded to the source, so an added bookmark needs a reload before it has a
    // row.
    source->reload(false);
    EXPECT_TRUE(source->isRowEnabled(IndexPath(0)));
    EXPECT_FALSE(source->canSelectRow(IndexPath(0))) << "a bookmark of a locked folder stays where it is";
}

// Rows: 0 Pack (locked), 1 Heart (holds Valve), 2 Lungs, 3 Aorta, 4 Femur,
// 5 valve.
TEST_F(cFavoritesTableListDataSourceTest, AnswersDragAndDropByTheRowsSections) {
    source->reload(false);
    struct sDragCase {
        const char* what;
        std::set<IndexPath> dragged;
        std::int64_t target;
        bool move;
        bool drop;
    };
    // For a move the target is a gap, counted with the dragged row still in place; for a drop it
    // is the row itself. Row 1 to gap 3 puts Heart after Lungs, whereas row 2 to gap 3 would leave
    // Lungs where it is. Gap 6 equals the row count and so means the end, where there is no row to
    // drop on.
    const std::vector<sDragCase> cases = {
        {"a folder onto itself", {IndexPath(1)}, 1, false, false},
        {"two rows", {IndexPath(1), IndexPath(2)}, 0, false, false},
        {"nothing", {}, 1, false, false},
        {"a folder onto a bookmark, or just after itself", {IndexPath(2)}, 3, false, false},
        {"before or onto the locked pack folder", {IndexPath(2)}, 0, false, false},
        {"a folder to the end of the folders", {IndexPath(1)}, 3, true, false},
        {"a folder among the bookmarks", {IndexPath(1)}, 4, false, false},
        {"a folder before or into another", {IndexPath(2)}, 1, true, true},
        {"a bookmark among the folders", {IndexPath(4)}, 1, false, true},
        {"a bookmark where it is", {IndexPath(3)}, 4, false, false},
        {"a bookmark before another", {IndexPath(5)}, 3, true, false},
        {"a bookmark to the end", {IndexPath(3)}, 6, true, false},
        {"a name the folder holds in other case", {IndexPath(5)}, 1, false, false},
        {"past the rows", {IndexPath(9)}, 1, false, false},
        {"a negative target", {IndexPath(3)}, -1, false, false},
    };
    for (const sDragCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(source->canInsertRows(c.target, c.dragged), c.move);
        EXPECT_EQ(source->canDropOnRow(c.target, c.dragged), c.drop);
    }
    // The same bookmark is refused by Heart, which holds "Valve", so the refusal comes from the
    // name clash and not from the dragged row.
    EXPECT_TRUE(source->canDropOnRow(2, {IndexPath(5)})) << "Lungs holds no valve";
}

TEST_F(cFavoritesTableListDataSourceTest, MovesThroughTheManagerAndFollowsItsMoves) {
    source->reload(false);
    // Gap 3 is counted with Heart still at row 1. Taking Heart out shifts the gap down by one, so
    // it lands at row 2 and the log reads "1 2 1".
    EXPECT_TRUE(source->insertRows(3, {IndexPath(1)}));
    EXPECT_EQ(listed(), "/Pack/,/Lungs/,/Heart/,Aorta,Femur,valve");
    EXPECT_TRUE(source->dropOnRow(1, {IndexPath(5)}));
    EXPECT_EQ(listed(), "/Pack/,/Lungs/,/Heart/,Aorta,Femur");
    EXPECT_EQ(names(manager->getFavorites(cPath("/Lungs/"), false)), "valve");
    // Moving upwards needs no such shift: Aorta stands below the gap, so Femur goes from row 4 to
    // exactly row 3.
    EXPECT_TRUE(source->insertRows(3, {IndexPath(4)}));
    EXPECT_EQ(listed(), "/Pack/,/Lungs/,/Heart/,Femur,Aorta");
    // Lungs moved up to row 1 in the first step and Heart down to row 2, so this puts Lungs into
    // Heart.
    EXPECT_TRUE(source->dropOnRow(2, {IndexPath(1)}));
    EXPECT_EQ(listed(), "/Pack/,/Heart/,Femur,Aorta");
    EXPECT_TRUE(manager->directoryExists(cPath("/Heart/Lungs/"), false));
    // Each move is told as a pair, before and after the rows change. A drop into a folder is a
    // removal here, since the row leaves the shown list, and no "reloaded" appears because the
    // rows were patched.
    EXPECT_EQ(events, (std::vector<std::string>{"will move 1 2 1", "moved 1 2 1", "will remove 5 1", "removed 5 1",
                                                "will move 4 3 1", "moved 4 3 1", "will remove 1 1", "removed 1 1"}));
    EXPECT_FALSE(source->dropOnRow(1, {IndexPath(1)})) << "into itself";
    EXPECT_FALSE(source->insertRows(0, {IndexPath(1), IndexPath(2)}));
}

// A folder move the rows do not show as told (elsewhere in the tree, into
// the folder shown, or at an index past the rows) reloads them instead of
// patching the wrong row.
TEST_F(cFavoritesTableListDataSourceTest, FolderMovesTheRowsDoNotShowReloadThem) {
    source->reload(false);
    // Neither end of this move is a row of the root, so the list reads the same afterwards, yet
    // the source still reloads.
    manager->moveDirectory(cPath("/Heart/Chambers/"), cPath("/Lungs/"), kListEnd);
    EXPECT_EQ(events, std::vector<std::string>{"reloaded"});
    EXPECT_EQ(listed(), "/Pack/,/Heart/,/Lungs/,Aorta,Femur,valve");
    manager->moveDirectory(cPath("/Lungs/Chambers/"), cPath("/"), kListEnd);
    EXPECT_EQ(listed(), "/Pack/,/Heart/,/Lungs/,/Chambers/,Aorta,Femur,valve");
    // Called directly, without the manager, to give the source a move that fits no row. The null
    // state marks it as a folder's move, and index 7 is one past the last of the seven rows.
    source->onItemMoved(nullptr, cPath("/Gone/"), 7, cPath("/Gone/"), 0);
    EXPECT_EQ(listed(), "/Pack/,/Heart/,/Lungs/,/Chambers/,Aorta,Femur,valve");
    EXPECT_EQ(events, (std::vector<std::string>{"reloaded", "reloaded", "reloaded"}));
    // A bookmark of another folder is not this list's business.
    manager->moveFavorite(manager->getFavorites(cPath("/Heart/"), false)[0], cPath("/Heart/"), cPath("/Heart/"), 1);
    // Unlike a folder's move elsewhere in the tree, a bookmark's move within Heart causes no
    // reload while the root is shown, so the count stays at three.
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
