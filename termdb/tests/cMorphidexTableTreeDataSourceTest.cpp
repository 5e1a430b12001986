/*
 * Tests a data source that turns a database and a view document into rows of a tree, each
 * addressed by an index path. The fixture owns a small database, the source and two counters fed
 * by the source's events, and show gives the source both database and view. Tests of the rows
 * compare text, child count and relationship type for each path. Tests of state attach a state
 * model and check how a row reads or changes the structures below it. Some tests replace the
 * source for every case, and the counters do not follow the replacement.
 */
#include "termdb/cMorphidexTableTreeDataSource.h"

#include "termdb/cStructure.h"
#include "termdb/tests/MorphidexTreeTestSupport.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using zemMorphidex::RelationshipType;
using zemTest::treeRow;
using zemUI::IndexPath;
namespace bit = zemMorphidex::ObjectStateBit;

// Lets a test set what only a cache sets in the product.
class cTreeSourceUnderTest : public zemMorphidex::cMorphidexTableTreeDataSource {
public:
    cTreeSourceUnderTest() : cMorphidexTableTreeDataSource(zemCore::cString(u" - ")) {}
    using cMorphidexTableTreeDataSource::showAllChildren;
};

// The members are public because the event cases reach them through a reference to this class. A
// test derived from it could not use protected members through such a reference.
class cMorphidexTableTreeDataSourceTest : public zemTest::cLocaleFixture {
public:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemTest::makeSmallBody();
        // Only the source that exists at this point feeds the counters, so a test that counts
        // events has to keep it.
        source->reloaded.addListener(1, [this] { ++reloads; });
        source->contentChanged.addListener(1, [this] { ++refreshes; });
    }
    // The view is built from the same database that the source has just been given. Each call may
    // raise reloaded, so tests reset the counters after it.
    void show(const char* document) {
        source->setMorphidex(database);
        source->setView(zemTest::makeTreeView(database, document));
    }
    // Gives 0 when the path leads to no structure.
    std::uint16_t id(const IndexPath& path) {
        const auto structure = source->getStructure(path);
        return structure ? structure->getIdentifier() : 0;
    }

    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::shared_ptr<cTreeSourceUnderTest> source = std::make_shared<cTreeSourceUnderTest>();
    int reloads = 0;
    int refreshes = 0;
};

struct sTreeRowCase {
    IndexPath path;
    const char* text;
    std::size_t children;
    RelationshipType type;  // Tissue: left as it was
};

// A path without a row is checked like any other: it must give an empty text and no children.
void expectTreeRows(zemMorphidex::cMorphidexTableTreeDataSource& source, const std::vector<sTreeRowCase>& rows) {
    for (const sTreeRowCase& row : rows) {
        SCOPED_TRACE(row.text);
        // The source writes the type only when a relationship leads to the row, so the preset
        // survives on top rows. A miss can still change it: {0, 1, 0, 0} has no row, but leaves
        // the PartOf met on the way there.
        RelationshipType type = RelationshipType::Tissue;
        source.getStructure(row.path, type);
        EXPECT_EQ(source.getText(row.path, 0), zemCore::cString(row.text));
        EXPECT_EQ(source.numberOfChildren(row.path), row.children);
        EXPECT_EQ(type, row.type);
    }
}

TEST_F(cMorphidexTableTreeDataSourceTest, RowsWithoutRootsFollowTheEntriesAndTheFilter) {
    show(zemTest::kSmallBodyRegions);
    EXPECT_FALSE(source->isEmpty());
    // The root path counts the top rows, here Arm and Leg. Below Arm the branch comes before the
    // parts, and the parts are not sorted by name, since Humerus precedes Artery. Artery also has
    // a row below Leg, so one structure can stand on several rows.
    EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 2u);
    // Artery comes by part only: its branch has a regional parent.
    expectTreeRows(*source, {
                                {treeRow({0}), "Arm", 3, RelationshipType::Tissue},
                                {treeRow({0, 0}), "Nerve", 0, RelationshipType::Branch},
                                {treeRow({0, 1}), "Humerus", 1, RelationshipType::PartOf},
                                {treeRow({0, 2}), "Artery", 0, RelationshipType::PartOf},
                                {treeRow({0, 1, 0}), "Vein", 0, RelationshipType::PartOf},
                                {treeRow({1}), "Leg", 2, RelationshipType::Tissue},
                                {treeRow({1, 1}), "Artery", 0, RelationshipType::PartOf},
                                {treeRow({0, 3}), "", 0, RelationshipType::Tissue},
                                {treeRow({2}), "", 0, RelationshipType::Tissue},
                                {treeRow({0, 1, 0, 0}), "", 0, RelationshipType::PartOf},
                            });
}

// Each root repeats all three entries and filters what lies below them. Arm shows only Humerus
// under the Skeletal System and only Artery under the Vascular System. An entry stays even when it
// has nothing below it, as Nerve does. Roots and entries are not reached by a relationship, so
// their type is left alone.
TEST_F(cMorphidexTableTreeDataSourceTest, RowsWithRootsHaveEveryEntryBelowEachRoot) {
    show(zemTest::kSmallBodySystems);
    EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 2u);
    expectTreeRows(*source, {
                                {treeRow({0}), "Skeletal System", 3, RelationshipType::Tissue},
                                {treeRow({1}), "Vascular System", 3, RelationshipType::Tissue},
                                {treeRow({0, 0}), "Arm", 1, RelationshipType::Tissue},
                                {treeRow({0, 0, 0}), "Humerus", 0, RelationshipType::PartOf},
                                {treeRow({1, 0, 0}), "Artery", 0, RelationshipType::PartOf},
                                {treeRow({0, 1, 0}), "Femur", 0, RelationshipType::PartOf},
                                {treeRow({1, 1, 0}), "Artery", 0, RelationshipType::PartOf},
                                {treeRow({1, 2}), "Nerve", 0, RelationshipType::Tissue},
                                {treeRow({2}), "", 0, RelationshipType::Tissue},
                            });
}

TEST_F(cMorphidexTableTreeDataSourceTest, ChildrenBelowTheTopOnlyWhenTheViewShowsThem) {
    show(R"({"name": "flat", "displayChildren": false, "view": [{"structure": 2, "relationships": ["part-of"]}]})");
    EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 1u);
    EXPECT_EQ(source->numberOfChildren(treeRow({0})), 0u);
    // The flag overrides the view's displayChildren at once. The next call already sees the two
    // parts, with no need to set the view again.
    source->showAllChildren = true;
    EXPECT_EQ(source->numberOfChildren(treeRow({0})), 2u);
    EXPECT_EQ(id(treeRow({0, 1})), 7);
}

TEST_F(cMorphidexTableTreeDataSourceTest, EmptyWithoutDatabaseViewOrTopRows) {
    EXPECT_TRUE(source->isEmpty());
    EXPECT_EQ(source->numberOfChildren(IndexPath::rootPath), 0u);
    // A view without a database is still empty, and so is a database whose view lists nothing.
    // Both are needed, and the view must have at least one top row.
    source->setView(zemTest::makeTreeView(database, R"({"name": "empty", "view": []})"));
    EXPECT_TRUE(source->isEmpty());
    source->setMorphidex(database);
    EXPECT_TRUE(source->isEmpty());
}

// A row's state covers its structure and whatever the tree shows below it. The first root row
// joins its entries: Arm gives 1 and 3, Leg gives 1 and 7, so all is 1 & 1 = 1 and any is 3 | 7 =
// 7.
TEST_F(cMorphidexTableTreeDataSourceTest, StatesSummariseTheBranchAndRootRowsCombineTheirEntries) {
    struct sStateCase {
        const char* name;
        const char* view;
        bool added;
        IndexPath path;
        // With entries but nothing added, a root row gives 15 and 0, the values of an AND that
        // starts from 15 and an OR that starts from 0 when nothing joins in. A root row without
        // entries gives 0 and 0, so a caller should look at any before trusting all.
        std::uint8_t all, any;
    };
    const char* const noEntries = R"({"name": "none", "rootRelationship": "systemic", "view": []})";
    // Humerus visible, Femur highlighted, the rest only added.
    const sStateCase cases[] = {
        {"an arm row", zemTest::kSmallBodyRegions, true, treeRow({0}), 1, 3},
        {"a leg row", zemTest::kSmallBodyRegions, true, treeRow({1}), 1, 7},
        {"a leaf", zemTest::kSmallBodyRegions, true, treeRow({1, 0}), 7, 7},
        {"the root path", zemTest::kSmallBodyRegions, true, IndexPath::rootPath, 0, 0},
        {"outside the tree", zemTest::kSmallBodyRegions, true, treeRow({0, 9}), 0, 0},
        // The systemic filter leaves only the skeleton's parts below it.
        {"a root row", zemTest::kSmallBodySystems, true, treeRow({0}), 1, 7},
        {"an entry below a root", zemTest::kSmallBodySystems, true, treeRow({0, 0}), 1, 3},
        {"a root row of nothing added", zemTest::kSmallBodySystems, false, treeRow({0}), 15, 0},
        {"a root row without entries", noEntries, true, treeRow({0}), 0, 0},
    };
    for (const sStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = zemTest::makeAddedStateModel(database, c.added);
        if (c.added) {
            model->setStructureState(database->getStructure(4), bit::Added | bit::Visible);
            model->setStructureState(database->getStructure(5), bit::Added | bit::Visible | bit::Highlighted);
        }
        // A new source has no state model yet, which the first getState of each case depends on.
        source = std::make_shared<cTreeSourceUnderTest>();
        show(c.view);
        // 99 matches no expected result, so the zeros below prove that both values are written
        // even when there is no model.
        std::uint8_t all = 99, any = 99;
        source->getState(c.path, all, any);
        EXPECT_EQ(std::make_pair(all, any), std::make_pair(std::uint8_t{0}, std::uint8_t{0})) << "no model";
        source->setStateModel(model);
        source->getState(c.path, all, any);
        EXPECT_EQ(all, c.all);
        EXPECT_EQ(any, c.any);
    }
}

// Changing a row writes to the structures its branch shows. The arm row reaches 2 itself and 4, 6,
// 7 and 8 below it, while the root row changes Humerus and Femur but not the Arm and Leg entries
// above them. The root path changes nothing.
TEST_F(cMorphidexTableTreeDataSourceTest, ChangeStateSwitchesTheBranchWithoutABatch) {
    struct sChangeCase {
        const char* name;
        const char* view;
        IndexPath path;
        std::vector<int> visible;
    };
    const sChangeCase cases[] = {
        {"an arm row", zemTest::kSmallBodyRegions, treeRow({0}), {2, 4, 6, 7, 8}},
        // A root row's entries change only where the root's filter admits.
        {"a root row", zemTest::kSmallBodySystems, treeRow({0}), {4, 5}},
        {"the root path", zemTest::kSmallBodyRegions, IndexPath::rootPath, {}},
    };
    for (const sChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = zemTest::makeAddedStateModel(database);
        int records = 0;
        model->stateChanged.addListener(2, [&](const zemMorphidex::cMorphidexStateModelEvent&) { ++records; });
        source = std::make_shared<cTreeSourceUnderTest>();
        show(c.view);
        source->setStateModel(model);
        source->changeState(c.path, bit::Visible, true);
        std::vector<int> visible;
        for (const auto& structure : database->getStructures())
            if (model->getStructureState(structure) & bit::Visible) visible.push_back(structure->getIdentifier());
        EXPECT_EQ(visible, c.visible);
        // Without a batch each changed structure raises its own event, so the arm row gives five.
        // A caller who wants a single event has to open the batch on the object model.
        EXPECT_EQ(records, static_cast<int>(c.visible.size()));
    }
}

// The text depends on the model as well as on the switch. Without a model it shows the structure's
// identifier alone; with one it adds the object that the model maps it to, here 102 for structure
// 2.
TEST_F(cMorphidexTableTreeDataSourceTest, TextsCarryIdentifiersOnRequest) {
    show(zemTest::kSmallBodyRegions);
    source->setShowIdentifiers(true);
    EXPECT_EQ(source->getText(treeRow({0}), 0), zemCore::cString(u"Arm (2)"));
    source->setStateModel(zemTest::makeAddedStateModel(database));
    EXPECT_EQ(source->getText(treeRow({0}), 0), zemCore::cString(u"Arm (S 2; IO 102)"));
    source->setShowIdentifiers(false);
    EXPECT_EQ(source->getText(treeRow({0}), 0), zemCore::cString(u"Arm"));
}

// Setting the same database, identifier switch or model again is silent, but setting the same view
// reloads. A model built on the source's own database only refreshes the content, while one built
// on another database also reloads the rows.
TEST_F(cMorphidexTableTreeDataSourceTest, SettersFireTheirEvents) {
    struct sEventCase {
        const char* name;
        std::function<void(cMorphidexTableTreeDataSourceTest&)> act;
        int reloads, refreshes;
    };
    const sEventCase cases[] = {
        {"the same database", [](auto& t) { t.source->setMorphidex(t.database); }, 0, 0},
        {"another database", [](auto& t) { t.source->setMorphidex(zemTest::makeSmallBody()); }, 1, 0},
        {"the same view", [](auto& t) { t.source->setView(t.source->getView()); }, 1, 0},
        {"the same identifiers", [](auto& t) { t.source->setShowIdentifiers(false); }, 0, 0},
        {"identifiers", [](auto& t) { t.source->setShowIdentifiers(true); }, 1, 0},
        {"a model of the database", [](auto& t) { t.source->setStateModel(zemTest::makeAddedStateModel(t.database)); },
         0, 1},
        {"a model of another database",
         [](auto& t) { t.source->setStateModel(zemTest::makeAddedStateModel(zemTest::makeSmallBody())); }, 1, 1},
        {"the model set", [](auto& t) {
             auto model = zemTest::makeAddedStateModel(t.database);
             t.source->setStateModel(model);
             // The first setStateModel counts as a change, so the counters go back to 0 here and
             // only the repeated call is measured.
             t.reloads = t.refreshes = 0;
             t.source->setStateModel(model);
         },
         0, 0},
    };
    for (const sEventCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(zemTest::kSmallBodyRegions);
        // show has just raised events of its own, which must not be counted for the case.
        reloads = refreshes = 0;
        c.act(*this);
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_EQ(refreshes, c.refreshes);
        // The source is shared by all cases, so the model and the identifier switch return to
        // their starting values here. The database and the view are put back by show.
        source->setStateModel(nullptr);
        source->setShowIdentifiers(false);
    }
}

// Branch is refused only for a structure with a parent in the given index: 7 has a regional parent
// and 6 has none. Other types pass for 7 all the same. A null structure is refused, and without an
// index even a part-of is.
TEST(cMorphidexTableTreeDataSourceFilterTest, RefusesTheFilterTypeWhereTheIndexHasParents) {
    const auto database = zemTest::makeSmallBody();
    // Passing false asks for an index that has been built already and does not build one. Were it
    // missing, the filter would refuse everything and the accepting checks below would fail.
    const auto regional = database->getRelationshipIndex(RelationshipType::Regional, false);
    using Filter = zemMorphidex::cMorphidexTableTreeDataSource::cFilter;
    const Filter filter(RelationshipType::Branch, regional, database->getStructure(2));
    const Filter withoutIndex(RelationshipType::Branch, nullptr, database->getStructure(2));
    EXPECT_FALSE(filter.accept(database->getStructure(7), RelationshipType::Branch));
    EXPECT_TRUE(filter.accept(database->getStructure(7), RelationshipType::PartOf));
    EXPECT_TRUE(filter.accept(database->getStructure(6), RelationshipType::Branch));
    EXPECT_FALSE(filter.accept(nullptr, RelationshipType::PartOf));
    EXPECT_FALSE(withoutIndex.accept(database->getStructure(6), RelationshipType::PartOf));
}

}  // namespace
