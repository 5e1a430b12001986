/*
 * Checks that makeString decodes UTF-8 and replaces an invalid byte with U+FFFD.
 */
#include "core/text/makeString.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

using zemTest::units;

namespace {

TEST(makeStringTest, MakeStringReadsUtf8) {
    EXPECT_EQ(units(zemCore::makeString("caf\xC3\xA9")), u"caf\u00E9");
    // The literal is split because b would otherwise extend the hex escape.
    EXPECT_EQ(units(zemCore::makeString("a\xFF" "b")), u"a\uFFFDb");
    EXPECT_TRUE(zemCore::makeString("").isEmpty());
}

}  // namespace
