/*
 * Checks the joining of arguments into one command line in two ways: against exact expected texts,
 * and by splitting the joined line again with a small splitter written here. The exact cases pin
 * down which quotes and backslashes are added. The round trip shows that a receiving program gets
 * the same arguments back.
 */
#include "system/joinCommandLineArguments.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemIO::joinCommandLineArguments;
using zemTest::units;

std::vector<cString> strings(const std::vector<std::u16string>& texts) {
    std::vector<cString> result;
    for (const std::u16string& text : texts)
        result.emplace_back(text.c_str(), 0, static_cast<std::int32_t>(text.size()));
    return result;
}

// How a Windows program splits its command line (CommandLineToArgvW, without
// the program name): 2n backslashes before a double quote give n and the
// quote opens or closes a quoted part; 2n+1 give n and a literal quote;
// other backslashes are literal. Written from that rule, not from the
// joiner, so the round trip checks one against the other.
std::vector<std::u16string> splitLikeWindows(std::u16string_view line) {
    std::vector<std::u16string> arguments;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        // Reached after the blanks are skipped, so blanks at the end of the line add no empty
        // argument.
        if (i == line.size())
            return arguments;
        std::u16string argument;
        bool inQuotes = false;
        // A blank ends the argument only outside quotes; a quoted part that is never closed runs
        // to the end of the line.
        while (i < line.size() && (inQuotes || (line[i] != u' ' && line[i] != u'\t'))) {
            if (line[i] == u'\\') {
                std::size_t run = 0;
                while (i < line.size() && line[i] == u'\\') {
                    ++run;
                    ++i;
                }
                if (i < line.size() && line[i] == u'"') {
                    argument.append(run / 2, u'\\');
                    // With an odd run the quote is literal and consumed here: three backslashes
                    // and a quote give one backslash and a quote. With an even run the quote is
                    // left for the next turn of the loop, which toggles inQuotes.
                    if (run % 2 == 1) {
                        argument += u'"';
                        ++i;
                    }
                } else {
                    argument.append(run, u'\\');
                }
            } else if (line[i] == u'"') {
                inQuotes = !inQuotes;
                ++i;
            } else {
                argument += line[i++];
            }
        }
        // Added even when empty, so a bare pair of quotes in the line would count as an argument.
        arguments.push_back(argument);
    }
}

struct sJoinCase {
    const char* why;
    std::vector<std::u16string> arguments;
    std::u16string expected;
};

TEST(joinCommandLineArgumentsTest, QuotesAndEscapesByTheWindowsRule) {
    // Each argument brings its own leading blank, the first one included, so \"a\", an empty
    // argument and \"b\" give two blanks between the letters.
    const sJoinCase cases[] = {
        {"no arguments", {}, u""},
        {"a plain word stays as it is", {u"plain"}, u" plain"},
        {"a blank needs quotes", {u"with blank"}, u" \"with blank\""},
        {"a quote gets a backslash, quoted for its blank",
         {u"say \"hi\""},
         u" \"say \\\"hi\\\"\""},
        {"a quote without a blank needs no quotes", {u"a\"b"}, u" a\\\"b"},
        {"backslashes inside a path stay single", {u"C:\\dir"}, u" C:\\dir"},
        {"and at the end of an unquoted argument", {u"C:\\dir\\"}, u" C:\\dir\\"},
        {"at the end of a quoted argument they are doubled",
         {u"C:\\my dir\\"},
         u" \"C:\\my dir\\\\\""},
        {"a network path keeps its two backslashes", {u"\\\\server\\share"}, u" \\\\server\\share"},
        {"backslashes before a quote are doubled, plus one for the quote",
         {u"a\\\\\"b"},
         u" a\\\\\\\\\\\"b"},
        {"an empty argument adds only its blank", {u"a", u"", u"b"}, u" a  b"},
        {"the three arguments of a typical start",
         {u"plain", u"with blank", u"with blank and \"quote\""},
         u" plain \"with blank\" \"with blank and \\\"quote\\\"\""},
    };
    for (const sJoinCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(units(joinCommandLineArguments(strings(c.arguments))), c.expected);
    }
}

TEST(joinCommandLineArgumentsTest, AWindowsProgramReadsTheArgumentsBackUnchanged) {
    // Empty arguments are left out: the joined text drops them.
    const std::vector<std::u16string> arguments = {
        u"plain",
        u"C:\\Program Files\\Lumivor\\",
        u"C:\\dir",
        u"\\\"",
        u"\\\\\"\\\\",
        u"end\\",
        u"ends with quote\"",
        u"\" leading quote",
        u"\"\"",
        u"mid \\\\\\ run",
        u"\u00FC\u20AC \U0001F600",
    };
    // The splitter skips the joined text's leading blank. For the argument of two backslashes, a
    // quote and two backslashes, the joined form has five before the quote, which split into two
    // and a literal quote; the last two precede no quote and stay as they are.
    EXPECT_EQ(splitLikeWindows(units(joinCommandLineArguments(strings(arguments)))), arguments);
}

}  // namespace
