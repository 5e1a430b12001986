/*
 * Tests a single structure: reading it from JSON, its names per language, its relationships, and
 * the text and order in which it is shown. Most tests build their structures from short JSON texts
 * through one helper, which fills in the English terms; other languages are added afterwards with
 * the setters. The formatting tests also need the interface language and the Japanese side words,
 * so they have a fixture of their own, while the rest run without one.
 */
#include "termdb/cStructure.h"

#include "termdb/StructureSide.h"
#include "termdb/cRelationship.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cExceptionBase.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/text/languageFromCode.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zemCore::cString;
using zemMorphidex::cStructure;

// Reads into a new structure, so whatever the text leaves out shows the default value. The name
// and short name are stored as the English ones.
std::shared_ptr<cStructure> structureFromJson(const std::string& text) {
    auto structure = std::make_shared<cStructure>();
    structure->readJson(zemTest::parseTestJson(text));
    return structure;
}

// Reading never fails on content: a missing key, a value of the wrong type or a document that is
// no object leaves the field at 0 or empty.
TEST(cStructureTest, ReadsStructureElements) {
    struct sReadCase {
        const char* json;
        // Holds the low 16 bits of the number in the document: 70000 - 65536 = 4464. The string
        // "9" is not converted and gives 0.
        std::uint16_t id;
        const char16_t* name;
        const char16_t* shortName;
        // 0 is no side, 1 left, 2 right. The words are matched with their case, so "Left" gives 0,
        // and so does a number.
        std::int32_t side;
    };
    const sReadCase cases[] = {
        {R"({"id": 5, "name": "Metatarsal [IV]", "shortName": "IV", "side": "left"})", 5, u"Metatarsal [IV]", u"IV", 1},
        {R"({"id": 70000, "name": "X"})", 4464, u"X", u"", 0},
        {R"({"id": 7, "name": "X", "side": "Left"})", 7, u"X", u"", 0},
        {R"({"id": 8, "side": "right"})", 8, u"", u"", 2},
        {R"({"id": "9", "name": 12, "shortName": null, "side": 1})", 0, u"", u"", 0},
        {R"({"name": "No id", "extra": true})", 0, u"No id", u"", 0},
        {R"([1, 2])", 0, u"", u"", 0},
    };
    for (const sReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        const auto structure = structureFromJson(c.json);
        EXPECT_EQ(structure->getIdentifier(), c.id);
        EXPECT_EQ(structure->getName(zemCore::languageEnglish), cString(c.name));
        EXPECT_EQ(structure->getShortName(zemCore::languageEnglish), cString(c.shortName));
        EXPECT_EQ(structure->getSide(), c.side);
    }
}

TEST(cStructureTest, NamesOfOtherLanguagesKeepTheOtherText) {
    cStructure structure;
    structure.setName(cString(u"Brachialis"), zemCore::languageEnglish);
    // Asking for a language without terms gives an empty text; getName does not fall back to
    // English.
    EXPECT_TRUE(structure.getName(zemCore::languageJapanese).isEmpty());

    // Name and short name of a language are set independently. The first creates the language's
    // terms with the other text empty, and the later setName must not clear the short name.
    structure.setShortName(cString(u"IV"), zemCore::languageJapanese);
    EXPECT_TRUE(structure.getName(zemCore::languageJapanese).isEmpty());
    EXPECT_EQ(structure.getShortName(zemCore::languageJapanese), cString(u"IV"));

    structure.setName(cString(u"上腕筋"), zemCore::languageJapanese);
    EXPECT_EQ(structure.getName(zemCore::languageJapanese), cString(u"上腕筋"));
    EXPECT_EQ(structure.getShortName(zemCore::languageJapanese), cString(u"IV"));

    // Adds the terms of one more language to a structure that already has some. The missing short
    // name reads as empty, and the English name is untouched.
    structure.readTerms(zemTest::parseTestJson(R"({"id": 1, "name": "Braquial"})"), zemCore::languageSpanishMexico);
    EXPECT_EQ(structure.getName(zemCore::languageSpanishMexico), cString(u"Braquial"));
    EXPECT_TRUE(structure.getShortName(zemCore::languageSpanishMexico).isEmpty());
    EXPECT_EQ(structure.getName(zemCore::languageEnglish), cString(u"Brachialis"));
    EXPECT_TRUE(structure.getName(zemCore::languageUnknown).isEmpty());
}

TEST(cStructureTest, NameWithSideKeepsTheEnglishWords) {
    EXPECT_EQ(structureFromJson(R"({"id": 13, "name": "Brachialis", "side": "left"})")->getNameWithSide(),
              cString(u"Brachialis - Left"));
    EXPECT_EQ(structureFromJson(R"({"id": 239, "name": "Kidney", "side": "right"})")->getNameWithSide(),
              cString(u"Kidney - Right"));
    EXPECT_EQ(structureFromJson(R"({"id": 1, "name": "Heart"})")->getNameWithSide(), cString(u"Heart"));
    // Without a name the side word is dropped as well, so no bare " - Left" is returned.
    EXPECT_TRUE(structureFromJson(R"({"id": 2, "side": "left"})")->getNameWithSide().isEmpty());
}

// A structure holds at most one relationship per type, which is what lets getRelationship return a
// single object. More children of a type belong in the existing relationship.
TEST(cStructureTest, SecondRelationshipOfOneTypeIsRefused) {
    auto parent = structureFromJson(R"({"id": 5, "name": "Metatarsal [IV]"})");
    // Null is ignored and leaves the list empty.
    parent->addRelationship(nullptr);
    EXPECT_TRUE(parent->getRelationships().empty());
    auto parts = std::make_shared<zemMorphidex::cRelationship>(zemMorphidex::RelationshipType::PartOf, parent);
    parent->addRelationship(parts);
    EXPECT_EQ(parent->getRelationship(zemMorphidex::RelationshipType::PartOf), parts);
    EXPECT_EQ(parent->getRelationship(zemMorphidex::RelationshipType::Branch), nullptr);
    try {
        // Refused because of its type alone: it is a different object from the first and has no
        // children yet.
        parent->addRelationship(
            std::make_shared<zemMorphidex::cRelationship>(zemMorphidex::RelationshipType::PartOf, parent));
        FAIL() << "a second part-of relationship was accepted";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message,
                  cString(u"Relationship with type part-of already exists in structure Metatarsal [IV] (id: 5)"));
    }
}

// Duplicates are recognised by object and not by content. The second child is as blank as the
// first, with the same id 0, yet it is listed; adding the first again changes nothing, so 2
// remain, in the order they were added.
TEST(cStructureTest, SameChildObjectIsListedOnce) {
    auto parent = std::make_shared<cStructure>();
    auto child = std::make_shared<cStructure>();
    zemMorphidex::cRelationship relationship(zemMorphidex::RelationshipType::Group, parent);
    relationship.addChild(child);
    relationship.addChild(std::make_shared<cStructure>());
    relationship.addChild(child);
    ASSERT_EQ(relationship.getChildList().size(), 2u);
    EXPECT_EQ(relationship.getChildList()[0], child);
    EXPECT_EQ(relationship.getParent(), parent);
}

// Structures as the formatting tests need them: English names, Japanese
// terms (one with a short name only), sides.
class cStructureFormatTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        // The side words are kept per language outside the structures, so they have to be
        // registered before a Japanese name with a side is formatted.
        zemMorphidex::setSideWords(zemCore::languageJapanese, cString(u"左"), cString(u"右"));
        brachialis = structureFromJson(R"({"id": 13, "name": "Brachialis", "side": "left"})");
        brachialis->setName(cString(u"上腕筋"), zemCore::languageJapanese);
        metatarsal = structureFromJson(R"({"id": 5, "name": "Metatarsal [IV]", "shortName": "IV", "side": "left"})");
        // Gets a Japanese short name but no Japanese name, to show that formatName then uses the
        // English text alone.
        metatarsal->setShortName(cString(u"IV"), zemCore::languageJapanese);
        heart = structureFromJson(R"({"id": 41, "name": "Heart"})");
        heart->setName(cString(u"心臓"), zemCore::languageJapanese);
    }

    std::shared_ptr<cStructure> brachialis;
    std::shared_ptr<cStructure> metatarsal;
    std::shared_ptr<cStructure> heart;
};

struct sFormatCase {
    const char16_t* code;
    // Not owned: it points at a structure held by the fixture, which outlives the cases.
    const cStructure* structure;
    bool showStructureId;
    bool showObjectId;
    // 0 means no object, and its part is left out even when showObjectId is set.
    std::uint16_t objectId;
    const char16_t* languageSeparator;
    const char16_t* expected;
};

// Each language's name gets its side word first, then the languages are joined, and the ids follow
// once at the end. With both ids requested they are labelled, "(S 13; IO 200)", and the label
// stays when the object id is 0, "(S 13)". With one requested the bare number is shown, "(13)". An
// empty language separator runs the two names together.
TEST_F(cStructureFormatTest, FormatsNamesInTheInterfaceLanguage) {
    const sFormatCase cases[] = {
        {u"en", brachialis.get(), false, false, 0, u"", u"Brachialis - Left"},
        {u"en", brachialis.get(), true, true, 200, u"", u"Brachialis - Left (S 13; IO 200)"},
        {u"en", brachialis.get(), true, false, 200, u"", u"Brachialis - Left (13)"},
        {u"en", brachialis.get(), false, true, 200, u"", u"Brachialis - Left (200)"},
        {u"en", brachialis.get(), true, true, 0, u"", u"Brachialis - Left (S 13)"},
        {u"en", brachialis.get(), false, true, 0, u"", u"Brachialis - Left"},
        {u"en", brachialis.get(), false, false, 0, u" / ", u"Brachialis - Left"},
        {u"en", heart.get(), true, false, 0, u"", u"Heart (41)"},
        {u"ja", brachialis.get(), false, false, 0, u"", u"上腕筋 - 左Brachialis - Left"},
        {u"ja", brachialis.get(), false, false, 0, u" / ", u"上腕筋 - 左 / Brachialis - Left"},
        {u"ja", brachialis.get(), true, true, 200, u" / ", u"上腕筋 - 左 / Brachialis - Left (S 13; IO 200)"},
        {u"ja", metatarsal.get(), false, false, 0, u" / ", u"Metatarsal [IV] - Left"},
        {u"ja", heart.get(), false, false, 0, u" / ", u"心臓 / Heart"},
        // No Spanish terms: the English name and side word alone.
        {u"es-MX", brachialis.get(), false, true, 7, u" / ", u"Brachialis - Left (7)"},
    };
    for (const sFormatCase& c : cases) {
        SCOPED_TRACE(cString(c.expected).toStdString());
        // The structures are shared by all cases and the language is switched between them, so
        // formatName has to look up the current language on each call.
        setCurrentCode(c.code);
        EXPECT_EQ(c.structure->formatName(c.showStructureId, c.showObjectId, c.objectId,
                                          cString(c.languageSeparator), cString(u" - ")),
                  cString(c.expected));
    }
}

// The suffix is the separator followed by the side word. Russian has no word registered here, so
// the separator is left by itself; sides other than 1 and 2 give an empty suffix without a
// separator.
TEST_F(cStructureFormatTest, SideSuffixOfALanguageWithoutWordIsTheSeparator) {
    EXPECT_EQ(zemMorphidex::sideSuffix(1, zemCore::languageRussian, cString(u" - ")), cString(u" - "));
    EXPECT_EQ(zemMorphidex::sideSuffix(2, zemCore::languageJapanese, cString(u", ")), cString(u", 右"));
    EXPECT_TRUE(zemMorphidex::sideSuffix(0, zemCore::languageEnglish, cString(u" - ")).isEmpty());
    EXPECT_TRUE(zemMorphidex::sideSuffix(3, zemCore::languageEnglish, cString(u" - ")).isEmpty());
}

// Compares by name first and by side when the names are equal. Digits count as numbers, so T2
// comes before T10, and case is ignored, so "aorta" comes before "Brachialis". This differs from
// lessByDisplayName, which puts upper case first.
TEST(cStructureCompareTest, SortsByCollatedNameThenSide) {
    struct sCompareCase {
        const char* a;
        const char* b;
        int expected;  // the sign
    };
    // Gray substance and Gray Substance are equal until the sides are added; then right, 2,
    // against left, 1, gives a positive result. No side sorts before left, and an empty name
    // before any other here.
    const sCompareCase cases[] = {
        {R"({"name": "Anterior Ramus (Intercostal Nerve) [T2]"})",
         R"({"name": "Anterior Ramus (Intercostal Nerve) [T10]"})", -1},
        {R"({"name": "Gray substance"})", R"({"name": "Gray Substance"})", 0},
        {R"({"name": "Gray substance", "side": "right"})", R"({"name": "Gray Substance", "side": "left"})", 1},
        {R"({"name": "Kidney", "side": "left"})", R"({"name": "Kidney", "side": "right"})", -1},
        {R"({"name": "Kidney"})", R"({"name": "Kidney", "side": "left"})", -1},
        {R"({"name": "aorta"})", R"({"name": "Brachialis"})", -1},
        {R"({"name": "Vertebra [L5]"})", R"({"name": "Vertebra [L10]"})", -1},
        {R"({"name": ""})", R"({"name": "A"})", -1},
    };
    for (const sCompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " against " + c.b);
        const auto a = structureFromJson(c.a);
        const auto b = structureFromJson(c.b);
        const int forward = a->compare(*b);
        const int backward = b->compare(*a);
        // Reduces the result to its sign, since compare may return any size: 5 gives 1 - 0 = 1 and
        // -3 gives 0 - 1 = -1. The swapped call must give the opposite sign, or a sort could not
        // rely on it.
        EXPECT_EQ((forward > 0) - (forward < 0), c.expected);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.expected);
    }
}

}  // namespace
