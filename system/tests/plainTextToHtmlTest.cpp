/*
 * Compares the HTML made from plain text with exact expected results, covering escaping and line
 * breaks.
 */
#include "system/plainTextToHtml.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

namespace {

using zemCore::cString;

TEST(plainTextToHtmlTest, EscapesAndTurnsBreaksIntoParagraphs) {
    // Text without a break gets no paragraph tags. Breaks pair up from the left: three end a
    // paragraph and leave one <br>, four leave an empty paragraph between.
    const struct {
        cString text;
        cString html;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
        {"\"quoted\" 'too' &amp;", "\"quoted\" 'too' &amp;amp;"},
        {"A\r\nB", "<p>A<br>B</p>"},
        {"A\rB\nC", "<p>A<br>B<br>C</p>"},
        {"A\n\nB", "<p>A</p><p>B</p>"},
        {"A\r\n \t\r\nB", "<p>A</p><p>B</p>"},
        {"A\n\n\nB", "<p>A</p><p><br>B</p>"},
        {"A\n\n\n\nB", "<p>A</p><p></p><p>B</p>"},
        {"\n", "<p><br></p>"},
        {u"caf\u00E9\n\u20AC", u"<p>caf\u00E9<br>\u20AC</p>"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text.toStdString());
        EXPECT_EQ(zemUtilities::plainTextToHtml(item.text), item.html);
    }
}

}  // namespace
