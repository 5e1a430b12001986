/*
 * Checks the mapping from locale names to Windows language ids, the choice of the user interface
 * language and the locale-aware comparison of texts. Most tests loop over a table of cases, and
 * SCOPED_TRACE tells which row failed. Environment variables belong to the whole process, so the
 * tests that change them share a fixture that clears them first and restores them afterwards.
 */
#include "host/system/locale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct sLocaleNameCase {
    const char* name;
    std::uint16_t id;
};

TEST(LocaleTest, LocaleNamesMapToWindowsLanguageIds) {
    // An id is the sublanguage times 1024 plus the primary language: es_MX is 2 * 1024 + 10 = 2058
    // and es_ES is 3 * 1024 + 10 = 3082. A region without an id of its own here, such as es_419 or
    // fr_LU, gets its language's general one.
    const sLocaleNameCase cases[] = {
        // No language chosen: English (United States).
        {"", 1033}, {"C", 1033}, {"POSIX", 1033}, {"C.UTF-8", 1033},
        // The five interface languages, in POSIX and tag forms.
        {"en_US.UTF-8", 1033}, {"en_GB", 1033}, {"en", 1033}, {"EN_au", 1033},
        {"ja_JP.UTF-8", 1041}, {"ja", 1041},
        {"pt_BR", 1046}, {"pt-BR", 1046}, {"pt", 1046},
        {"zh_CN.GB18030", 2052}, {"zh_SG", 2052}, {"zh-Hans", 2052}, {"zh-Hans-HK", 2052}, {"zh", 2052},
        {"es_MX.UTF-8", 2058}, {"es-MX", 2058},
        // Their neighbours keep ids of their own.
        {"pt_PT", 2070}, {"zh_TW.UTF-8", 1028}, {"zh_HK", 3076}, {"zh-Hant", 1028}, {"zh-Hant-HK", 3076},
        {"es_ES.UTF-8", 3082}, {"es", 3082}, {"es_AR", 11274}, {"es_419", 3082},
        {"de_DE.UTF-8@euro", 1031}, {"de_AT", 3079}, {"fr_CA", 3084}, {"fr_LU", 1036}, {"ru_RU", 1049},
        // Unknown languages: English (United States).
        {"xx_YY", 1033}, {"tlh", 1033}, {"_", 1033},
    };
    for (const sLocaleNameCase& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(host::languageIdFromLocaleName(item.name), item.id);
    }
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironmentTest : public testing::Test {
protected:
    // Saved and new values are matched to these names by index, so the order must stay that of the
    // parameters of set().
    static constexpr std::array<const char*, 3> variables = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            // The value is copied into a string because the pointer from getenv need not stay
            // valid once the variable is removed. An unset variable leaves its slot without a
            // value, which keeps it apart from one set to the empty text.
            if (const char* value = std::getenv(variables[i]))
                mSaved[i] = value;
            unsetenv(variables[i]);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (mSaved[i])
                setenv(variables[i], mSaved[i]->c_str(), 1);
            else
                unsetenv(variables[i]);
        }
    }
    // A null pointer removes the variable and "" sets it to the empty text; both must be passed
    // over in favour of the next variable.
    static void set(const char* all, const char* messages, const char* lang) {
        const std::array<const char*, 3> values = {all, messages, lang};
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (values[i])
                setenv(variables[i], values[i], 1);
            else
                unsetenv(variables[i]);
        }
    }

private:
    std::array<std::optional<std::string>, 3> mSaved;
};

struct sEnvironmentCase {
    const char* all;
    const char* messages;
    const char* lang;
    std::uint16_t id;
};

TEST_F(LocaleEnvironmentTest, FirstSetNonEmptyVariableWins) {
    // "C" counts as a choice: in LC_ALL it yields 1033 although LC_MESSAGES names Japanese.
    const sEnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, 1033},
        {nullptr, nullptr, "ja_JP.UTF-8", 1041},
        {nullptr, "pt_BR.UTF-8", "ja_JP.UTF-8", 1046},
        {"es_MX.UTF-8", "pt_BR.UTF-8", "ja_JP.UTF-8", 2058},
        {"", "", "zh_CN.UTF-8", 2052},
        {"", "pt_BR", nullptr, 1046},
        {"C", "ja_JP.UTF-8", nullptr, 1033},
        {"", "", "", 1033},
    };
    // One object serves all rows, so it has to read the environment at each call and not when it
    // is made.
    const host::cEnvironmentUILanguageSource environment;
    for (const sEnvironmentCase& item : cases) {
        SCOPED_TRACE(testing::Message() << (item.all ? item.all : "(unset)") << " / "
                                        << (item.messages ? item.messages : "(unset)") << " / "
                                        << (item.lang ? item.lang : "(unset)"));
        set(item.all, item.messages, item.lang);
        EXPECT_EQ(environment.userDefaultUILanguage(), item.id);
    }
}

TEST_F(LocaleEnvironmentTest, InstalledSourceReplacesTheEnvironmentUntilRemoved) {
    set(nullptr, nullptr, "ja_JP.UTF-8");
    EXPECT_EQ(host::userDefaultUILanguage(), 1041);

    auto previous = host::setUILanguageSource(std::make_shared<host::cFixedUILanguageSource>(2058));
    EXPECT_EQ(host::userDefaultUILanguage(), 2058);
    set(nullptr, nullptr, "pt_BR.UTF-8");
    // The changed environment must not show through while a fixed source is installed.
    EXPECT_EQ(host::userDefaultUILanguage(), 2058);

    // Installing null hands back the fixed source, still usable, and the next question reads pt_BR
    // from the environment.
    const auto fixed = host::setUILanguageSource(nullptr);
    EXPECT_EQ(fixed->userDefaultUILanguage(), 2058);
    EXPECT_EQ(host::userDefaultUILanguage(), 1046);
    // Later tests in this process then start with the source that this one found.
    host::setUILanguageSource(previous);
}

struct sCompareCase {
    std::u16string_view a;
    std::u16string_view b;
    const char* locale;
    int order;
};

TEST(LocaleTest, LinguisticComparisonIgnoresCaseAndReadsNumbers) {
    // Digits compare by value: 2 comes before 10, although the character '1' comes before '2'. The
    // order must be exactly -1, 0 or 1, not just a number of the right sign.
    const sCompareCase cases[] = {
        {u"item2", u"item10", "en-US", -1},
        {u"item10", u"item2", "en-US", 1},
        {u"Item2", u"item10", "en-US", -1},
        {u"a", u"A", "en-US", 0},
        {u"resume", u"résumé", "en-US", -1},
        {u"", u"a", "en-US", -1},
        {u"apple", u"Banana", "en-US", -1},
        {u"v1.9", u"v1.10", "", -1},
        // The locale decides: Swedish sorts ö after z, German sorts it with o.
        {u"ö", u"z", "sv", 1},
        {u"ö", u"z", "de", -1},
        // Spanish sorts ñ after n and before o.
        {u"ñu", u"nz", "es-MX", 1},
        {u"ñu", u"oa", "es-MX", -1},
        // Pinyin order in Simplified Chinese: 北 (bei) before 中 (zhong).
        {u"北京", u"中国", "zh-Hans", -1},
    };
    for (const sCompareCase& item : cases) {
        SCOPED_TRACE(item.locale);
        EXPECT_EQ(host::compareLinguistic(item.a, item.b, item.locale), item.order);
    }
}

TEST(LocaleTest, IllFormedLocaleNamesAreReportedNotGuessed) {
    EXPECT_FALSE(host::compareLinguistic(u"a", u"b", "!!"));
    EXPECT_FALSE(host::compareLinguistic(u"a", u"b", "en US"));
    // A well-formed name is usable again after a failure.
    EXPECT_EQ(host::compareLinguistic(u"a", u"b", "en-US"), -1);
}

}  // namespace
