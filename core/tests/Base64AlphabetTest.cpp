/*
 * Checks the Base64 lookup, the two alphabets and the encoder against each other and against known
 * encodings.
 */
#include "core/Base64Alphabet.h"

#include <gtest/gtest.h>

namespace {

using namespace zemCore;

TEST(Base64AlphabetTest, ValuesAreTheStandardAlphabetsIndices) {
    // Covers all 256 byte values, negative ones included. A character's position in the alphabet
    // is its value; one that is absent, such as '=', must give -1.
    for (int c = -128; c < 128; ++c) {
        const char character = static_cast<char>(c);
        const std::size_t index = base64StandardAlphabet.find(character);
        SCOPED_TRACE(c);
        EXPECT_EQ(standardBase64Value(character), index == std::string_view::npos ? -1 : static_cast<int>(index));
    }
}

TEST(Base64AlphabetTest, AlphabetsDifferOnlyInTheirLastTwoCharacters) {
    EXPECT_EQ(base64StandardAlphabet.substr(0, 62), base64UrlSafeAlphabet.substr(0, 62));
    EXPECT_EQ(base64StandardAlphabet.substr(62), "+/");
    EXPECT_EQ(base64UrlSafeAlphabet.substr(62), "-_");
}

TEST(Base64AlphabetTest, AppendsAfterTheTextWithTheGivenPadding) {
    // "f" is "Zg==" in RFC 4648, section 10; the bytes FB FF use the values
    // 62, 63 and 60, where the two alphabets differ.
    std::string text = "x:";
    // The single byte 0x66 splits into 25 ('Z') and 32 ('g'), and two padding characters fill the
    // group. The existing "x:" must survive, since the encoder appends.
    appendBase64(text, reinterpret_cast<const unsigned char*>("f"), 1, base64UrlSafeAlphabet, '.');
    EXPECT_EQ(text, "x:Zg..");
    text.clear();
    appendBase64(text, reinterpret_cast<const unsigned char*>("\xfb\xff"), 2, base64UrlSafeAlphabet, '=');
    EXPECT_EQ(text, "-_8=");
    text.clear();
    appendBase64(text, reinterpret_cast<const unsigned char*>("\xfb\xff"), 2, base64StandardAlphabet, '=');
    EXPECT_EQ(text, "+/8=");
}

}  // namespace
