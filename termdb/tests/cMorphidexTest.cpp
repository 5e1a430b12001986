/*
 * Tests how a database is filled from JSON documents and what it does with faulty ones. Structures
 * come first, then relationships and terms that refer to them by identifier. The kinds of fault
 * are treated differently: a reused structure identifier is reported through errorEvent and
 * loading goes on, a bad relationship throws, and terms that cannot be placed are skipped. The
 * last test covers the relationship indexes, which are built on demand and then kept.
 */
#include "termdb/cMorphidex.h"

#include "termdb/cRelationship.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cExceptionBase.h"
#include "core/text/languageFromCode.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemMorphidex::cMorphidex;
using zemMorphidex::RelationshipType;

// 14999 and 15000 lie on either side of the highest identifier a relationship may use. Both
// structures exist, so a refusal of 15000 comes from that limit and not from a failed lookup.
const char* const smallStructures = R"([
    {"id": 5, "name": "Metatarsal [IV]", "shortName": "IV", "side": "left"},
    {"id": 6, "name": "Metatarsal [V]"},
    {"id": 7, "name": "Cuboid"},
    {"id": 9, "name": "Navicular"},
    {"id": 14999, "name": "Last Relatable"},
    {"id": 15000, "name": "First Unrelatable"}
])";

// The result is empty both when the relationship is missing and when it has no children. Tests
// that care about the difference check getRelationship first. The parent itself must exist, as it
// is dereferenced unchecked.
std::vector<std::int32_t> childIds(const cMorphidex& database, std::uint16_t parent, RelationshipType type) {
    std::vector<std::int32_t> ids;
    const auto relationship = database.getStructure(parent)->getRelationship(type);
    if (relationship) {
        for (const auto& child : relationship->getChildList()) ids.push_back(child->getIdentifier());
    }
    return ids;
}

// Only a null document gives no database. Any other JSON value, even a number or a string, gives
// one without structures.
TEST(cMorphidexTest, CreateNeedsADocument) {
    EXPECT_EQ(cMorphidex::create(json11::Json()), nullptr);
    for (const char* text : {"{}", "7", "\"text\"", "[]"}) {
        SCOPED_TRACE(text);
        const auto database = cMorphidex::create(zemTest::parseTestJson(text));
        ASSERT_NE(database, nullptr);
        EXPECT_TRUE(database->getStructures().empty());
    }
}

TEST(cMorphidexTest, ReusedIdentifierIsReportedOnceAndKeepsTheFirst) {
    // Starts from an empty array so that the listener is in place before the structures are
    // loaded. Reports raised inside create would come too early to be heard.
    const auto database = cMorphidex::create(json11::Json::array{});
    std::vector<std::string> reports;
    database->errorEvent.addListener(1, [&](std::shared_ptr<zemCore::cError> error) {
        EXPECT_EQ(error->severity(), 2);
        EXPECT_FALSE(error->isSuppressed());
        reports.push_back(error->message().toStdString());
    });
    database->loadStructures(zemTest::parseTestJson(
        R"([{"id": 9, "name": "First"}, {"id": 0, "name": "Zero"}, {"id": 9, "name": "Second"}, {"name": "No id"}])"));
    EXPECT_EQ(reports, std::vector<std::string>{"Structure Identifier reused: 9"});
    // All four records stay in the list, the second 9 among them, but a lookup of 9 gives the
    // first. The records with identifier 0 and with none are listed too, cannot be found by
    // identifier and are not reported as reused.
    ASSERT_EQ(database->getStructures().size(), 4u);
    EXPECT_EQ(database->getStructure(9)->getName(zemCore::languageEnglish), cString(u"First"));
    EXPECT_EQ(database->getStructure(0), nullptr);
    EXPECT_EQ(database->getStructure(10), nullptr);
    // The list keeps the order of the document, so index 1 is the record with identifier 0.
    EXPECT_EQ(database->getStructures()[1]->getName(zemCore::languageEnglish), cString(u"Zero"));
}

struct sRelationshipFailure {
    const char* document;
    const char16_t* message;
};

// The messages also show how identifiers are read. A relationship without an id is treated as id
// 0, which no lookup finds, and the limit of 14999 applies to parents and children alike.
TEST(cMorphidexTest, RelationshipDocumentFaultsThrowTheirMessages) {
    const sRelationshipFailure cases[] = {
        {R"({"relationship": "parts", "relationships": []})", u"Invalid Relationship Type: parts"},
        {R"({"relationship": "", "relationships": []})", u"Invalid Relationship Type: "},
        {R"({"relationship": "part-of", "relationships": [{"id": 8, "parts": [5]}]})",
         u"Relationship references non-existent parent structure (id: 8)"},
        {R"({"relationship": "part-of", "relationships": [{"parts": [5]}]})",
         u"Relationship references non-existent parent structure (id: 0)"},
        {R"({"relationship": "part-of", "relationships": [{"id": 5, "parts": [6, 8]}]})",
         u"Relationship references non-existent child structure (id: 8)"},
        {R"({"relationship": "part-of", "relationships": [{"id": 5, "parts": [6]}, {"id": 5, "parts": [7]}]})",
         u"Relationship with type part-of already exists in structure Metatarsal [IV] (id: 5)"},
        {R"({"relationship": "part-of", "relationships": [{"id": 5, "parts": [15000]}]})",
         u"Relationship references child structure id 15000, beyond the highest relatable id 14999"},
        {R"({"relationship": "group", "relationships": [{"id": 15000, "members": [5]}]})",
         u"Relationship references parent structure id 15000, beyond the highest relatable id 14999"},
    };
    for (const sRelationshipFailure& c : cases) {
        SCOPED_TRACE(c.document);
        // Each case loads into a database of its own. A second part-of on the same structure is a
        // fault in itself, so leftovers from an earlier case could replace the expected message.
        const auto database = cMorphidex::create(zemTest::parseTestJson(smallStructures));
        const json11::Json document = zemTest::parseTestJson(c.document);
        try {
            database->loadRelationships(document);
            // Reached only when the load did not throw. Without it, a fault that is silently
            // accepted would pass the test.
            ADD_FAILURE() << "no failure";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message, cString(c.message));
        }
    }
}

TEST(cMorphidexTest, ReadsRelationshipDocuments) {
    const auto database = cMorphidex::create(zemTest::parseTestJson(smallStructures));
    database->loadRelationships(json11::Json());
    // A document without the relationship key is skipped as a whole, so its unknown id 99 does no
    // harm. An empty string under that key is a fault, as the test above shows.
    database->loadRelationships(zemTest::parseTestJson(R"({"relationships": [{"id": 99}]})"));
    EXPECT_TRUE(database->getStructure(5)->getRelationships().empty());

    // The repeated child 7 is entered once, giving 7 and 9. For structure 6 the parts are a number
    // instead of an array, which creates the relationship but gives it no children. 65541 is cut
    // to 16 bits before the limit is checked, or it would be refused as beyond 14999.
    database->loadRelationships(zemTest::parseTestJson(
        R"({"relationship": "part-of", "relationships": [{"id": 5, "parts": [7, 7, 9]}, {"id": 6, "parts": 7},
            {"id": 14999, "parts": [65541]}]})"));
    EXPECT_EQ(childIds(*database, 5, RelationshipType::PartOf), (std::vector<std::int32_t>{7, 9}));
    // An empty list from childIds would not prove that the relationship exists, hence this check
    // before it.
    ASSERT_NE(database->getStructure(6)->getRelationship(RelationshipType::PartOf), nullptr);
    EXPECT_TRUE(childIds(*database, 6, RelationshipType::PartOf).empty());
    // 65541 has the low 16 bits of 5.
    EXPECT_EQ(childIds(*database, 14999, RelationshipType::PartOf), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(database->getStructure(5)->getRelationship(RelationshipType::PartOf)->getParent(),
              database->getStructure(5));

    // Children listed under another key than the type's give no children.
    database->loadRelationships(
        zemTest::parseTestJson(R"({"relationship": "branch", "relationships": [{"id": 5, "parts": [6]}]})"));
    ASSERT_NE(database->getStructure(5)->getRelationship(RelationshipType::Branch), nullptr);
    EXPECT_TRUE(childIds(*database, 5, RelationshipType::Branch).empty());

    // Layers list their members under the key groups use.
    database->loadRelationships(
        zemTest::parseTestJson(R"({"relationship": "layer", "relationships": [{"id": 9, "members": [6, 7]}]})"));
    EXPECT_EQ(childIds(*database, 9, RelationshipType::Layer), (std::vector<std::int32_t>{6, 7}));
}

TEST(cMorphidexTest, ReadsTermsOfKnownLanguagesAndStructures) {
    const auto database = cMorphidex::create(zemTest::parseTestJson(smallStructures));
    // Each entry shows a different rule. A short name alone leaves the name empty, 65542 - 65536 =
    // 6 names structure 6, the unknown structure 8 is passed over, and a name that is not a string
    // is ignored.
    database->loadTerms(zemTest::parseTestJson(
        R"({"language": "ja", "terms": [{"id": 5, "shortName": "IV"}, {"id": 65542, "name": "中足骨"},
            {"id": 8, "name": "ない"}, {"id": 7, "name": 3}]})"));
    const auto metatarsal = database->getStructure(5);
    EXPECT_TRUE(metatarsal->getName(zemCore::languageJapanese).isEmpty());
    EXPECT_EQ(metatarsal->getShortName(zemCore::languageJapanese), cString(u"IV"));
    EXPECT_EQ(database->getStructure(6)->getName(zemCore::languageJapanese), cString(u"中足骨"));
    EXPECT_TRUE(database->getStructure(7)->getName(zemCore::languageJapanese).isEmpty());

    // A second file of the language overwrites what it names only.
    database->loadTerms(zemTest::parseTestJson(R"({"language": "ja", "terms": [{"id": 5, "name": "第4中足骨"}]})"));
    EXPECT_EQ(metatarsal->getName(zemCore::languageJapanese), cString(u"第4中足骨"));
    EXPECT_EQ(metatarsal->getShortName(zemCore::languageJapanese), cString(u"IV"));

    // These documents change nothing and raise no error: a language that is not known, a code in
    // the wrong case, no language at all, terms that are not an array, and null.
    for (const char* ignored : {R"({"language": "fr", "terms": [{"id": 9, "name": "Naviculaire"}]})",
                                R"({"language": "JA", "terms": [{"id": 9, "name": "x"}]})",
                                R"({"terms": [{"id": 9, "name": "x"}]})", R"({"language": "es-MX", "terms": 5})",
                                "null"}) {
        SCOPED_TRACE(ignored);
        database->loadTerms(zemTest::parseTestJson(ignored));
        // Looks at each language up to and including languageUnknown, so a name filed under the
        // wrong one would be noticed. English is left out because the structure document itself
        // supplies that name.
        for (std::int32_t language = 0; language <= zemCore::languageUnknown; ++language) {
            if (language != zemCore::languageEnglish) {
                EXPECT_TRUE(database->getStructure(9)->getName(language).isEmpty());
            }
        }
    }
}

// The second argument of getRelationshipIndex says whether a missing index may be built. None
// never gets an index, whether it is asked for here or through buildRelationshipIndex.
TEST(cMorphidexTest, IndexesAreBuiltOncePerType) {
    const auto database = cMorphidex::create(zemTest::parseTestJson(smallStructures));
    EXPECT_EQ(database->getRelationshipIndex(RelationshipType::None, true), nullptr);
    database->buildRelationshipIndex(RelationshipType::None);
    EXPECT_EQ(database->getRelationshipIndex(RelationshipType::None, false), nullptr);

    EXPECT_EQ(database->getRelationshipIndex(RelationshipType::BilateralCounterpart, false), nullptr);
    const auto built = database->getRelationshipIndex(RelationshipType::BilateralCounterpart, true);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getType(), RelationshipType::BilateralCounterpart);
    // No relationships have been loaded, yet the index exists and simply has no parents. Null
    // therefore means not built, not empty.
    EXPECT_FALSE(built->hasParent(database->getStructure(5)));
    EXPECT_EQ(database->getRelationshipIndex(RelationshipType::BilateralCounterpart, false), built);
    // Building again keeps the first index, so a pointer obtained earlier is still the one the
    // database hands out.
    database->buildRelationshipIndex(RelationshipType::BilateralCounterpart);
    EXPECT_EQ(database->getRelationshipIndex(RelationshipType::BilateralCounterpart, true), built);
}

}  // namespace
