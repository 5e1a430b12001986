/*
 * Checks the exact bytes that text output sends to its stream and the counts and flags it reports
 * back. The first tests join a cTextOutput to a recording stream through a
 * cEncodedOutputStreamPassthrough, act on the output and compare what the recorder holds. A byte
 * limit on the recorder brings about short writes, which surface as exceptions only after
 * setThrowOnError(true). The last tests go through openTextOutput and read real files back from a
 * scratch folder.
 */
#include "io/cTextOutput.h"

#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/nativePath.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::BOMPolicy;
using zemIO::cEncodedOutputStreamPassthrough;
using zemIO::cFile;
using zemIO::cTextOutput;
using zemIO::TextEncoding;
using zemTest::cRecordingOutputStream;

// A text output into a recording stream that takes at most limit bytes.
struct sRecordedOutput {
    // The default limit is the largest size_t, so a short write happens only in tests that pass a
    // limit of their own.
    explicit sRecordedOutput(TextEncoding encoding, std::size_t limit = std::numeric_limits<std::size_t>::max())
        : sink(std::make_shared<cRecordingOutputStream>(limit)),
          output(std::make_shared<cEncodedOutputStreamPassthrough>(sink)) {
        output.setEncoding(encoding);
    }

    // Must stay declared before output: members are initialised in declaration order, and output's
    // initialiser hands sink to the passthrough.
    std::shared_ptr<cRecordingOutputStream> sink;
    cTextOutput output;
};

// "A", e with acute accent, the euro sign: one, two and three UTF-8 bytes.
const cString sampleText(u"A\u00E9\u20AC");

// print returns bytes, not characters. The three characters of the sample make six bytes in UTF-8
// (1 + 2 + 3) and also in UTF-16 (3 * 2), so the count alone cannot tell the encodings apart and
// the bytes are compared too. Values outside the enumeration write nothing and return 0.
TEST(cTextOutputTest, PrintWritesTheTextInTheEncoding) {
    const struct {
        TextEncoding encoding;
        std::string bytes;
    } cases[] = {
        {TextEncoding::Native, std::string("A\0\xE9\0\xAC\x20", 6)},
        {TextEncoding::EightBit, "A\xC3\xA9\xE2\x82\xAC"},
        {TextEncoding::Utf8, "A\xC3\xA9\xE2\x82\xAC"},
        {TextEncoding::Utf16LittleEndian, std::string("A\0\xE9\0\xAC\x20", 6)},
        {TextEncoding::Utf16BigEndian, std::string("\0A\0\xE9\x20\xAC", 6)},
        {static_cast<TextEncoding>(5), ""},
        {static_cast<TextEncoding>(-1), ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.encoding));
        sRecordedOutput recorded(item.encoding);
        EXPECT_EQ(recorded.output.print(sampleText), item.bytes.size());
        EXPECT_EQ(recorded.sink->all(), item.bytes);
    }
}

// The line end goes through the encoding like the text does: "x" and its two end characters take
// three bytes in UTF-8 and six in UTF-16, and all of them count in the result.
TEST(cTextOutputTest, PrintLineEndsWithCarriageReturnAndLineFeedInTheEncoding) {
    const struct {
        TextEncoding encoding;
        std::string bytes;
    } cases[] = {
        {TextEncoding::Utf8, "x\r\n"},
        {TextEncoding::Utf16LittleEndian, std::string("x\0\r\0\n\0", 6)},
        {TextEncoding::Utf16BigEndian, std::string("\0x\0\r\0\n", 6)},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.encoding));
        sRecordedOutput recorded(item.encoding);
        EXPECT_EQ(recorded.output.printLine("x"), item.bytes.size());
        EXPECT_EQ(recorded.sink->all(), item.bytes);
    }
}

TEST(cTextOutputTest, WriteBOMWritesTheMarkOfEncodingsThatHaveOne) {
    const struct {
        TextEncoding encoding;
        // The expected result of writeBOM. Native gives false although print writes the same bytes
        // for it as for Utf16LittleEndian, so the mark depends on the encoding's name and not on
        // its byte layout.
        bool written;
        std::string bytes;
    } cases[] = {
        {TextEncoding::Native, false, ""},
        {TextEncoding::EightBit, false, ""},
        {TextEncoding::Utf8, true, "\xEF\xBB\xBF"},
        {TextEncoding::Utf16LittleEndian, true, "\xFF\xFE"},
        {TextEncoding::Utf16BigEndian, true, "\xFE\xFF"},
        {static_cast<TextEncoding>(9), false, ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.encoding));
        sRecordedOutput recorded(item.encoding);
        EXPECT_EQ(recorded.output.writeBOM(), item.written);
        EXPECT_EQ(recorded.sink->all(), item.bytes);
    }
}

TEST(cTextOutputTest, ShortWritesThrowOnlyWhenChecked) {
    {
        // The UTF-8 mark has three bytes and the stream takes two. Without checking, writeBOM
        // still returns true, so its result tells that the encoding has a mark, not that the mark
        // arrived whole.
        sRecordedOutput recorded(TextEncoding::Utf8, 2);
        EXPECT_TRUE(recorded.output.writeBOM());
        EXPECT_EQ(recorded.output.print("abc"), 0u);
    }
    // Each action needs more than the two bytes allowed: three for the mark, four for "abcd", and
    // four for "ab" with its line end. In the last case the text alone would fit, so the line end
    // must be checked as well.
    const struct {
        const char* what;
        void (*act)(cTextOutput&);
        const char* message;
    } cases[] = {
        {"mark", [](cTextOutput& output) { output.writeBOM(); }, "Error writing BOM"},
        {"text", [](cTextOutput& output) { output.print("abcd"); }, "Error printing string"},
        {"line", [](cTextOutput& output) { output.printLine("ab"); }, "Error printing string"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // A new output for each case, since bytes taken in an earlier case would count against the
        // limit.
        sRecordedOutput recorded(TextEncoding::Utf8, 2);
        recorded.output.setThrowOnError(true);
        try {
            item.act(recorded.output);
            ADD_FAILURE() << "no exception";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message, item.message);
        }
    }
}

// Checking is switched on because a result of 0 could be mistaken for a failed write. Nothing was
// asked for and nothing was written, so print must return normally.
TEST(cTextOutputTest, EmptyTextWritesNothingAndIsNoShortWrite) {
    sRecordedOutput recorded(TextEncoding::Utf16LittleEndian);
    recorded.output.setThrowOnError(true);
    EXPECT_EQ(recorded.output.print(cString()), 0u);
    EXPECT_EQ(recorded.sink->all(), "");
}

// Big-endian output swaps the two bytes of each pair, so "abcde" becomes "badce": ab to ba, cd to
// dc, and the odd last byte passes unchanged. The data is taken as little-endian UTF-16, which is
// why that encoding needs no change.
TEST(cTextOutputTest, PassthroughHandsBytesOnAndSwapsOnlyBigEndianText) {
    auto sink = std::make_shared<cRecordingOutputStream>();
    cEncodedOutputStreamPassthrough passthrough(sink);
    const auto* bytes = reinterpret_cast<const unsigned char*>("abcde");
    EXPECT_EQ(passthrough.write(bytes, 5), 5u);
    EXPECT_EQ(passthrough.writeEncoded(bytes, 5, TextEncoding::Utf16LittleEndian), 5u);
    EXPECT_EQ(passthrough.writeEncoded(bytes, 5, TextEncoding::Utf16BigEndian), 5u);
    EXPECT_EQ(sink->all(), "abcdeabcdebadce");
    EXPECT_EQ(passthrough.getPosition(), -1);
    EXPECT_EQ(passthrough.setPosition(0), -1);
    EXPECT_FALSE(passthrough.canSeek());
    passthrough.flush();
    passthrough.close();
    // Counted while the passthrough still exists, so these are the explicit calls handed on and
    // not something its destructor did.
    EXPECT_EQ(sink->mFlushCount, 1);
    EXPECT_EQ(sink->mCloseCount, 1);

    // Without a stream behind it the passthrough reports 0 bytes written, and flush and close must
    // do nothing rather than reach through the null pointer.
    cEncodedOutputStreamPassthrough empty(nullptr);
    EXPECT_EQ(empty.writeEncoded(bytes, 5, TextEncoding::Utf8), 0u);
    empty.flush();
    empty.close();
}

class cOpenTextOutputTest : public host::testing_support::cScratchFolderTest {
protected:
    // Turns a name in the scratch folder into the cFile that openTextOutput takes; at() gives the
    // native path that writeText and readText use for the same file.
    cFile fileAt(std::string_view name) const { return cFile(zemIO::locationFromNativePath(at(name))); }
};

// A mark appears only if the policy asks for it and the encoding has one: Native and EightBit get
// none even under Always, and a policy value outside the enumeration counts as a refusal.
TEST_F(cOpenTextOutputTest, PolicyDecidesTheMarkAtTheStartOfTheFile) {
    const struct {
        TextEncoding encoding;
        BOMPolicy policy;
        std::string start;
    } cases[] = {
        {TextEncoding::Utf8, BOMPolicy::Always, "\xEF\xBB\xBF"},
        {TextEncoding::Utf8, BOMPolicy::OnlyUtf16, ""},
        {TextEncoding::Utf8, BOMPolicy::Never, ""},
        {TextEncoding::Utf16LittleEndian, BOMPolicy::OnlyUtf16, "\xFF\xFE"},
        {TextEncoding::Utf16BigEndian, BOMPolicy::OnlyUtf16, "\xFE\xFF"},
        {TextEncoding::Utf16LittleEndian, static_cast<BOMPolicy>(5), ""},
        {TextEncoding::Native, BOMPolicy::Always, ""},
        {TextEncoding::EightBit, BOMPolicy::Always, ""},
    };
    for (const auto& item : cases) {
        // Packs both inputs into one number: the encoding in the tens, the policy in the units.
        SCOPED_TRACE(static_cast<int>(item.encoding) * 10 + static_cast<int>(item.policy));
        writeText(at("out.txt"), "old content that must go");
        {
            // The inner block lets go of the output before the file is read back, so anything held
            // until the output closes is in the file by then.
            const auto output = zemIO::openTextOutput(fileAt("out.txt"), item.encoding, item.policy);
            ASSERT_NE(output, nullptr);
        }
        EXPECT_EQ(readText(at("out.txt")), item.start);
    }
}

TEST_F(cOpenTextOutputTest, FileThatCannotBeOpenedGivesNoOutput) {
    // A plain file stands where the path needs a folder, so opening fails whatever rights the user
    // running the test has. The failure shows as a null result, not as an exception.
    writeText(at("plain"), "");
    EXPECT_EQ(zemIO::openTextOutput(fileAt("plain/x.txt"), TextEncoding::Utf8, BOMPolicy::OnlyUtf16), nullptr);
}

}  // namespace
