/*
 * Derives keys from pass phrases and salts and compares them with known PBKDF2 results. A key
 * object takes its pass phrase at construction, needs a salt of eight bytes from setSalt, and
 * holds a key only after deriveKey has succeeded. The tests follow that state through repeated,
 * failed and forgotten steps, with saltOf building the input and hexOf making the result
 * comparable.
 */
#include "io/cNEEncryptionKey.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cBuffer;
using zemCrypto::cNEEncryptionKey;
using zemCrypto::KeySize;

// Writes the high four bits first, so 0x5c becomes "5c" and leading zeros are kept.
std::string hexOf(const std::vector<unsigned char>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

cBuffer<unsigned char, int> saltOf(std::vector<unsigned char> bytes) {
    cBuffer<unsigned char, int> salt;
    EXPECT_TRUE(salt.resize(static_cast<int>(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), salt.data());
    return salt;
}

const std::vector<unsigned char> salt8 = {1, 2, 3, 4, 5, 6, 7, 8};

// Expected keys: Python's hashlib.pbkdf2_hmac("sha256", UTF-8 pass phrase,
// salt 01..08, 100000 rounds, 32 bytes); the shorter keys are their prefixes.
TEST(cNEEncryptionKeyTest, DerivesEachSizeWithPbkdf2FromTheUtf8PassPhrase) {
    // The second pass phrase has a letter outside ASCII, which UTF-8 stores as the two bytes c3
    // bc; hashing the UTF-16 text instead would give another key.
    struct sCase {
        const char16_t* passPhrase;
        const char* key256;
    };
    const sCase cases[] = {
        {u"pass phrase", "66d5d9eb46ccdcb7e00f72ec295517c40144367794ecbc21e7701540f5ecce17"},
        {u"Schl\u00fcssel", "5cef4130d1538d1bec4d2f0494f8fa1a8fd14da2f55cde92ccd5db05ad5c8d67"},
    };
    for (const auto& example : cases) {
        cNEEncryptionKey key(example.passPhrase);
        key.setSalt(saltOf(salt8));
        EXPECT_FALSE(key.isDerived());
        // One object derives three times from the same salt, each result replacing the one before.
        // A key of 16 bytes is compared with the first 32 hex digits.
        for (const auto& [size, length] : {std::pair{KeySize::Bits128, 16}, {KeySize::Bits192, 24},
                                          {KeySize::Bits256, 32}}) {
            SCOPED_TRACE(length);
            ASSERT_TRUE(key.deriveKey(size));
            EXPECT_EQ(hexOf(key.getKey()), std::string(example.key256).substr(0, 2 * length));
        }
    }
}

TEST(cNEEncryptionKeyTest, AnEmptySaltThrowsAndOtherLengthsFail) {
    // No salt is set yet, and that case throws, while a salt of the wrong length only makes
    // deriveKey return false. Callers have to handle both.
    cNEEncryptionKey key(u"pass phrase");
    try {
        key.deriveKey(KeySize::Bits256);
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(std::string(error.message.utf8()), "Salt creation currently not supported on Windows.");
    }
    for (const std::size_t length : {1, 7, 9, 16}) {
        SCOPED_TRACE(length);
        key.setSalt(saltOf(std::vector<unsigned char>(length, 5)));
        EXPECT_FALSE(key.deriveKey(KeySize::Bits256));
        EXPECT_FALSE(key.isDerived());
    }
}

TEST(cNEEncryptionKeyTest, AFailedDerivationDropsTheEarlierKey) {
    cNEEncryptionKey key(u"pass phrase");
    key.setSalt(saltOf(salt8));
    ASSERT_TRUE(key.deriveKey(KeySize::Bits128));
    // The number 3 is none of the three sizes, which succeed with this same salt. After the
    // failure the earlier 128-bit key must not pass for the result of this call.
    EXPECT_FALSE(key.deriveKey(static_cast<KeySize>(3)));
    EXPECT_FALSE(key.isDerived());
}

TEST(cNEEncryptionKeyTest, KeepsItsOwnCopyOfTheSalt) {
    cNEEncryptionKey key(u"pass phrase");
    auto salt = saltOf(salt8);
    key.setSalt(salt);
    // Changing the caller's buffer after setSalt must affect neither getSalt nor the later
    // derivation, which still gives the first 16 bytes of the known key.
    salt.data()[0] = 99;
    EXPECT_EQ(key.getSalt(), salt8);
    ASSERT_TRUE(key.deriveKey(KeySize::Bits128));
    EXPECT_EQ(hexOf(key.getKey()), "66d5d9eb46ccdcb7e00f72ec295517c4");
}

TEST(cNEEncryptionKeyTest, ForgettingThePassPhraseKeepsTheDerivedKey) {
    cNEEncryptionKey key(u"pass phrase");
    key.setSalt(saltOf(salt8));
    ASSERT_TRUE(key.deriveKey(KeySize::Bits256));
    // Both forms of the text exist before it is forgotten.
    ASSERT_STREQ(key.getPassPhrase().utf8(), "pass phrase");
    // The derived key does not depend on the pass phrase staying in memory, so the text can be
    // dropped as soon as deriveKey has succeeded.
    key.forgetPassPhrase();
    EXPECT_TRUE(key.getPassPhrase().isEmpty());
    EXPECT_EQ(hexOf(key.getKey()), "66d5d9eb46ccdcb7e00f72ec295517c40144367794ecbc21e7701540f5ecce17");
}

}  // namespace
