/*
 * Checks the two ways to find a text's encoding, from a declared name and from the byte order mark
 * at its start. Both answer Native when they recognise nothing, so that value means "not
 * determined" here.
 */
#include "system/TextEncodingDetection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zemIO::TextEncoding;
using zemUtilities::textEncodingFromByteOrderMark;
using zemUtilities::textEncodingFromName;

// Apart from case the name must match exactly: "utf8" without its hyphen is unknown, and so is
// "utf-16be", while plain "utf-16" is taken as little-endian.
TEST(TextEncodingDetectionTest, NamesCompareIgnoringCase) {
    const struct {
        const char* name;
        TextEncoding encoding;
    } cases[] = {
        {"utf-8", TextEncoding::Utf8},          {"UTF-8", TextEncoding::Utf8},
        {"utf-16", TextEncoding::Utf16LittleEndian}, {"UTF-16", TextEncoding::Utf16LittleEndian},
        {"ISO-8859-1", TextEncoding::EightBit}, {"utf8", TextEncoding::Native},
        {"utf-16be", TextEncoding::Native},     {"windows-1252", TextEncoding::Native},
        {"", TextEncoding::Native},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(textEncodingFromName(item.name), item.encoding);
    }
}

// The mark counts at the very first byte, so a leading space hides it. Two bytes suffice for
// either UTF-16 mark, three are needed for UTF-8.
TEST(TextEncodingDetectionTest, MarkAtTheStartGivesItsEncoding) {
    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"\xEF\xBB\xBF{}", TextEncoding::Utf8},
        {"\xEF\xBB\xBF", TextEncoding::Utf8},
        {"\xFF\xFE{", TextEncoding::Utf16LittleEndian},
        {"\xFF\xFE", TextEncoding::Utf16LittleEndian},
        {"\xFE\xFF", TextEncoding::Utf16BigEndian},
        // Too short for the UTF-8 mark, which is skipped.
        {"\xEF\xBB", TextEncoding::Native},
        {"\xFF", TextEncoding::Native},
        {"", TextEncoding::Native},
        {"{}", TextEncoding::Native},
        {" \xEF\xBB\xBF", TextEncoding::Native},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::PrintToString(item.bytes));
        EXPECT_EQ(textEncodingFromByteOrderMark(reinterpret_cast<const unsigned char*>(item.bytes.data()),
                                                item.bytes.size()),
                  item.encoding);
    }
    // With no data the claimed length of 3 must not lead to a read.
    EXPECT_EQ(textEncodingFromByteOrderMark(nullptr, 3), TextEncoding::Native);
}

}  // namespace
