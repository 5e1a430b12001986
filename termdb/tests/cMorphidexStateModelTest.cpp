/*
 * Tests a state model that is addressed by structures but keeps its flags in an object model, the
 * two joined by a map from structure to object identifiers. The fixture wires a test database, an
 * object model and that map together, then records what each stateChanged event reports. The tests
 * write through one side and read through the other, covering shared and missing mappings,
 * aggregates over subtrees, recursive changes under a filter, cycles, cloning and a swapped object
 * model. The order of the wiring matters, because the recording listener joins only after the
 * objects have been added.
 */
#include "termdb/cMorphidexStateModel.h"

#include "termdb/cMorphidex.h"
#include "termdb/cRelationshipFilter.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMorphidex::cMorphidexStateModel;
using zemMorphidex::cMorphidexStateModelEvent;
using zemMorphidex::RelationshipType;
namespace bit = zemMorphidex::ObjectStateBit;

using StructureChanges = std::map<int, std::pair<int, int>>;

// The test database with its structures mapped to objects of their own
// number plus 1000, the kidneys sharing one object, and every mapped object
// added.
class cMorphidexStateModelTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemTest::loadTestMorphidex();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can
        // dereference database without a check of their own.
        ASSERT_NE(database, nullptr);
        objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
        model.setMorphidex(database);
        model.setObjectStateModel(objects);
        std::map<std::uint16_t, std::uint16_t> map;
        for (const std::uint16_t id : {2, 3, 5, 6, 9, 13, 14, 31, 32, 41, 50, 51, 52, 70, 71, 9999})
            map[id] = static_cast<std::uint16_t>(1000 + id);
        // 238 and 239 lead to one object, so the way back from 1238 has two candidates. The first
        // test fixes which of them is given.
        map[238] = 1238;
        map[239] = 1238;
        // Looking up an unmapped structure also yields 0, so 80 is the one structure here for
        // which 0 is a real mapping rather than a miss.
        map[80] = 0;
        model.setStructureIdMap(map);
        objects->beginBatch();
        // Object 1238 comes up twice, for 238 and for 239. Every object ends with the byte 1,
        // which is the old value in most records below.
        for (const auto& [structure, object] : map) objects->setAdded(object, true);
        objects->endBatch();
        // The listener is added after the batch has closed, so the additions above leave nothing
        // in relayed and each test starts with an empty record.
        model.stateChanged.addListener(1, [this](const cMorphidexStateModelEvent& event) {
            ASSERT_NE(event.objectEvent, nullptr);
            StructureChanges changes;
            // The new flags come first: {238, {3, 1}} means that structure 238 went from 1 to 3.
            // The key -1 stands for a change whose structure is null.
            for (const auto& [structure, change] : event.changes)
                changes[structure ? structure->getIdentifier() : -1] = {change.newFlags, change.oldFlags};
            relayed.push_back(changes);
        });
    }

    std::shared_ptr<zemMorphidex::cStructure> structure(std::uint16_t id) const { return database->getStructure(id); }
    // Writes whole bytes rather than single flags, then drops the events this caused, so that a
    // test sees only what its own calls relay.
    void setStates(const std::map<std::uint16_t, std::uint8_t>& states) {
        for (const auto& [id, flags] : states) model.setStructureState(structure(id), flags);
        relayed.clear();
    }

    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::shared_ptr<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel> objects;
    cMorphidexStateModel model;
    std::vector<StructureChanges> relayed;
};

TEST_F(cMorphidexStateModelTest, StructuresSharingAnObjectShareItsByte) {
    EXPECT_EQ(model.getStructureIdForObject(1238), 238);
    // The write goes through 239, yet it is read back through 238 and the event names 238 alone,
    // the lower of the two identifiers.
    model.changeStructureState(structure(239), bit::Visible, true);
    EXPECT_EQ(model.getStructureState(structure(238)), 3);
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{{238, {3, 1}}}}));
    EXPECT_EQ(model.getStructureForObject(1238), structure(238));
}

TEST_F(cMorphidexStateModelTest, UnmappedStructuresAndObjectZero) {
    const auto unmapped = structure(1);
    EXPECT_EQ(model.getObjectIdForStructure(unmapped), 0);
    EXPECT_EQ(model.getObjectIdForStructure(std::uint16_t{4}), 0);
    EXPECT_EQ(model.getObjectIdForStructure(nullptr), 0);
    // Neither of these changes has an effect. The unmapped structure has no object to write, and a
    // change through 80 leaves object 0 as it was, although setStructureState below does write it.
    model.changeStructureState(unmapped, bit::Visible, true);
    model.changeStructureState(structure(80), bit::Visible, true);
    EXPECT_TRUE(relayed.empty());
    EXPECT_FALSE(model.hasStructureState(structure(80), 0xFF));

    // Object 0 is written through a structure mapped to it, and read for
    // every unmapped structure.
    model.setStructureState(structure(80), bit::Highlighted);
    // Setting Highlighted alone gives 7, not just the one flag: the flags it depends on are filled
    // in. The same rule turns 1 into 7 wherever these tests highlight an added object.
    EXPECT_EQ(objects->getState(0), 7);
    EXPECT_EQ(model.getStructureState(unmapped), 7);
    // Null does not fall back to object 0 as an unmapped structure does. It reads 0 while object 0
    // holds 7.
    EXPECT_EQ(model.getStructureState(nullptr), 0);
    model.setStructureState(unmapped, bit::Pinned);
    EXPECT_EQ(objects->getState(0), 7);

    // Object 0 (added with the map) has no structure but 80; objects nobody
    // maps relay as empty.
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{{80, {7, 1}}}}));
    relayed.clear();
    objects->setAdded(4000, true);
    // The expected value is a vector holding one empty map: the event does arrive, but it has no
    // structure to name.
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{}}));
    EXPECT_EQ(model.getStructureIdForObject(4000), 0);
    EXPECT_EQ(model.getStructureForObject(4000), nullptr);

    // A mapped id the database lacks is keyed by null.
    relayed.clear();
    objects->setVisible(10999, true);
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{{-1, {3, 1}}}}));
}

// The all value keeps the bits shared by the structures that count, and any collects the bits
// found on at least one of them. With 5 at 11, 6 at 7 and 9 at 3, all is 11 & 7 & 3 = 3 and any is
// 11 | 7 | 3 = 15. A structure at 0 is left out, so 9 at 0 does not pull all down to 0. The
// unmapped root 4 is left out too: it reads 1 from object 0, which would otherwise make all 1.
TEST_F(cMorphidexStateModelTest, AggregatesSummariseSubtrees) {
    struct sAggregateCase {
        std::map<std::uint16_t, std::uint8_t> states;
        std::uint16_t root;
        int all;
        int any;
    };
    // Metatarsus 4 (unmapped) has the parts 5 (with its cartilage 6) and 9.
    const sAggregateCase cases[] = {
        {{{5, 3}, {6, 7}, {9, 3}}, 4, 3, 7},
        {{{5, 0}, {6, 0}, {9, 0}}, 4, 0, 0},
        {{{5, 3}, {6, 7}, {9, 0}}, 4, 3, 7},
        {{{5, 11}, {6, 7}, {9, 3}}, 4, 3, 15},
        {{{5, 1}, {6, 1}, {9, 1}}, 4, 1, 1},
        {{{5, 7}, {6, 3}, {9, 1}}, 5, 3, 7},
        {{{2, 3}, {3, 3}, {5, 7}, {6, 7}, {9, 7}}, 2, 3, 7},
    };
    for (const sAggregateCase& c : cases) {
        SCOPED_TRACE(c.root);
        // The model carries over from case to case, so each case writes every structure its result
        // depends on.
        setStates(c.states);
        const auto state = model.getAggregateState(structure(c.root), RelationshipType::PartOf, nullptr);
        EXPECT_EQ(state.all, c.all);
        EXPECT_EQ(state.any, c.any);
    }
    const auto none = model.getAggregateState(nullptr, RelationshipType::PartOf, nullptr);
    EXPECT_EQ(none.all + none.any, 0);
}

// Refusing 5 also hides 6, which is reached through it. Only 9 with its 1 remains; had 6 still
// counted, any would be 7.
TEST_F(cMorphidexStateModelTest, RefusedChildCutsItsSubtreeFromTheAggregate) {
    setStates({{5, 3}, {6, 7}, {9, 1}});
    const auto refuseFive = std::make_shared<zemMorphidex::cCustomRelationshipFilter>(
        nullptr, nullptr,
        [](const zemMorphidex::cRelationshipFilter&, std::shared_ptr<zemMorphidex::cStructure> child, RelationshipType,
           bool base) { return base && child->getIdentifier() != 5; });
    // This call passes a list of types, where the tests around it pass a single type.
    const auto state = model.getAggregateState(structure(4), std::vector<RelationshipType>{RelationshipType::PartOf}, refuseFive);
    EXPECT_EQ(state.all, 1);
    EXPECT_EQ(state.any, 1);
}

// Unlike the aggregate, a recursive change goes on below a refused structure. The filter decides
// about each structure by itself, the starting one included, so 5 keeps its 1 while its part 6
// becomes 7.
TEST_F(cMorphidexStateModelTest, RecursiveChangeAsksTheFilterPerStructureWithoutCutting) {
    std::vector<std::pair<int, int>> asked;
    const auto refuseRoot = std::make_shared<zemMorphidex::cCustomRelationshipFilter>(
        nullptr, nullptr,
        [&](const zemMorphidex::cRelationshipFilter&, std::shared_ptr<zemMorphidex::cStructure> child,
            RelationshipType type, bool base) {
            asked.emplace_back(child->getIdentifier(), static_cast<int>(type));
            return base && child->getIdentifier() != 5;
        });
    objects->beginBatch();
    model.changeStateRecursive(structure(5), bit::Highlighted, true, RelationshipType::PartOf, refuseRoot);
    objects->endBatch();
    EXPECT_EQ(model.getStructureState(structure(5)), 1);
    EXPECT_EQ(model.getStructureState(structure(6)), 7);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{5, 0}, {6, 0}}));
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{{6, {7, 1}}}}));

    relayed.clear();
    // Two walks in one batch give one record with the net change. Structure 5 goes from 1 to 3 to
    // 7 and is reported as {7, 1}, and 6 is missing because it was at 7 already.
    objects->beginBatch();
    model.setVisibleRecursive(structure(2), true, RelationshipType::PartOf, nullptr);
    model.setHighlightedRecursive(structure(5), true, RelationshipType::PartOf, nullptr);
    objects->endBatch();
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{{2, {3, 1}}, {3, {3, 1}}, {5, {7, 1}}, {9, {3, 1}}}}));
}

// 70 and 71 reach each other along part-of, so a walk from either must stop at a structure it has
// already entered or it would never return.
TEST_F(cMorphidexStateModelTest, CyclesEnd) {
    setStates({{70, 3}, {71, 7}});
    const auto state = model.getAggregateState(structure(70), RelationshipType::PartOf, nullptr);
    EXPECT_EQ(state.all, 3);
    EXPECT_EQ(state.any, 7);
    // Clearing Visible takes Highlighted with it: 71 falls from 7 to 1, not to 5.
    model.changeStateRecursive(structure(71), bit::Visible, false, RelationshipType::PartOf, nullptr);
    EXPECT_EQ(model.getStructureState(structure(70)), 1);
    EXPECT_EQ(model.getStructureState(structure(71)), 1);
}

TEST_F(cMorphidexStateModelTest, StructureReachedAlongTwoTypesIsVisitedOnce) {
    // The ascending aorta is a part and a branch of the aorta.
    setStates({{50, 1}, {51, 3}, {52, 3}});
    int visits = 0;
    const auto countAscending = std::make_shared<zemMorphidex::cCustomRelationshipFilter>(
        nullptr, nullptr,
        [&](const zemMorphidex::cRelationshipFilter&, std::shared_ptr<zemMorphidex::cStructure> child,
            RelationshipType, bool base) {
            // The comparison adds 1 for structure 51 and 0 for any other. A second visit along the
            // branch relationship would make the total 2.
            visits += child->getIdentifier() == 51;
            return base;
        });
    model.changeStateRecursive(structure(50), bit::Highlighted, true,
                               {RelationshipType::PartOf, RelationshipType::Branch}, countAscending);
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(model.getStructureState(structure(51)), 7);
}

// A ladder whose two structures on each rung are both parts of the two on
// the rung above: 2^rungs paths lead to the bottom, but a walk enters each
// structure once, so the filter is asked once per relationship at most.
TEST(cMorphidexStateModelWalkTest, SharedSubstructuresCostOneVisitEach) {
    constexpr int rungs = 16;
    json11::Json::array structures{json11::Json::object{{"id", 1}, {"name", "Top"}}};
    json11::Json::array parts{json11::Json::object{{"id", 1}, {"parts", json11::Json::array{2, 3}}}};
    std::map<std::uint16_t, std::uint16_t> map{{1, 1}};
    for (int rung = 0; rung < rungs; ++rung) {
        // Rung 0 holds 2 and 3, rung 1 holds 4 and 5, and the last, rung 15, holds 32 and 33. Both
        // structures of a rung list the same two parts, 2 * rung + 4 and 2 * rung + 5.
        for (const int id : {2 * rung + 2, 2 * rung + 3}) {
            structures.push_back(json11::Json::object{{"id", id}, {"name", "Rung " + std::to_string(id)}});
            if (rung + 1 < rungs)
                parts.push_back(json11::Json::object{{"id", id}, {"parts", json11::Json::array{2 * rung + 4, 2 * rung + 5}}});
            map[static_cast<std::uint16_t>(id)] = static_cast<std::uint16_t>(id);
        }
    }
    // The structures have to be in the database before the relationships are loaded, because a
    // relationship that names an unknown structure throws.
    const auto database = zemMorphidex::cMorphidex::create(structures);
    database->loadRelationships(json11::Json::object{{"relationship", "part-of"}, {"relationships", parts}});
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    cMorphidexStateModel model;
    model.setMorphidex(database);
    model.setObjectStateModel(objects);
    model.setStructureIdMap(map);
    for (const auto& [structure, object] : map) objects->setAdded(object, true);

    int asked = 0;
    const auto counting = std::make_shared<zemMorphidex::cCustomRelationshipFilter>(
        nullptr, nullptr,
        [&](const zemMorphidex::cRelationshipFilter&, std::shared_ptr<zemMorphidex::cStructure>, RelationshipType,
            bool base) {
            ++asked;
            return base;
        });
    const auto top = database->getStructure(1);
    model.changeStateRecursive(top, bit::Highlighted, true, RelationshipType::PartOf, counting);
    // One question per structure: two on each of 16 rungs plus the top make 33, against 65536
    // paths to the bottom.
    EXPECT_EQ(asked, 2 * rungs + 1);
    asked = 0;
    const auto state = model.getAggregateState(top, RelationshipType::PartOf, counting);
    // The aggregate may ask once per link instead. The top has 2 links and the 30 structures above
    // the last rung have 2 each, 62 in all, which stays within 64.
    EXPECT_LE(asked, 4 * rungs);
    EXPECT_EQ(state.all, model.getStructureState(top));
    // The walk gave every structure the same byte, so the shared bits and the collected bits must
    // be equal.
    EXPECT_EQ(state.any, state.all);
}

// The clone shares the database but has an object model of its own with the same states, so a
// write to one side does not show on the other.
TEST_F(cMorphidexStateModelTest, CloneLeavesTheOriginalAlone) {
    setStates({{13, 3}});
    const auto clone = model.clone();
    EXPECT_EQ(clone->getMorphidex(), database);
    EXPECT_NE(clone->getObjectStateModel(), model.getObjectStateModel());
    EXPECT_EQ(clone->getStructureIdMap(), model.getStructureIdMap());
    EXPECT_EQ(clone->getStructureIdForObject(1238), 238);

    int cloneEvents = 0;
    clone->stateChanged.addListener(2, [&](const cMorphidexStateModelEvent&) { ++cloneEvents; });
    clone->setStructureState(structure(13), bit::Highlighted);
    EXPECT_EQ(clone->getStructureState(structure(13)), 7);
    EXPECT_EQ(model.getStructureState(structure(13)), 3);
    EXPECT_TRUE(relayed.empty());
    // The clone's byte did change to 7, yet its own stateChanged stayed silent. Code that works on
    // a clone cannot wait for events from it.
    EXPECT_EQ(cloneEvents, 0);
}

TEST_F(cMorphidexStateModelTest, RelayFollowsTheObjectModel) {
    const auto other = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    // Setting another object model also ends the listening to the former one, so the next change
    // on objects must not be relayed.
    model.setObjectStateModel(other);
    objects->setVisible(1013, true);
    EXPECT_TRUE(relayed.empty());
    other->setAdded(1013, true);
    // The old value is 0 here, not 1, because the second object model starts without the fixture's
    // additions.
    EXPECT_EQ(relayed, (std::vector<StructureChanges>{{{13, {1, 0}}}}));

    // A model that goes away leaves the object model's event.
    {
        cMorphidexStateModel passing;
        passing.setObjectStateModel(other);
        passing.stateChanged.addListener(3, [](const cMorphidexStateModelEvent&) {});
    }
    // If the destroyed model were still registered, this change would call into freed memory. The
    // count of 2 is one record for the addition and one for this change.
    other->setVisible(1013, true);
    EXPECT_EQ(relayed.size(), 2u);

    // Without an object model, reads and aggregates give 0 and a write is dropped without failing.
    model.setObjectStateModel(nullptr);
    EXPECT_EQ(model.getStructureState(structure(13)), 0);
    model.setStructureState(structure(13), 3);
    EXPECT_FALSE(model.hasStructureState(structure(13), 0xFF));
    EXPECT_EQ(model.getAggregateState(structure(11), RelationshipType::PartOf, nullptr).any, 0);
}

}  // namespace
