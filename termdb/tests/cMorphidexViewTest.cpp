/*
 * Tests the loading of term views against two databases: the program's built-in documents and a
 * small test database. A view document either lists its entries or names a relationship from which
 * they are computed, and the tests read back the entries, roots and relationship types that
 * result. Computed lists are sorted by display name, so the interface language has to be set
 * before the database and the view are loaded. The last tests cover what happens to unknown names
 * and ids, and the two free functions that find and order top level parents.
 */
#include "termdb/cMorphidexView.h"

#include "termdb/cMorphidex.h"
#include "termdb/cRelationship.h"
#include "termdb/cStructure.h"
#include "termdb/loadMorphidex.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cExceptionBase.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/text/SideWords.h"
#include "core/text/languageFromCode.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemMorphidex::RelationshipType;

// Shorthand for the type that nearly every expectation here needs.
constexpr RelationshipType viewPartOf = RelationshipType::PartOf;

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// membership.
std::vector<std::int32_t> entryIds(const zemMorphidex::cMorphidexView& view) {
    std::vector<std::int32_t> ids;
    for (const auto& entry : view.getEntries()) ids.push_back(entry.structure->getIdentifier());
    return ids;
}

// The program's own term database, from its built-in documents.
class cBuiltInMorphidexTest : public zemTest::cLocaleFixture {
protected:
    // Sets the language first, because the names are loaded for the language current at that
    // moment. The null check is an EXPECT and does not stop the caller, which is why the language
    // test asserts the result again before using it.
    std::shared_ptr<zemMorphidex::cMorphidex> loadBuiltIn(const char16_t* code) {
        setCurrentCode(code);
        auto database = zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument);
        EXPECT_NE(database, nullptr);
        return database;
    }
    // The database is passed along with the document because entries refer to structures by id and
    // are resolved while loading.
    std::unique_ptr<zemMorphidex::cMorphidexView> builtInView(const std::shared_ptr<zemMorphidex::cMorphidex>& database,
                                                              const char16_t* name) {
        return zemMorphidex::cMorphidex::loadView(database, zemMorphidex::readBuiltInMorphidexDocument(cString(name)));
    }
};

// Loads the whole database once per language and checks one name with a side and one without. In
// English the name appears once; in the other languages the local name comes first and the English
// one follows after the separator, each with its own side word.
TEST_F(cBuiltInMorphidexTest, LoadsInEveryInterfaceLanguage) {
    struct sLanguageCase {
        const char16_t* code;
        const char16_t* precentral;  // formatName with " / " between the languages
        const char16_t* vermis;
    };
    const sLanguageCase cases[] = {
        {u"en", u"Precentral Gyrus - Left", u"Lobule III of Vermis"},
        {u"ja", u"中心前回 - 左 / Precentral Gyrus - Left", u"虫部第III小葉 / Lobule III of Vermis"},
        {u"pt-BR", u"Giro Pré-Central - Esquerdo / Precentral Gyrus - Left",
         u"Lóbulo III do Verme / Lobule III of Vermis"},
        {u"zh-Hans", u"中央前回 - 左 / Precentral Gyrus - Left", u"蚓部第III小叶 / Lobule III of Vermis"},
        {u"es-MX", u"Giro Precentral - Izquierda / Precentral Gyrus - Left",
         u"Lobulillo III del Vermis / Lobule III of Vermis"},
    };
    for (const sLanguageCase& c : cases) {
        SCOPED_TRACE(cString(c.code).toStdString());
        const auto database = loadBuiltIn(c.code);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->getStructure(238)->formatName(cString(u" / "), cString(u" - ")), cString(c.precentral));
        // Side 2 is right, the counterpart of structure 238, whose name above ends in the word for
        // left.
        EXPECT_EQ(database->getStructure(239)->getSide(), 2);
        EXPECT_EQ(database->getStructure(347)->formatName(cString(u" / "), cString(u" - ")), cString(c.vermis));
        // The atlas regions, their parents, the regions and the systems.
        EXPECT_EQ(database->getStructures().size(), 153u);
        // Shows that relationships are loaded along with the names, whatever the language.
        EXPECT_EQ(database->getStructure(3391)->getRelationship(RelationshipType::Regional)->getChildList().size(), 1u);
    }
}

TEST_F(cBuiltInMorphidexTest, EveryRegionHangsBelowTheBrainWithoutCycles) {
    const auto database = loadBuiltIn(u"en");
    const auto brain = database->getStructure(3321);
    // The last argument makes the walk recursive, so the list holds indirect parts too.
    const auto below = brain->getChildren({viewPartOf}, nullptr, true);
    int regions = 0;
    // Adds 1 for each structure without relationships of its own, that is, one that is nobody's
    // parent. The intermediate parents below the brain have at least one and add 0, which leaves
    // the 116 leaves out of the 153 structures.
    for (const auto& structure : below) regions += structure->getRelationships().empty();
    EXPECT_EQ(regions, 116);
    // Recursive walks take each structure once: a cycle would show as a
    // structure below itself.
    for (const auto& structure : database->getStructures()) {
        // Following the five types together also finds a cycle that closes across types, for
        // example part-of on the way down and group on the way back. The id in the message tells
        // which structure to look at in the documents.
        for (const auto& descendant : structure->getChildren({viewPartOf, RelationshipType::Regional,
                                                              RelationshipType::Systemic, RelationshipType::Group,
                                                              RelationshipType::Tissue},
                                                             nullptr, true))
            ASSERT_NE(descendant, structure) << structure->getIdentifier();
    }
}

TEST_F(cBuiltInMorphidexTest, RegionsViewListsItsSixEntries) {
    const auto database = loadBuiltIn(u"en");
    const auto view = builtInView(database, u"regions.json");
    EXPECT_EQ(view->getName(), cString(u"regions"));
    EXPECT_EQ(view->getNameId(), 11001);
    EXPECT_TRUE(view->getDisplayChildren());
    EXPECT_EQ(view->getRequireRelationship(), RelationshipType::Regional);
    EXPECT_EQ(view->getFilterRelationship(), RelationshipType::Branch);
    EXPECT_EQ(view->getRootRelationship(), RelationshipType::None);
    // No root relationship is set, so there are no roots, and the tree is made from the entries
    // alone.
    EXPECT_TRUE(view->getRoots().empty());
    EXPECT_EQ(entryIds(*view), (std::vector<std::int32_t>{3391, 3390, 3394, 3389, 3395, 3392}));
    for (const auto& entry : view->getEntries()) {
        // The order of the types counts as well, since whole vectors are compared. Every entry of
        // this view carries the same four.
        EXPECT_EQ(entry.relationships, (std::vector<RelationshipType>{viewPartOf, RelationshipType::Regional,
                                                                      RelationshipType::Branch,
                                                                      RelationshipType::Group}));
    }
}

// The same document gives a different order in each language, because the entries are computed and
// then sorted by the name shown. For example 3304, the joints, is fifth in English but first in
// Spanish as Articulaciones.
TEST_F(cBuiltInMorphidexTest, SystemsViewIsSortedByTheInterfaceLanguage) {
    // The database is a temporary here and its handle is gone after this line, so the view must
    // keep the structures of its entries reachable by itself.
    const auto english = builtInView(loadBuiltIn(u"en"), u"systems.json");
    EXPECT_EQ(english->getName(), cString(u"systems"));
    EXPECT_EQ(english->getNameId(), 11000);
    // Alimentary, Cardiovascular, Endocrine Glands, Genital, Joints,
    // Lymphoid, Muscles, Nervous, Respiratory, Skeletal, The Integument,
    // Urinary.
    EXPECT_EQ(entryIds(*english),
              (std::vector<std::int32_t>{3300, 3301, 3302, 3303, 3304, 3305, 3306, 3307, 3308, 3309, 3310, 3311}));
    for (const auto& entry : english->getEntries()) {
        EXPECT_EQ(entry.relationships, (std::vector<RelationshipType>{viewPartOf, RelationshipType::Systemic,
                                                                      RelationshipType::Branch,
                                                                      RelationshipType::Group}));
    }
    // The Spanish name first, then the English one, in code-unit order:
    // Articulaciones, Glándulas, Músculos, Sistema Cardiovascular, Digestivo,
    // Esquelético, Genital, Linfoide, Nervioso, Respiratorio, Urinario,
    // Tegumento.
    const auto spanish = builtInView(loadBuiltIn(u"es-MX"), u"systems.json");
    EXPECT_EQ(entryIds(*spanish),
              (std::vector<std::int32_t>{3304, 3302, 3306, 3301, 3300, 3309, 3303, 3305, 3307, 3308, 3311, 3310}));
}

// Shows the defaults: no name, name id 0, children displayed, nothing listed. The null document in
// ReadsTheViewKeys gives the same empty view without an error.
TEST_F(cBuiltInMorphidexTest, MissingLayersViewIsEmpty) {
    const auto view = builtInView(loadBuiltIn(u"en"), u"layers.json");
    EXPECT_TRUE(view->getName().isEmpty());
    EXPECT_EQ(view->getNameId(), 0);
    EXPECT_TRUE(view->getDisplayChildren());
    EXPECT_TRUE(view->getEntries().empty());
    EXPECT_TRUE(view->getRoots().empty());
}

class cMorphidexViewTest : public zemTest::cLocaleFixture {
protected:
    // English is chosen before the load, as in loadBuiltIn, because the expected orders below
    // follow the English names.
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemTest::loadTestMorphidex();
    }
    // Parses the text and resolves it against the test database. An exception from the load passes
    // through to the test, which UnknownStructureEndsTheLoad relies on.
    std::unique_ptr<zemMorphidex::cMorphidexView> load(const char* text) {
        return zemMorphidex::cMorphidex::loadView(database, zemTest::parseTestJson(text));
    }
    std::shared_ptr<zemMorphidex::cMorphidex> database;
};

// Each case gives one document and all that should be read from it. Values of the wrong kind are
// not errors: they leave the default in place.
TEST_F(cMorphidexViewTest, ReadsTheViewKeys) {
    struct sViewCase {
        const char* document;
        // Only a JSON boolean changes this. The string "false" in the first case is ignored and
        // the default, true, stays.
        bool displayChildren;
        // Type names are matched with their case: "regional" is known, while "Regional" gives None
        // and therefore no roots.
        RelationshipType root;
        std::vector<std::int32_t> roots;
        // Ids are 16 bits wide, so 65541 wraps to 65541 - 65536 = 5 and finds the same structure
        // as the first case. Computed entries are sorted by name and not by id, hence 40, 20, 80.
        std::vector<std::int32_t> entries;
    };
    // The view key may be an array of entries, an object that describes computed ones, or
    // something else, which gives no entries. An object without viewRelationship gives none
    // either, even if its other keys are filled. The roots do not depend on this key: the case
    // with null still lists 90 and 91.
    const sViewCase cases[] = {
        {R"({"name": "a", "displayChildren": "false", "view": [{"structure": 5}]})", true, RelationshipType::None, {},
         {5}},
        {R"({"name": "a", "displayChildren": false, "view": [{"structure": 65541, "relationships": ["part-of"]}]})",
         false, RelationshipType::None, {}, {5}},
        {R"({"name": "a", "rootRelationship": "Regional", "view": {}})", true, RelationshipType::None, {}, {}},
        // Regional parents that are no regional children, with or without
        // children, by name: Head and Neck, Lower Limb Region.
        {R"({"name": "a", "rootRelationship": "regional", "view": null})", true, RelationshipType::Regional, {90, 91},
         {}},
        {R"({"name": "a", "view": {"excludeChildren": ["part-of"], "childRelationships": ["part-of"]}})", true,
         RelationshipType::None, {}, {}},
        // Systemic parents not part of anything: Cardiovascular System,
        // Nervous System, Urinary System.
        {R"({"name": "a", "view": {"viewRelationship": "systemic", "excludeChildren": ["part-of", "group"]}})", true,
         RelationshipType::None, {}, {40, 20, 80}},
        {R"({"name": "a", "view": {"viewRelationship": "group", "excludeChildren": ["group"]}})", true,
         RelationshipType::None, {}, {61, 60}},
        {R"({"name": "a", "view": "entries"})", true, RelationshipType::None, {}, {}},
        {"null", true, RelationshipType::None, {}, {}},
    };
    for (const sViewCase& c : cases) {
        SCOPED_TRACE(c.document);
        const auto view = load(c.document);
        EXPECT_EQ(view->getDisplayChildren(), c.displayChildren);
        EXPECT_EQ(view->getRootRelationship(), c.root);
        std::vector<std::int32_t> roots;
        for (const auto& root : view->getRoots()) roots.push_back(root->getIdentifier());
        EXPECT_EQ(roots, c.roots);
        EXPECT_EQ(entryIds(*view), c.entries);
    }
}

// Unknown type names inside a relationship list are kept as None at their place, so the list stays
// as long as in the document: "part-of", "parts", "group" gives three items with None in the
// middle. An entry without the key gets an empty list.
TEST_F(cMorphidexViewTest, EntriesCarryTheirTypes) {
    const auto view = load(R"({"name": "regions", "nameId": 7, "filterRelationship": "branch",
        "requireRelationship": "nothing", "view": [{"structure": 1, "relationships": ["part-of", "parts", "group"],
        "comment": "Human Body"}, {"structure": 13}]})");
    EXPECT_EQ(view->getNameId(), 7);
    EXPECT_EQ(view->getFilterRelationship(), RelationshipType::Branch);
    EXPECT_EQ(view->getRequireRelationship(), RelationshipType::None);
    ASSERT_EQ(view->getEntries().size(), 2u);
    EXPECT_EQ(view->getEntries()[0].relationships,
              (std::vector<RelationshipType>{viewPartOf, RelationshipType::None, RelationshipType::Group}));
    EXPECT_TRUE(view->getEntries()[1].relationships.empty());

    // In a computed view childRelationships takes the part of the per-entry list and is copied to
    // the entry found, again with None for the unknown "x".
    const auto computed = load(R"({"view": {"viewRelationship": "tissue", "childRelationships": ["tissue", "x"]}})");
    ASSERT_EQ(computed->getEntries().size(), 1u);
    EXPECT_EQ(computed->getEntries()[0].relationships,
              (std::vector<RelationshipType>{RelationshipType::Tissue, RelationshipType::None}));
}

// One bad id fails the whole view, although the entry before it is valid; no partial view is
// returned. The message carries the id and the view name so that the document can be found.
TEST_F(cMorphidexViewTest, UnknownStructureEndsTheLoad) {
    try {
        load(R"({"name": "regions", "view": [{"structure": 5}, {"structure": 9999}]})");
        // FAIL returns from the test and does not throw, so the handler below sees exceptions from
        // the load alone.
        FAIL() << "loaded";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString(u"No matching structure id 9999 when loading view \"regions\""));
    }
}

// Unlike a relationship list, excludeChildren drops an unknown name and reports it. The remaining
// "part-of" still applies, so the result equals that of the systemic case in ReadsTheViewKeys.
TEST_F(cMorphidexViewTest, UnknownExcludedTypeIsSkippedWithOneWarning) {
    std::vector<std::string> warnings;
    // Added after the database was loaded, so what is collected comes from loading the view.
    // Comparing the whole vector below also proves that there is just one warning.
    database->errorEvent.addListener(1, [&](std::shared_ptr<zemCore::cError> error) {
        EXPECT_EQ(error->severity(), 1);
        warnings.push_back(error->message().toStdString());
    });
    const auto view = load(
        R"({"name": "systems", "view": {"viewRelationship": "systemic", "excludeChildren": ["parts", "part-of"]}})");
    EXPECT_EQ(entryIds(*view), (std::vector<std::int32_t>{40, 20, 80}));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"Unknown relationship type \"parts\" in excludeChildren of view \"systems\" skipped"});
}

TEST_F(cMorphidexViewTest, TopLevelParentsAndDisplayOrder) {
    // A null database and the type None are both allowed and give an empty list.
    EXPECT_TRUE(zemMorphidex::findTopLevelParents(nullptr, viewPartOf, {}).empty());
    EXPECT_TRUE(zemMorphidex::findTopLevelParents(database, RelationshipType::None, {}).empty());
    // Varies the excluded types while the relationship stays Branch. A structure that is a child
    // through an excluded type is left out.
    const auto topLevelIds = [&](const std::vector<RelationshipType>& excluded) {
        std::vector<std::int32_t> ids;
        for (const auto& parent : zemMorphidex::findTopLevelParents(database, RelationshipType::Branch, excluded))
            ids.push_back(parent->getIdentifier());
        return ids;
    };
    // Aorta, Heart (a branch relationship without children), Thoracic
    // Nerves; the first two are parts of the cardiovascular system.
    EXPECT_EQ(topLevelIds({}), (std::vector<std::int32_t>{50, 41, 21}));
    // Aorta and Heart drop out as parts of another structure; Thoracic Nerves is part of nothing
    // and stays.
    EXPECT_EQ(topLevelIds({viewPartOf}), (std::vector<std::int32_t>{21}));

    // Ordinal: upper case before lower case, the side word after the name.
    EXPECT_TRUE(zemMorphidex::lessByDisplayName(database->getStructure(31), database->getStructure(32)));
    // Left sorts before right here because the side word is compared as text: L comes before R.
    EXPECT_TRUE(zemMorphidex::lessByDisplayName(database->getStructure(238), database->getStructure(239)));
    // A structure must not be less than itself, or the function could not serve as a sort
    // predicate.
    EXPECT_FALSE(zemMorphidex::lessByDisplayName(database->getStructure(238), database->getStructure(238)));
}

}  // namespace
