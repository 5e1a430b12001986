#include "core/splitCommandLine.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using zemCore::cString;

struct sSplitCase {
    std::u16string_view commandLine;
    std::vector<std::u16string_view> arguments;
};

// The rows are the splitting rules, one each: blanks, quotes, escaped quotes,
// the halving of backslash pairs before anything else.
TEST(splitCommandLineTest, SplitsByTheRules) {
    const sSplitCase cases[] = {
        {u"a \"b c\" d", {u"a", u"b c", u"d"}},
        {u"a\\\"b", {u"a\"b"}},
        {u"\"x y\"z", {u"x yz"}},
        // The backslash before the closing quote escapes it: the quotes stay
        // open and the rest of the line joins the argument.
        {u"\"C:\\dir\\\" next arg", {u"C:\\dir\" next arg"}},
        {u"a\\\\b", {u"a\\b"}},
        {u"a\\\\\\\\b", {u"a\\\\b"}},
        {u"a\\\\\\b", {u"a\\\\b"}},
        {u"\" lead\"", {u"lead"}},
        {u"   a    b   ", {u"a", u"b"}},
        {u"a\tb", {u"a\tb"}},
        {u"\"\" x", {u"x"}},
        {u"", {}},
        // The escaped quote reads the raw previous unit: the halved pair's
        // backslash escapes the quote after it.
        {u"\\\\\\\"", {u"\\\""}},
        {u"\u65e5\u672c \"\u0444 \u0444\"", {u"\u65e5\u672c", u"\u0444 \u0444"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(std::u16string(item.commandLine).c_str()).toStdString());
        std::vector<cString> expected;
        for (const auto argument : item.arguments)
            expected.emplace_back(std::u16string(argument).c_str());
        EXPECT_EQ(zemCore::splitCommandLine(cString(std::u16string(item.commandLine).c_str())), expected);
    }
}

}  // namespace
