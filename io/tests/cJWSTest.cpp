/*
 * Signs compact tokens with throwaway RSA identities and checks which ones cJWS parses, verifies
 * or refuses. The fixture's sign joins the encoded header and payload with a dot, signs that text
 * and appends the encoded signature; certificate supplies the matching text for verify. A refusal
 * shows up in two ways, as an exception from the constructor for malformed text or as false from
 * verify, and refused folds both into one answer. The two identities are shared by the suite, so
 * sign and certificate work only between its set-up and tear-down.
 */
#include "io/cJWS.h"

#include "core/text/Base64.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "host/testing/cryptoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using host::testing_support::cTestSigningIdentity;
using zemCore::cString;
using zemCrypto::cJWS;

std::string base64Url(std::string_view bytes) {
    return zemCore::encodeBase64(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
                                 {zemCore::Base64Alphabet::UrlSafe, ""});
}

std::string base64Url(const std::vector<unsigned char>& bytes) {
    return base64Url(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Undoes base64Url by going back to the standard alphabet and restoring the padding. The outer
// modulo keeps complete groups unpadded: 6 characters get two '=', 7 get one, and 8 get (4 - 0) %
// 4 = 0.
std::vector<unsigned char> decodedUrl(const std::string& part) {
    std::string standard;
    for (char c : part) standard += c == '-' ? '+' : c == '_' ? '/' : c;
    standard.append((4 - standard.size() % 4) % 4, '=');
    zemCore::cBuffer<unsigned char, int> bytes(standard);
    return {bytes.constData(), bytes.constData() + bytes.length()};
}

std::string base64(const std::vector<unsigned char>& bytes) {
    return zemCore::encodeBase64(bytes, zemCore::base64Standard);
}

// One signer for the whole suite: making RSA keys is slow.
class cJWSTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        signer = new cTestSigningIdentity();
        stranger = new cTestSigningIdentity();
    }
    static void TearDownTestSuite() {
        delete signer;
        delete stranger;
    }

    // The signature covers the encoded text including the dot, not the raw JSON, so the same input
    // string must be both signed and sent. The default signer is looked up at each call, after
    // SetUpTestSuite has created it.
    static std::string sign(const std::string& header, const std::string& payload,
                            const cTestSigningIdentity& by = *signer) {
        const std::string input = base64Url(header) + "." + base64Url(payload);
        return input + "." + base64Url(by.signSha512({reinterpret_cast<const unsigned char*>(input.data()),
                                                       input.size()}));
    }
    static cString certificate(const cTestSigningIdentity& of = *signer) {
        return cString(base64(of.certificateDer()));
    }

    // Whether the text is refused, by the parser or by the signature check.
    static bool refused(const std::string& token) {
        try {
            return !cJWS(cString(token)).verify(certificate());
        } catch (const zemCore::cExceptionBase&) {
            return true;
        }
    }

    static inline cTestSigningIdentity* signer = nullptr;
    static inline cTestSigningIdentity* stranger = nullptr;
    static inline const std::string header = R"({"alg":"RS512","typ":"JWT"})";
    static inline const std::string payload = R"({"name":"Dataset","files":[{"url":"a/b.raw","size":12}]})";
};

TEST_F(cJWSTest, ParsesThePayloadAndVerifiesWithTheSignersCertificate) {
    const cJWS jws(cString(sign(header, payload)));
    EXPECT_EQ(jws.getPayload()["name"].string_value(), "Dataset");
    EXPECT_EQ(jws.getPayload()["files"][0]["size"].int_value(), 12);
    EXPECT_TRUE(jws.verify(certificate()));
    // A wrong key, an empty text, bad Base64 and bytes that are no certificate give false from
    // verify, not an exception.
    EXPECT_FALSE(jws.verify(certificate(*stranger)));
    EXPECT_FALSE(jws.verify(cString("")));
    EXPECT_FALSE(jws.verify(cString("not Base64!")));
    EXPECT_FALSE(jws.verify(cString(base64Url("a certificate"))));
    // A file's line break around the token does not count.
    EXPECT_TRUE(cJWS(cString(" " + sign(header, payload) + "\r\n")).verify(certificate()));
}

TEST_F(cJWSTest, AnySingleFlippedBitOfTheTokenIsRefused) {
    const std::string token = sign(header, payload);
    const std::size_t signatureAt = token.rfind('.') + 1;
    // Every character of header and payload text; of the signature text the
    // last ones, whose unused bits decoding must not ignore (its bytes are
    // all flipped below).
    for (std::size_t at = 0; at < token.size(); ++at) {
        // Skips the dots and, in the signature, everything but the last four characters; in a
        // token of 100 characters those are 96 to 99.
        if (token[at] == '.' || (at >= signatureAt && at + 4 < token.size())) continue;
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = token;
            // A flip can leave the alphabet or even add a separator: 'n' (0x6e) with bit 6 flipped
            // is '.', which makes a fourth part. That is why refused must accept an exception as
            // well as false.
            changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
            if (!refused(changed)) ADD_FAILURE() << "accepted with bit " << bit << " of character " << at;
        }
    }
    // Every bit of the signature's bytes, too.
    const auto signature = decodedUrl(token.substr(signatureAt));
    for (std::size_t at = 0; at < signature.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            auto changed = signature;
            changed[at] = static_cast<unsigned char>(changed[at] ^ (1 << bit));
            // Encoding the changed bytes again keeps the text well formed, so here the refusal has
            // to come from the signature check and not from the parser.
            if (!refused(token.substr(0, signatureAt) + base64Url(changed)))
                ADD_FAILURE() << "accepted with bit " << bit << " of signature byte " << at;
        }
    }
}

TEST_F(cJWSTest, VerifiesAsRs512WhateverTheHeaderSays) {
    // The header names no algorithm, yet sign still made an RSA signature with SHA-512, and that
    // is what verify checks.
    EXPECT_TRUE(cJWS(cString(sign(R"({"alg":"none"})", payload))).verify(certificate()));
    const std::string unsigned_ = base64Url(std::string(R"({"alg":"none"})")) + "." + base64Url(payload) + ".";
    // An empty third part parses, and the payload can be read although verify fails. Callers must
    // therefore ask verify before relying on getPayload. The braces matter: with parentheses this
    // line would declare a function.
    const cJWS unsignedJws{cString(unsigned_)};
    EXPECT_EQ(unsignedJws.getPayload()["name"].string_value(), "Dataset");
    EXPECT_FALSE(unsignedJws.verify(certificate()));
}

TEST_F(cJWSTest, APayloadThatIsNotJsonIsNull) {
    // Signature and JSON are judged separately: the payload becomes null without an exception, and
    // the signature over its text still holds.
    const cJWS jws(cString(sign(header, "not JSON")));
    EXPECT_TRUE(jws.getPayload().is_null());
    EXPECT_TRUE(jws.verify(certificate()));
}

TEST_F(cJWSTest, RefusesTextsThatAreNoCompactSerialisation) {
    const std::string good = sign(header, payload);
    const std::string a = base64Url(header), b = base64Url(payload);
    const std::string s = good.substr(good.rfind('.') + 1);
    // Two dots are required, even though the signature after the second may be empty. In the row
    // with the added A, the header's 27 bytes encode to 36 characters; one more makes 37, and the
    // single character left over from groups of four carries 6 bits, too few for a byte.
    const std::string texts[] = {
        "",
        "abc",
        a + "." + b,
        a + "." + b + "." + s + ".",
        a + "." + b + "." + s + "." + s,
        a + "A." + b + "." + s.substr(0, 5) + "A",  // a length that no bytes have
        a + "." + b + "=" + "." + s,                 // padding
        a + "." + b + "+" + "." + s,                 // the standard alphabet
        a + " ." + b + "." + s,                      // a blank inside
        a + "." + b + "." + s.substr(0, s.size() - 1) + "_",  // set bits after the last byte
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(cJWS{cString(text)}, zemCore::cExceptionBase);
    }
}

}  // namespace
