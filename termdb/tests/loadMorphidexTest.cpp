/*
 * Checks how the structure database is loaded from JSON documents that a callback supplies by
 * name. The fixture's callback hands out the test data except where a test puts another document
 * in its place, so a test can remove or spoil one and leave the rest intact. The current language
 * code has to be set before a load, since it decides which terms are read. Failures arrive as
 * exceptions, which the fixture turns into message text for comparison.
 */
#include "termdb/loadMorphidex.h"

#include "termdb/cMorphidex.h"
#include "termdb/cRelationship.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cExceptionBase.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/text/SideWords.h"
#include "core/text/languageFromCode.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using zemCore::cString;
using zemMorphidex::RelationshipType;

class cLoadMorphidexTest : public zemTest::cLocaleFixture {
protected:
    // The test database with some documents replaced (null: missing).
    static zemMorphidex::MorphidexDocumentSource replacing(std::map<std::string, json11::Json> replaced) {
        // The map is captured by value, since the returned function outlives this call. A null
        // entry is returned as found and counts as a missing document; only names absent from the
        // map fall back to the test data.
        return [replaced](const cString& name) {
            const auto found = replaced.find(name.toStdString());
            if (found != replaced.end())
                return found->second;
            return zemTest::readTestMorphidexDocument(LUMIVOR_TEST_DATA, name);
        };
    }

    // Turns the outcome of a load into text for a plain comparison. Only failures derived from
    // cExceptionBase are caught; another exception would leave the helper and fail the test
    // through gtest.
    static cString loadFailure(const zemMorphidex::MorphidexDocumentSource& documents) {
        try {
            zemMorphidex::loadMorphidex(documents);
        } catch (const zemCore::cExceptionBase& failure) {
            return failure.message;
        }
        return cString(u"(loaded)");
    }
};

TEST_F(cLoadMorphidexTest, LoadsEveryDocumentInEnglish) {
    setCurrentCode(u"en");
    std::vector<std::string> asked;
    const auto database = zemMorphidex::loadMorphidex([&](const cString& name) {
        asked.push_back(name.toStdString());
        return zemTest::readTestMorphidexDocument(LUMIVOR_TEST_DATA, name);
    });
    ASSERT_NE(database, nullptr);
    // The whole list is compared, so the order and number of requests count. For English no terms
    // document is asked for, while the optional layer.json is.
    EXPECT_EQ(asked, (std::vector<std::string>{"morphidex.json", "part-of.json", "branch.json", "regional.json",
                                               "systemic.json", "tissue.json", "group.json", "layer.json"}));
    EXPECT_EQ(database->getStructures().size(), 35u);
    EXPECT_EQ(database->getStructure(300)->getSide(), 0);
    EXPECT_TRUE(database->getStructure(13)->getName(zemCore::languageJapanese).isEmpty());
    // The optional layers are missing, and their index exists all the same.
    const auto layers = database->getRelationshipIndex(RelationshipType::Layer, false);
    ASSERT_NE(layers, nullptr);
    EXPECT_FALSE(layers->hasParent(database->getStructure(13)));
}

TEST_F(cLoadMorphidexTest, LoadsTheTermsOfTheInterfaceLanguage) {
    struct sTermsCase {
        const char16_t* code;
        std::int32_t language;
        const char16_t* brachialis;
    };
    const sTermsCase cases[] = {
        {u"ja", zemCore::languageJapanese, u"上腕筋"},
        {u"pt-BR", zemCore::languagePortugueseBrazil, u"Braquial"},
        {u"zh-Hans", zemCore::languageChineseSimplified, u"肱肌"},
        {u"es-MX", zemCore::languageSpanishMexico, u"Braquial"},
    };
    for (const sTermsCase& c : cases) {
        SCOPED_TRACE(cString(c.code).toStdString());
        setCurrentCode(c.code);
        const auto database = zemTest::loadTestMorphidex();
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->getStructure(13)->getName(c.language), cString(c.brachialis));
        // A missing term stays empty and is not filled from the other kind: 13 has a name but no
        // short name, 5 has the short name IV but no name.
        EXPECT_TRUE(database->getStructure(13)->getShortName(c.language).isEmpty());
        EXPECT_TRUE(database->getStructure(5)->getName(c.language).isEmpty());
        EXPECT_EQ(database->getStructure(5)->getShortName(c.language), cString(u"IV"));
        // Only the interface language's terms are loaded, so another language must be empty:
        // Mexican Spanish in the Japanese case, Japanese in the others.
        EXPECT_TRUE(database->getStructure(13)->getName(zemCore::languageJapanese == c.language
                                                            ? zemCore::languageSpanishMexico
                                                            : zemCore::languageJapanese)
                        .isEmpty());
    }
    // The Mexican Spanish side words come from the string tables.
    EXPECT_EQ(zemCore::leftSideWord().getText(zemCore::languageSpanishMexico), cString(u"Izquierda"));
    EXPECT_EQ(zemCore::rightSideWord().getText(zemCore::languageSpanishMexico), cString(u"Derecha"));
    EXPECT_EQ(zemCore::leftSideWord().getText(zemCore::languageEnglish), cString(u"Left"));
}

TEST_F(cLoadMorphidexTest, RequiredDocumentsMustBeThere) {
    setCurrentCode(u"en");
    for (const char* name : {"morphidex.json", "part-of.json", "branch.json", "regional.json", "systemic.json",
                             "tissue.json", "group.json"}) {
        SCOPED_TRACE(name);
        // One document is missing per round and the others are intact, so the message must name
        // exactly that one.
        EXPECT_EQ(loadFailure(replacing({{name, json11::Json()}})),
                  cString("Required morphidex file not found (") + name + ")");
    }
    // Optional: the layers and the terms of the interface language.
    setCurrentCode(u"es-MX");
    EXPECT_EQ(loadFailure(replacing({{"layer.json", json11::Json()}, {"MorphidexTerms.json", json11::Json()}})),
              cString(u"(loaded)"));
}

TEST_F(cLoadMorphidexTest, FailuresNameTheirDocument) {
    setCurrentCode(u"en");
    // The first case fails because part-of.json has already given structure 1 its parts when
    // branch.json declares the same type. In the second, the unknown type is refused even though
    // its list is empty. In the layer case 13 exists, and 20000 is reported as non-existent
    // although it also lies above the highest relatable identifier.
    const struct {
        const char* name;
        const char* document;
        const char16_t* message;
    } cases[] = {
        {"branch.json", R"({"relationship": "part-of", "relationships": [{"id": 1, "parts": [2]}]})",
         u"branch.json: Relationship with type part-of already exists in structure Human Body (id: 1)"},
        {"tissue.json", R"({"relationship": "tissues", "relationships": []})",
         u"tissue.json: Invalid Relationship Type: tissues"},
        {"layer.json", R"({"relationship": "layer", "relationships": [{"id": 60, "members": [13, 20000]}]})",
         u"layer.json: Relationship references non-existent child structure (id: 20000)"},
        {"group.json", R"({"relationship": "group", "relationships": [{"id": 60, "members": [77]}]})",
         u"group.json: Relationship references non-existent child structure (id: 77)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadFailure(replacing({{c.name, zemTest::parseTestJson(c.document)}})), cString(c.message));
    }
}

TEST_F(cLoadMorphidexTest, RelatedIdentifierBeyondTheWalksIsRefusedWithItsFile) {
    setCurrentCode(u"en");
    // 15000 is in the structure list, so the check for non-existent children passes and the limit
    // of 14999 is what stops it. The other required documents hold empty lists, since entries
    // naming structures outside this list of two would be failures of their own.
    const std::string structures = R"([{"id": 1, "name": "Body"}, {"id": 15000, "name": "Beyond"}])";
    const cString message = loadFailure(replacing(
        {{"morphidex.json", zemTest::parseTestJson(structures)},
         {"part-of.json", zemTest::parseTestJson(R"({"relationship": "part-of", "relationships": [{"id": 1, "parts": [15000]}]})")},
         {"branch.json", zemTest::parseTestJson(R"({"relationship": "branch", "relationships": []})")},
         {"regional.json", zemTest::parseTestJson(R"({"relationship": "regional", "relationships": []})")},
         {"systemic.json", zemTest::parseTestJson(R"({"relationship": "systemic", "relationships": []})")},
         {"tissue.json", zemTest::parseTestJson(R"({"relationship": "tissue", "relationships": []})")},
         {"group.json", zemTest::parseTestJson(R"({"relationship": "group", "relationships": []})")}}));
    EXPECT_EQ(message,
              cString(u"part-of.json: Relationship references child structure id 15000, beyond the highest relatable id 14999"));
}

}  // namespace
