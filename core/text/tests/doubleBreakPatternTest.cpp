/*
 * Checks that the pattern matches two lowercase br tags with nothing but optional white space
 * between them, both in searching and in replacing.
 */
#include "core/text/doubleBreakPattern.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(doubleBreakPatternTest, DoubleBreakPatternAllowsOnlyWhiteSpaceBetweenTheTags) {
    struct sCase {
        std::string text;
        bool found;
    };
    const sCase cases[] = {
        {"<br><br>", true}, {"a<br> \t\r\n<br>b", true}, {"<br>\f\v<br>", true},
        {"<br>x<br>", false}, {"<br>", false}, {"<BR><BR>", false}, {"<br/><br/>", false},
    };
    const std::regex pattern = zemCore::doubleBreakPattern();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::regex_search(c.text, pattern), c.found);
    }
    // Matches don't overlap: of the three tags in a row the first two become one paragraph break
    // and the third stays.
    EXPECT_EQ(std::regex_replace(std::string("a<br> <br>b<br>c<br><br><br>d"), pattern, "</p><p>"),
              "a</p><p>b<br>c</p><p><br>d");
}

}  // namespace
