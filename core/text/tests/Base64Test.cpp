/*
 * Pins down the Base64 codec from single characters up to whole texts. The value lookup is
 * compared with the alphabet strings themselves, encoding is shown to append with a chosen
 * alphabet and padding, and one table of texts runs the decoder under three formats. Each row of
 * that table names either the bytes or the fault that its text must give.
 */
#include "core/text/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zemCore;

// The span borrows the text's storage and keeps no copy; the literals passed in this file outlive
// it.
std::span<const unsigned char> byteSpanOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string textOf(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(Base64Test, ValuesAreTheAlphabetsIndices) {
    // The counter is an int because a signed char could never reach 128 and end the loop. Negative
    // values matter too: used directly as a table index, they would read before its start.
    for (int c = -128; c < 128; ++c) {
        const char character = static_cast<char>(c);
        SCOPED_TRACE(c);
        const std::size_t standard = base64StandardAlphabet.find(character);
        const std::size_t urlSafe = base64UrlSafeAlphabet.find(character);
        EXPECT_EQ(base64Value(character), standard == std::string_view::npos ? -1 : static_cast<int>(standard));
        EXPECT_EQ(base64Value(character, Base64Alphabet::UrlSafe),
                  urlSafe == std::string_view::npos ? -1 : static_cast<int>(urlSafe));
        // Either tries the standard alphabet first and then the other, so '+' and '-' both give
        // 62.
        EXPECT_EQ(base64Value(character, Base64Alphabet::Either),
                  standard != std::string_view::npos ? static_cast<int>(standard)
                  : urlSafe != std::string_view::npos ? static_cast<int>(urlSafe)
                                                      : -1);
    }
}

TEST(Base64Test, AlphabetsDifferOnlyInTheirLastTwoCharacters) {
    EXPECT_EQ(base64StandardAlphabet.substr(0, 62), base64UrlSafeAlphabet.substr(0, 62));
    EXPECT_EQ(base64StandardAlphabet.substr(62), "+/");
    EXPECT_EQ(base64UrlSafeAlphabet.substr(62), "-_");
}

TEST(Base64Test, AppendsAfterTheTextWithTheGivenPadding) {
    // "f" is "Zg==" in RFC 4648, section 10; the bytes FB FF use the values
    // 62, 63 and 60, where the two alphabets differ.
    std::string text = "x:";
    // The byte 0x66 splits into 25 (Z) and 32 (g); the two places left in the group take the given
    // padding, here a dot.
    appendBase64(text, byteSpanOf("f"), {Base64Alphabet::UrlSafe, "."});
    EXPECT_EQ(text, "x:Zg..");
    EXPECT_EQ(encodeBase64(byteSpanOf("\xfb\xff"), {Base64Alphabet::UrlSafe, "="}), "-_8=");
    EXPECT_EQ(encodeBase64(byteSpanOf("\xfb\xff"), base64Standard), "+/8=");
    EXPECT_EQ(encodeBase64(byteSpanOf("\xfb\xff"), {Base64Alphabet::UrlSafe, ""}), "-_8");
    EXPECT_EQ(encodeBase64(byteSpanOf("f"), {Base64Alphabet::Standard, ""}), "Zg");
}

// The three variants the program reads: whole padded standard groups (the
// buffers), open groups in either alphabet with either padding (the
// utilities' tolerant codec), open canonical URL-safe groups without padding
// (signatures).
constexpr sBase64Format whole{};
constexpr sBase64Format tolerant{Base64Alphabet::Either, "=.", Base64Groups::Open};
// The last flag demands zero spare bits: the g of "Zg" is 32, 100000, whose low four bits are
// unused and zero, while the h of "Zh" is 33 and leaves a 1 there.
constexpr sBase64Format canonicalUrl{Base64Alphabet::UrlSafe, "", Base64Groups::Open, true};

TEST(Base64Test, DecodesEachVariantOrNamesTheFault) {
    struct sCase {
        const char* text;
        sBase64Format format;
        std::optional<Base64Fault> fault;
        const char* bytes = "";
    };
    // A remainder of one character, as in "Zm9vY", holds only 6 bits and cannot make a byte, so
    // open groups refuse it too.
    const sCase cases[] = {
        {"Zm9vYg==", whole, {}, "foob"},
        {"Zm9vYmE=", whole, {}, "fooba"},
        {"", whole, {}, ""},
        {"Zm9vYg", whole, Base64Fault::Length},
        {"Zg=a", whole, Base64Fault::Padding},
        {"Z===", whole, Base64Fault::Padding},
        {"Zg==Zg==", whole, Base64Fault::Padding},
        {"Zm9-", whole, Base64Fault::Character},
        {"Zm9vYh==", whole, {}, "foob"},  // spare bits are ignored unless canonical
        {"Zm9vYg", tolerant, {}, "foob"},
        {"Zg..Zg==", tolerant, {}, "ff"},
        {"Zg=!", tolerant, {}, "f"},  // what follows padding in its group is not read
        {"-_8", tolerant, {}, "\xfb\xff"},
        {"+/8.", tolerant, {}, "\xfb\xff"},
        {"Zm9vY", tolerant, Base64Fault::Length},
        {"Z=", tolerant, Base64Fault::Padding},
        {"Zm 9", tolerant, Base64Fault::Character},
        {"-_8", canonicalUrl, {}, "\xfb\xff"},
        {"Zg", canonicalUrl, {}, "f"},
        {"Zh", canonicalUrl, Base64Fault::NonCanonical},
        {"-_9", canonicalUrl, Base64Fault::NonCanonical},
        {"Zg==", canonicalUrl, Base64Fault::Character},
        {"+/8", canonicalUrl, Base64Fault::Character},
        {"Zm9vY", canonicalUrl, Base64Fault::Length},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const sBase64Decoded decoded = decodeBase64(c.text, c.format);
        EXPECT_EQ(decoded.fault, c.fault);
        // Bytes are compared only on success; what a failed decode leaves in them is not fixed
        // here.
        if (!c.fault) {
            EXPECT_EQ(textOf(decoded.bytes), c.bytes);
        }
    }
}

}  // namespace
