/*
 * Checks readEncryptedStream against containers built by the test support code: a header, AES-CBC
 * ciphertext and an authentication tag. Good containers must give back their plain bytes through
 * both overloads. Bad keys and damaged bytes must throw, and the tests compare the exact message,
 * which shows which check refused the input. Most tests share keys from derivedKey and compare
 * messages through readFailure, so one good container can be varied in one respect at a time.
 */
#include "io/readEncryptedStream.h"

#include "io/cNEEncryptionKey.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"
#include "host/crypto/crypto.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zemCore::cBuffer;
using zemCrypto::cNEEncryptionKey;
using zemCrypto::KeySize;
using zemTest::cMemoryInputStream;
namespace container = zemTest::container;

const unsigned char saltBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// Derivations are slow by design: each key is made once for all tests.
const cNEEncryptionKey& derivedKey(KeySize size, const char* passPhrase = "pass phrase") {
    // Size and pass phrase together name a key; the salt is the same for all of them. The map owns
    // the keys until the program ends, so the returned references stay valid across tests.
    static std::map<std::pair<KeySize, std::string>, std::unique_ptr<cNEEncryptionKey>> keys;
    auto& key = keys[{size, passPhrase}];
    if (!key) {
        key = std::make_unique<cNEEncryptionKey>(passPhrase);
        // The salt goes in before deriveKey, since the derived key depends on it.
        key->setSalt(cBuffer<unsigned char, int>(saltBytes, 8));
        EXPECT_TRUE(key->deriveKey(size));
    }
    return *key;
}

// A fixed pattern that can be made again for comparison: the bytes run 7, 38, 69 and so on,
// wrapping at 256, so byte 9 is 286 - 256 = 30. Neighbouring bytes differ, which makes a shifted
// or reordered result show up.
std::vector<unsigned char> plainOf(std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    return bytes;
}

std::vector<unsigned char> bytesOf(const cBuffer<unsigned char, int>& buffer) {
    return {buffer.constData(), buffer.constData() + buffer.length()};
}

// The message of the exception a read throws; nothing when it succeeds.
std::optional<std::string> readFailure(const cNEEncryptionKey& key, cMemoryInputStream& stream) {
    // Only cExceptionBase is turned into a message. An exception of another type leaves this
    // function and fails the test.
    cBuffer<unsigned char, int> plain;
    try {
        zemCrypto::readEncryptedStream(key, stream, plain);
    } catch (const zemCore::cExceptionBase& error) {
        return std::string(error.message.utf8());
    }
    return std::nullopt;
}

TEST(readEncryptedStreamTest, GivesBackWhatWasWrittenForEveryKeySizeAndLength) {
    for (const KeySize size : {KeySize::Bits128, KeySize::Bits192, KeySize::Bits256}) {
        // The lengths sit on both sides of the 16-byte block: nothing, less than a block, exactly
        // one, one byte more, and many blocks.
        for (const std::size_t length : {0, 1, 15, 16, 17, 100000}) {
            SCOPED_TRACE(testing::Message() << "size " << int(size) << ", length " << length);
            const auto plain = plainOf(length);
            const auto bytes = container::write(derivedKey(size), plain);
            // 48 bytes of header, the padded ciphertext and 32 bytes of tag. Padding adds at least
            // one byte, so 15 bytes fill one block (96 in all) while 16 need a second one (112 in
            // all).
            EXPECT_EQ(bytes.size(), 48 + (length / 16 + 1) * 16 + 32);

            cMemoryInputStream stream(bytes);
            cBuffer<unsigned char, int> out;
            zemCrypto::readEncryptedStream(derivedKey(size), stream, out);
            EXPECT_EQ(bytesOf(out), plain);

            // The first read used up its stream, so the overload that returns a shared buffer gets
            // a fresh one.
            cMemoryInputStream again(bytes);
            const auto shared = zemCrypto::readEncryptedStream(again, derivedKey(size));
            ASSERT_TRUE(shared);
            EXPECT_EQ(bytesOf(*shared), plain);
        }
    }
}

TEST(readEncryptedStreamTest, ReplacesTheBufferContentsAndLeavesWhatFollowsTheContainer) {
    auto bytes = container::write(derivedKey(KeySize::Bits256), plainOf(5));
    bytes.push_back('x');
    bytes.push_back('y');
    cMemoryInputStream stream(bytes);
    cBuffer<unsigned char, int> out;
    // The buffer starts out longer than the result, so old contents left behind would show as
    // extra bytes.
    ASSERT_TRUE(out.resize(1000));
    zemCrypto::readEncryptedStream(derivedKey(KeySize::Bits256), stream, out);
    EXPECT_EQ(bytesOf(out), plainOf(5));
    unsigned char rest[4];
    // Asks for four bytes and must get exactly the two added ones: the reader may not run past the
    // tag.
    ASSERT_EQ(stream.read(rest, sizeof rest), 2u);
    EXPECT_EQ(rest[0], 'x');
}

TEST(readEncryptedStreamTest, RefusesAKeyThatDoesNotFitTheContainer) {
    const auto bytes = container::write(derivedKey(KeySize::Bits256), plainOf(40));
    struct sCase {
        const char* name;
        // A function instead of a key, so that a key from derivedKey is looked up only when its
        // case runs.
        std::function<const cNEEncryptionKey&()> key;
        const char* message;
    };
    const cNEEncryptionKey underived("pass phrase");
    cNEEncryptionKey otherSalt("pass phrase");
    const unsigned char other[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    otherSalt.setSalt(cBuffer<unsigned char, int>(other, 8));
    ASSERT_TRUE(otherSalt.deriveKey(KeySize::Bits256));
    // The written return types matter: without them each lambda would return a copy, and the
    // reference passed on by std::function would dangle. In the last case size and salt both fit
    // the header, so only the tag can reveal the wrong pass phrase.
    const sCase cases[] = {
        {"not derived", [&]() -> const cNEEncryptionKey& { return underived; }, "Missing encryption key"},
        {"smaller key", [] () -> const cNEEncryptionKey& { return derivedKey(KeySize::Bits128); },
         "Encryption key size mismatch"},
        {"other salt", [&]() -> const cNEEncryptionKey& { return otherSalt; }, "Encryption key derivation mismatch"},
        {"other pass phrase", [] () -> const cNEEncryptionKey& { return derivedKey(KeySize::Bits256, "pass phrasE"); },
         "Encrypted file failed authentication"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        cMemoryInputStream stream(bytes);
        EXPECT_EQ(readFailure(example.key(), stream), example.message);
    }
}

// Every kind of damage, each found by the check meant for it.
TEST(readEncryptedStreamTest, RefusesDamagedContainers) {
    const auto& key = derivedKey(KeySize::Bits256);
    const auto good = container::write(key, plainOf(40));
    // 40 plain bytes pad to 48, so the ciphertext is three blocks. The length cases below try 47
    // and 64 against it.
    const std::size_t cipherLength = good.size() - container::headerSize - container::tagSize;
    const std::string format = "Invalid encrypted file format";
    const std::string authentication = "Encrypted file failed authentication";
    using Bytes = std::vector<unsigned char>;
    // Makes a new tag after the change, so the tag matches again and the refusal has to come from
    // the changed header field. The change is captured by value because the returned function
    // outlives this call.
    auto resealed = [&](std::function<void(Bytes&)> change) {
        return [&key, change](Bytes& bytes) {
            change(bytes);
            container::reseal(bytes, key.getKey());
        };
    };
    // Leaves the tag as it was; a wrong length must still be reported as a format error, not as
    // failed authentication.
    auto setLength = [](std::uint64_t length) {
        return [length](Bytes& bytes) { container::putLittleEndian(bytes, container::lengthAt, length, 8); };
    };
    struct sDamage {
        const char* name;
        std::function<void(Bytes&)> change;
        std::string message;
    };
    // A key size of 20 fits no AES key and is a format error, while 16 is valid in itself and
    // fails only against this 256-bit key. The two huge lengths are multiples of 16, so a test for
    // whole blocks alone would let them pass.
    const sDamage damages[] = {
        {"empty", [](Bytes& bytes) { bytes.clear(); }, format},
        {"cut in the header", [](Bytes& bytes) { bytes.resize(30); }, format},
        {"header only", [](Bytes& bytes) { bytes.resize(container::headerSize); }, format},
        {"other magic", [](Bytes& bytes) { bytes[container::magicAt + 3] ^= 0x20; }, format},
        {"later version", [](Bytes& bytes) { bytes[container::versionAt] = 2; }, format},
        {"version 0", [](Bytes& bytes) { bytes[container::versionAt] = 0; }, format},
        {"unknown algorithm", [](Bytes& bytes) { bytes[container::algorithmAt] = 2; },
         "Unknown encryption algorithm 2"},
        {"key size of no AES key", [](Bytes& bytes) { bytes[container::keySizeAt] = 20; }, format},
        {"key size of another AES key", resealed([](Bytes& bytes) { bytes[container::keySizeAt] = 16; }),
         "Encryption key size mismatch"},
        {"other iteration count", resealed([](Bytes& bytes) { bytes[container::iterationsAt] ^= 1; }),
         "Encryption key derivation mismatch"},
        {"other salt", resealed([](Bytes& bytes) { bytes[container::saltAt + 7] ^= 1; }),
         "Encryption key derivation mismatch"},
        {"no ciphertext", setLength(0), format},
        {"length not whole blocks", setLength(cipherLength - 1), format},
        {"length one block too long", setLength(cipherLength + 16), format},
        {"length beyond any memory", setLength(std::uint64_t(1) << 62), format},
        {"length beyond every int", setLength(std::uint64_t(1) << 32), format},
        {"cut in the ciphertext", [](Bytes& bytes) { bytes.resize(container::headerSize + 20); }, format},
        {"cut in the tag", [](Bytes& bytes) { bytes.pop_back(); }, format},
        {"changed vector", [](Bytes& bytes) { bytes[container::ivAt + 5] ^= 0x80; }, authentication},
        {"changed ciphertext", [](Bytes& bytes) { bytes[container::headerSize + 17] ^= 1; }, authentication},
        {"changed tag", [](Bytes& bytes) { bytes.back() ^= 1; }, authentication},
        {"swapped blocks",
         [](Bytes& bytes) {
             // Exchanges the first two ciphertext blocks: the length and the set of bytes stay the
             // same, so only the tag can notice.
             std::swap_ranges(bytes.begin() + container::headerSize, bytes.begin() + container::headerSize + 16,
                              bytes.begin() + container::headerSize + 16);
         },
         authentication},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each case damages its own copy, so changes do not add up.
        Bytes bytes = good;
        damage.change(bytes);
        cMemoryInputStream stream(bytes);
        EXPECT_EQ(readFailure(key, stream), damage.message);
    }
}

TEST(readEncryptedStreamTest, RefusesAStreamThatEndsBeforeItsClaimedLength) {
    // A file cut short after it was measured: the sizes pass, the reads end.
    const auto& key = derivedKey(KeySize::Bits256);
    // 100 plain bytes make 48 + 112 + 32 = 192 bytes. Cutting 40 leaves 152, which ends inside the
    // ciphertext while the stream still claims 192.
    auto bytes = container::write(key, plainOf(100));
    const std::uint64_t claimed = bytes.size();
    bytes.resize(bytes.size() - 40);
    cMemoryInputStream stream(bytes, claimed);
    EXPECT_EQ(readFailure(key, stream), "Invalid encrypted file format");
}

TEST(readEncryptedStreamTest, RefusesWrongPaddingUnderAMatchingTag) {
    // One block that decrypts to sixteen zero bytes: a pad length of 0.
    const auto& key = derivedKey(KeySize::Bits256);
    const std::array<unsigned char, 16> iv{};
    const auto cipher = host::aesCbcEncrypt(key.getKey(), iv, std::vector<unsigned char>(16, 0));
    ASSERT_TRUE(cipher);
    // In CBC a block depends only on those before it, so the first one stands alone and anything
    // the encryption put after it is left out. The same vector must be sealed in, or the block
    // would not decrypt to zeros. The tag is made over this cipher, so the refusal comes from the
    // padding.
    const auto bytes = container::sealCipher(key, std::span(*cipher).first(16), iv);
    cMemoryInputStream stream(bytes);
    EXPECT_EQ(readFailure(key, stream), "Encrypted file could not be decrypted");
}

}  // namespace
