/*
 * Checks how the system's locale name is picked from the environment, and that the names returned
 * are those of the locale or, for an unknown language, of US English. Tests that change the
 * variables do so through a cScopedEnvironment of their own. The expected names are ICU's, so its
 * data must include English, German, Russian and Japanese.
 */
#include "host/time/datenames.h"

#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(datenamesTest, SystemLocaleComesFromTheFirstLocaleVariableSet) {
    struct sCase {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    };
    const sCase cases[] = {
        {nullptr, nullptr, nullptr, "en_US"},
        {"C", "de_DE.UTF-8", nullptr, "en_US"},
        {"POSIX", nullptr, nullptr, "en_US"},
        {"C.UTF-8", nullptr, "de_DE", "en_US"},
        {"", "de_DE.UTF-8@euro", "ja_JP", "de_DE"},
        {nullptr, "", "pt_BR.UTF-8", "pt_BR"},
        {"ru_RU.UTF-8", "de_DE", "ja_JP", "ru_RU"},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(item.expected);
        // Every row sets all three variables, so a value from the machine running the test cannot
        // decide the result.
        cScopedEnvironment environment;
        environment.set("LC_ALL", item.all);
        environment.set("LC_TIME", item.time);
        environment.set("LANG", item.lang);
        EXPECT_EQ(host::systemDateLocaleName(), item.expected);
    }
}

TEST(datenamesTest, NamesAreThoseOfTheLocale) {
    const auto english = host::dateNames("en_US");
    EXPECT_EQ(english->dayNames[0], u"Sunday");
    EXPECT_EQ(english->abbreviatedDayNames[5], u"Fri");
    EXPECT_EQ(english->monthNames[0], u"January");
    EXPECT_EQ(english->abbreviatedMonthNames[2], u"Mar");
    EXPECT_EQ(english->monthNamesWithDay[11], u"December");
    EXPECT_EQ(english->amDesignator, u"AM");
    EXPECT_EQ(english->pmDesignator, u"PM");
    EXPECT_EQ(english->era, u"AD");

    const auto german = host::dateNames("de_DE");
    EXPECT_EQ(german->dayNames[5], u"Freitag");
    EXPECT_EQ(german->monthNames[2], u"März");

    // Russian declines a month name beside a day number.
    const auto russian = host::dateNames("ru_RU");
    EXPECT_EQ(russian->monthNames[2], u"март");
    EXPECT_EQ(russian->monthNamesWithDay[2], u"марта");

    EXPECT_EQ(host::dateNames("ja_JP")->pmDesignator, u"午後");
}

TEST(datenamesTest, UnknownLanguagesGetUsEnglishWhateverTheEnvironment) {
    cScopedEnvironment environment;
    // German is set so that a fallback to ICU's own default locale could show, as "März" in place
    // of "March".
    environment.setDateLocale("de_DE.UTF-8");
    for (const char* name : {"xx_YY", "", "tlh"}) {
        SCOPED_TRACE(name);
        const auto names = host::dateNames(name);
        EXPECT_EQ(names->monthNames[2], u"March");
        EXPECT_EQ(names->dayNames[1], u"Monday");
    }
}

TEST(datenamesTest, SystemNamesFollowTheEnvironment) {
    cScopedEnvironment environment;
    environment.setDateLocale("de_DE.UTF-8");
    EXPECT_EQ(host::systemDateNames()->dayNames[0], u"Sonntag");
    // The cached German record does not stick to the system locale: the variables are read again,
    // and the cache is asked for "en_US" this time.
    environment.setDateLocale("C");
    EXPECT_EQ(host::systemDateNames()->dayNames[0], u"Sunday");
}

}  // namespace
