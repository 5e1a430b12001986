/*
 * Runs findTag, replaceTag and removeTag over tables of literal texts and compares positions or
 * resulting text. Positions count from zero, and the end of a tag is the index of its closing '>'
 * itself. The matching rules in the find table (exact case, a blank or '>' straight after the
 * name, a closing '>') also decide which rows of the other two tables change their text.
 * SCOPED_TRACE adds the row's text to a failure message, since many rows share one loop.
 */
#include "system/TextTags.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using zemCore::cString;
using zemTest::units;

// from is where the search begins; start and end are what findTag must leave in its two in-out
// arguments, both -1 when no tag is found. In "<img a><img b>" a search from 1 misses the tag at 0
// and gives 7 and 13, while one from -1 acts like one from 0.
struct sFindCase {
    const char16_t* text;
    const char16_t* name;
    std::int32_t from;
    std::int32_t start;
    std::int32_t end;
};

TEST(TextTagsTest, FindsTagsFollowedByWhitespaceOrTheirEnd) {
    const sFindCase cases[] = {
        // The first "<img" runs on into "x", so it is no img tag.
        {u"a<imgx>b<img src=1>c", u"img", 0, 8, 18},
        {u"<img>", u"img", 0, 0, 4},
        {u"<img\r\n>", u"img", 0, 0, 6},
        {u"<img\tsrc>", u"img", 0, 0, 8},
        {u"<p>x<!--#image --></p>", u"!--#image", 0, 4, 17},
        // A marker needs a blank before its "-->".
        {u"<!--#image-->", u"!--#image", 0, -1, -1},
        {u"<IMG >", u"img", 0, -1, -1},
        // The name runs up to the end of the text: nothing follows to count.
        {u"x<img", u"img", 0, -1, -1},
        {u"<imgx<img", u"img", 0, -1, -1},
        // Found, but never closed.
        {u"x<img src", u"img", 0, -1, -1},
        {u"<img a><img b>", u"img", 1, 7, 13},
        {u"<img a><img b>", u"img", -1, 0, 6},
        {u"<img a><img b>", u"img", 14, -1, -1},
        {u"", u"img", 0, -1, -1},
    };
    for (const sFindCase& item : cases) {
        SCOPED_TRACE(cString(item.text).toStdString() + " from " + std::to_string(item.from));
        std::int32_t start = item.from;
        // No row expects 99, so a call that left end unwritten would fail, also in the rows
        // without a match.
        std::int32_t end = 99;
        zemUtilities::findTag(cString(item.text), cString(item.name), start, end);
        EXPECT_EQ(start, item.start);
        EXPECT_EQ(end, item.end);
    }
}

TEST(TextTagsTest, ReplacesTheFirstTagOnly) {
    const struct {
        const char16_t* text;
        const char16_t* name;
        const char16_t* replacement;
        bool replaced;
        const char16_t* result;
    } cases[] = {
        {u"a<imgx>b<img src=1>c", u"img", u"X", true, u"a<imgx>bXc"},
        {u"<!--#image -->rest", u"!--#image", u"IMG", true, u"IMGrest"},
        {u"head<!--#image -->", u"!--#image", u"IMG", true, u"headIMG"},
        {u"<!--#image -->", u"!--#image", u"IMG", true, u"IMG"},
        {u"a<!--#image -->b", u"!--#image", u"", true, u"ab"},
        {u"<t>1<t>", u"t", u"X", true, u"X1<t>"},
        {u"a<img b", u"img", u"X", false, u"a<img b"},
        {u"a<imgx>b", u"img", u"X", false, u"a<imgx>b"},
        {u"", u"img", u"X", false, u""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.text).toStdString());
        cString text(item.text);
        EXPECT_EQ(zemUtilities::replaceTag(text, cString(item.name), cString(item.replacement)), item.replaced);
        // The text is changed in place, so it is checked after a false result too: a failed
        // replacement must leave it as it was.
        EXPECT_EQ(units(text), item.result);
    }
}

TEST(TextTagsTest, RemovesTheFirstTagFromTheStart) {
    const cString bookmarks(u"a<!--#startBookmarkTemplate -->b<!--#endBookmarkTemplate -->c");
    const struct {
        cString text;
        const char16_t* name;
        // With from 1, "<t>x<t>" keeps the tag at 0 and loses the one at 4, giving "<t>x"; where
        // no tag starts at or after from, the text comes back unchanged.
        std::int32_t from;
        const char16_t* result;
    } cases[] = {
        {bookmarks, u"!--#startBookmarkTemplate", -1, u"ab<!--#endBookmarkTemplate -->c"},
        {bookmarks, u"!--#endBookmarkTemplate", 0, u"a<!--#startBookmarkTemplate -->bc"},
        {u"<t>x<t>", u"t", -1, u"x<t>"},
        {u"<t>x<t>", u"t", 1, u"<t>x"},
        {u"<t>", u"t", 0, u""},
        {u"<t>x", u"t", 1, u"<t>x"},
        {u"a<t b", u"t", -1, u"a<t b"},
        {u"abc", u"t", -1, u"abc"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text.toStdString() + " from " + std::to_string(item.from));
        EXPECT_EQ(units(zemUtilities::removeTag(item.text, cString(item.name), item.from)), item.result);
    }
}

}  // namespace
