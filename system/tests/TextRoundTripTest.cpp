#include "system/cBufferedDocument.h"

#include "io/cFile.h"
#include "io/cTextOutput.h"
#include "io/nativePath.h"

#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using zemCore::cString;
using zemIO::BOMPolicy;
using zemIO::TextEncoding;
using zemUtilities::cBufferedDocument;

// Text written by openTextOutput is read back by a text document: with a
// mark the document finds the encoding itself, without one it is told the
// byte order the writer used (8-bit and UTF-8 text need no telling).
class cTextRoundTripTest : public host::testing_support::cScratchFolderTest,
                           public testing::WithParamInterface<std::tuple<TextEncoding, BOMPolicy>> {};

bool hasMark(TextEncoding encoding, BOMPolicy policy) {
    const bool utf16 = encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
    const bool markable = utf16 || encoding == TextEncoding::Utf8;
    return markable && (policy == BOMPolicy::Always || (policy == BOMPolicy::OnlyUtf16 && utf16));
}

// How a document must be told to read text that carries no mark.
TextEncoding readingWithoutMark(TextEncoding written) {
    switch (written) {
    case TextEncoding::Native:
        return TextEncoding::Utf16LittleEndian;
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        return written;
    default:
        return TextEncoding::Native;
    }
}

TEST_P(cTextRoundTripTest, TextComesBackUnchanged) {
    const auto [encoding, policy] = GetParam();
    // ASCII, Latin-1, a character of three UTF-8 bytes, a surrogate pair.
    const cString text(u"Name: caf\u00E9 \u20AC \U0001F600");
    const zemIO::cFile file(zemIO::locationFromNativePath(at("text.txt")));
    {
        const auto output = zemIO::openTextOutput(file, encoding, policy);
        ASSERT_NE(output, nullptr);
        output->setThrowOnError(true);
        output->print(text);
        output->printLine(" end");
    }
    const bool marked = hasMark(encoding, policy);
    const cBufferedDocument document(file, marked ? TextEncoding::Native : readingWithoutMark(encoding));
    EXPECT_EQ(document.hasByteOrderMark(), marked);
    if (marked) {
        EXPECT_EQ(document.getEncoding(), encoding);
    }
    EXPECT_EQ(zemTest::units(document.text()), zemTest::units(text + " end\r\n"));
}

INSTANTIATE_TEST_SUITE_P(EveryEncodingAndPolicy, cTextRoundTripTest,
                         testing::Combine(testing::Values(TextEncoding::Native, TextEncoding::EightBit,
                                                          TextEncoding::Utf8, TextEncoding::Utf16LittleEndian,
                                                          TextEncoding::Utf16BigEndian),
                                          testing::Values(BOMPolicy::Always, BOMPolicy::Never,
                                                          BOMPolicy::OnlyUtf16)),
                         [](const testing::TestParamInfo<cTextRoundTripTest::ParamType>& info) {
                             return "Encoding" + std::to_string(static_cast<int>(std::get<0>(info.param))) +
                                    "Policy" + std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

}  // namespace
