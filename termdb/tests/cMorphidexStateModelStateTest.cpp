/*
 * The saved form of a structure state model is tested here: capturing it from a model, writing and
 * reading it as JSON, and applying it to another model. Capturing records a state once at the top
 * of a subtree and below that only where a structure differs; applying passes the recorded states
 * down again to the structures that have objects. The fixture supplies the built-in anatomy and
 * datasets whose object ids equal their structure ids. Further tests cover unknown identifiers,
 * parts that form a cycle, and the oldest JSON form, which needs an identifier map.
 */
#include "termdb/cMorphidexStateModelState.h"

#include "termdb/StructureIdentifierMap.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cRelationship.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cErrorProducer.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using zemMorphidex::cMorphidexStateModel;
using zemMorphidex::cMorphidexStateModelState;
using zemMorphidex::RelationshipType;
using SavedStates = std::map<std::uint16_t, std::uint8_t>;

// Structures of the built-in anatomy: the brain, the left limbic lobe with
// its six regions, the vermis with its eight lobules.
constexpr std::uint16_t savedBrain = 3321;
constexpr std::uint16_t savedLimbicLeft = 412;
constexpr std::uint16_t savedVermis = 3322;
// The six left limbic regions have the even ids 268 to 278, and the eight vermis lobules run from
// 346 to 353.
constexpr std::uint16_t savedCingulateLeft = 268;
constexpr std::uint16_t savedVermisFirst = 346;
constexpr std::uint16_t savedVermisSecond = 347;

// Records shown to the test: every reported error, suppressed ones too.
class cSavedErrorLog {
public:
    // The switch for suppressed errors is shared by all producers, and the destructor sets it to
    // false rather than to its earlier value, so the lifetimes of two logs must not overlap. The
    // log keeps a reference, so declare it after the producer it listens to.
    explicit cSavedErrorLog(zemCore::cErrorProducer& producer) : mProducer(producer) {
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        mProducer.errorEvent.addListener(7, [this](std::shared_ptr<zemCore::cError> error) {
            EXPECT_EQ(error->severity(), 2);
            messages.push_back(error->message().toStdString());
        });
    }
    ~cSavedErrorLog() {
        // The listener captures this, so it has to be gone before the messages are destroyed.
        mProducer.errorEvent.removeListener(7);
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
    }
    std::vector<std::string> messages;

private:
    zemCore::cErrorProducer& mProducer;
};

class cMorphidexStateModelStateTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument);
        ASSERT_NE(database, nullptr);
        for (const auto& structure : database->getStructures()) {
            // Keeps the structures below 3000 that hold no parts. The left limbic lobe, 412, is
            // below 3000 too but is left out because it holds six regions.
            if (structure->getIdentifier() < 3000 && !structure->getRelationship(RelationshipType::PartOf))
                regions.push_back(structure->getIdentifier());
        }
        // Later expectations rely on this number, such as the count of added objects after
        // everything was hidden.
        ASSERT_EQ(regions.size(), 116u);
    }

    // A dataset of the atlas regions (object id = structure id) and the
    // further structures given, every object added and hidden.
    std::shared_ptr<cMorphidexStateModel> makeModel(const std::vector<std::uint16_t>& ownObjects = {}) const {
        // Each call gives a separate model and object model over the same database, so a state
        // captured from one can be applied to another that is untouched.
        auto model = std::make_shared<cMorphidexStateModel>();
        model->setMorphidex(database);
        model->setObjectStateModel(std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>());
        std::map<std::uint16_t, std::uint16_t> map;
        for (const std::uint16_t id : regions) map[id] = id;
        // A parent such as 412 has no object unless it is listed here; without one, its state has
        // to be derived from its parts.
        for (const std::uint16_t id : ownObjects) map[id] = id;
        model->setStructureIdMap(map);
        for (const auto& [structure, object] : map) model->getObjectStateModel()->setAdded(object, true);
        return model;
    }

    // Writes whole bytes, so the added bit must be part of each value: 3 for shown, 7 for
    // highlighted, 11 for pinned. Objects not named keep what they have.
    static void setSavedStates(cMorphidexStateModel& model, const SavedStates& states) {
        for (const auto& [id, flags] : states) model.getObjectStateModel()->setState(id, flags);
    }

    static int countRecords(cMorphidexStateModel& model, const std::function<void()>& action) {
        int records = 0;
        // The listener refers to a local variable, so it is removed before the function returns.
        // While the action runs, key 3 on this event belongs to the counter.
        model.getObjectStateModel()->stateChanged.addListener(
            3, [&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++records; });
        action();
        model.getObjectStateModel()->stateChanged.removeListener(3);
        return records;
    }

    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::vector<std::uint16_t> regions;
};

// A missing key reads as an empty array in json11, so the result is then an empty list and not an
// error.
std::vector<int> savedList(const json11::Json& anatomy, const char* key) {
    std::vector<int> ids;
    for (const json11::Json& id : anatomy[key].array_items()) ids.push_back(id.int_value());
    return ids;
}

bool isSavedIn(const json11::Json& anatomy, const char* key, int id) {
    const std::vector<int> ids = savedList(anatomy, key);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST_F(cMorphidexStateModelStateTest, CapturesCompactlyAndAppliesBack) {
    struct sSavedCase {
        const char* what;
        // Structures that get an object of their own besides the regions, which lets a parent have
        // a state that differs from its parts.
        std::vector<std::uint16_t> ownObjects;
        SavedStates states;  // the rest stays added and hidden
        std::vector<std::pair<const char*, std::uint16_t>> recorded;
        std::vector<std::uint16_t> unrecorded;
        const char* json;  // the whole "anatomy" object where it is short
    };
    // In the second case 412 is recorded as visible and its parts with state 3 need no entry; only
    // 268, with 7, is listed. In the third case the vermis has no object and takes the highest
    // state below it, 7, so lobule 346 is covered and 347, with 3, has to be listed.
    std::vector<sSavedCase> cases = {
        {"everything hidden", {}, {}, {}, {}, "{}"},
        {"a shown parent with one highlighted child",
         {savedBrain, savedLimbicLeft},
         {{savedBrain, 1}, {savedLimbicLeft, 3}, {268, 7}, {270, 3}, {272, 3}, {274, 3}, {276, 3}, {278, 3}},
         {{"visible", savedLimbicLeft}, {"highlighted", savedCingulateLeft}},
         {270, 272, 274, 276, 278},
         nullptr},
        {"a parent without an object above children 7 and 3",
         {savedBrain},
         {{savedBrain, 3}, {346, 7}, {347, 3}, {348, 3}, {349, 3}, {350, 3}, {351, 3}, {352, 3}, {353, 3}},
         {{"highlighted", savedVermis}, {"visible", savedVermisSecond}},
         {savedVermisFirst},
         nullptr},
        // The root's state is what its subtree holds at most, so the pinned
        // lobe goes on record at the top and the hidden rest below it.
        {"a uniform subtree once at its top", {}, {{268, 11}, {270, 11}, {272, 11}, {274, 11}, {276, 11}, {278, 11}},
         {{"pinned", 3320}, {"visible", 3320}, {"hidden", 404}, {"hidden", 401}},
         {savedLimbicLeft, 268, 270},
         nullptr},
    };
    // Every region shown: the top of the part-of tree says it all.
    SavedStates allShown;
    // Added after the table because it needs the region list found at run time.
    for (const std::uint16_t id : regions) allShown[id] = 3;
    cases.push_back({"everything shown", {}, allShown, {{"visible", 3320}}, {savedBrain}, R"({"visible": [3320]})"});

    for (const sSavedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = makeModel(c.ownObjects);
        setSavedStates(*model, c.states);
        cMorphidexStateModelState saved;
        saved.capture(model);
        const json11::Json anatomy = saved.toJson();
        SCOPED_TRACE(anatomy.dump());
        for (const auto& [key, id] : c.recorded) EXPECT_TRUE(isSavedIn(anatomy, key, id)) << key << " " << id;
        for (const std::uint16_t id : c.unrecorded) {
            for (const char* key : {"visible", "highlighted", "hidden", "pinned"})
                EXPECT_FALSE(isSavedIn(anatomy, key, id)) << key << " " << id;
        }
        // Where json is null, only the entries listed as recorded and unrecorded are checked.
        if (c.json) {
            EXPECT_EQ(anatomy.dump(), zemTest::parseTestJson(c.json).dump());
        }

        // The target starts with the same objects, all added and hidden. Applying a state that
        // hides everything therefore changes nothing and raises no record; the other cases raise
        // exactly one for all their objects.
        const auto fresh = makeModel(c.ownObjects);
        EXPECT_EQ(countRecords(*fresh, [&] { saved.apply(fresh); }), c.states.empty() ? 0 : 1);
        for (const auto& [id, flags] : c.states) EXPECT_EQ(fresh->getObjectStateModel()->getState(id), flags) << id;
    }
}

TEST_F(cMorphidexStateModelStateTest, RandomStatesSurviveCaptureAndApply) {
    std::mt19937 random(72);
    // The five bytes an added object is given here: hidden, shown, highlighted, pinned, and pinned
    // with highlight.
    const std::uint8_t normal[] = {1, 3, 7, 11, 15};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const auto model = makeModel();
        SavedStates states;
        // Mostly a few values per round, so that uniform subtrees occur.
        std::uniform_int_distribution<int> pick(0, round % 2 == 0 ? 1 : 4);
        // Even rounds choose between 1 and 3 only, odd rounds among all five values. The standard
        // leaves the distribution's exact results to the library, so the checks compare with the
        // stored states and never with fixed numbers.
        for (const std::uint16_t id : regions) states[id] = normal[pick(random)];
        setSavedStates(*model, states);
        cMorphidexStateModelState saved;
        saved.capture(model);

        const auto fresh = makeModel();
        // One region starts out pinned and highlighted, so applying must replace existing states
        // and not merely add bits to them.
        fresh->getObjectStateModel()->setState(regions.front(), 15);
        EXPECT_EQ(countRecords(*fresh, [&] { saved.apply(fresh); }), 1);
        for (const auto& [id, flags] : states) ASSERT_EQ(fresh->getObjectStateModel()->getState(id), flags) << id;
        cMorphidexStateModelState again;
        // Capturing the restored model must give the same text again, so the order and choice of
        // entries depend on the states alone.
        again.capture(fresh);
        EXPECT_EQ(again.toJson().dump(), saved.toJson().dump());
    }
}

TEST_F(cMorphidexStateModelStateTest, ApplyWritesOnlyPresentStructures) {
    cMorphidexStateModelState saved;
    // The vermis has no object of its own: its saved state passes down.
    saved.fromJson(zemTest::parseTestJson(R"({"highlighted": [3322], "visible": [268]})"));
    const auto model = makeModel();
    // Two regions start out shown: 346 lies in the saved vermis and must rise to 7, while 270 is
    // not in the saved state and must fall back to 1.
    setSavedStates(*model, {{270, 3}, {346, 3}});
    EXPECT_EQ(countRecords(*model, [&] { saved.apply(model); }), 1);
    for (std::uint16_t id = 346; id <= 353; ++id) EXPECT_EQ(model->getObjectStateModel()->getState(id), 7) << id;
    EXPECT_EQ(model->getObjectStateModel()->getState(268), 3);
    EXPECT_EQ(model->getObjectStateModel()->getState(270), 1);
    // A structure without an object passes its state on but gets no object itself, so its byte
    // stays 0, without even the added bit.
    EXPECT_EQ(model->getObjectStateModel()->getState(savedVermis), 0);

    // An empty state hides every present object, in one record.
    EXPECT_EQ(countRecords(*model, [&] { cMorphidexStateModelState().apply(model); }), 1);
    // Hiding clears the visible bit and leaves the added bit: no object is visible, yet all 116
    // regions are still there.
    EXPECT_EQ(model->getObjectStateModel()->countWithState(zemMorphidex::ObjectStateBit::Visible), 0u);
    EXPECT_EQ(model->getObjectStateModel()->countWithState(zemMorphidex::ObjectStateBit::Added), 116u);
    // Nothing to apply to.
    cMorphidexStateModelState().apply(nullptr);
    // Neither a null model nor one without a database and an object model gives apply anything to
    // write, and both calls must return quietly.
    cMorphidexStateModelState().apply(std::make_shared<cMorphidexStateModel>());
}

TEST_F(cMorphidexStateModelStateTest, RaisedParentKeepsItsPin) {
    cMorphidexStateModelState saved;
    saved.fromJson(zemTest::parseTestJson(
        R"({"pinned": [412], "visible": [412], "highlighted": [268, 270, 272, 274, 276, 278]})"));
    const auto model = makeModel({savedLimbicLeft});
    saved.apply(model);
    // The lobe is saved as visible and pinned, and its six highlighted parts raise it to
    // highlighted as well: 1 + 2 + 4 + 8 = 15. The parts have entries of their own and end at 7,
    // without the parent's pin.
    EXPECT_EQ(model->getObjectStateModel()->getState(savedLimbicLeft), 15);
    EXPECT_EQ(model->getObjectStateModel()->getState(268), 7);
}

TEST_F(cMorphidexStateModelStateTest, SavedIdsBeyondTheTableAreSkipped) {
    cMorphidexStateModelState saved;
    // The valid id stands between two that are too high, so the test also shows that reading goes
    // on after a skipped one.
    saved.fromJson(zemTest::parseTestJson(R"({"visible": [15000, 268, 65535]})"));
    // Listening starts after the JSON was read, so the two messages come from apply.
    const cSavedErrorLog log(saved);
    const auto model = makeModel();
    saved.apply(model);
    EXPECT_EQ(model->getObjectStateModel()->getState(268), 3);
    EXPECT_EQ(log.messages, (std::vector<std::string>{
                                "Saved structure id 15000 is beyond the highest structure id 14999 and skipped",
                                "Saved structure id 65535 is beyond the highest structure id 14999 and skipped"}));
}

TEST_F(cMorphidexStateModelStateTest, CyclicPartsEndTheWalks) {
    // 1 holds 2, and 2 and 3 hold each other.
    auto cyclic = zemMorphidex::cMorphidex::create(
        zemTest::parseTestJson(R"([{"id": 1, "name": "Top"}, {"id": 2, "name": "A"}, {"id": 3, "name": "B"}])"));
    cyclic->loadRelationships(zemTest::parseTestJson(
        R"({"relationship": "part-of", "relationships": [{"id": 1, "parts": [2]}, {"id": 2, "parts": [3]},
            {"id": 3, "parts": [2]}]})"));
    auto model = std::make_shared<cMorphidexStateModel>();
    model->setMorphidex(cyclic);
    model->setObjectStateModel(std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>());
    // Structure 1 has no object, so its state can come only from a walk down into the cycle.
    model->setStructureIdMap({{2, 2}, {3, 3}});
    setSavedStates(*model, {{2, 3}, {3, 7}});
    cMorphidexStateModelState saved;
    saved.capture(model);
    // Structure 1 takes the highest state below it, 7, and is listed as highlighted. Structure 2
    // has 3 and differs, so it is listed as visible; structure 3 appears with its own 7. The walk
    // must visit 2 and 3 without going round for ever.
    EXPECT_EQ(saved.toJson().dump(), zemTest::parseTestJson(R"({"highlighted": [1, 3], "visible": [2]})").dump());
    // Hides both objects so that apply has to restore them by its own walk over the same cycle.
    model->getObjectStateModel()->setAllVisible(false);
    saved.apply(model);
    EXPECT_EQ(model->getObjectStateModel()->getState(2), 3);
    EXPECT_EQ(model->getObjectStateModel()->getState(3), 7);
}

TEST(cMorphidexStateModelStateJsonTest, RoundTripsTheCurrentForm) {
    // Each pair holds the text read and the text written back. Repeated ids are kept as they are.
    // In the malformed case a list that is not an array is dropped, 65537 wraps to 1 in 16 bits,
    // "x" becomes 0, 2.5 becomes 2, and the key "abc" becomes 0.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"visible": [5, 6]})", R"({"visible": [5, 6]})"},
        {R"({"visible": [5, 5], "highlighted": [7], "hidden": [1], "pinned": [7], "identifiedPins": [3, 2],
            "transforms": {"12": {"translation": [1, 2, 3], "rotation": [0, 0, 0.5, 0.5]}}})",
         R"({"visible": [5, 5], "highlighted": [7], "hidden": [1], "pinned": [7], "identifiedPins": [3, 2],
            "transforms": {"12": {"translation": [1, 2, 3], "rotation": [0, 0, 0.5, 0.5]}}})"},
        {R"({"visible": "5", "hidden": [65537, "x", 2.5], "transforms": {"abc": {"translation": {"x": 1}}}})",
         // A missing rotation leaves the new entry's identity.
         R"({"hidden": [1, 0, 2], "transforms": {"0": {"translation": [1, 0, 0], "rotation": [0, 0, 0, 1]}}})"},
        {"[]", "{}"},
    };
    for (const auto& [read, written] : cases) {
        SCOPED_TRACE(read);
        cMorphidexStateModelState state;
        state.fromJson(zemTest::parseTestJson(read));
        EXPECT_EQ(state.toJson().dump(), zemTest::parseTestJson(written).dump());
        // A copy must carry all parts of the state, including pins and transforms, so it has to
        // write the same text.
        const cMorphidexStateModelState copy = state;
        EXPECT_EQ(copy.toJson().dump(), state.toJson().dump());
    }
    cMorphidexStateModelState state;
    state.fromJson(zemTest::parseTestJson(R"({"transforms": {"12": {"translation": [1, 2, 3]}}})"));
    // Reads a value through the accessor, since the text comparisons above would not notice a
    // component that is swapped both on reading and on writing.
    EXPECT_EQ(state.getTransforms().at(12).getTranslation().z, 3.0f);
}

TEST_F(cMorphidexStateModelStateTest, ReadsTheOldestFormThroughTheMap) {
    zemMorphidex::StructureIdentifierMap map = zemMorphidex::readStructureIdentifierMap();
    // Maps an old identifier to a structure that the database does not have, which triggers the
    // error checked at the end.
    map.emplace(1999, 14000);
    // Old identifier 1 becomes 238 on the left and 239 on the right, and "unilateral" yields both.
    // In the hidden lists the left entry 240 comes first although "right" is written first; then
    // 241 and 239 follow in their written order. Plain arrays do not belong to this form and give
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"visible": {"left": [1]}})", R"({"visible": [238]})"},
        {R"({"visible": {"unilateral": [1]}})", R"({"visible": [238, 239]})"},
        {R"({"visible": {"right": [1]}})", R"({"visible": [239]})"},
        {R"({"highlighted": {"unilateral": [109, 5]}, "hidden": {"right": [2, 1], "left": [2]}})",
         R"({"highlighted": [346], "hidden": [240, 241, 239]})"},
        {R"({"visible": [1], "pinned": [238]})", "{}"},
    };
    for (const auto& [read, expected] : cases) {
        SCOPED_TRACE(read);
        cMorphidexStateModelState state;
        // This pin is missing from the expected texts, so reading has to replace the earlier
        // contents instead of adding to them.
        state.getIdentifiedPins().push_back(4);
        state.fromJsonVersion1(zemTest::parseTestJson(read), database, map);
        EXPECT_EQ(state.toJson().dump(), zemTest::parseTestJson(expected).dump());
    }

    cMorphidexStateModelState state;
    const cSavedErrorLog log(state);
    // The unknown identifier comes first, so the expected 238 and 239 show that it is reported and
    // skipped while the rest of the list is still read.
    state.fromJsonVersion1(zemTest::parseTestJson(R"({"visible": {"unilateral": [1999, 1]}})"), database, map);
    EXPECT_EQ(state.toJson().dump(), zemTest::parseTestJson(R"({"visible": [238, 239]})").dump());
    EXPECT_EQ(log.messages,
              std::vector<std::string>{"Structure identifier 14000 not found in structure id map (v1 structure: 1999)"});
}

}  // namespace
