#include "host/http/detail/cResponseHeadParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::detail::cResponseHeadParser;

namespace {

// The lines as the transfer library hands them over, each with its break;
// the index of the line that ended the final response, -1 for none.
int finalLine(cResponseHeadParser& parser, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (parser.addLine(lines[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

TEST(cResponseHeadParserTest, SkipsInterimAnswersAndFollowedRedirects) {
    cResponseHeadParser parser;
    const std::vector<std::string> lines = {
        "HTTP/1.1 100 Continue\r\n", "\r\n",
        "HTTP/1.1 302 Found\r\n", "Location: http://127.0.0.1/b\r\n", "\r\n",
        "HTTP/1.1 304 Not Modified\r\n", "Location: http://127.0.0.1/c\r\n", "\r\n",
    };
    EXPECT_EQ(finalLine(parser, lines), 7);
    EXPECT_EQ(parser.response().status, 304);
    EXPECT_EQ(parser.response().reason, "Not Modified");
    EXPECT_EQ(parser.response().field("LOCATION"), "http://127.0.0.1/c");
}

// Found by the fuzz target: a bare CR opened a field's value and stayed in it.
TEST(cResponseHeadParserTest, FieldsLoseBlanksAndBreaksAtBothEnds) {
    cResponseHeadParser parser;
    const std::vector<std::string> lines = {
        "HTTP/2 200\r\n", " Content-Type :\t text/plain \r\n", "X-Empty:\r\x04\xe7\n", "Odd: \r\r\n", "\r\n",
    };
    EXPECT_EQ(finalLine(parser, lines), 4);
    EXPECT_EQ(parser.response().status, 200);
    EXPECT_EQ(parser.response().reason, "");
    const std::vector<host::sHttpField> expected = {
        {"Content-Type", "text/plain"}, {"X-Empty", "\x04\xe7"}, {"Odd", ""}};
    ASSERT_EQ(parser.response().headers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parser.response().headers[i].name, expected[i].name);
        EXPECT_EQ(parser.response().headers[i].value, expected[i].value);
    }
}
