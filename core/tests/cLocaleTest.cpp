/*
 * Checks the mapping between locale codes and numeric language ids, the choice of the process's
 * current locale, and the text comparison used for display. The code is a locale's identity, and
 * the id is looked up from it. The current locale is the one the application set if that has a
 * code, and otherwise the system locale, which is found from the user's language. Tests that touch
 * this process-wide state use the locale fixture to set the user language and the current code.
 */
#include "core/cLocale.h"

#include "core/testing/LocaleTestSupport.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using zemCore::cLocale;
using zemCore::cString;
using zemTest::units;

namespace {

std::string narrow(const cString& text) {
    return text.toStdString();
}

// The code is matched as a whole, with no fallback from a region to its language: "en" gives 1033
// but "en-US" gives 65535, the answer for a code that is not known.
TEST(cLocaleTest, LanguageIdNeedsTheExactCode) {
    struct sCase {
        const char16_t* code;
        std::uint16_t languageId;
    };
    const sCase cases[] = {
        {u"en", 1033}, {u"es-MX", 2058}, {u"es", 1034}, {u"ja", 1041}, {u"pt-BR", 1046}, {u"pt", 1046},
        {u"ru", 1049}, {u"zh-Hans", 2052},
        // Case, region, padding and script spelling all count.
        {u"EN", 65535}, {u"en-US", 65535}, {u"en-GB", 65535}, {u"en ", 65535}, {u"zh-hans", 65535},
        {u"pt_BR", 65535}, {u"fr", 65535}, {u"", 65535},
    };
    for (const sCase& c : cases) {
        const cLocale locale{cString(c.code)};
        SCOPED_TRACE(narrow(locale.getCode()));
        EXPECT_EQ(locale.languageId(), c.languageId);
    }
    EXPECT_EQ(cLocale().languageId(), 65535);
}

// The way back is narrower than the way there. "es" gives 1034 and "ru" gives 1049, yet both ids
// return an empty code. "pt" and "pt-BR" share 1046, which returns "pt-BR".
TEST(cLocaleTest, OnlyTheFiveInterfaceLanguagesMapBackToACode) {
    struct sCase {
        std::uint16_t languageId;
        const char16_t* code;
    };
    const sCase cases[] = {
        {1033, u"en"}, {1041, u"ja"}, {1046, u"pt-BR"}, {2052, u"zh-Hans"}, {2058, u"es-MX"},
        {1034, u""}, {1049, u""}, {2057, u""}, {3082, u""}, {0, u""}, {65535, u""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.languageId);
        EXPECT_EQ(units(cLocale::codeForLanguageId(c.languageId)), std::u16string(c.code));
    }
}

TEST(cLocaleTest, LocalesAreEqualWhenTheirCodesAre) {
    EXPECT_TRUE(cLocale() == cLocale(cString(u"")));
    EXPECT_TRUE(cLocale(cString(u"pt")) == cLocale(cString(u"pt")));
    // The same language id does not make the same locale.
    EXPECT_FALSE(cLocale(cString(u"pt")) == cLocale(cString(u"pt-BR")));
    EXPECT_FALSE(cLocale(cString(u"en")) == cLocale(cString(u"EN")));

    cLocale copy(cLocale(cString(u"ja")));
    EXPECT_EQ(units(copy.getCode()), u"ja");
    copy = cLocale();
    EXPECT_TRUE(copy.getCode().isEmpty());
}

using cProcessLocaleTest = zemTest::cLocaleFixture;

TEST_F(cProcessLocaleTest, SystemLocaleKeepsTheFirstInterfaceLanguageFound) {
    setUserLanguage(1041);
    EXPECT_EQ(units(cLocale::systemLocale().getCode()), u"ja");
    // A language that has been found is kept, so this later change has no effect on the system
    // locale.
    setUserLanguage(1046);
    EXPECT_EQ(units(cLocale::systemLocale().getCode()), u"ja");
}

TEST_F(cProcessLocaleTest, SystemLocaleAsksAgainWhileTheLanguageIsNotOneOfTheFive) {
    // This id has no code, so the lookup ends empty. An empty result is not kept, which is why the
    // change to 2058 further down is picked up.
    setUserLanguage(2057);  // English (United Kingdom)
    EXPECT_TRUE(cLocale::systemLocale().getCode().isEmpty());
    EXPECT_TRUE(cLocale::current().getCode().isEmpty());
    EXPECT_EQ(cLocale::current().languageId(), 65535);

    setUserLanguage(2058);
    EXPECT_EQ(units(cLocale::systemLocale().getCode()), u"es-MX");
}

TEST_F(cProcessLocaleTest, CurrentIsTheApplicationLocaleWhileItHasACode) {
    setUserLanguage(1041);
    // Compares addresses: without an application locale, current() returns the system locale
    // itself and not an equal copy.
    EXPECT_EQ(&cLocale::current(), &cLocale::systemLocale());
    EXPECT_EQ(units(cLocale::current().getCode()), u"ja");

    // Having a code is enough to become current, even one without a known language id. "fr" is
    // used although its id is 65535.
    setCurrentCode(u"fr");
    EXPECT_NE(&cLocale::current(), &cLocale::systemLocale());
    EXPECT_EQ(units(cLocale::current().getCode()), u"fr");
    EXPECT_EQ(cLocale::current().languageId(), 65535);
    EXPECT_FALSE(cLocale::current() == cLocale::systemLocale());

    // An empty code counts as no application locale, so current() falls back to the system locale.
    setCurrentCode(u"");
    EXPECT_EQ(&cLocale::current(), &cLocale::systemLocale());
    EXPECT_EQ(units(cLocale::current().getCode()), u"ja");
}

TEST_F(cProcessLocaleTest, SetCurrentCopiesTheCode) {
    cLocale locale(cString(u"pt-BR"));
    cLocale::setCurrent(locale);
    // Reassigning the caller's object must not reach the current locale, which still reads
    // "pt-BR".
    locale = cLocale(cString(u"ja"));
    EXPECT_EQ(units(cLocale::current().getCode()), u"pt-BR");
    EXPECT_EQ(cLocale::current().languageId(), 1046);
}

TEST_F(cProcessLocaleTest, CompareLocalizedIgnoresCaseAndReadsDigitsAsNumbers) {
    setCurrentCode(u"en");
    struct sCase {
        cString a, b;
        // Expected result: 0 if the texts are equal, 1 if a sorts first, 2 if b sorts first.
        std::int32_t order;
    };
    // Runs of digits compare by value, so "item2" against "item10" is 2 against 10 and gives 1,
    // where comparing character by character would put "item10" first. The last row passes a
    // length of 3 to get the NUL and the letter after it into the text. The differing letters are
    // then ignored and the result is 0.
    const sCase cases[] = {
        {cString(u"item2"), cString(u"item10"), 1},
        {cString(u"item10"), cString(u"item2"), 2},
        {cString(u"a"), cString(u"A"), 0},
        {cString(u"apple"), cString(u"Banana"), 1},  // ordinal order would put "B" first
        {cString(u"b"), cString(u"a"), 2},
        {cString(u"x"), cString(u"x"), 0},
        {cString(), cString(u""), 0},
        {cString(), cString(u"a"), 1},
        // Texts end at their first NUL.
        {cString(u"a\0b", 0, 3), cString(u"a\0c", 0, 3), 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(narrow(c.a) + " / " + narrow(c.b));
        EXPECT_EQ(c.a.compareLocalized(c.b), c.order);
    }
}

TEST_F(cProcessLocaleTest, CompareLocalizedSortsATableForDisplay) {
    setCurrentCode(u"en");
    std::vector<cString> rows{cString(u"item10"), cString(u"Item2"), cString(u"banana"), cString(u"item1"),
                              cString(u"Apple"), cString(u"item 3")};
    // std::sort needs a strict "comes before". Only 1 means that, so using the result directly as
    // a bool would also accept 2 and claim both orders at once.
    std::sort(rows.begin(), rows.end(), [](const cString& a, const cString& b) { return a.compareLocalized(b) == 1; });
    std::vector<std::u16string> sorted;
    for (const cString& row : rows)
        sorted.push_back(units(row));
    // In "item 3" the space is compared before the number is reached, so it sorts ahead of "item1"
    // although 3 is greater than 1.
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"Apple", u"banana", u"item 3", u"item1", u"Item2", u"item10"}));
}

}  // namespace
