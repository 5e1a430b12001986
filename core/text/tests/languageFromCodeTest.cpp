/*
 * Checks the mapping between language codes and the numbers 0 to 9 in both directions, where 10
 * stands for a code that matches none.
 */
#include "core/text/languageFromCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using zemCore::cString;

namespace {

// Case counts, and an unlisted region does not fall back to its language: "en-GB" gives 10, not
// the 2 of "en".
TEST(languageFromCodeTest, NeedsTheExactCode) {
    struct sCase {
        const char16_t* code;
        std::int32_t language;
    };
    const sCase cases[] = {
        {u"zh", 0}, {u"zh-Hans", 1}, {u"en", 2}, {u"en-US", 3}, {u"ja", 4}, {u"pt", 5}, {u"pt-BR", 6},
        {u"ru", 7}, {u"es", 8}, {u"es-MX", 9},
        {u"EN", 10}, {u"zh-hans", 10}, {u"en-GB", 10}, {u"es-ES", 10}, {u"fr", 10}, {u"e", 10}, {u"", 10},
    };
    for (const sCase& c : cases) {
        const cString code(c.code);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(zemCore::languageFromCode(code), c.language);
    }
    EXPECT_EQ(zemCore::languageFromCode(cString()), 10);
}

TEST(languageFromCodeTest, CodeOfEveryNumberReadsBack) {
    for (std::int32_t language = 0; language < 10; ++language) {
        SCOPED_TRACE(language);
        EXPECT_EQ(zemCore::languageFromCode(zemCore::languageCode(language)), language);
    }
    // 10 is an answer of languageFromCode but has no code of its own, so it reads as empty like
    // -1.
    for (const std::int32_t outside : {-1, 10, 11, 1000}) {
        SCOPED_TRACE(outside);
        EXPECT_TRUE(zemCore::languageCode(outside).isEmpty());
    }
}

}  // namespace
