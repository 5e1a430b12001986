/*
 * Checks the operations that compare, search, cut, replace and convert strings, and the one that
 * opens a link in the browser. Most tests walk a table whose rows hold the input and the expected
 * result of several related methods, so that these are checked against each other. Results are
 * compared as UTF-16 units, and hasStorage tells an empty result that owns an array from one that
 * owns none. The browser tests replace the process-wide document opener and put the previous one
 * back.
 */
#include "core/text/cString.h"

#include "host/process/process.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using zemCore::cString;
using zemTest::hasStorage;
using zemTest::units;

namespace {

// Makes UTF-16 text printable in trace messages. It goes through c_str, so a text would be cut at
// its first NUL.
std::string show(const std::u16string& text) {
    return cString(text.c_str()).toStdString();
}

}  // namespace

TEST(cStringOperationsTest, Compare) {
    struct sCase {
        std::u16string a, b;
        // The results are compared exactly, so compare must give -1, 0 or 1, not just the right
        // sign.
        int ordinal, ignoringCase;
    };
    // Ordinal order puts "ABC" before "abc" because 0x41 is less than 0x61. U+1F600 starts with
    // the unit 0xD83D, which is below 0xE000 although the code point is above it.
    const sCase cases[] = {
        {u"ab", u"abc", -1, -1},
        {u"abc", u"ab", 1, 1},
        {u"", u"", 0, 0},
        {u"", u"a", -1, -1},
        {u"abc", u"abc", 0, 0},
        {u"ABC", u"abd", -1, -1},
        {u"ABC", u"abc", -1, 0},
        {u"abc", u"ABC", 1, 0},
        {u"b", u"abc", 1, 1},
        // By unsigned unit value, not code point: a high surrogate sorts
        // below U+E000.
        {u"\U0001F600", u"\uE000", -1, -1},
        {u"\u00E9", u"e", 1, 1},
        {u"\u0394\u0399\u0391", u"\u03B4\u03B9\u03B1", -1, 0},
        {u"\u0416", u"\u0436", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.a) + " vs " + show(c.b));
        const cString a(c.a.c_str()), b(c.b.c_str());
        EXPECT_EQ(a.compare(b), c.ordinal);
        EXPECT_EQ(a.compareIgnoreCase(b), c.ignoringCase);
        // Equality and the less-than operator are checked against the same columns, so they cannot
        // drift away from compare.
        EXPECT_EQ(a.equals(b), c.ordinal == 0);
        EXPECT_EQ(a.equalsIgnoreCase(b), c.ignoringCase == 0);
        EXPECT_EQ(a < b, c.ordinal < 0);
    }
    // A string without storage orders like an empty one.
    EXPECT_EQ(cString().compare(cString("")), 0);
    EXPECT_EQ(cString().compare(cString("a")), -1);
}

TEST(cStringOperationsTest, Search) {
    struct sCase {
        std::u16string text, find;
        // A match must start at or after first and before limit, but it may run past limit: with 0
        // and 2, "bc" in "abcbc" is found at 1 although it ends at 3. A negative first counts as
        // 0.
        int first, limit;
        int indexInRange, index, lastIndex, indexIgnoringCase;
    };
    // An empty search text is not found anywhere, not even in an empty string. Overlapping matches
    // count: "aa" in "aaa" is first found at 0 and last at 1.
    const sCase cases[] = {
        {u"abcbc", u"bc", 2, 5, 3, 1, 3, 1},
        {u"abcbc", u"bc", 0, 2, 1, 1, 3, 1},
        {u"abcbc", u"bc", -4, 1, -1, 1, 3, 1},
        {u"abcbc", u"bc", 4, 5, -1, 1, 3, 1},
        {u"abc", u"", 0, 3, -1, -1, -1, -1},
        {u"", u"", 0, 0, -1, -1, -1, -1},
        {u"abc", u"abcd", 0, 3, -1, -1, -1, -1},
        {u"aaa", u"aa", 0, 3, 0, 0, 1, 0},
        {u"xABcab", u"ab", 0, 6, 4, 4, 4, 1},
        {u"\u0416\u0436", u"\u0436", 0, 2, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.find) + " in " + show(c.text));
        const cString text(c.text.c_str()), find(c.find.c_str());
        EXPECT_EQ(text.indexOf(find, c.first, c.limit), c.indexInRange);
        EXPECT_EQ(text.indexOf(find), c.index);
        EXPECT_EQ(text.lastIndexOf(find), c.lastIndex);
        EXPECT_EQ(text.indexOfIgnoreCase(find), c.indexIgnoringCase);
        EXPECT_EQ(text.contains(find), c.index >= 0);
    }
    const cString abcbc(u"abcbc");
    // The second argument caps how far right a match may lie. 2 rules out the match at 3 and
    // leaves the one at 1, 99 is past the end and caps nothing, and 0 leaves no match.
    EXPECT_EQ(abcbc.lastIndexOf(cString(u"bc"), 2), 1);
    EXPECT_EQ(abcbc.lastIndexOf(cString(u"bc"), 99), 3);
    EXPECT_EQ(abcbc.lastIndexOf(cString(u"bc"), 0), -1);
    EXPECT_EQ(abcbc.lastIndexOf(cString(u"ab"), -1), -1);
    EXPECT_EQ(cString().indexOf(cString()), -1);
    EXPECT_FALSE(cString().contains(cString()));
    EXPECT_FALSE(cString("").contains(cString("")));

    EXPECT_EQ(abcbc.indexOf(u'c'), 2);
    EXPECT_EQ(abcbc.indexOf(u'c', 3), 4);
    // A negative start searches from the beginning; a start equal to the length, as in the next
    // check, finds nothing.
    EXPECT_EQ(abcbc.indexOf(u'c', -9), 2);
    EXPECT_EQ(abcbc.indexOf(u'c', 5), -1);
    EXPECT_EQ(abcbc.indexOf(u'z'), -1);
    // The terminator behind the text is not part of the search.
    EXPECT_EQ(abcbc.indexOf(u'\0'), -1);
}

TEST(cStringOperationsTest, RegionTestsTellStorageApart) {
    // An empty string with storage is a prefix and suffix of "abc", but one without storage is
    // neither. It does not start with anything itself either, although both kinds compare as
    // equal.
    const cString abc(u"abc"), emptyWithStorage(""), withoutStorage;
    EXPECT_TRUE(abc.startsWith(emptyWithStorage));
    EXPECT_FALSE(abc.startsWith(withoutStorage));
    EXPECT_TRUE(abc.endsWith(emptyWithStorage));
    EXPECT_FALSE(abc.endsWith(withoutStorage));
    EXPECT_FALSE(withoutStorage.startsWith(emptyWithStorage));
    EXPECT_TRUE(emptyWithStorage.startsWith(emptyWithStorage));

    struct sCase {
        std::u16string text, other;
        int index;
        bool matches, matchesIgnoringCase;
    };
    // An empty text matches at each tested index up to the length: at 3 in "abc", but not at 4.
    // "bc" at 2 would run past the end, and a negative index does not match.
    const sCase cases[] = {
        {u"abc", u"bc", 1, true, true},   {u"abc", u"BC", 1, false, true},  {u"abc", u"bc", 2, false, false},
        {u"abc", u"a", -1, false, false}, {u"abc", u"", 3, true, true},     {u"abc", u"", 4, false, false},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.other) + " at " + std::to_string(c.index) + " of " + show(c.text));
        const cString text(c.text.c_str()), other(c.other.c_str());
        EXPECT_EQ(text.regionMatches(other, c.index), c.matches);
        EXPECT_EQ(text.regionMatchesIgnoreCase(other, c.index), c.matchesIgnoringCase);
    }

    EXPECT_TRUE(abc.startsWith(cString(u"ab")));
    EXPECT_FALSE(abc.startsWith(cString(u"AB")));
    EXPECT_TRUE(abc.startsWithIgnoreCase(cString(u"AB")));
    EXPECT_TRUE(abc.endsWith(cString(u"bc")));
    EXPECT_TRUE(abc.endsWithIgnoreCase(cString(u"BC")));
    // The suffix is longer than the text and would have to start at 3 - 4 = -1.
    EXPECT_FALSE(abc.endsWith(cString(u"abcd")));
    EXPECT_FALSE(abc.endsWithIgnoreCase(cString(u"ABCD")));
}

TEST(cStringOperationsTest, Substring) {
    struct sCase {
        std::u16string text;
        // Both ends are inclusive: 1 to 3 of "hello" gives "ell", and 0 to 0 gives "h".
        int first, last;
        std::u16string expected;
        bool storage;
    };
    // A last index past the end is cut back to the final unit, so 1 to 99 gives "ello". A first
    // index that is negative, at the length or greater than last gives an empty result without
    // storage.
    const sCase cases[] = {
        {u"hello", 1, 99, u"ello", true}, {u"hello", 0, 0, u"h", true},   {u"hello", 1, 3, u"ell", true},
        {u"hello", 5, 6, u"", false},     {u"hello", 3, 1, u"", false},   {u"hello", -1, 2, u"", false},
        {u"", 0, 0, u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.text) + " " + std::to_string(c.first) + ".." + std::to_string(c.last));
        const cString result = cString(c.text.c_str()).substring(c.first, c.last);
        EXPECT_EQ(units(result), c.expected);
        EXPECT_EQ(hasStorage(result), c.storage);
    }
    EXPECT_EQ(units(cString(u"hello").substring(2)), u"llo");
    EXPECT_FALSE(hasStorage(cString().substring(0, 1)));
}

TEST(cStringOperationsTest, ReplaceAll) {
    struct sCase {
        std::u16string text, find, replacement, expected;
    };
    // Matches are taken from the left without overlap, so "aaa" becomes "ba". Inserted text is not
    // searched again; otherwise replacing "abc" by "abcabc" would never end. An empty search text
    // leaves the string as it is.
    const sCase cases[] = {
        {u"aaaa", u"aa", u"b", u"bb"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"abc", u"", u"x", u"abc"},
        {u"abc", u"b", u"", u"ac"},
        {u"abcabc", u"abc", u"abcabc", u"abcabcabcabc"},
        {u"x", u"x", u"yy", u"yy"},
        {u"class zemCore::cVersion", u"class", u"", u" zemCore::cVersion"},
        {u"", u"a", u"b", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.find) + " by " + show(c.replacement) + " in " + show(c.text));
        const cString result = cString(c.text.c_str()).replaceAll(c.find.c_str(), c.replacement.c_str());
        EXPECT_EQ(units(result), c.expected);
    }
    EXPECT_EQ(units(cString(u"a.b.c").replace(u'.', u'/')), u"a/b/c");
    // Replacing a unit gives storage even to a string that had none, unlike toUpper, which leaves
    // it without.
    EXPECT_TRUE(hasStorage(cString().replace(u'a', u'b')));
}

TEST(cStringOperationsTest, CaseConversion) {
    const cString mixed(u"Abc \u00C9t\u00E9 \u0141\u00F3d\u017A \u03A3\u03BF\u03C6\u03AF\u03B1 "
                        u"\u041C\u043E\u0441\u043A\u0432\u0430 \u00DF1");
    EXPECT_EQ(units(mixed.toLower()), u"abc \u00E9t\u00E9 \u0142\u00F3d\u017A \u03C3\u03BF\u03C6\u03AF\u03B1 "
                                      u"\u043C\u043E\u0441\u043A\u0432\u0430 \u00DF1");
    // U+00DF stays as it is in both directions. Its full uppercase form is two letters, and the
    // mapping here goes unit by unit.
    EXPECT_EQ(units(mixed.toUpper()), u"ABC \u00C9T\u00C9 \u0141\u00D3D\u0179 \u03A3\u039F\u03A6\u038A\u0391 "
                                      u"\u041C\u041E\u0421\u041A\u0412\u0410 \u00DF1");
    EXPECT_FALSE(hasStorage(cString().toUpper()));
}

TEST(cStringOperationsTest, TrimAndWhitespace) {
    struct sCase {
        std::u16string text, left, right, both, removed;
    };
    // Only space, tab, carriage return and line feed count as whitespace. The no-break space,
    // vertical tab and form feed survive all four methods. removeWhitespace also takes out blanks
    // inside the text, so "a b" becomes "ab".
    const sCase cases[] = {
        {u" \t x \r\n", u"x \r\n", u" \t x", u"x", u"x"},
        {u"  ", u"", u"", u"", u""},
        {u"a b", u"a b", u"a b", u"a b", u"ab"},
        {u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
        {u"\va\f", u"\va\f", u"\va\f", u"\va\f", u"\va\f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.text));
        const cString text(c.text.c_str());
        EXPECT_EQ(units(text.trimLeft()), c.left);
        EXPECT_EQ(units(text.trimRight()), c.right);
        EXPECT_EQ(units(text.trim()), c.both);
        EXPECT_EQ(units(text.removeWhitespace()), c.removed);
    }
    // Nothing left means no storage.
    EXPECT_FALSE(hasStorage(cString(u" ").trimLeft()));
    EXPECT_FALSE(hasStorage(cString(u" \n").trimRight()));
    EXPECT_FALSE(hasStorage(cString(u"\r\n").removeWhitespace()));
    EXPECT_FALSE(hasStorage(cString().trim()));

    // A string with no units is not whitespace: at least one blank is required.
    EXPECT_FALSE(cString("").isWhitespace());
    EXPECT_FALSE(cString().isWhitespace());
    EXPECT_TRUE(cString(u" \t\r\n").isWhitespace());
    EXPECT_FALSE(cString(u" \v").isWhitespace());
    EXPECT_FALSE(zemCore::isWhitespaceChar(u'\u00A0'));
    EXPECT_FALSE(zemCore::isWhitespaceChar(u'\f'));
}

TEST(cStringOperationsTest, LineEndings) {
    struct sCase {
        std::u16string text, lineBreak, expected;
    };
    // A carriage return directly followed by a line feed is one break, and the reverse order is
    // two. "\r\r\n\n" therefore holds three breaks: CR, CRLF and LF. A target that is none of the
    // three usual breaks gives an empty text, not an unchanged one.
    const sCase cases[] = {
        {u"a\rb\nc\r\nd", u"\r\n", u"a\r\nb\r\nc\r\nd"},
        {u"a\rb\nc\r\nd", u"\n", u"a\nb\nc\nd"},
        {u"a\rb\nc\r\nd", u"\r", u"a\rb\rc\rd"},
        {u"a\rb\nc\r\nd", u"<br>", u""},
        {u"a\rb\nc\r\nd", u"", u""},
        {u"\n\r", u"\r\n", u"\r\n\r\n"},
        {u"\r\r\n\n", u"\r\n", u"\r\n\r\n\r\n"},
        {u"\n\r", u"\n", u"\n\n"},
        {u"end\r", u"\r\n", u"end\r\n"},
        {u"plain", u"\n", u"plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.text) + " to " + show(c.lineBreak));
        EXPECT_EQ(units(cString(c.text.c_str()).convertLineEndings(c.lineBreak.c_str())), c.expected);
    }
    EXPECT_EQ(units(cString(u"a\rb\nc\r\nd").toCRLF()), u"a\r\nb\r\nc\r\nd");
}

TEST(cStringOperationsTest, LineBreakIsCarriageReturnAndLineFeed) {
    EXPECT_EQ(units(cString::lineBreak()), u"\r\n");
}

TEST(cStringOperationsTest, OpenInBrowserTellsWhetherTheOpenerStarted) {
    struct sCase {
        const char* opener;
        bool expected;
    };
    // "true" is a command that can be started and ends at once; the other path cannot be started.
    // The link itself is an accepted one, so the difference in the answer comes from the opener
    // alone.
    for (const sCase& c : {sCase{"true", true}, sCase{"/nonexistent/lumivor-opener", false}}) {
        SCOPED_TRACE(c.opener);
        // The setting outlives the test, so the previous opener is kept and put back after each
        // case.
        const std::string previous = host::setDocumentOpener(c.opener);
        EXPECT_EQ(zemCore::cString("https://example.invalid/").openInBrowser(nullptr), c.expected);
        host::setDocumentOpener(previous);
    }
}

// With an opener that always starts, the answer shows whether the text was
// handed on: only links of the three schemes may be.
TEST(cStringOperationsTest, OpenInBrowserOpensOnlyWebAndMailLinks) {
    const std::string previous = host::setDocumentOpener("true");
    const struct {
        const char* text;
        bool opened;
    } cases[] = {
        {"https://example.invalid/a?b=c", true},
        {"HTTP://example.invalid/", true},
        {"mailto:someone@example.invalid", true},
        {"/etc/passwd", false},
        {"file:///etc/passwd", false},
        {"anatomy.desktop", false},
        {"javascript:alert(1)", false},
        {"ftp://example.invalid/", false},
        {"https://", false},
        {" https://example.invalid/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zemCore::cString(c.text).openInBrowser(nullptr), c.opened);
    }
    // Reached even after a failed row, because EXPECT_EQ does not leave the test.
    host::setDocumentOpener(previous);
}
