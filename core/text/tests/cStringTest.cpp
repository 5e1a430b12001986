/*
 * Checks the string's basic behaviour: its storage, conversions, equality, hash, appending,
 * assignment and change notification, plus what it gets from its object base. A string either owns
 * no array or owns one that may hold just a terminator; the two compare as equal, so hasStorage is
 * used to see which operations create an array. Assignment and appending both go through the
 * virtual assign, which fires `changed` only when the text differs. cChangeRecorder observes the
 * firings and cCountingString the calls to assign.
 */
#include "core/text/cString.h"

#include "core/text/Utf8Conversion.h"
#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using zemCore::cObjectBase;
using zemCore::cString;
using zemTest::hasStorage;
using zemTest::units;

namespace zemTest {

// Declared in a named namespace because the expected class name, "zemTest::cSample", contains it.
class cSample : public cObjectBase {};

// Two parameters give the class name a comma, and a type such as unsigned long gives it a space.
template <typename A, typename B>
class cPair : public cObjectBase {};

}  // namespace zemTest

namespace {

// Records every firing of a string's `changed`, through a member-function
// connection and a function listener alike.
struct cChangeRecorder {
    struct sFiring {
        std::u16string now;
        std::u16string previous;
        // Kept only to compare addresses, which shows that the handler was given the changed
        // string itself and not a copy.
        const cString* target;
    };
    std::vector<sFiring> firings;
    // Counted apart from the firings, so a test can see if one kind of listener was skipped.
    int functionCalls = 0;

    void onChanged(cString& text, const cString& previous) {
        firings.push_back({units(text), units(previous), &text});
    }

    // Both registrations hold this recorder's address, and the second also uses it as its key. The
    // recorder must therefore not move while the string can still change.
    void watch(cString& text) {
        text.changed.connect(this, &cChangeRecorder::onChanged);
        text.changed.addListener(reinterpret_cast<std::uintptr_t>(this), [this](cString&, const cString&) {
            ++functionCalls;
        });
    }
};

// A derived string whose assign the base class's operator= must reach.
class cCountingString : public cString {
public:
    using cString::cString;
    using cString::operator=;
    bool assign(const cString& other) override {
        // Counted before the base class decides whether the text differs, so assignments that
        // change nothing count too.
        ++assignCalls;
        return cString::assign(other);
    }
    int assignCalls = 0;
};

}  // namespace

TEST(cStringTest, WithoutStorageAndEmptyAreEqualButDifferInRegionTests) {
    const cString withoutStorage;
    const cString empty("");
    EXPECT_TRUE(withoutStorage == empty);
    EXPECT_TRUE(empty == withoutStorage);
    EXPECT_EQ(withoutStorage.length(), 0);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_TRUE(withoutStorage.isEmpty());
    // Equal strings need equal hashes, so both kinds of empty string give 0.
    EXPECT_EQ(withoutStorage.hashCode(), 0u);
    EXPECT_EQ(empty.hashCode(), 0u);
    EXPECT_FALSE(hasStorage(withoutStorage));
    EXPECT_TRUE(hasStorage(empty));
    // Copying keeps the difference: the copy of a string without storage has none either.
    EXPECT_FALSE(hasStorage(cString(withoutStorage)));
    EXPECT_TRUE(hasStorage(cString(empty)));
}

TEST(cStringTest, ReadingGivesStorageButEqualityAndRegionTestsDoNot) {
    // Separate strings are needed because reading one can give it storage, even though it is
    // const.
    const cString a, b, c, d;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(cString(u"x").startsWith(a));
    EXPECT_FALSE(hasStorage(a));

    // compare gives storage to both sides. The equality and region checks must come first, or they
    // could no longer show that they leave a string without any.
    EXPECT_EQ(a.compare(b), 0);
    EXPECT_TRUE(hasStorage(a));
    EXPECT_TRUE(hasStorage(b));

    // The text pointer is not null even for a string that had no storage; it then points at a lone
    // terminator.
    EXPECT_NE(c.wideChars(), nullptr);
    EXPECT_EQ(c.wideChars()[0], u'\0');
    EXPECT_TRUE(hasStorage(c));

    // Concatenating two strings without storage gives one without storage.
    EXPECT_FALSE(hasStorage(d.concat(cString())));
    EXPECT_TRUE(hasStorage(d.concat(cString(""))));
    // The concatenations have by now given storage to d itself, not only to the result.
    EXPECT_TRUE(hasStorage(d));
}

TEST(cStringTest, ConstructorsConvertTheirText) {
    struct sCase {
        const char* name;
        cString text;
        std::u16string expected;
    };
    // The length is passed because a plain literal would end at the NUL.
    const std::string withNul("a\0b", 3);
    // Ranges are an offset and a count of source units, which for UTF-8 are bytes: 2 and 3 pick C3
    // A9 79, giving two characters. A sequence cut short becomes one U+FFFD. A single char is read
    // as UTF-8 too, so the byte E9 alone is invalid and does not become U+00E9.
    const sCase cases[] = {
        {"utf8", cString("abc"), u"abc"},
        {"utf8 two-byte", cString("\xC3\xA9"), u"\u00E9"},
        {"utf8 four-byte", cString("\xF0\x9F\x98\x80"), u"\U0001F600"},
        {"utf8 range", cString("xx\xC3\xA9yy", 2, 3), u"\u00E9y"},
        {"utf8 range cutting a sequence", cString("\xC3\xA9", 0, 1), u"\uFFFD"},
        {"utf16", cString(u"\u03A3\u00E9"), u"\u03A3\u00E9"},
        {"utf16 range", cString(u"abcdef", 1, 3), u"bcd"},
        {"std::string keeps NULs", cString(withNul), std::u16string(u"a\0b", 3)},
        {"one ASCII byte", cString('A'), u"A"},
        {"one byte above 0x7F", cString('\xE9'), u"\uFFFD"},
        {"true", cString(true), u"true"},
        {"false", cString(false), u"false"},
        {"repeated", cString(cString(u"ab"), 3), u"ababab"},
        {"repeated zero times", cString(cString(u"ab"), 0), u""},
        {"repeated negative times", cString(cString(u"ab"), -2), u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(units(c.text), c.expected);
        // The length counts UTF-16 units, so the four-byte character has length 2.
        EXPECT_EQ(c.text.length(), static_cast<std::int32_t>(c.expected.size()));
        // Holds for the empty rows as well: repeating a text zero or fewer times still gives an
        // array.
        EXPECT_TRUE(hasStorage(c.text));
    }
}

TEST(cStringTest, Utf8CopyFollowsTheText) {
    cString text("\xC3\xA9");
    EXPECT_EQ(text.length(), 1);
    EXPECT_EQ(text.utf8Length(), 2);
    EXPECT_STREQ(text.utf8(), "\xC3\xA9");
    EXPECT_EQ(text.toStdString(), "\xC3\xA9");

    // The UTF-8 copy was already read above, so the assignment has to replace it. The new text is
    // a surrogate pair and one more unit, 3 in all, and 4 + 1 = 5 bytes in UTF-8.
    text = cString(u"\U0001F600!");
    EXPECT_EQ(text.length(), 3);
    EXPECT_EQ(text.utf8Length(), 5);
    EXPECT_EQ(text.toStdString(), "\xF0\x9F\x98\x80!");

    // A lone surrogate is written as U+FFFD.
    EXPECT_EQ(cString(u"a\xD800" u"b").toStdString(), "a\xEF\xBF\xBD" "b");
    // toStdString stops at the first NUL; an empty string gives "".
    EXPECT_EQ(cString(u"a\0b", 0, 3).toStdString(), "a");
    EXPECT_EQ(cString().toStdString(), "");
    EXPECT_STREQ(cString().utf8(), "");
}

TEST(cStringTest, ConversionOfNothingGivesTerminatorOnly) {
    for (const std::int32_t count : {0, -5}) {
        SCOPED_TRACE(count);
        // Starts at 99 so that a written 0 can be told from a count that was left untouched.
        std::int32_t units = 99;
        const auto wide = zemCore::utf8ToWide("abc", count, &units);
        EXPECT_EQ(units, 0);
        EXPECT_EQ(wide[0], u'\0');
        std::int32_t bytes = 99;
        const auto narrow = zemCore::wideToUTF8(u"abc", count, &bytes);
        EXPECT_EQ(bytes, 0);
        EXPECT_EQ(narrow[0], '\0');
    }
    // The count pointer is optional.
    EXPECT_EQ(zemCore::utf8ToWide("ab", 2, nullptr)[1], u'b');
    EXPECT_EQ(zemCore::wideToUTF8(u"ab", 2, nullptr)[1], 'b');
}

TEST(cStringTest, EqualityAgainstStringsAndTexts) {
    const cString abc(u"abc"), empty(""), none;
    EXPECT_TRUE(abc == cString("abc"));
    EXPECT_TRUE(abc != cString("abd"));
    EXPECT_TRUE(abc != cString("ab"));
    EXPECT_TRUE(abc != empty);

    EXPECT_TRUE(abc == u"abc");
    EXPECT_FALSE(abc == u"ab");
    EXPECT_FALSE(abc == u"abcd");
    // A null text equals only an empty string. The cast picks the UTF-16 overload here and the
    // UTF-8 one further down.
    EXPECT_FALSE(abc == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(empty == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(none == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(none == u"");
    EXPECT_FALSE(none == u"a");

    EXPECT_TRUE(cString(u"\u00E9") == "\xC3\xA9");
    EXPECT_FALSE(abc == "abC");
    EXPECT_FALSE(abc == static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
    EXPECT_TRUE(none == static_cast<const char*>(nullptr));
    EXPECT_TRUE(none == "");
    EXPECT_FALSE(none == "a");

    // The other text is measured up to its first NUL.
    EXPECT_FALSE(cString(u"a\0b", 0, 3) == u"a");
}

TEST(cStringTest, HashIgnoresCase) {
    // Each step multiplies by 31 and adds the lowercase unit: 97 * 961 + 98 * 31 + 99 = 96354.
    EXPECT_EQ(cString("ABC").hashCode(), 96354u);
    EXPECT_EQ(cString("abc").hashCode(), 96354u);
    EXPECT_EQ(cString(u"\u03A3\u0399\u0393\u039C\u0391").hashCode(),
              cString(u"\u03C3\u03B9\u03B3\u03BC\u03B1").hashCode());
    EXPECT_EQ(cString(u"\u041F\u0420\u0418").hashCode(), cString(u"\u043F\u0440\u0438").hashCode());
    EXPECT_NE(cString("abc").hashCode(), cString("abd").hashCode());
    // 31^7 * 'a' and more: the arithmetic wraps at 32 bits.
    std::uint32_t expected = 0;
    // Recomputes the hash from the lowercase letters; unsigned arithmetic gives the same wrapping.
    for (char c : std::string("abcdefghijklmnop")) expected = expected * 31 + static_cast<std::uint32_t>(c);
    EXPECT_EQ(cString("ABCDEFGHIJKLMNOP").hashCode(), expected);
}

TEST(cStringTest, ConcatenationForms) {
    const cString ab(u"ab");
    EXPECT_EQ(units(ab.concat(cString(u"cd"))), u"abcd");
    EXPECT_EQ(units(ab + cString(u"c")), u"abc");
    EXPECT_EQ(units(ab + u"\u00E9"), u"ab\u00E9");
    EXPECT_EQ(units(ab + "\xC3\xA9"), u"ab\u00E9");
    EXPECT_EQ(units("\xC3\xA9" + ab), u"\u00E9ab");
    EXPECT_EQ(units(u"x" + ab), u"xab");
    // A string without storage adds nothing on either side.
    EXPECT_EQ(units(cString() + ab), u"ab");
    EXPECT_EQ(units(ab + cString()), u"ab");
    // Embedded NULs travel along: concatenation goes by length.
    EXPECT_EQ(units(cString(u"a\0", 0, 2) + cString(u"b")), std::u16string(u"a\0b", 3));

    cString text(u"a");
    text += cString(u"b");
    text += "\xC3\xA9";
    text += 'c';
    // A lone 0x80 is not valid UTF-8, so the appended char turns into U+FFFD.
    text += '\x80';
    EXPECT_EQ(units(text), u"ab\u00E9c\uFFFD");

    cString shader(u"float4 main() {\r\n");
    // Adds the marker line and the closing brace. No line break is put in front of the marker, so
    // the text so far must already end with one.
    shader.appendShaderReturn();
    EXPECT_EQ(units(shader), u"float4 main() {\r\n//RETURN\r\n}\r\n");
}

// A repetition whose length does not fit the 32-bit count throws before
// anything is allocated; 3 x 715827883 would wrap to a negative count.
TEST(cStringTest, RepeatingPastTheLongestTextThrows) {
    // 2 * 2^30 is 2147483648, one more than a signed 32-bit count can hold.
    EXPECT_THROW(cString(cString(u"ab"), 1 << 30), zemCore::cExceptionBase);
    EXPECT_THROW(cString(cString(u"abc"), 715827883), zemCore::cExceptionBase);
    // This product, 4294967294, would wrap to -2.
    EXPECT_THROW(cString(cString(u"ab"), INT32_MAX), zemCore::cExceptionBase);
}

// Appending writes into spare units of a grown array: each step must leave
// the right text, its terminator and a fresh UTF-8 copy, including when the
// appended string is the string itself.
TEST(cStringTest, RepeatedAppendsKeepTextTerminatorAndUtf8Copy) {
    cString text;
    std::u16string expected;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // Reading the UTF-8 text before each append makes sure a copy exists, so an append that
        // failed to renew it would show up in the next round.
        const char* before = text.utf8();
        // The text is plain ASCII, so narrowing each unit to a char loses nothing.
        EXPECT_EQ(std::string(before), std::string(expected.begin(), expected.end()));
        // The string is appended to itself four times, at lengths 49, 147, 343 and 735. The source
        // is then the very array being grown, and the text ends at 1470 units.
        if (i % 50 == 49) {
            text += text;
            expected += expected;
        } else {
            const char16_t piece[] = {static_cast<char16_t>(u'a' + i % 26), 0};
            text += cString(piece);
            expected += piece;
        }
        // Stops at the first wrong text, since each later round builds on it.
        ASSERT_EQ(units(text), expected);
        EXPECT_EQ(text.wideChars()[text.length()], u'\0');
        // With ASCII text, one unit is one byte.
        EXPECT_EQ(text.utf8Length(), text.length());
    }
}

// A copy or a move of a string with spare units must not share them: appends
// to either side stay on that side.
TEST(cStringTest, CopiesAndMovesOfAnAppendedStringAreIndependent) {
    cString text(u"ab");
    // Two appends come before the copy, so it is taken from a string whose array has already
    // grown.
    text += cString(u"c");
    text += cString(u"d");
    cString copy(text);
    text += cString(u"x");
    copy += cString(u"y");
    EXPECT_EQ(units(text), u"abcdx");
    EXPECT_EQ(units(copy), u"abcdy");

    cString moved(std::move(text));
    moved += cString(u"z");
    // The moved-from string is still usable: it is empty, so the append leaves just "q".
    text += cString(u"q");
    EXPECT_EQ(units(moved), u"abcdxz");
    EXPECT_EQ(units(text), u"q");

    cString assigned;
    assigned = moved;
    moved += cString(u"1");
    assigned += cString(u"2");
    EXPECT_EQ(units(moved), u"abcdxz1");
    EXPECT_EQ(units(assigned), u"abcdxz2");
}

// The storage an append leaves, and whether it changes the text, are those of
// concat followed by assign, which measures the new text up to its first NUL.
TEST(cStringTest, AppendGivesStorageAndChangesAsConcatThenAssign) {
    struct sCase {
        const char* name;
        cString text, appended;
        std::u16string expected;
        bool storage, fires;
    };
    // A leading NUL hides the rest when the change is judged: "ab" plus NUL and "c" still reads as
    // "ab", so nothing changes or fires. "a" plus "b", NUL and "c" reads as "ab", which differs
    // from "a", so it fires, and all four units are kept.
    const sCase cases[] = {
        {"both without storage", cString(), cString(), u"", false, false},
        {"empty with storage onto none", cString(), cString(u""), u"", true, false},
        {"none onto empty with storage", cString(u""), cString(), u"", true, false},
        {"text onto none", cString(), cString(u"ab"), u"ab", true, true},
        {"appended text starts with NUL", cString(u"ab"), cString(u"\0c", 0, 2), u"ab", true, false},
        {"text starts with NUL", cString(u"\0a", 0, 2), cString(u"b"), std::u16string(u"\0a", 2), true, false},
        {"NUL after the first unit travels", cString(u"a"), cString(u"b\0c", 0, 3), std::u16string(u"ab\0c", 4),
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy so that the row keeps the old text, which is compared with the reported
        // previous one below.
        cString text(c.text);
        cChangeRecorder recorder;
        recorder.watch(text);
        text += c.appended;
        EXPECT_EQ(units(text), c.expected);
        EXPECT_EQ(hasStorage(text), c.storage);
        // Must stop the test on a mismatch, because the first firing is read next.
        ASSERT_EQ(recorder.firings.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(recorder.firings[0].now, c.expected);
            EXPECT_EQ(recorder.firings[0].previous, units(c.text));
        }
    }
}

// Appending to a derived string goes through its assign with the whole text.
TEST(cStringTest, AppendToDerivedStringGoesThroughVirtualAssign) {
    cCountingString text(u"a");
    text += cString(u"b");
    text += "c";
    // Appending nothing still calls assign, which makes the expected count three.
    text += cString();
    EXPECT_EQ(units(text), u"abc");
    EXPECT_EQ(text.assignCalls, 3);
}

TEST(cStringTest, ChangedFiresOncePerRealChangeOnly) {
    cString text(u"abc");
    cChangeRecorder recorder;
    recorder.watch(text);

    // The pointer is compared after the equal assignment: the same address means that the UTF-8
    // copy was not rebuilt.
    const char* utf8Before = text.utf8();
    text = cString(u"abc");
    EXPECT_TRUE(recorder.firings.empty());
    EXPECT_EQ(text.utf8(), utf8Before) << "an equal assignment keeps the UTF-8 copy";

    text = cString(u"abd");
    ASSERT_EQ(recorder.firings.size(), 1u);
    EXPECT_EQ(recorder.firings[0].now, u"abd");
    EXPECT_EQ(recorder.firings[0].previous, u"abc");
    EXPECT_EQ(recorder.firings[0].target, &text);
    // The function listener must have been called as often as the member function.
    EXPECT_EQ(recorder.functionCalls, 1);
    EXPECT_STREQ(text.utf8(), "abd");

    struct sStep {
        const char* name;
        void (*apply)(cString&);
        bool fires;
    };
    // The steps share one string and depend on their order: it goes from "abd" to "abdx", "q",
    // empty and finally "zz". Going from no storage to an empty array is no change of text and
    // does not fire.
    const sStep steps[] = {
        {"append empty", [](cString& t) { t += cString(); }, false},
        {"append empty text", [](cString& t) { t += ""; }, false},
        {"append", [](cString& t) { t += "x"; }, true},
        {"assign same text again", [](cString& t) { t = cString(u"abdx"); }, false},
        {"assign via assign()", [](cString& t) { t.assign(cString(u"q")); }, true},
        {"assign trimmed copy", [](cString& t) { t = t.trim(); }, false},
        {"assign empty", [](cString& t) { t = cString(); }, true},
        {"assign empty to empty", [](cString& t) { t = cString(""); }, false},
        {"setWideChars never fires", [](cString& t) { t.setWideChars(u"zz", 2); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto before = recorder.firings.size();
        step.apply(text);
        // Only the firings added by this step count, as the recorder keeps the earlier ones.
        EXPECT_EQ(recorder.firings.size() - before, step.fires ? 1u : 0u);
        EXPECT_EQ(static_cast<std::size_t>(recorder.functionCalls), recorder.firings.size());
    }
}

TEST(cStringTest, CopiesCarryNoListeners) {
    cString original(u"abc");
    cChangeRecorder recorder;
    recorder.watch(original);

    // Listeners belong to the string object, not to its text, so neither the copy nor the string
    // moved from it reports to the recorder.
    cString copy(original);
    EXPECT_FALSE(copy.changed.hasListeners());
    copy = cString(u"xyz");
    cString moved(std::move(copy));
    moved = cString(u"uvw");
    EXPECT_TRUE(recorder.firings.empty());
    EXPECT_EQ(units(original), u"abc");
    // Being copied from does not cost the original its listeners.
    EXPECT_TRUE(original.changed.hasListeners());
}

TEST(cStringTest, OperatorAssignGoesThroughVirtualAssign) {
    cCountingString text(u"a");
    text = cString(u"b");
    // Assigning an equal text still calls assign, which is where the comparison happens; the count
    // is therefore 2.
    text = cString(u"b");
    EXPECT_EQ(text.assignCalls, 2);
    EXPECT_EQ(units(text), u"b");
    // Through a base reference the derived assign is still reached, because the operator calls it
    // virtually.
    cString& base = text;
    base = cString(u"c");
    EXPECT_EQ(text.assignCalls, 3);
}

TEST(cStringTest, SelfAssignmentAndAliasedSetWideCharsKeepTheText) {
    cString text(u"hello");
    const auto& same = text;
    text = same;
    EXPECT_EQ(units(text), u"hello");
    // The source points into the string's own array, so the units must be copied before that array
    // is released or overwritten.
    text.setWideChars(text.wideChars() + 1, 3);
    EXPECT_EQ(units(text), u"ell");
    EXPECT_STREQ(text.utf8(), "ell");
}

TEST(cStringTest, SetWideCharsCountsAndNullUnits) {
    cString text(u"abc");
    // A negative count means that the units are measured up to their terminator.
    text.setWideChars(u"wxyz", -1);
    EXPECT_EQ(units(text), u"wxyz");
    text.setWideChars(u"wxyz", 2);
    EXPECT_EQ(units(text), u"wx");
    EXPECT_EQ(text.wideChars()[2], u'\0');
    // Null units clear the text whatever the count says, and leave no storage, not an empty array.
    text.setWideChars(nullptr, 7);
    EXPECT_EQ(text.length(), 0);
    EXPECT_FALSE(hasStorage(text));
}

TEST(cStringTest, MovingLeavesTheSourceWithoutStorage) {
    cString source(u"abc");
    cString target(std::move(source));
    EXPECT_EQ(units(target), u"abc");
    // The source gives its array away and can still be queried as an empty string.
    EXPECT_EQ(source.length(), 0);
    EXPECT_FALSE(hasStorage(source));
}

TEST(cStringTest, DuplicateWideCharsIsAnIndependentCopy) {
    cString text(u"abc");
    // The caller owns the returned array, so assigning to the string afterwards cannot reach it.
    auto copy = text.duplicateWideChars();
    text = cString(u"xyz");
    EXPECT_EQ(std::u16string(copy.get()), u"abc");
    // Even a string without storage gives an array, holding only the terminator.
    EXPECT_EQ(cString().duplicateWideChars()[0], u'\0');
}

TEST(cStringTest, ObjectBaseIdentityHashAndClassName) {
    const zemTest::cSample a, b;
    EXPECT_TRUE(a.isSame(&a));
    EXPECT_FALSE(a.isSame(&b));
    EXPECT_FALSE(a.isSame(nullptr));
    // By default the hash is the object's address cut to 32 bits, so on a 64-bit platform two
    // objects can share one.
    EXPECT_EQ(a.hashCode(), static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&a)));
    EXPECT_EQ(units(a.toString()), u"zemTest::cSample");

    const zemTest::cPair<int, unsigned long> pair;
    const cObjectBase& base = pair;
    // Spaces are taken out of the type name, which turns unsigned long into "unsignedlong".
    EXPECT_EQ(units(base.toString()), u"zemTest::cPair<int,unsignedlong>");

    // A string's text form is its text, not its class.
    const cString text(u"hello");
    // Called through the base, a string must still answer with its own text and with its hash that
    // ignores case.
    const cObjectBase& textBase = text;
    EXPECT_EQ(units(textBase.toString()), u"hello");
    EXPECT_EQ(textBase.hashCode(), cString(u"HELLO").hashCode());
}
