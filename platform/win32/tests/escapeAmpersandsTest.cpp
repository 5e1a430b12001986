#include "platform/win32/escapeAmpersands.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

namespace {

using zemCore::cString;

// A lone ampersand is doubled, two stay two, three become four.
TEST(escapeAmpersandsTest, ShowsAmpersandsLiterally) {
    const std::pair<const char*, const char*> cases[] = {
        {"A&B", "A&&B"}, {"A&&B", "A&&B"}, {"A&&&B", "A&&&&B"}, {"&", "&&"}, {"", ""}, {"Save && Quit", "Save && Quit"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(zemUI::escapeAmpersands(cString(text)), cString(shown));
    }
}

}  // namespace
