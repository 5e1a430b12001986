/*
 * Exercises the free base64 functions and the cBase64 object built for the same format. The object
 * keeps two results, the text of the last encoding and the bytes of the last decoding, and many
 * tests call it twice to see what a failed call does to them. Expected texts are literals, while
 * the random test checks by decoding what was just encoded. Invalid text surfaces as a
 * std::runtime_error, whereas empty input to the object is reported by a false result.
 */
#include "system/cBase64.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zemCore::cBuffer;
using zemCore::cString;
using zemUtilities::base64CharValue;
using zemUtilities::base64Decode;
using zemUtilities::base64Encode;
using zemUtilities::cBase64;
using zemUtilities::compareBase64Text;
using zemUtilities::insertLineBreaks;
using zemUtilities::nextBase64Char;

constexpr const char* invalidBase64 = "Input is not valid base64-encoded data.";

// The pointer borrows the string's storage, so the string must outlive the call that uses it; the
// tests therefore hold their bytes in named strings or parameters.
const unsigned char* rawBytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string encoded(const std::string& bytes, bool urlSafe) {
    return base64Encode(rawBytesOf(bytes), bytes.size(), urlSafe);
}

// The message of the std::runtime_error that decoding throws; fails the
// test when nothing, or something else, is thrown.
std::string decodeFailure(const std::string& text, bool removeLineBreaks) {
    // The cExceptionBase handler comes first, so such an exception is reported as wrong even if it
    // could also be caught as a std::runtime_error.
    try {
        (void)base64Decode(text, removeLineBreaks);
    } catch (const zemCore::cExceptionBase&) {
        ADD_FAILURE() << "threw a cExceptionBase";
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // This text never equals the expected message, so the caller's comparison fails when decoding
    // succeeds.
    return "(nothing thrown)";
}

// The test vectors of RFC 4648, section 10; the URL-safe forms differ only in
// their padding character.
struct sVector {
    const char* bytes;
    const char* standard;
    const char* urlSafe;
};
constexpr sVector rfcVectors[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg.."},
    {"fo", "Zm8=", "Zm8."},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg.."},
    {"fooba", "Zm9vYmE=", "Zm9vYmE."},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
};

TEST(cBase64Test, CodecMeetsTheRfcVectors) {
    for (const sVector& v : rfcVectors) {
        SCOPED_TRACE(v.bytes);
        EXPECT_EQ(encoded(v.bytes, false), v.standard);
        EXPECT_EQ(encoded(v.bytes, true), v.urlSafe);
        EXPECT_EQ(base64Decode(v.standard, false), v.bytes);
        // Decoding takes no URL-safe flag: the same call accepts '.' and '=' as padding.
        EXPECT_EQ(base64Decode(v.urlSafe, false), v.bytes);
    }
}

TEST(cBase64Test, ObjectMeetsTheRfcVectors) {
    for (const sVector& v : rfcVectors) {
        SCOPED_TRACE(v.bytes);
        const std::string bytes = v.bytes;
        cBase64 base64;
        // No bytes give no text, which encode reports as a failure.
        EXPECT_EQ(base64.encode(rawBytesOf(bytes), static_cast<int>(bytes.size()), 0), !bytes.empty());
        EXPECT_EQ(base64.getText(), v.standard);
        EXPECT_EQ(base64.decode(cString(v.standard)), !bytes.empty());
        EXPECT_EQ(base64.getByteString(), bytes);
        // The length has to be right before the next check, which reads bytes.size() bytes
        // straight from the buffer; hence the ASSERT.
        ASSERT_EQ(base64.getBytes().length(), static_cast<int>(bytes.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(base64.getBytes().constData()), bytes.size()), bytes);
    }
}

// 100 bytes whose plain text (from Python's base64 module) holds '+', '/'
// and two padding characters; 136 characters.
const std::string hundredBytes = [] {
    // The first bytes are FB, 20 and 45, which encode to "+yBF", so a character that differs
    // between the alphabets comes first. One hundred bytes are 33 groups of three and one byte
    // over, which gives 34 groups of four characters and "==" at the end.
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += static_cast<char>((i * 37 + 0xFB) & 0xFF);
    return bytes;
}();
const std::string plain =
    "+yBFao+02f4jSG2St9wBJktwlbrfBClOc5i94gcsUXabwOUKL1R5nsPoDTJXfKHG6xA1Wn+kye4TOF2Cp8zxFjtgharP9Bk+Y4it0vccQWaLsNX6"
    "H0RpjrPY/SJHbJG22wAlSg==";
// The same characters as plain, with '-' for '+', '_' for '/' and '.' for '=', so cutting both
// texts at the same positions gives matching pieces.
const std::string urlSafe =
    "-yBFao-02f4jSG2St9wBJktwlbrfBClOc5i94gcsUXabwOUKL1R5nsPoDTJXfKHG6xA1Wn-kye4TOF2Cp8zxFjtgharP9Bk-Y4it0vccQWaLsNX6"
    "H0RpjrPY_SJHbJG22wAlSg..";

// A count past the end is clipped, so leaving it out takes the rest of the text: part(plain, 128)
// is the last 8 of 136 characters.
std::string part(const std::string& text, std::size_t first, std::size_t count = std::string::npos) {
    return text.substr(first, count);
}

struct sOptionCase {
    int options;
    std::string text;
};

class cBase64OptionTest : public testing::TestWithParam<sOptionCase> {};

TEST_P(cBase64OptionTest, ShapesTheText) {
    cBase64 base64;
    ASSERT_TRUE(base64.encode(rawBytesOf(hundredBytes), static_cast<int>(hundredBytes.size()), GetParam().options));
    // Expected text is compared before the round trip, since decoding ignores line breaks and
    // padding and would hide a wrong shape.
    EXPECT_EQ(base64.getText(), cString(GetParam().text));
    // Whatever the shape, the text decodes to the same bytes.
    ASSERT_TRUE(base64.decode(base64.getText()));
    EXPECT_EQ(base64.getByteString(), hundredBytes);
}

// The line lengths end differently: 60 puts a break after the last line too, 64 and 76 only
// between lines. The 136 characters split into 60, 60 and 16, into 64, 64 and 8, or into 76 and
// 60. Without padding 134 characters remain, so the last line of 60 shrinks from 16 to 14.
INSTANTIATE_TEST_SUITE_P(
    Options, cBase64OptionTest,
    testing::Values(
        sOptionCase{0, plain},
        sOptionCase{cBase64::LineBreaksEvery64,
                    part(plain, 0, 64) + "\n" + part(plain, 64, 64) + "\n" + part(plain, 128)},
        sOptionCase{cBase64::LineBreaksEvery76, part(plain, 0, 76) + "\n" + part(plain, 76)},
        sOptionCase{cBase64::LineBreaksEvery60,
                    part(plain, 0, 60) + "\n" + part(plain, 60, 60) + "\n" + part(plain, 120) + "\n"},
        // One line length only: 60 wins over 64, 64 over 76.
        sOptionCase{cBase64::LineBreaksEvery60 | cBase64::LineBreaksEvery64 | cBase64::LineBreaksEvery76,
                    part(plain, 0, 60) + "\n" + part(plain, 60, 60) + "\n" + part(plain, 120) + "\n"},
        sOptionCase{cBase64::LineBreaksEvery64 | cBase64::LineBreaksEvery76,
                    part(plain, 0, 64) + "\n" + part(plain, 64, 64) + "\n" + part(plain, 128)},
        sOptionCase{cBase64::UrlSafe, urlSafe},
        sOptionCase{cBase64::NoPadding, part(plain, 0, 134)},
        sOptionCase{cBase64::UrlSafe | cBase64::NoPadding, part(urlSafe, 0, 134)},
        sOptionCase{cBase64::UrlSafe | cBase64::NoPadding | cBase64::LineBreaksEvery60,
                    part(urlSafe, 0, 60) + "\n" + part(urlSafe, 60, 60) + "\n" + part(urlSafe, 120, 14) + "\n"}));

TEST(cBase64Test, EncodesTheExamplesWithEachOption) {
    struct sCase {
        const char* bytes;
        int options;
        const char* text;
    };
    const sCase cases[] = {
        {"abc", 0, "YWJj"},
        {"ab", 0, "YWI="},
        {"ab", cBase64::UrlSafe, "YWI."},
        {"ab", cBase64::NoPadding, "YWI"},
        {"ab", cBase64::UrlSafe | cBase64::NoPadding, "YWI"},
        {"ab", cBase64::LineBreaksEvery60, "YWI=\n"},
        {"", cBase64::LineBreaksEvery60, "\n"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " with " << c.options);
        cBase64 base64;
        const std::string bytes = c.bytes;
        // This also holds for the row without bytes: the break that ends a line of 60 makes the
        // text non-empty, and encode reports success for it.
        EXPECT_TRUE(base64.encode(rawBytesOf(bytes), static_cast<int>(bytes.size()), c.options));
        EXPECT_EQ(base64.getText(), cString(c.text));
    }
}

// Forty-six bytes are 15 full groups and one byte over, so 16 groups or exactly 64 characters. A
// full last line must not be followed by a break.
TEST(cBase64Test, FortySixBytesFillOneLineOfSixtyFour) {
    std::string bytes;
    for (int i = 0; i < 46; ++i)
        bytes += static_cast<char>(i);
    const std::string text = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLQ==";  // Python's base64
    cBase64 base64;
    ASSERT_TRUE(base64.encode(rawBytesOf(bytes), 46, cBase64::LineBreaksEvery64));
    EXPECT_EQ(base64.getText(), cString(text));
    // Passing false is not the same as passing the options value 0, which sets no line breaks.
    // False breaks after 60 characters and at the end, here into lines of 60 and 4; true gives one
    // unbroken line.
    ASSERT_TRUE(base64.encode(rawBytesOf(bytes), 46, false));
    EXPECT_EQ(base64.getText(), cString(text.substr(0, 60) + "\n" + text.substr(60) + "\n"));
    ASSERT_TRUE(base64.encode(rawBytesOf(bytes), 46, true));
    EXPECT_EQ(base64.getText(), cString(text));
}

TEST(cBase64Test, EncodesBuffersAndTheUtf8OfStrings) {
    cBase64 base64;
    // The string has 11 characters but 15 bytes in UTF-8 (two letters of two bytes, two of three),
    // which fill five groups and need no padding.
    EXPECT_TRUE(base64.encode(cString(u"Gr\u00fc\u00dfe, \u4e16\u754c"), 0));
    EXPECT_EQ(base64.getText(), cString(u"R3LDvMOfZSwg5LiW55WM"));  // Python's base64 of the UTF-8 bytes
    // The bytes C3 A9 would give "w6k=" with padding.
    EXPECT_TRUE(base64.encode(cString(u"\u00e9"), cBase64::NoPadding));
    EXPECT_EQ(base64.getText(), cString(u"w6k"));

    const std::string foo = "foo";
    cBuffer<unsigned char, int> buffer(rawBytesOf(foo), 3);
    EXPECT_TRUE(base64.encode(buffer, 0));
    EXPECT_EQ(base64.getText(), cString(u"Zm9v"));
}

// The four refused calls cover a negative length, no bytes with an option that adds nothing, an
// empty buffer and an empty string. The text of the one good call has to survive them all.
TEST(cBase64Test, FailedEncodingKeepsTheText) {
    const std::string ab = "ab";
    cBase64 base64;
    ASSERT_TRUE(base64.encode(rawBytesOf(ab), 2, 0));
    EXPECT_FALSE(base64.encode(rawBytesOf(ab), -1, 0));
    EXPECT_FALSE(base64.encode(rawBytesOf(ab), 0, cBase64::LineBreaksEvery64 | cBase64::UrlSafe));
    // An empty buffer fails even with lines of 60, although the pointer form given zero bytes
    // succeeds there with a lone line break.
    EXPECT_FALSE(base64.encode(cBuffer<unsigned char, int>(), cBase64::LineBreaksEvery60));
    EXPECT_FALSE(base64.encode(cString(u""), 0));
    EXPECT_EQ(base64.getText(), cString(u"YWI="));
}

TEST(cBase64Test, DecodingToleratesPaddingBlanksAndMixedAlphabets) {
    struct sCase {
        const char* text;
        const char* bytes;
    };
    // A last group may be short: three characters give two bytes and two give one, with or without
    // padding. In "YQ=!YWI" the first group ends at '!' and gives "a", then "YWI" gives "ab".
    // Blanks are accepted by the object's decode but refused by base64Decode.
    const sCase cases[] = {
        {"YWI", "ab"},
        {"YWI=", "ab"},
        {"YWI.", "ab"},
        {"YQ", "a"},
        {"YQ==", "a"},
        {"YQ..", "a"},
        {"YQ=.", "a"},
        {"Y W J j", "abc"},
        {"YW\nJj\n", "abc"},
        {"  YWJj  ", "abc"},
        // Both alphabets, mixed: FB FF FE.
        {"-__-", "\xfb\xff\xfe"},
        {"+/_+", "\xfb\xff\xfe"},
        {"+_/-", "\xfb\xff\xfe"},
        // What follows padding in its group of four is not looked at; the
        // next group is decoded.
        {"YQ=!YWI", "aab"},
        {"YWI=YWJj", "ababc"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        cBase64 base64;
        ASSERT_TRUE(base64.decode(cString(c.text)));
        EXPECT_EQ(base64.getByteString(), c.bytes);
    }
}

TEST(cBase64Test, InvalidTextThrowsTheRuntimeError) {
    // A single leftover character carries only six bits, too few for a byte. The row with a zero
    // byte needs its explicit length, because a string built from the bare literal would stop at
    // "YW".
    const std::string cases[] = {
        "YWJjZ",         // a last group of one character
        "Y",
        "YWJj\r\nYWJj",  // the carriage return stays
        "YW Jj",         // the codec removes no blanks
        "YWJ*",
        "=YWI",          // padding neither starts a group
        "Y=WI",          // nor stands second in it
        "YW\xc3\xa9",    // bytes above 127
        std::string("YW\0j", 4),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodeFailure(text, true), invalidBase64);
    }
    // A line feed is invalid unless its removal is asked for, and that removal does not extend to
    // the carriage return in the table above.
    EXPECT_EQ(decodeFailure("YW\nJj", false), invalidBase64);
    EXPECT_EQ(base64Decode("YW\nJj", true), "abc");
    EXPECT_EQ(base64Decode("", true), "");
}

TEST(cBase64Test, DecodeLetsTheRuntimeErrorThroughAfterZeroingTheBytes) {
    cBase64 base64;
    ASSERT_TRUE(base64.decode(cString(u"YWJj")));
    try {
        // The carriage return makes this text invalid, although its first four characters are the
        // ones that decoded before.
        base64.decode(cString(u"YWJj\r\n"));
        ADD_FAILURE() << "nothing thrown";
    } catch (const zemCore::cExceptionBase&) {
        ADD_FAILURE() << "threw a cExceptionBase";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), invalidBase64);
    }
    EXPECT_THROW(base64.decode(cString(u"\u4e16\u754c")), std::runtime_error);
    // The buffer keeps its length until a decoding replaces it.
    const std::vector<unsigned char> zeros(3, 0);
    // Three bytes came from "YWJj", and three zeros remain after the two failures. A caller that
    // catches the error must therefore not take a filled result from decodedBytes as a sign of
    // success.
    EXPECT_EQ(base64.decodedBytes(), zeros);
}

TEST(cBase64Test, DecodingNothingChangesNothing) {
    cBase64 base64;
    EXPECT_FALSE(base64.decode(cString(u"")));
    EXPECT_FALSE(base64.decode(cString()));
    // The result is empty until a decoding has filled the buffer, which tells "nothing decoded
    // yet" from decoded bytes.
    EXPECT_EQ(base64.decodedBytes(), std::nullopt);
    ASSERT_TRUE(base64.decode(cString(u"YWI=")));
    // Text of blanks alone counts as empty: it returns false, throws nothing and keeps the bytes
    // of the decoding before it.
    EXPECT_FALSE(base64.decode(cString(u"   ")));
    EXPECT_EQ(base64.getByteString(), "ab");
    EXPECT_EQ(base64.decodedBytes(), (std::vector<unsigned char>{'a', 'b'}));
}

TEST(cBase64Test, DecodedBytesAreTheCallersCopy) {
    cBase64 base64;
    ASSERT_TRUE(base64.decode(cString(u"Zm9v")));
    auto copy = base64.decodedBytes();
    ASSERT_TRUE(copy.has_value());
    (*copy)[0] = 'x';
    // Writing to the copy must not reach the object's own buffer, and a second call has to give
    // the original bytes again.
    EXPECT_EQ(base64.getBytes().at(0), 'f');
    EXPECT_EQ(base64.decodedBytes(), (std::vector<unsigned char>{'f', 'o', 'o'}));
}

TEST(cBase64Test, RandomBytesSurviveEveryOption) {
    // The fixed seed makes the sequence the same in each run, so a failing length and options
    // value can be reproduced.
    std::mt19937 random(20240611);
    for (int length = 0; length < 200; ++length) {
        std::string bytes(static_cast<std::size_t>(length), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xFF);
        // The values 0 to 31 run through all combinations of the five lowest option bits,
        // including several line lengths at once.
        for (int options = 0; options < 32; ++options) {
            SCOPED_TRACE(testing::Message() << length << " bytes with " << options);
            cBase64 base64;
            if (!base64.encode(rawBytesOf(bytes), length, options)) {
                // Only input without bytes may be refused; a refusal at another length is an
                // error.
                EXPECT_EQ(length, 0);
                continue;
            }
            if (length == 0) {
                // When no bytes still succeed, the text can only be the break that ends a line of
                // 60. It holds nothing to decode, so the round trip is skipped.
                EXPECT_EQ(base64.getText(), cString(u"\n"));
                continue;
            }
            ASSERT_TRUE(base64.decode(base64.getText()));
            EXPECT_EQ(base64.getByteString(), bytes);
        }
    }
}

TEST(cBase64Test, CharValuesCoverBothAlphabets) {
    const std::string standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string urlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (int value = 0; value < 64; ++value) {
        // A character's value is its position in the alphabet, so the loop index is the expected
        // result. The two alphabets differ only at 62 and 63.
        EXPECT_EQ(base64CharValue(standard[value]), value);
        EXPECT_EQ(base64CharValue(urlSafe[value]), value);
    }
    // Padding and blanks have no value here; decoding must deal with them before it asks for one.
    // The characters 80 and FF are negative where char is signed and must be refused as well.
    for (const char other : {'=', '.', ' ', '\n', '\r', '\0', '\x80', '\xff', '*'}) {
        SCOPED_TRACE(static_cast<int>(other));
        EXPECT_THROW((void)base64CharValue(other), std::runtime_error);
    }
}

TEST(cBase64Test, LineBreaksNeverEndTheText) {
    // A break is put in only when more text follows, so six characters at width 3 get one break,
    // not two. Width 0 means no breaks at all.
    EXPECT_EQ(insertLineBreaks("abcdef", 3), "abc\ndef");
    EXPECT_EQ(insertLineBreaks("abcdefg", 3), "abc\ndef\ng");
    EXPECT_EQ(insertLineBreaks("abc", 3), "abc");
    EXPECT_EQ(insertLineBreaks("ab", 3), "ab");
    EXPECT_EQ(insertLineBreaks("", 3), "");
    EXPECT_EQ(insertLineBreaks("abc", 1), "a\nb\nc");
    EXPECT_EQ(insertLineBreaks("abc", 0), "abc");
}

TEST(cBase64Test, NextCharFindsOnlyTheStandardAlphabet) {
    struct sCase {
        const char16_t* text;
        std::int32_t start;
        std::int32_t index;
    };
    // A negative start counts as 0, and a start at or past the end finds nothing. In the row that
    // mixes blanks, padding, URL-safe characters and an accented letter, eight characters are
    // passed over and 'z' is found at 8.
    const sCase cases[] = {
        {u"", 0, -1},
        {u"AB", 1, 1},
        {u"AB", 2, -1},
        {u"AB", 7, -1},
        {u"AB", -3, 0},
        {u"\r\n =.-_\u00e9z", 0, 8},
        {u"-_+", 0, 2},
        {u"== \n", 0, -1},
        {u"a/b", 1, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << cString(c.text).toStdString() << " from " << c.start);
        EXPECT_EQ(nextBase64Char(cString(c.text), c.start), c.index);
    }
}

TEST(cBase64Test, CompareSkipsWhatIsNotStandardBase64) {
    struct sCase {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    // Only standard alphabet characters take part, in order and with their case. "YWI=" therefore
    // equals "YWI", and "-_8" equals "8", but "YWI" and "YWIA" differ because one has a character
    // left over.
    const sCase cases[] = {
        {u"", u"", true},
        {u"YWI=", u"YWI=", true},
        {u"YWI=", u"YWI", true},
        {u"YWI=", u"YWI.", true},
        {u"YW\r\nI=", u" Y W I ", true},
        {u"==", u"", true},
        {u"YWI", u"YWJ", false},
        {u"YWI", u"YWIA", false},
        {u"YWIA", u"YWI", false},
        {u"ywi", u"YWI", false},
        // A standard text and its URL-safe form differ where it holds '+' or
        // '/': the URL-safe characters are skipped.
        {u"+/8=", u"-_8.", false},
        {u"+8", u"-8", false},
        {u"-_8", u"8", true},
        {u"Zm9v", u"Zm9v", true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << cString(c.a).toStdString() << " and " << cString(c.b).toStdString());
        EXPECT_EQ(compareBase64Text(cString(c.a), cString(c.b)), c.equal);
        // The swapped call shows that the order of the arguments does not matter, notably when one
        // text is the beginning of the other.
        EXPECT_EQ(compareBase64Text(cString(c.b), cString(c.a)), c.equal);
    }
}

}  // namespace
