#include "core/text/LocalizedString.h"

#include "core/testing/LocaleTestSupport.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using zemCore::cString;
using zemCore::formatLocalizedString;
using zemCore::getLocalizedString;
using zemTest::units;

namespace {

// The process-wide cache lives as long as the test program, so these tests
// keep to ids whose text is the same whichever way it was first found; the
// lookup itself is tested on caches of its own (cLocalizedTextCacheTest).
using cLocalizedStringTest = zemTest::cLocaleFixture;

TEST_F(cLocalizedStringTest, LooksUpTheCurrentLocalesTextAndKeepsIt) {
    setCurrentCode(u"ja");
    const cString& japanese = getLocalizedString(100);
    EXPECT_EQ(units(japanese), u"開く");
    EXPECT_EQ(&getLocalizedString(100), &japanese);

    setCurrentCode(u"en");
    EXPECT_EQ(units(getLocalizedString(100)), u"Open");
    EXPECT_EQ(units(japanese), u"開く");

    EXPECT_EQ(units(getLocalizedString(99999)), u"99999");
    EXPECT_EQ(units(getLocalizedString(0)), u"");
}

TEST_F(cLocalizedStringTest, FormatReplacesEveryOccurrenceOfThePlaceholder) {
    struct sCase {
        const char16_t* localeCode;
        std::int32_t id;
        const char16_t* placeholder;
        const char16_t* value;
        std::u16string text;
    };
    const sCase cases[] = {
        {u"en", 102, u"<NAME>", u"a.txt", u"Replace a.txt with a.txt?"},
        {u"ja", 102, u"<NAME>", u"a.txt", u"a.txtをa.txtで置き換えますか?"},
        {u"en", 101, u"<NAME>", u"<NAME><NAME>", u"Save <NAME><NAME>"},  // values are not searched again
        {u"en", 101, u"<FILENAME>", u"x", u"Save <NAME>"},            // absent: unchanged
        {u"en", 101, u"<name>", u"x", u"Save <NAME>"},                // case counts
        {u"en", 101, u"<NAME>", u"", u"Save "},
        {u"en", 99998, u"<NAME>", u"x", u"99998"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + cString(c.localeCode).toStdString());
        setCurrentCode(c.localeCode);
        EXPECT_EQ(units(formatLocalizedString(c.id, cString(c.placeholder), cString(c.value))), c.text);
    }
    setCurrentCode(u"en");
    EXPECT_EQ(units(getLocalizedString(102)), u"Replace <NAME> with <NAME>?");
}

}  // namespace
