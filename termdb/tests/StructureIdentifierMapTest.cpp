/*
 * Checks the multimap from one 16-bit identifier to several others, as read from the built-in data
 * and as parsed from small JSON texts, including keys that hold no usable number.
 */
#include "termdb/StructureIdentifierMap.h"

#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cExceptionBase.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using IdentifierPairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// Flattens the map in iteration order, duplicates included, so that order can be compared as well.
IdentifierPairs identifierPairs(const zemMorphidex::StructureIdentifierMap& map) {
    return IdentifierPairs(map.begin(), map.end());
}

class cStructureIdentifierMapTest : public zemTest::cLocaleFixture {};

TEST_F(cStructureIdentifierMapTest, BuiltInMapSplitsPairedStructures) {
    setCurrentCode(u"ja");
    const zemMorphidex::StructureIdentifierMap map = zemMorphidex::readStructureIdentifierMap();
    const auto [first, last] = map.equal_range(1);
    EXPECT_EQ(IdentifierPairs(first, last), (IdentifierPairs{{1, 238}, {1, 239}}));
    EXPECT_EQ(map.count(109), 1u);
    EXPECT_EQ(map.count(2101), 0u);
}

TEST_F(cStructureIdentifierMapTest, ReadsEntriesInFileOrder) {
    // Keys are read as stoi reads them and cut to 16 bits: " 7x" gives 7 and 65537 gives 1. Values
    // are cut too, so 65538 becomes 2, while "a" gives 0 and 2.9 gives 2. Keys come out ascending,
    // but the values of a key keep their list order and repeats; a value that is no list, as under
    // "9", adds nothing.
    const std::pair<const char*, IdentifierPairs> cases[] = {
        {"null", {}},
        {"[[1, 2]]", {}},
        {R"({"18": [1060, 1059, 1060], " 7x": [3], "65537": [65538, "a", 2.9], "9": 4, "-1": []})",
         {{1, 2}, {1, 0}, {1, 2}, {7, 3}, {18, 1060}, {18, 1059}, {18, 1060}}},
    };
    for (const auto& [document, expected] : cases) {
        SCOPED_TRACE(document);
        EXPECT_EQ(identifierPairs(zemMorphidex::structureIdentifierMapFromJson(zemTest::parseTestJson(document))),
                  expected);
    }
}

TEST_F(cStructureIdentifierMapTest, KeyThatIsNoNumberFails) {
    // One bad key fails the whole read, even beside the valid "1"; 99999999999 does not fit a
    // 32-bit int.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"1": [238], "left": [2]})", "invalid stoi argument (\"left\")"},
        {R"({"99999999999": [2]})", "stoi argument out of range (\"99999999999\")"},
    };
    for (const auto& [document, message] : cases) {
        SCOPED_TRACE(document);
        try {
            zemMorphidex::structureIdentifierMapFromJson(zemTest::parseTestJson(document));
            ADD_FAILURE() << "read";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message.toStdString(), message);
        }
    }
}

}  // namespace
