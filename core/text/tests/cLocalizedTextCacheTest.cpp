#include "core/text/detail/cLocalizedTextCache.h"

#include "core/testing/LocaleTestSupport.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

using zemCore::cString;
using zemCore::detail::cBuiltInStringTables;
using zemCore::detail::cLocalizedTextCache;
using zemCore::detail::cStringTableSource;
using zemTest::units;

namespace {

// The test string tables (tests/data/resources): English has ids 100-104 in
// block 7 and 651-653 in block 41; Japanese has block 7 only, without 104.
// 103 is empty in both, and 653 is 520 units long.

std::u16string longEnglishText() {
    std::u16string text = u"Long text ";
    for (int i = 0; i < 51; ++i)
        text += u"0123456789";
    return text;
}

// The built-in tables, counting every lookup.
class cCountingSource final : public cStringTableSource {
public:
    std::u16string findText(std::int32_t id, std::uint16_t languageId) const override {
        ++finds;
        return mTables.findText(id, languageId);
    }
    std::u16string loadText(std::int32_t id, std::size_t bufferUnits) const override {
        ++loads;
        return mTables.loadText(id, bufferUnits);
    }

    mutable std::atomic<int> finds = 0;
    mutable std::atomic<int> loads = 0;

private:
    cBuiltInStringTables mTables;
};

class cLocalizedTextCacheTest : public zemTest::cLocaleFixture {
protected:
    std::shared_ptr<cCountingSource> mSource = std::make_shared<cCountingSource>();
    cLocalizedTextCache mCache{mSource};
};

TEST_F(cLocalizedTextCacheTest, FindsTheTextOnceForEachIdAndLanguage) {
    setCurrentCode(u"en");
    const cString& first = mCache.get(100);
    const cString& second = mCache.get(100);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(units(first), u"Open");
    EXPECT_EQ(mSource->finds, 1);
    EXPECT_EQ(mSource->loads, 0);
}

TEST_F(cLocalizedTextCacheTest, ALocaleChangeAddsAnEntryAndKeepsTheOld) {
    setCurrentCode(u"ja");
    const cString& japanese = mCache.get(100);
    setCurrentCode(u"en");
    const cString& english = mCache.get(100);
    setCurrentCode(u"ja");
    const cString& japaneseAgain = mCache.get(100);

    EXPECT_EQ(units(japanese), u"開く");
    EXPECT_EQ(units(english), u"Open");
    EXPECT_EQ(&japanese, &japaneseAgain);
    EXPECT_EQ(mSource->finds, 2);
}

TEST_F(cLocalizedTextCacheTest, MissingTextsShowTheIdAndAreKept) {
    setCurrentCode(u"en");
    struct sCase {
        std::int32_t id;
        std::u16string text;
    };
    const sCase cases[] = {
        {99999, u"99999"},  // beyond every table
        {16, u"16"},        // a block no table has
        {103, u"103"},      // an empty entry
        {65536, u"65536"},  // would be id 0 in 16 bits
        {65636, u"65636"},  // would be id 100 in 16 bits
        {0, u""},
        {-1, u""},
        {-100, u""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.id);
        const cString& text = mCache.get(c.id);
        EXPECT_EQ(units(text), c.text);
        EXPECT_TRUE(zemTest::hasStorage(text));
        const int finds = mSource->finds;
        EXPECT_EQ(&mCache.get(c.id), &text);
        EXPECT_EQ(mSource->finds, finds);
    }
}

TEST_F(cLocalizedTextCacheTest, ReferencesOutliveLaterEntries) {
    setCurrentCode(u"en");
    const cString& open = mCache.get(100);
    for (std::int32_t id = 1; id < 2000; ++id)
        mCache.get(id);
    EXPECT_EQ(&mCache.get(100), &open);
    EXPECT_EQ(units(open), u"Open");
}

// Which table gives the text, with a locale set and without one.
struct sFallbackCase {
    const char16_t* localeCode;    // empty: no locale set
    std::uint16_t userLanguageId;  // the platform's interface language
    std::int32_t id;
    std::u16string text;
};

TEST_F(cLocalizedTextCacheTest, FallsBackAsTheLoaderDoes) {
    const std::u16string cutLongText = longEnglishText().substr(0, 499);
    const sFallbackCase cases[] = {
        // A locale set: the tables of its language, else the loader's choice.
        {u"en", 1041, 104, u"Only in English"},
        {u"en", 1041, 653, longEnglishText()},
        {u"ja", 1033, 101, u"<NAME>を保存"},
        {u"ja", 1033, 104, u"104"},          // the block is there without the id
        {u"ja", 1033, 651, u"Left"},         // no Japanese block: the English one
        {u"ja", 1033, 653, longEnglishText()},
        {u"pt-BR", 1041, 100, u"Open"},      // no Portuguese tables at all
        {u"es", 1041, 100, u"Open"},
        {u"fr", 1041, 100, u"Open"},         // language id 65535
        // No locale set: the user's interface language, texts cut to 499 units.
        {u"", 1041, 100, u"開く"},
        {u"", 1041, 104, u"104"},
        {u"", 1041, 652, u"Right"},
        {u"", 1041, 653, cutLongText},
        {u"", 1033, 653, cutLongText},
        {u"", 1033, 103, u"103"},
        {u"", 2057, 100, u"Open"},           // English (United Kingdom): no system code
        {u"", 1046, 102, u"Replace <NAME> with <NAME>?"},
        {u"", 1033, 65636, u"65636"},        // not id 100 cut to 16 bits
        {u"", 1033, -65436, u""},            // not id 100 either
    };
    for (const sFallbackCase& c : cases) {
        SCOPED_TRACE(cString(c.localeCode).toStdString() + " user " + std::to_string(c.userLanguageId) + " id " +
                     std::to_string(c.id));
        zemCore::detail::systemLocaleSlot() = zemCore::cLocale();
        setUserLanguage(c.userLanguageId);
        setCurrentCode(c.localeCode);
        cLocalizedTextCache cache(mSource);
        EXPECT_EQ(units(cache.get(c.id)), c.text);
    }
}

TEST_F(cLocalizedTextCacheTest, ASetLocaleSearchesTheTablesAndNoLocaleLoadsForTheUser) {
    setUserLanguage(1041);
    mCache.get(100);
    EXPECT_EQ(mSource->loads, 1);
    EXPECT_EQ(mSource->finds, 0);

    setCurrentCode(u"en");
    mCache.get(100);
    EXPECT_EQ(mSource->loads, 1);
    EXPECT_EQ(mSource->finds, 1);
}

TEST_F(cLocalizedTextCacheTest, ThreadsShareOneEntryPerKey) {
    setCurrentCode(u"en");
    constexpr int threadCount = 8;
    constexpr std::int32_t idCount = 120;
    std::vector<std::vector<const cString*>> seen(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([this, t, &seen] {
            for (std::int32_t i = 0; i < idCount; ++i)
                seen[t].push_back(&mCache.get((i * 7 + t) % idCount + 40));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(mSource->finds, idCount);
    std::map<std::u16string, const cString*> byText;
    for (const auto& entries : seen) {
        for (const cString* entry : entries) {
            const auto [it, added] = byText.emplace(units(*entry), entry);
            EXPECT_EQ(it->second, entry);
        }
    }
    EXPECT_EQ(byText.size(), static_cast<std::size_t>(idCount));
}

}  // namespace
