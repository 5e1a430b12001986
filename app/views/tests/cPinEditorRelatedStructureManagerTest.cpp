/*
 * Checks which structures are offered for a pin: the whole database when it stands on no
 * structure, a short related list when it has one, nothing when the pin is null. Each test calls
 * setPin first, which settles the list, then compares getFiltered with getSuggestions or with
 * names from the fixture's database. setFilterText narrows only the full list.
 */
#include "app/views/cPinEditorRelatedStructureManager.h"
#include "app/views/tests/PinManagerTestSupport.h"

#include "scenes/pins/cPin.h"
#include "termdb/cStructure.h"
#include "core/text/languageFromCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using LumivorTest::cPinManagerFixture;
using zemVolumeApp::PinSetType;

// A null structure makes a pin on nothing, which is what gives the full list.
std::shared_ptr<zemVolumeApp::cPin> pinOn(const std::shared_ptr<zemMorphidex::cStructure>& structure,
                                          std::uint16_t id) {
    return std::make_shared<zemVolumeApp::cPin>(PinSetType::User3D, id, structure);
}

TEST_F(cPinManagerFixture, TypingNarrowsTheWholeDatabaseButNotAShortList) {
    Lumivor::cPinEditorRelatedStructureManager related;
    related.setPin(pinOn(nullptr, 0), PinSetType::User3D, zemCore::cString());
    ASSERT_TRUE(related.isFullList());
    const std::size_t all = related.getFiltered().size();
    EXPECT_EQ(all, database->getStructures().size());
    // Three spellings of one word, each result searched for "left": the filter has to ignore case.
    for (const char16_t* text : {u"left", u"LEFT", u"Left"}) {
        related.setFilterText(zemCore::cString(text));
        ASSERT_FALSE(related.getFiltered().empty());
        EXPECT_LT(related.getFiltered().size(), all);
        for (const auto& structure : related.getFiltered())
            EXPECT_NE(structure->getNameWithSide().indexOfIgnoreCase(zemCore::cString(u"left")), -1);
        EXPECT_EQ(related.getSuggestions().size(), related.getFiltered().size());
    }
    related.setFilterText(zemCore::cString());
    EXPECT_EQ(related.getFiltered().size(), all);

    // No related name contains "zzz", yet all three are suggested, so the starting text does not
    // filter a short list.
    related.setPin(pinOn(structure(11), 11), PinSetType::User3D, zemCore::cString(u"zzz"));
    EXPECT_FALSE(related.isFullList());
    EXPECT_EQ(related.getSuggestions(),
              (std::vector<zemCore::cString>{u"Arm - Left", u"Biceps Brachii - Left", u"Brachialis - Left"}));
    // "Bra" occurs in two of the three names, so a count of 3 shows that later typing does not
    // filter it either.
    related.setFilterText(zemCore::cString(u"Bra"));
    EXPECT_EQ(related.getFiltered().size(), 3u);

    related.setPin(nullptr, PinSetType::User3D, zemCore::cString());
    EXPECT_TRUE(related.getSuggestions().empty());
}

TEST_F(cPinManagerFixture, InAnotherLanguageEachSuggestionHasTheEnglishNameOnASecondLine) {
    setCurrentCode(u"ja");
    const std::int32_t japanese = zemCore::languageFromCode(zemCore::cString(u"ja"));
    structure(11)->setName(zemCore::cString(u"上腕"), japanese);
    structure(13)->setName(zemCore::cString(u"上腕筋"), japanese);
    structure(14)->setName(zemCore::cString(u"上腕二頭筋"), japanese);
    Lumivor::cPinEditorRelatedStructureManager related;
    related.setPin(pinOn(structure(11), 11), PinSetType::User3D, zemCore::cString());
    ASSERT_EQ(related.getSuggestions().size(), 3u);
    for (const auto& suggestion : related.getSuggestions()) {
        // Above 0 means a name stands before the break; the second search starts one character
        // further on, so it finds only another break.
        const std::int32_t lineBreak = suggestion.indexOf(zemCore::cString(u"\r\n"));
        EXPECT_GT(lineBreak, 0) << suggestion.utf8();
        EXPECT_EQ(suggestion.indexOf(zemCore::cString(u"\r\n"), lineBreak + 1, suggestion.length()), -1)
            << suggestion.utf8();
    }
    EXPECT_NE(related.getSuggestions()[0].indexOf(zemCore::cString(u"Arm")), -1);
}

}  // namespace
