/*
 * Loads the hand-written test database and checks how a structure lists, counts and picks its
 * children along given relationship types, with and without a filter. The list, the count and the
 * access by position are held against one expected sequence, so a change to one walk that the
 * others do not follow shows up here. Parent indexes built during loading feed the filters, and
 * the last tests cover recursion, cycles, lifetime and the limit on identifiers.
 */
#include "termdb/cMorphidex.h"
#include "termdb/cRelationship.h"
#include "termdb/cRelationshipFilter.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using zemMorphidex::cCustomRelationshipFilter;
using zemMorphidex::cRelationshipFilter;
using zemMorphidex::RelationshipType;

constexpr RelationshipType partOf = RelationshipType::PartOf;
constexpr RelationshipType branch = RelationshipType::Branch;
constexpr RelationshipType group = RelationshipType::Group;

std::vector<std::int32_t> walkIds(const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& structures) {
    std::vector<std::int32_t> ids;
    for (const auto& structure : structures) ids.push_back(structure->getIdentifier());
    return ids;
}

// Gives a test a freshly loaded database in English, so that no terms file is read and a test may
// drop the database without touching the next one.
class cStructureWalkTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemTest::loadTestMorphidex();
        ASSERT_NE(database, nullptr);
    }

    std::shared_ptr<zemMorphidex::cStructure> structure(std::uint16_t id) const { return database->getStructure(id); }

    // The three walks on one level must agree with each other.
    void expectLevel(std::uint16_t parent, const std::vector<RelationshipType>& types,
                     const std::shared_ptr<cRelationshipFilter>& filter, const std::vector<std::int32_t>& ids,
                     const std::vector<RelationshipType>& reachedBy) {
        const auto& s = *structure(parent);
        EXPECT_EQ(walkIds(s.getChildren(types, filter, false)), ids);
        ASSERT_EQ(s.countChildren(types, filter), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Starts from a type that no case expects, so a walk that forgets to write the type is
            // caught.
            RelationshipType type = RelationshipType::Layer;
            const auto child = s.getChildAt(i, types, filter, type);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->getIdentifier(), ids[i]);
            EXPECT_EQ(type, reachedBy[i]);
            EXPECT_EQ(s.getChildAt(i, types, filter), child);
        }
        // One past the last child gives null and must leave the caller's type as it was.
        RelationshipType untouched = RelationshipType::Tissue;
        EXPECT_EQ(s.getChildAt(ids.size(), types, filter, untouched), nullptr);
        EXPECT_EQ(untouched, RelationshipType::Tissue);
    }

    std::shared_ptr<zemMorphidex::cMorphidex> database;
};

// Structure 13 belongs to groups 60 and 61, so positions 0 and 1 give those and position 2 gives
// null; a null child counts no parents instead of failing.
TEST_F(cStructureWalkTest, IndexKeepsParentsInStructureOrder) {
    const auto groups = database->getRelationshipIndex(group, false);
    ASSERT_NE(groups, nullptr);
    const auto brachialis = structure(13);
    EXPECT_EQ(groups->countParents(brachialis), 2u);
    EXPECT_EQ(groups->getParent(brachialis, 0), structure(60));
    EXPECT_EQ(groups->getParent(brachialis, 1), structure(61));
    EXPECT_EQ(groups->getParent(brachialis, 2), nullptr);
    EXPECT_TRUE(groups->hasParent(brachialis));
    EXPECT_FALSE(groups->hasParent(structure(5)));
    EXPECT_EQ(groups->countParents(nullptr), 0u);

    // The start-up builds every type but bilateral counterparts.
    for (const RelationshipType type : {partOf, branch, RelationshipType::Regional, RelationshipType::Systemic,
                                        RelationshipType::Tissue, group, RelationshipType::Layer}) {
        EXPECT_NE(database->getRelationshipIndex(type, false), nullptr) << static_cast<int>(type);
    }
    EXPECT_EQ(database->getRelationshipIndex(RelationshipType::BilateralCounterpart, false), nullptr);
}

TEST_F(cStructureWalkTest, LevelWalksTakeEachChildOnce) {
    struct sLevelCase {
        std::uint16_t parent;
        std::vector<RelationshipType> types;
        std::vector<std::int32_t> ids;
        std::vector<RelationshipType> reachedBy;
    };
    // Types are walked in the order given, and the first one to reach a child claims it. Structure
    // 51 is both part and branch of 50, so its type follows the order of the list; 52 stays a part
    // either way. An empty type list gives no children.
    const sLevelCase cases[] = {
        // A part and a branch of one parent: once, reached as a part.
        {50, {partOf, branch}, {51, 52}, {partOf, partOf}},
        {50, {branch, partOf}, {51, 52}, {branch, partOf}},
        {4, {partOf}, {5, 9}, {partOf, partOf}},
        {21, {partOf, branch}, {22, 23}, {branch, branch}},
        {41, {branch}, {}, {}},
        {5, {}, {}, {}},
        {13, {partOf, branch, group}, {}, {}},
        {40, {partOf, RelationshipType::Systemic}, {41, 50}, {partOf, partOf}},
    };
    for (const sLevelCase& c : cases) {
        SCOPED_TRACE(c.parent);
        expectLevel(c.parent, c.types, nullptr, c.ids, c.reachedBy);
    }
}

TEST_F(cStructureWalkTest, FilterByParentIndex) {
    const auto parts = database->getRelationshipIndex(partOf, false);
    // Only the parts of the aorta among the cardiovascular system's members.
    const auto aortaParts = std::make_shared<cRelationshipFilter>(parts, structure(50));
    // The filter passes a child that has 50 as its part-of parent: 51 and 52 do, while 41 and 50,
    // the children of 40, do not.
    expectLevel(50, {partOf, branch}, aortaParts, {51, 52}, {partOf, partOf});
    expectLevel(40, {partOf, RelationshipType::Systemic}, aortaParts, {}, {});
    // Without an index every child passes; a null child never does.
    const auto open = std::make_shared<cRelationshipFilter>(nullptr, nullptr);
    expectLevel(40, {partOf}, open, {41, 50}, {partOf, partOf});
    EXPECT_FALSE(open->accept(nullptr, partOf));
    EXPECT_FALSE(aortaParts->accept(nullptr, partOf));
}

// A refusal must not mark the child as visited. Structure 51 is refused as a branch of 50 and then
// taken as a part; marking it at the refusal would lose it. Under 21 branch is the one type asked
// for, so the level is empty.
TEST_F(cStructureWalkTest, RefusedChildMayBeAdmittedUnderALaterType) {
    const auto refuseBranches = std::make_shared<cCustomRelationshipFilter>(
        nullptr, nullptr,
        [](const cRelationshipFilter&, std::shared_ptr<zemMorphidex::cStructure>, RelationshipType type, bool base) {
            return base && type != RelationshipType::Branch;
        });
    expectLevel(50, {branch, partOf}, refuseBranches, {51, 52}, {partOf, partOf});
    expectLevel(21, {branch}, refuseBranches, {}, {});
}

TEST_F(cStructureWalkTest, CustomFilterSeesTheBaseVerdict) {
    const auto parts = database->getRelationshipIndex(partOf, false);
    std::vector<std::int32_t> asked;
    const auto passThrough = std::make_shared<cCustomRelationshipFilter>(
        parts, structure(40),
        [&](const cRelationshipFilter& filter, std::shared_ptr<zemMorphidex::cStructure> child, RelationshipType,
            bool base) {
            EXPECT_EQ(filter.getStructure(), structure(40));
            asked.push_back(child->getIdentifier());
            return base;
        });
    const auto plain = std::make_shared<cRelationshipFilter>(parts, structure(40));
    for (const std::uint16_t parent : {40, 50, 1}) {
        SCOPED_TRACE(parent);
        EXPECT_EQ(walkIds(structure(parent)->getChildren({partOf, RelationshipType::Systemic}, passThrough, true)),
                  walkIds(structure(parent)->getChildren({partOf, RelationshipType::Systemic}, plain, true)));
    }
    // Guards against equal lists that came about without the callback being asked.
    EXPECT_FALSE(asked.empty());

    // A null callback is accepted at construction; the throw comes with the first child that the
    // walk has to judge.
    const auto empty = std::make_shared<cCustomRelationshipFilter>(nullptr, nullptr, nullptr);
    EXPECT_THROW(structure(40)->countChildren({partOf}, empty), std::bad_function_call);
}

TEST_F(cStructureWalkTest, RecursiveWalkIsPreOrderAndEndsOnCycles) {
    // The start is not marked as visited, so in the cycle of 70 and 71 it turns up once as a child
    // of 71; 71 is marked by then, and the walk ends.
    EXPECT_EQ(walkIds(structure(70)->getChildren({partOf}, nullptr, true)), (std::vector<std::int32_t>{71, 70}));
    // A child's subtree comes before its next sibling: 4 holds 5 and 9, and 6, from below 5,
    // stands between them.
    EXPECT_EQ(walkIds(structure(1)->getChildren({partOf}, nullptr, true)),
              (std::vector<std::int32_t>{2, 3, 4, 5, 6, 9, 10, 11, 13, 14, 30, 31, 32}));
    // One set of marks for all levels: the branch reached again under the
    // aorta is not listed twice.
    EXPECT_EQ(walkIds(structure(40)->getChildren({partOf, branch}, nullptr, true)),
              (std::vector<std::int32_t>{41, 50, 51, 52}));
}

// Structures 70 and 71 are parts of each other, so owning pointers both ways would keep them alive
// after the reset. The weak pointers observe this without adding an owner.
TEST_F(cStructureWalkTest, CyclicStructuresAreFreedWithTheDatabase) {
    const std::weak_ptr<zemMorphidex::cStructure> cycleA = structure(70);
    const std::weak_ptr<zemMorphidex::cStructure> cycleB = structure(71);
    database.reset();
    EXPECT_TRUE(cycleA.expired());
    EXPECT_TRUE(cycleB.expired());
}

TEST(cStructureWalkLimitTest, ChildBeyondTheVisitedSetThrows) {
    // The loader refuses such data; a relationship built by hand still meets
    // the walk's own limit.
    const auto database = zemMorphidex::cMorphidex::create(
        zemTest::parseTestJson(R"([{"id": 1, "name": "Parent"}, {"id": 15000, "name": "Too High"}])"));
    auto relationship =
        std::make_shared<zemMorphidex::cRelationship>(partOf, database->getStructure(1));
    relationship->addChild(database->getStructure(15000));
    database->getStructure(1)->addRelationship(relationship);
    try {
        // Counting marks children as visited too, so it meets the limit without building a list.
        database->getStructure(1)->countChildren({partOf}, nullptr);
        FAIL() << "the walk took an identifier beyond its set";
    } catch (const std::out_of_range& failure) {
        EXPECT_STREQ(failure.what(), "invalid bitset position");
    }
}

}  // namespace
