/*
 * Loads byte streams and files into cBufferedDocument and checks the encoding it settles on, the
 * mark flag and the decoded text. A document constructed with TextEncoding::Native looks for a
 * mark or an XML declaration; the other encodings passed in are kept as given. The document holds
 * the loaded bytes themselves, which writeTo passes on unchanged, mark included. The memory
 * streams count reads and closes, so the tests also pin down how a load treats its stream.
 */
#include "system/cBufferedDocument.h"

#include "io/cFile.h"
#include "io/nativePath.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::TextEncoding;
using zemTest::bytesOf;
using zemTest::cMemoryInputStream;
using zemTest::cRecordingOutputStream;
using zemUtilities::cBufferedDocument;

// what serves as the test's name through caseName, so it must stay unique within its group once
// the other characters have become underscores. bytes is a std::string because several rows
// contain zero bytes.
struct sDetectionCase {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    bool hasMark;
    cString text;
};

class cBufferedDocumentDetectionTest : public testing::TestWithParam<sDetectionCase> {};

std::string caseName(const testing::TestParamInfo<sDetectionCase>& info) {
    std::string name = info.param.what;
    // GoogleTest allows only letters, digits and underscores in a parameter's name: "utf8 mark"
    // becomes "utf8_mark". The cast is needed because std::isalnum is undefined for negative
    // values other than EOF.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

TEST_P(cBufferedDocumentDetectionTest, FindsTheEncodingAndDecodesTheText) {
    const auto& item = GetParam();
    cMemoryInputStream stream(bytesOf(item.bytes));
    const cBufferedDocument document(stream, TextEncoding::Native);
    EXPECT_EQ(document.getEncoding(), item.encoding);
    EXPECT_EQ(document.hasByteOrderMark(), item.hasMark);
    EXPECT_EQ(zemTest::units(document.text()), zemTest::units(item.text));
    // A load that has read its data closes the stream exactly once.
    EXPECT_EQ(stream.mCloseCount, 1);
}

// The mark is recognised and left out of the text. In "odd last byte" three bytes follow the mark:
// one pair gives "{" and the single byte left over is dropped. Rows with zero bytes state their
// length, since the literal would otherwise end at the first zero. One literal is split after FE
// because the 'a' behind it would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Marks, cBufferedDocumentDetectionTest,
    testing::Values(
        sDetectionCase{"utf8 mark", "\xEF\xBB\xBF{}", TextEncoding::Utf8, true, "{}"},
        sDetectionCase{"utf8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8, true, ""},
        sDetectionCase{"little-endian mark", std::string("\xFF\xFE{\0}\0", 6), TextEncoding::Utf16LittleEndian,
                       true, "{}"},
        sDetectionCase{"big-endian mark", std::string("\xFE\xFF\0{\0}", 6), TextEncoding::Utf16BigEndian, true,
                       "{}"},
        sDetectionCase{"odd last byte", std::string("\xFF\xFE{\0}", 5), TextEncoding::Utf16LittleEndian, true,
                       "{"},
        sDetectionCase{"zero unit kept", std::string("\xFF\xFE" "a\0\0\0b\0", 8),
                       TextEncoding::Utf16LittleEndian, true, cString(u"a\0b", 0, 3)},
        sDetectionCase{"lone surrogate kept", std::string("\xFF\xFE\x00\xD8", 4), TextEncoding::Utf16LittleEndian,
                       true, cString(u"\xD800", 0, 1)}),
    caseName);

// A declaration counts only in a narrow form: "<?xml" in lower case, closed by "?>", with the word
// encoding in any case followed directly by '=' and a known name in double quotes. The rows that
// miss one of these fall back to EightBit. That encoding still decodes its bytes as UTF-8, so C3
// A9 becomes U+00E9 under an ISO-8859-1 declaration too.
INSTANTIATE_TEST_SUITE_P(
    Declarations, cBufferedDocumentDetectionTest,
    testing::Values(
        sDetectionCase{"utf-8", R"(<?xml version="1.0" encoding="utf-8"?><a>é</a>)", TextEncoding::Utf8, false,
                       R"(<?xml version="1.0" encoding="utf-8"?><a>é</a>)"},
        sDetectionCase{"word in capitals", R"(<?xml version="1.0" ENCODING="utf-8"?>)", TextEncoding::Utf8, false,
                       R"(<?xml version="1.0" ENCODING="utf-8"?>)"},
        sDetectionCase{"iso-8859-1 read as utf-8", "<?xml encoding=\"ISO-8859-1\"?>\xC3\xA9",
                       TextEncoding::EightBit, false, u"<?xml encoding=\"ISO-8859-1\"?>\u00E9"},
        sDetectionCase{"single quotes", "<?xml version='1.0' encoding='utf-8'?>", TextEncoding::EightBit, false,
                       "<?xml version='1.0' encoding='utf-8'?>"},
        sDetectionCase{"space around equals", "<?xml encoding = \"utf-8\"?>", TextEncoding::EightBit, false,
                       "<?xml encoding = \"utf-8\"?>"},
        sDetectionCase{"unknown name", "<?xml encoding=\"koi8-r\"?>", TextEncoding::EightBit, false,
                       "<?xml encoding=\"koi8-r\"?>"},
        sDetectionCase{"unclosed declaration", "<?xml encoding=\"utf-16\" <a/>", TextEncoding::EightBit, false,
                       "<?xml encoding=\"utf-16\" <a/>"},
        sDetectionCase{"encoding after the declaration", "<?xml?><a encoding=\"utf-16\"/>",
                       TextEncoding::EightBit, false, "<?xml?><a encoding=\"utf-16\"/>"},
        sDetectionCase{"declaration in capitals", "<?XML encoding=\"utf-16\"?>", TextEncoding::EightBit, false,
                       "<?XML encoding=\"utf-16\"?>"}),
    caseName);

// Without a mark or a declaration the result is EightBit, even for bytes that look like UTF-16:
// those four bytes become four characters, two of them zero. A byte that is not valid UTF-8 turns
// into U+FFFD instead of failing the load.
INSTANTIATE_TEST_SUITE_P(
    NoMarkNoDeclaration, cBufferedDocumentDetectionTest,
    testing::Values(sDetectionCase{"one byte", "x", TextEncoding::EightBit, false, "x"},
                    sDetectionCase{"fewer than five bytes", "<?xm", TextEncoding::EightBit, false, "<?xm"},
                    sDetectionCase{"json", "{\"a\": 1}", TextEncoding::EightBit, false, "{\"a\": 1}"},
                    sDetectionCase{"invalid utf-8", "a\xFF" "b", TextEncoding::EightBit, false, u"a\uFFFDb"},
                    sDetectionCase{"utf-16 without mark", std::string("{\0}\0", 4), TextEncoding::EightBit, false,
                                   cString("{\0}\0", 0, 4)}),
    caseName);

TEST(cBufferedDocumentTest, DeclaredUtf16IsReadAsLittleEndianPairs) {
    // The declaration's own bytes are single bytes, so reading them in pairs
    // gives units that mix two characters each: what the file says wins.
    const std::string bytes = R"(<?xml encoding="UTF-16"?>)";
    cMemoryInputStream stream(bytesOf(bytes));
    const cBufferedDocument document(stream, TextEncoding::Native);
    ASSERT_EQ(document.getEncoding(), TextEncoding::Utf16LittleEndian);
    const std::u16string units = zemTest::units(document.text());
    // The declaration has 25 bytes, so 12 units come out and the final '>' has no partner.
    ASSERT_EQ(units.size(), bytes.size() / 2);
    // '<' is 3C and '?' is 3F; with the low byte first they make the single unit 3F3C.
    EXPECT_EQ(units[0], char16_t(u'<' | (u'?' << 8)));
}

TEST(cBufferedDocumentTest, EmptyStreamLeavesEverythingAsItWas) {
    cMemoryInputStream stream({});
    cBufferedDocument document(stream, TextEncoding::Native);
    EXPECT_EQ(document.getEncoding(), TextEncoding::Native);
    EXPECT_FALSE(document.hasByteOrderMark());
    EXPECT_TRUE(document.text().isEmpty());
    // With nothing to load the stream is not closed, unlike after a load that read data. A caller
    // cannot count on the document to close it.
    EXPECT_EQ(stream.mCloseCount, 0);
    cRecordingOutputStream output;
    document.writeTo(output);
    // No write is made at all, not even one of zero bytes.
    EXPECT_TRUE(output.mWrites.empty());
}

TEST(cBufferedDocumentTest, GivenEncodingIsKeptAndAMarkBecomesText) {
    // Once an encoding is given, neither a mark nor a declaration is looked for: the mark decodes
    // to U+FEFF at the start of the text and the flag stays false. The numeric value 8 is kept as
    // given too, and its bytes 78 00 come out as "x".
    const struct {
        TextEncoding encoding;
        std::string bytes;
        cString text;
    } cases[] = {
        {TextEncoding::Utf8, "\xEF\xBB\xBFx", u"\uFEFFx"},
        {TextEncoding::Utf16LittleEndian, std::string("\xFF\xFEx\0", 4), u"\uFEFFx"},
        {TextEncoding::Utf16BigEndian, std::string("\xFE\xFF\0x", 4), u"\uFEFFx"},
        {TextEncoding::EightBit, "<?xml encoding=\"utf-16\"?>", "<?xml encoding=\"utf-16\"?>"},
        {static_cast<TextEncoding>(8), std::string("x\0", 2), "x"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.encoding));
        cMemoryInputStream stream(bytesOf(item.bytes));
        const cBufferedDocument document(stream, item.encoding);
        EXPECT_EQ(document.getEncoding(), item.encoding);
        EXPECT_FALSE(document.hasByteOrderMark());
        EXPECT_EQ(document.text(), item.text);
    }
}

TEST(cBufferedDocumentTest, WritesAllBytesMarkIncludedInOneWrite) {
    cMemoryInputStream stream(bytesOf("\xEF\xBB\xBFtext"));
    cBufferedDocument document(stream, TextEncoding::Native);
    cRecordingOutputStream output;
    document.writeTo(output);
    // The seven bytes must arrive in a single write, not as a mark followed by the text.
    EXPECT_EQ(output.mWrites.size(), 1u);
    EXPECT_EQ(output.all(), "\xEF\xBB\xBFtext");
}

TEST(cBufferedDocumentTest, StreamLargerThanADocumentIsRefusedUnread) {
    // The first size is one more than the limit of 2147483647. The other two have 32 zero low
    // bits, so a check made after narrowing to 32 bits would take them for empty streams.
    for (const std::uint64_t size : {std::uint64_t{1} << 31, std::uint64_t{1} << 32, std::uint64_t{5} << 32}) {
        SCOPED_TRACE(size);
        // The stream holds five bytes but reports the large size, so the refusal rests on the
        // reported size alone.
        cMemoryInputStream stream(bytesOf("small"), size);
        try {
            const cBufferedDocument document(stream, TextEncoding::Native);
            ADD_FAILURE() << "loaded";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message, cString::format("A stream of %llu bytes is too large for a text document "
                                                       "(at most 2147483647 bytes).",
                                                       static_cast<unsigned long long>(size)));
        }
        // The refusal comes before the first read, and the stream is left open.
        EXPECT_EQ(stream.mReadCount, 0);
        EXPECT_EQ(stream.mCloseCount, 0);
    }
}

TEST(cBufferedDocumentTest, StreamThatEndsEarlyGivesOnlyItsBytes) {
    // The stream reports 100 bytes but delivers two. The document must shrink to what was read, or
    // the text would carry 98 bytes that never came.
    cMemoryInputStream stream(bytesOf("{}"), 100);
    const cBufferedDocument document(stream, TextEncoding::Native);
    EXPECT_EQ(document.text(), "{}");
}

TEST(cBufferedDocumentTest, LaterLoadReplacesTheBytes) {
    cMemoryInputStream first(bytesOf("first"));
    cBufferedDocument document(first, TextEncoding::Native);
    cMemoryInputStream second(bytesOf("second"));
    // The new bytes take the place of the old ones and are not appended.
    document.load(second);
    EXPECT_EQ(document.text(), "second");
    cMemoryInputStream empty({});
    document.load(empty);
    // An empty stream does not clear the document: the bytes of the load before it stay.
    EXPECT_EQ(document.text(), "second");
}

class cBufferedDocumentFileTest : public host::testing_support::cScratchFolderTest {};

TEST_F(cBufferedDocumentFileTest, ReadsAWholeFileAndPassesOpenFailuresOn) {
    // The explicit length keeps the final zero byte, the high half of 'i', in the file.
    writeText(at("doc.txt"), std::string("\xFF\xFEh\0i\0", 6));
    const cBufferedDocument document(zemIO::cFile(zemIO::locationFromNativePath(at("doc.txt"))), TextEncoding::Native);
    EXPECT_EQ(document.getEncoding(), TextEncoding::Utf16LittleEndian);
    EXPECT_EQ(document.text(), "hi");

    const zemIO::cFile missing(zemIO::locationFromNativePath(at("missing.txt")));
    try {
        const cBufferedDocument failed(missing, TextEncoding::Native);
        ADD_FAILURE() << "opened";
    } catch (const cExceptionBase& failure) {
        // The open failure arrives with its own message and no added context, whereas parseXmlFile
        // wraps the same message in one of its own.
        EXPECT_EQ(failure.message, "Could not open file '" + missing.getPath().toString() + "' for read.");
    }
}

}  // namespace
