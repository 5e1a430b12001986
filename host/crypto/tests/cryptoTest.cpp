/*
 * Checks the crypto functions against published vectors and against inputs they must refuse.
 * Expected values are written as hex, and small helpers turn them into bytes or turn results back
 * into hex, so that a failed comparison prints readable text. Table-driven tests name the running
 * case with SCOPED_TRACE. The signature tests take their certificates and signatures from a test
 * signing identity and then damage one input at a time.
 */
#include "host/crypto/crypto.h"

#include "host/testing/cryptoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using host::testing_support::cTestSigningIdentity;

std::vector<unsigned char> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<unsigned char> repeated(unsigned char byte, std::size_t count) {
    return std::vector<unsigned char>(count, byte);
}

// Reads two digits per byte, so "0b10" gives 0x0b and 0x10. A last digit without a partner is
// ignored, and std::stoi throws if a pair does not start with a hex digit.
std::vector<unsigned char> fromHex(std::string_view hex) {
    std::vector<unsigned char> result;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        result.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return result;
}

// The high half of the byte comes first: 0xa9 gives digits[10] and digits[9], "a9". The digits are
// lower case, as the expected texts must be too.
std::string toHex(const std::vector<unsigned char>& data) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

struct sDigestCase {
    const char* name;
    host::DigestKind kind;
    std::vector<unsigned char> message;
    // A view is enough because the table fills it from string literals, which live as long as the
    // program.
    std::string_view digest;
};

// The examples of FIPS 180 (one block, two blocks, a million "a"), and the
// empty message.
std::vector<sDigestCase> digestCases() {
    // 56 bytes: with the padding byte and the 8-byte length they come to 65, one more than a
    // 64-byte block, which forces the second block.
    const auto twoBlocks = bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    const auto million = repeated('a', 1000000);
    using host::DigestKind;
    return {
        {"sha1 empty", DigestKind::Sha1, {}, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha1 abc", DigestKind::Sha1, bytes("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1 two blocks", DigestKind::Sha1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"sha1 million", DigestKind::Sha1, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"sha256 empty", DigestKind::Sha256, {}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha256 abc", DigestKind::Sha256, bytes("abc"),
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256 two blocks", DigestKind::Sha256, twoBlocks,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"sha256 million", DigestKind::Sha256, million,
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}

// Each message is hashed twice by one object, first in a single add and then in pieces, so the
// second pass also proves that finish left it ready for a new message.
TEST(hostCryptoTest, DigestsMatchTheStandardExamplesWholeAndInPieces) {
    for (const auto& example : digestCases()) {
        SCOPED_TRACE(example.name);
        host::cDigest digest(example.kind);
        ASSERT_TRUE(digest.add(example.message));
        const auto whole = digest.finish();
        EXPECT_EQ(toHex(whole), example.digest);
        EXPECT_EQ(whole.size(), host::digestSize(example.kind));

        // The same object starts over after finish; uneven pieces give the same.
        std::span<const unsigned char> rest(example.message);
        // The piece sizes run 1, 10, 73, 514 and so on, so they do not line up with 64-byte
        // blocks. For the 56-byte message the pieces are 1, 10 and the remaining 45. The empty
        // message adds nothing, and finish follows at once.
        for (std::size_t piece = 1; !rest.empty(); piece = piece * 7 + 3) {
            const std::size_t take = std::min(piece, rest.size());
            ASSERT_TRUE(digest.add(rest.first(take)));
            rest = rest.subspan(take);
        }
        EXPECT_EQ(toHex(digest.finish()), example.digest);
    }
}

TEST(hostCryptoTest, RestartDropsWhatWasAdded) {
    host::cDigest digest(host::DigestKind::Sha1);
    ASSERT_TRUE(digest.add(bytes("something else")));
    ASSERT_TRUE(digest.restart());
    ASSERT_TRUE(digest.add(bytes("abc")));
    // Had restart kept the earlier bytes, this would be the digest of "something elseabc" instead
    // of the one for "abc".
    EXPECT_EQ(toHex(digest.finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// RFC 4231, test cases 1 to 4, 6 and 7 (case 5 is a truncated output).
TEST(hostCryptoTest, HmacSha256MatchesRfc4231) {
    struct sCase {
        std::vector<unsigned char> key, data;
        std::string_view mac;
    };
    // The key of case 4 is the bytes 0x01 to 0x19 in order.
    std::vector<unsigned char> key25;
    for (unsigned char b = 1; b <= 25; ++b) key25.push_back(b);
    const sCase cases[] = {
        {repeated(0x0b, 20), bytes("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {bytes("Jefe"), bytes("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {repeated(0xaa, 20), repeated(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key25, repeated(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {repeated(0xaa, 131), bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {repeated(0xaa, 131),
         bytes("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
               "to be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    // The trace shows the index, not the RFC's number: 0 to 3 are cases 1 to 4, 4 is case 6 and 5
    // is case 7. The last two keys have 131 bytes, more than SHA-256's 64-byte block, so HMAC
    // hashes them first.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toHex(host::hmacSha256(cases[i].key, cases[i].data)), cases[i].mac);
    }
}

// RFC 7914, section 11.
TEST(hostCryptoTest, Pbkdf2HmacSha256MatchesRfc7914) {
    struct sCase {
        std::string_view password, salt;
        std::uint32_t iterations;
        std::string_view derived;
    };
    const sCase cases[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e3"
         "0bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1"
         "d078478f62b397f33c8d"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.password);
        // The output's size decides how much is derived. 64 bytes need two 32-byte HMAC blocks, so
        // the joining of blocks is checked as well.
        std::vector<unsigned char> derived(64);
        ASSERT_TRUE(host::pbkdf2HmacSha256(bytes(example.password), bytes(example.salt), example.iterations, derived));
        EXPECT_EQ(toHex(derived), example.derived);
    }
    // A usable output buffer, so that in the first refusal only the zero rounds can be the cause.
    std::vector<unsigned char> derived(32);
    EXPECT_FALSE(host::pbkdf2HmacSha256(bytes("p"), bytes("s"), 0, derived)) << "no rounds";
    EXPECT_FALSE(host::pbkdf2HmacSha256(bytes("p"), bytes("s"), 1, {})) << "no output";
}

// NIST SP 800-38A, F.2.1, F.2.3 and F.2.5 (CBC without padding): our padded
// form gives the same four blocks followed by one block of padding.
TEST(hostCryptoTest, AesCbcMatchesSp800_38a) {
    const auto plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f"
        "9b17ad2b417be66c3710");
    const auto iv = fromHex("000102030405060708090a0b0c0d0e0f");
    struct sCase {
        std::string_view key, cipher;
    };
    // The keys have 32, 48 and 64 hex digits, that is 16, 24 and 32 bytes, which covers each AES
    // variant the code can pick.
    const sCase cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e222295163ff1caa1681f"
         "ac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a571b242012fb7ae07fa9baac3df102e008b0e2798859"
         "8881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39b"
         "e9fcda6c19078c6a9d1b"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.key);
        const auto key = fromHex(example.key);
        const auto cipher = host::aesCbcEncrypt(key, iv, plain);
        ASSERT_TRUE(cipher);
        // 64 plain bytes are already whole blocks, so padding adds a full block and gives 80. This
        // is an ASSERT because the next line reads the first 64 bytes.
        ASSERT_EQ(cipher->size(), plain.size() + 16);
        EXPECT_EQ(toHex({cipher->begin(), cipher->begin() + 64}), example.cipher);
        // Comparing the optional with the vector also fails when decryption gives nothing, so no
        // separate check is needed.
        EXPECT_EQ(host::aesCbcDecrypt(key, iv, *cipher), plain);
    }
}

TEST(hostCryptoTest, AesCbcRefusesWrongSizesAndPadding) {
    // Both sizes are valid, so each refusal below comes from the one argument that is changed.
    const auto key = repeated(7, 16);
    const auto iv = repeated(9, 16);
    EXPECT_FALSE(host::aesCbcEncrypt(repeated(7, 15), iv, bytes("x"))) << "key size";
    EXPECT_FALSE(host::aesCbcEncrypt(key, repeated(9, 15), bytes("x"))) << "vector size";
    EXPECT_FALSE(host::aesCbcDecrypt(key, iv, {})) << "no blocks";
    EXPECT_FALSE(host::aesCbcDecrypt(key, iv, repeated(1, 17))) << "part of a block";

    const auto empty = host::aesCbcEncrypt(key, iv, {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 16u) << "an empty text still gets its padding block";
    // Expects a present but empty vector, which differs from the missing result that a failed
    // decryption gives.
    EXPECT_EQ(host::aesCbcDecrypt(key, iv, *empty), std::vector<unsigned char>{});

    // A last block that decrypts to a pad byte of 0 is never valid padding.
    const auto cipher = host::aesCbcEncrypt(key, iv, repeated(0, 16));
    ASSERT_TRUE(cipher);
    // The 16 zero bytes encrypt to two blocks. Passing only the first drops the real padding
    // block, and the text then ends in a zero byte.
    EXPECT_FALSE(host::aesCbcDecrypt(key, iv, {cipher->begin(), cipher->begin() + 16}));
}

// The unequal pairs differ in the last byte, in length only and in the first byte, so a comparison
// that skips either end or stops at the shorter length is caught.
TEST(hostCryptoTest, ConstantTimeEqualsComparesLengthAndEveryByte) {
    EXPECT_TRUE(host::constantTimeEquals({}, {}));
    EXPECT_TRUE(host::constantTimeEquals(bytes("abc"), bytes("abc")));
    EXPECT_FALSE(host::constantTimeEquals(bytes("abc"), bytes("abd")));
    EXPECT_FALSE(host::constantTimeEquals(bytes("abc"), bytes("ab")));
    EXPECT_FALSE(host::constantTimeEquals(bytes("xbc"), bytes("abc")));
}

// The untouched triple has to verify first; otherwise the refusals after it would prove nothing.
TEST(hostCryptoTest, Rs512VerifiesOnlyTheSignedMessageUnderItsCertificate) {
    const cTestSigningIdentity signer;
    const auto message = bytes("eyJhbGciOiJSUzUxMiJ9.eyJuYW1lIjoiQSJ9");
    auto signature = signer.signSha512(message);
    EXPECT_TRUE(host::verifyRs512(signer.certificateDer(), message, signature));

    auto otherMessage = message;
    // Flips one bit, turning the last character from '9' into '8' and keeping the length.
    otherMessage.back() ^= 1;
    EXPECT_FALSE(host::verifyRs512(signer.certificateDer(), otherMessage, signature));
    auto otherSignature = signature;
    // Changes one bit in the middle, so the signature keeps its length and is refused for its
    // value.
    otherSignature[otherSignature.size() / 2] ^= 0x10;
    EXPECT_FALSE(host::verifyRs512(signer.certificateDer(), message, otherSignature));
    EXPECT_FALSE(host::verifyRs512(signer.certificateDer(), message, {}));

    const cTestSigningIdentity other;
    EXPECT_FALSE(host::verifyRs512(other.certificateDer(), message, signature)) << "another certificate";

    auto damaged = signer.certificateDer();
    // The certificate in front still parses, so only the check that parsing ended at the last byte
    // can refuse this.
    damaged.push_back(0);
    EXPECT_FALSE(host::verifyRs512(damaged, message, signature)) << "bytes after the certificate";
    damaged = signer.certificateDer();
    // The DER header still announces the full length, so the parser runs out of bytes and gives no
    // certificate.
    damaged.resize(damaged.size() / 2);
    EXPECT_FALSE(host::verifyRs512(damaged, message, signature)) << "half a certificate";
    EXPECT_FALSE(host::verifyRs512({}, message, signature));
}

TEST(hostCryptoTest, Rs512RefusesACertificateWithAnotherKeyType) {
    // An ECDSA signature with SHA-512 is a valid signature under its own
    // certificate, but not an RS512 one.
    const cTestSigningIdentity signer(cTestSigningIdentity::KeyKind::EcP256);
    const auto message = bytes("header.payload");
    // The certificate and the signature belong together, so the refusal has to come from the check
    // of the key's type.
    EXPECT_FALSE(host::verifyRs512(signer.certificateDer(), message, signer.signSha512(message)));
}

}  // namespace
