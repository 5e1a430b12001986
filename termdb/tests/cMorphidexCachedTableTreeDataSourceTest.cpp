/*
 * A table tree source that keeps its whole tree in memory is checked against the uncached source
 * and against freshly built caches. The fixture holds a database and a state model for it and
 * counts three kinds of events: model records, tree reloads and content refreshes. Tests build a
 * source from a view document, change states through the source or directly in the model, and read
 * rows back by index path. The cached summaries are lazy: a state event marks rows stale, and the
 * next read of a row computes its summary again.
 */
#include "termdb/cMorphidexCachedTableTreeDataSource.h"

#include "termdb/cStructure.h"
#include "termdb/loadMorphidex.h"
#include "termdb/tests/MorphidexTreeTestSupport.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

namespace {

using zemMorphidex::RelationshipType;
using zemTest::treeRow;
using zemUI::IndexPath;
namespace bit = zemMorphidex::ObjectStateBit;

// Passes the same text to the constructor as the uncached sources below get, so that row texts of
// both can be compared.
class cCachedSourceUnderTest : public zemMorphidex::cMorphidexCachedTableTreeDataSource {
public:
    cCachedSourceUnderTest() : cMorphidexCachedTableTreeDataSource(zemCore::cString(u" - ")) {}
};

// Every row path of the source's tree, depth first; with showing set, only
// those the pane can reach.
void collectCachedRows(zemMorphidex::cMorphidexTableTreeDataSource& source, const IndexPath& path,
                       std::vector<IndexPath>& rows) {
    // The walk goes by numberOfChildren, so levels that the view does not display are left out. A
    // parent is stored before its children, which makes the last entry the end of the last branch.
    const std::size_t count = source.numberOfChildren(path);
    for (std::size_t i = 0; i < count; ++i) {
        const IndexPath child(path, i);
        rows.push_back(child);
        collectCachedRows(source, child, rows);
    }
}

// The three counters run on through a test, so a test sets them to zero just before the step it
// measures.
class cMorphidexCachedTableTreeDataSourceTest : public zemTest::cLocaleFixture {
public:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        useDatabase(zemTest::makeSmallBody());
    }
    // Database and model are replaced together because the model belongs to the database. A source
    // made earlier keeps the old pair, so call this before makeSource. The record counter is not
    // reset here.
    void useDatabase(std::shared_ptr<zemMorphidex::cMorphidex> value) {
        database = std::move(value);
        model = zemTest::makeAddedStateModel(database);
        model->stateChanged.addListener(2, [this](const zemMorphidex::cMorphidexStateModelEvent&) { ++records; });
    }
    std::shared_ptr<cCachedSourceUnderTest> makeSource(const char* document) {
        auto source = std::make_shared<cCachedSourceUnderTest>();
        source->setMorphidex(database);
        source->setView(zemTest::makeTreeView(database, document));
        source->setStateModel(model);
        // Both listeners are added after the setters, so building the first tree is not counted
        // and a new source starts with no reloads or refreshes of its own.
        source->reloaded.addListener(1, [this] { ++reloads; });
        source->contentChanged.addListener(1, [this] { ++refreshes; });
        return source;
    }
    // A structure is listed when it has at least one bit of the mask, in the order in which the
    // database holds its structures.
    std::vector<int> withState(std::uint8_t mask) const {
        std::vector<int> ids;
        for (const auto& structure : database->getStructures())
            if (model->getStructureState(structure) & mask) ids.push_back(structure->getIdentifier());
        return ids;
    }
    // Returns the bits that all structures of the branch share, then the bits that at least one of
    // them has. The pair (1, 3) thus means that everything is added and only a part is visible.
    // Reading is not neutral: it also brings a stale summary of the row up to date.
    std::pair<int, int> state(zemMorphidex::cMorphidexTableTreeDataSource& source, const IndexPath& path) {
        std::uint8_t all = 0, any = 0;
        source.getState(path, all, any);
        return {all, any};
    }

    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> model;
    int records = 0;
    int reloads = 0;
    int refreshes = 0;
};

TEST_F(cMorphidexCachedTableTreeDataSourceTest, HoldsEveryLevelButShowsChildrenAsTheViewDoes) {
    const auto source = makeSource(
        R"({"name": "flat", "displayChildren": false, "view": [{"structure": 2, "relationships": ["part-of"]}]})");
    EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 1u);
    // The view hides the children of Arm, so the row reports none, while findNode still reaches
    // the two nodes kept below it.
    EXPECT_EQ(source->numberOfChildren(treeRow({0})), 0u);
    const auto arm = source->findNode(treeRow({0}));
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->children.size(), 2u);
    EXPECT_EQ(arm->children[0]->children.size(), 1u) << "Vein below Humerus";
    // A path below the hidden level still resolves to its node.
    EXPECT_EQ(source->getText(treeRow({0, 0, 0}), 0), zemCore::cString(u"Vein"));
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, AnswersAsTheUncachedSourceOnTheSmallViews) {
    for (const char* document : {zemTest::kSmallBodyRegions, zemTest::kSmallBodySystems}) {
        const auto cached = makeSource(document);
        zemMorphidex::cMorphidexTableTreeDataSource uncached(zemCore::cString(u" - "));
        uncached.setMorphidex(database);
        uncached.setView(cached->getView());
        uncached.setStateModel(model);
        std::vector<IndexPath> rows;
        // Rows come from the uncached source, which sets the standard for the cached one.
        collectCachedRows(uncached, IndexPath::rootPath, rows);
        for (const IndexPath& row : rows) {
            // Both types start as Tissue to mark a value that was never written. Where the
            // uncached source leaves Tissue in place, the type comparison below is skipped.
            RelationshipType cachedType = RelationshipType::Tissue, uncachedType = RelationshipType::Tissue;
            cached->getStructure(row, cachedType);
            uncached.getStructure(row, uncachedType);
            EXPECT_EQ(cached->getText(row, 0), uncached.getText(row, 0));
            EXPECT_EQ(cached->numberOfChildren(row), uncached.numberOfChildren(row));
            // A top row keeps the type a node has: none.
            if (uncachedType != RelationshipType::Tissue) EXPECT_EQ(cachedType, uncachedType);
        }
    }
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, AStateEventMarksEveryPlaceOfTheStructure) {
    const auto source = makeSource(zemTest::kSmallBodyRegions);
    std::vector<IndexPath> rows;
    collectCachedRows(*source, IndexPath::rootPath, rows);
    // Each row is read once so that its summary is fresh; otherwise the loop below could not tell
    // rows staled by the event from rows that were never read.
    for (const IndexPath& row : rows) state(*source, row);
    refreshes = 0;
    model->setStructureState(database->getStructure(7), bit::Added | bit::Visible);
    EXPECT_EQ(refreshes, 1);
    // Artery lies below Arm and below Leg.
    for (const IndexPath& row : rows) {
        // Structure 7 sits at {0, 2} and {1, 1}. Those two rows and their parents {0} and {1} turn
        // stale, and rows beside them stay fresh.
        const bool stale = row == treeRow({0}) || row == treeRow({0, 2}) || row == treeRow({1}) || row == treeRow({1, 1});
        EXPECT_EQ(source->isStale(*source->findNode(row)), stale) << source->getText(row, 0).toStdString();
    }
    EXPECT_TRUE(source->isStale(*source->getRoot()));
    // Leg as a whole is added but only its Artery is visible, hence 1 for all and 3 for any. The
    // Artery row has both bits in both values.
    EXPECT_EQ(state(*source, treeRow({1})), std::make_pair(1, 3));
    EXPECT_EQ(state(*source, treeRow({0, 2})), std::make_pair(3, 3));
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, SuspendedEventsLeaveTheSummariesUntilTheNextModel) {
    const auto source = makeSource(zemTest::kSmallBodyRegions);
    // This read fills the summary that must survive the suspended change.
    EXPECT_EQ(state(*source, treeRow({1, 0})), std::make_pair(1, 1));
    source->setSuspendStateEvents(true);
    refreshes = 0;
    model->setStructureState(database->getStructure(5), bit::Added | bit::Visible);
    EXPECT_EQ(refreshes, 0);
    // The model already holds 3 for structure 5, but without the event the row was not marked
    // stale and still answers from its summary.
    EXPECT_EQ(state(*source, treeRow({1, 0})), std::make_pair(1, 1));
    // Going through null makes the second call a real change of model, after which the summaries
    // are computed from the current states.
    source->setStateModel(nullptr);
    source->setStateModel(model);
    EXPECT_EQ(state(*source, treeRow({1, 0})), std::make_pair(3, 3));
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, ChangeStateSwitchesTheCachedBranchInOneRecord) {
    struct sCachedChangeCase {
        const char* name;
        const char* view;
        IndexPath path;
        // Identifiers expected to be visible after the call; the next field is the number of model
        // records it may raise.
        std::vector<int> visible;
        int records;
    };
    const sCachedChangeCase cases[] = {
        {"a leg row", zemTest::kSmallBodyRegions, treeRow({1}), {3, 5, 7}, 1},
        // The root's own structure and what its filter left below it, not
        // the other system.
        {"a root row", zemTest::kSmallBodySystems, treeRow({0}), {2, 3, 4, 5, 6, 20}, 1},
        {"the root path", zemTest::kSmallBodyRegions, IndexPath::rootPath, {}, 0},
        {"outside the tree", zemTest::kSmallBodyRegions, treeRow({5}), {}, 0},
    };
    for (const sCachedChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database and model for each case, since structures shown by the case before would
        // otherwise still be visible.
        useDatabase(zemTest::makeSmallBody());
        const auto source = makeSource(c.view);
        records = 0;
        // A whole branch is switched in one record, however many structures it holds. The root
        // path and a path outside the tree change nothing and raise no record.
        source->changeState(c.path, bit::Visible, true);
        EXPECT_EQ(withState(bit::Visible), c.visible);
        EXPECT_EQ(records, c.records);
    }
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, SettersRebuildOnlyOnChange) {
    const auto source = makeSource(zemTest::kSmallBodyRegions);
    const auto firstRoot = source->getRoot();
    // Setting the view that is already in place must keep the very same root object and raise no
    // reload.
    source->setView(source->getView());
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(source->getRoot(), firstRoot);
    source->setView(zemTest::makeTreeView(database, zemTest::kSmallBodySystems));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(source->getText(treeRow({0}), 0), zemCore::cString(u"Skeletal System"));

    // A model of another database rebuilds without a refresh of its own.
    reloads = refreshes = 0;
    // The same content in a separate object counts as another database. The source takes over the
    // database of the new model, and the reload alone announces it.
    const auto other = zemTest::makeSmallBody();
    source->setStateModel(zemTest::makeAddedStateModel(other));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(source->getMorphidex(), other);
    EXPECT_NE(source->getRoot(), nullptr) << "the view's own structures";

    // Without a view there is no tree, and the root path has to answer with zero children.
    source->setView(nullptr);
    EXPECT_TRUE(source->isEmpty());
    EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 0u);
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, TreesOfMoreNodesThanStructureIdentifiersBuild) {
    // Two structures a level, each holding both of the next level: from
    // the first, a tree of 2^14 nodes over 28 structures.
    std::string structures = "[";
    std::string parts = R"({"relationship": "part-of", "relationships": [)";
    for (int level = 0; level < 14; ++level) {
        for (int side = 1; side <= 2; ++side) {
            // Level 0 holds 1 and 2, level 1 holds 3 and 4, and level 13 holds 27 and 28.
            const int id = 2 * level + side;
            structures += (id > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "S)" +
                          std::to_string(id) + R"("})";
            // The last level gets no parts, which ends the tree. Both sides of a level name the
            // same two parts: for id 2 on level 0, side 2, the sums give 3 and 4, just as they do
            // for id 1.
            if (level < 13)
                parts += (id > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "parts": [)" +
                         std::to_string(id + 2 - side + 1) + "," + std::to_string(id + 2 - side + 2) + "]}";
        }
    }
    auto deep = zemMorphidex::cMorphidex::create(zemTest::parseTestJson(structures + "]"));
    deep->loadRelationships(zemTest::parseTestJson(parts + "]}"));
    useDatabase(deep);
    const auto source = makeSource(
        R"({"name": "deep", "view": [{"structure": 1, "relationships": ["part-of"]}]})");
    EXPECT_GT(source->getRoot()->children.back()->children.back()->children.size(), 0u);
    std::vector<IndexPath> rows;
    collectCachedRows(*source, IndexPath::rootPath, rows);
    // Starting from structure 1 alone, the levels hold 1, 2, 4 and so on up to 8192 rows, 16383 in
    // total.
    ASSERT_GT(rows.size(), 15000u);
    // Structure 28 ends the last branch, so it is the last row collected, and it fills half of the
    // lowest rows. One change has to reach all of these places and the top row above them.
    model->setStructureState(database->getStructure(28), bit::Added | bit::Visible);
    EXPECT_EQ(state(*source, rows.back()), std::make_pair(3, 3));
    EXPECT_EQ(state(*source, treeRow({0})), std::make_pair(1, 3));
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, AnswersAsTheUncachedSourceOnTheBuiltInViews) {
    // The database and both views are loaded anew under each language code, so the sources are
    // compared on four trees.
    for (const char16_t* code : {u"en", u"ja"}) {
        setCurrentCode(code);
        useDatabase(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument));
        for (const char16_t* name : {u"regions.json", u"systems.json"}) {
            SCOPED_TRACE(zemCore::cString(code).toStdString() + " " + zemCore::cString(name).toStdString());
            std::shared_ptr<zemMorphidex::cMorphidexView> view =
                zemMorphidex::cMorphidex::loadView(database, zemMorphidex::readBuiltInMorphidexDocument(name));
            auto cached = std::make_shared<cCachedSourceUnderTest>();
            // Neither source gets a state model here: structure, type, text and child count must
            // be available without one.
            cached->setMorphidex(database);
            cached->setView(view);
            zemMorphidex::cMorphidexTableTreeDataSource uncached(zemCore::cString(u" - "));
            uncached.setMorphidex(database);
            uncached.setView(view);
            std::vector<IndexPath> rows;
            collectCachedRows(uncached, IndexPath::rootPath, rows);
            // An empty tree would let the loop below pass without comparing anything.
            ASSERT_GT(rows.size(), 20u);
            for (const IndexPath& row : rows) {
                // Starting from None lets the types of top rows be compared as well, which the
                // Tissue start of the small-view test has to leave out.
                RelationshipType cachedType = RelationshipType::None, uncachedType = RelationshipType::None;
                EXPECT_EQ(cached->getStructure(row, cachedType), uncached.getStructure(row, uncachedType));
                EXPECT_EQ(cachedType, uncachedType);
                EXPECT_EQ(cached->getText(row, 0), uncached.getText(row, 0));
                EXPECT_EQ(cached->numberOfChildren(row), uncached.numberOfChildren(row));
            }
        }
    }
}

TEST_F(cMorphidexCachedTableTreeDataSourceTest, LazySummariesMatchAFreshCacheAfterRandomChanges) {
    useDatabase(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument));
    std::shared_ptr<zemMorphidex::cMorphidexView> view =
        zemMorphidex::cMorphidex::loadView(database, zemMorphidex::readBuiltInMorphidexDocument(u"systems.json"));
    auto cached = std::make_shared<cCachedSourceUnderTest>();
    cached->setMorphidex(database);
    cached->setView(view);
    cached->setStateModel(model);
    std::vector<IndexPath> rows;
    collectCachedRows(*cached, IndexPath::rootPath, rows);
    const auto& structures = database->getStructures();
    const std::uint8_t masks[] = {bit::Added, bit::Visible, bit::Highlighted, bit::Pinned};
    // The fixed seed repeats the same sequence of reads and changes on every run, so a failure can
    // be reproduced.
    std::mt19937 random(78);
    for (int step = 0; step < 40; ++step) {
        // Read a few rows between changes so that some summaries are fresh
        // and some stale when the next change comes.
        for (int read = 0; read < 5; ++read) state(*cached, rows[random() % rows.size()]);
        const std::uint8_t mask = masks[random() % 4];
        // Bits are set about twice as often as they are cleared, so that states build up over the
        // steps.
        const bool on = random() % 3 != 0;
        // Half of the changes go through the source and cover a branch. The others go straight to
        // the model for one structure, and the source learns of them through the state event.
        if (random() % 2 == 0)
            cached->changeState(rows[random() % rows.size()], mask, on);
        else
            model->changeStructureState(structures[random() % structures.size()], mask, on);
    }
    // Built after the last change, so its summaries can come only from the final states and show
    // any row the older cache failed to mark stale.
    auto fresh = std::make_shared<cCachedSourceUnderTest>();
    fresh->setMorphidex(database);
    fresh->setView(view);
    fresh->setStateModel(model);
    for (const IndexPath& row : rows) EXPECT_EQ(state(*cached, row), state(*fresh, row));
}

}  // namespace
