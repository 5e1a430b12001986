/*
 * Checks a string that keeps one text per language beside the single text it shows. Storing a text
 * leaves the shown one alone until showCurrentText picks it up, while assign changes both at once.
 * sChanges listens to `changed`, so the tests can also tell when nothing fired. They count on
 * English being the current language, though none of them sets it.
 */
#include "core/text/cMultilingualString.h"

#include "core/text/languageFromCode.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemCore::cMultilingualString;
using zemCore::cString;
using zemTest::units;

namespace {

// Records each firing of `changed` as (shown text, previous text).
struct sChanges {
    std::vector<std::pair<std::u16string, std::u16string>> firings;

    // The handler captures this recorder's address, so the recorder must stay in place for as long
    // as the string can still change.
    void follow(cString& text) {
        text.changed.addHandler([this](cString& now, const cString& previous) {
            firings.emplace_back(units(now), units(previous));
        });
    }
};

TEST(cMultilingualStringTest, ShowsTheEnglishTextItWasMadeFrom) {
    const cMultilingualString left(cString(u"Left"));
    EXPECT_EQ(units(left), u"Left");
    EXPECT_EQ(units(left.getText(zemCore::languageEnglish)), u"Left");
    // A language without a text reads as empty, not as the English one.
    EXPECT_TRUE(left.getText(zemCore::languageJapanese).isEmpty());
    EXPECT_EQ(left.toString(), cString(u"Left"));
    EXPECT_EQ(left.hashCode(), cString(u"Left").hashCode());
}

TEST(cMultilingualStringTest, SetTextStoresWithoutChangingWhatIsShown) {
    cMultilingualString left(cString(u"Left"));
    sChanges changes;
    changes.follow(left);

    // The regional English is an entry of its own: it reads back as "Left side" while plain
    // English keeps its own text.
    left.setText(zemCore::languageEnglishUnitedStates, cString(u"Left side"));
    left.setText(zemCore::languageSpanishMexico, cString(u"Izquierda"));
    // Not even the shown language's own text shows before it is asked for.
    left.setText(zemCore::languageEnglish, cString(u"Port"));

    EXPECT_EQ(units(left), u"Left");
    EXPECT_TRUE(changes.firings.empty());
    EXPECT_EQ(units(left.getText(zemCore::languageEnglishUnitedStates)), u"Left side");
    EXPECT_EQ(units(left.getText(zemCore::languageSpanishMexico)), u"Izquierda");

    // Shows the stored "Port" and fires once. The previous text reported is the one that was
    // shown, "Left".
    left.showCurrentText();
    EXPECT_EQ(units(left), u"Port");
    ASSERT_EQ(changes.firings.size(), 1u);
    EXPECT_EQ(changes.firings[0], std::make_pair(std::u16string(u"Port"), std::u16string(u"Left")));
}

TEST(cMultilingualStringTest, AssignChangesTheShownAndTheCurrentLanguagesText) {
    cMultilingualString left(cString(u"Left"));
    // Stored so that the assignments below can be seen to leave other languages alone.
    left.setText(zemCore::languageJapanese, cString(u"左"));
    sChanges changes;
    changes.follow(left);

    EXPECT_TRUE(left.assign(cString(u"Gauche")));
    EXPECT_EQ(units(left), u"Gauche");
    EXPECT_EQ(units(left.getText(zemCore::languageEnglish)), u"Gauche");
    EXPECT_EQ(units(left.getText(zemCore::languageJapanese)), u"左");

    // Assignment through a plain string reference reaches the same override.
    cString& plain = left;
    plain = cString(u"Links");
    EXPECT_EQ(units(left.getText(zemCore::languageEnglish)), u"Links");

    // The same text again fires nothing.
    left.assign(cString(u"Links"));
    // Three assignments give two firings, and each previous text is the one shown just before.
    EXPECT_EQ(changes.firings, (std::vector<std::pair<std::u16string, std::u16string>>{
                                   {u"Gauche", u"Left"}, {u"Links", u"Gauche"}}));
}

TEST(cMultilingualStringTest, ShowsTheEmptyTextWhenTheCurrentLanguageHasNone) {
    cMultilingualString word(cString(u""));
    EXPECT_TRUE(word.isEmpty());
    word.setText(zemCore::languageRussian, cString(u"Лево"));
    // There is no fallback to the Russian text, the only one with content.
    word.showCurrentText();
    EXPECT_TRUE(word.isEmpty());
}

TEST(cMultilingualStringTest, CopiesKeepEveryLanguage) {
    cMultilingualString right(cString(u"Right"));
    right.setText(zemCore::languagePortugueseBrazil, cString(u"Direita"));
    cMultilingualString copy(right);
    // Changed after the copy was taken: the copy must still give "Direita".
    right.setText(zemCore::languagePortugueseBrazil, cString(u"Lado"));

    EXPECT_EQ(units(copy), u"Right");
    EXPECT_EQ(units(copy.getText(zemCore::languagePortugueseBrazil)), u"Direita");

    cMultilingualString other(cString(u"Other"));
    // Assigning another multilingual string takes over its text in each language, whereas
    // assigning a plain string touches only the current one.
    other = copy;
    EXPECT_EQ(units(other), u"Right");
    EXPECT_EQ(units(other.getText(zemCore::languageEnglish)), u"Right");
    EXPECT_EQ(units(other.getText(zemCore::languagePortugueseBrazil)), u"Direita");
}

}  // namespace
