#include "io/cEncryptable.h"

#include "io/cContentKey.h"
#include "io/cNEEncryptionKey.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using zemCore::cBuffer;
using zemCrypto::cEncryptable;
using zemCrypto::cNEEncryptionKey;
using zemCrypto::KeySize;
using zemTest::bytesOf;
using zemTest::cMemoryInputStream;
using zemTest::textOf;
namespace container = zemTest::container;

class cFixedContentKey : public zemCrypto::cContentKey {
public:
    explicit cFixedContentKey(std::string text) : mText(std::move(text)) {}
    std::vector<std::uint8_t> getKeyBytes() const override {
        ++mAsked;
        return {mText.begin(), mText.end()};
    }
    mutable std::atomic<int> mAsked = 0;

private:
    std::string mText;
};

// A container of the text, made with a key from the pass phrase and salt.
std::vector<unsigned char> enciphered(const std::string& text, const char* passPhrase, unsigned char saltByte,
                                      KeySize size = KeySize::Bits256) {
    cNEEncryptionKey key(passPhrase);
    key.setSalt(cBuffer<unsigned char, int>(std::vector<unsigned char>(8, saltByte).data(), 8));
    EXPECT_TRUE(key.deriveKey(size));
    return container::write(key, bytesOf(text));
}

std::string deciphered(const cEncryptable& producer, const std::vector<unsigned char>& stored) {
    cMemoryInputStream stream(stored);
    const auto plain = producer.decipherEntry(stream);
    return textOf({plain->constData(), plain->constData() + plain->length()});
}

std::string failureOf(const cEncryptable& producer, const std::vector<unsigned char>& stored) {
    try {
        deciphered(producer, stored);
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return "no failure";
}

TEST(cEncryptableTest, DeciphersWithTheContentKeyAndTheContainersSaltAndSize) {
    cEncryptable producer;
    auto contentKey = std::make_shared<cFixedContentKey>("content key");
    producer.setContentKey(contentKey);
    EXPECT_EQ(producer.getContentKey(), contentKey);

    const auto first = enciphered("first entry", "content key", 1);
    const auto second = enciphered("second entry", "content key", 1);
    const auto otherSalt = enciphered("other salt", "content key", 2, KeySize::Bits128);
    EXPECT_EQ(deciphered(producer, first), "first entry");
    EXPECT_EQ(deciphered(producer, second), "second entry");
    EXPECT_EQ(contentKey->mAsked, 1) << "one derivation serves the entries of one salt";
    EXPECT_EQ(deciphered(producer, otherSalt), "other salt");
    EXPECT_EQ(deciphered(producer, first), "first entry");
}

TEST(cEncryptableTest, FailsWithoutTheRightContentKey) {
    cEncryptable producer;
    const auto entry = enciphered("entry", "content key", 1);
    EXPECT_EQ(failureOf(producer, entry), "Missing content key for an enciphered entry");

    producer.setContentKey(std::make_shared<cFixedContentKey>("content key"));
    EXPECT_EQ(deciphered(producer, entry), "entry");
    // The key derived for the earlier content key is not kept for this one.
    producer.setContentKey(std::make_shared<cFixedContentKey>("another key"));
    EXPECT_EQ(failureOf(producer, entry), "Encrypted file failed authentication");
    producer.setContentKey(nullptr);
    EXPECT_EQ(failureOf(producer, entry), "Missing content key for an enciphered entry");

    producer.setContentKey(std::make_shared<cFixedContentKey>("content key"));
    EXPECT_EQ(failureOf(producer, bytesOf("not a container")), "Invalid encrypted file format");
}

TEST(cEncryptableTest, DeciphersFromSeveralThreadsAtOnce) {
    cEncryptable producer;
    auto contentKey = std::make_shared<cFixedContentKey>("content key");
    producer.setContentKey(contentKey);
    const std::vector<std::vector<unsigned char>> entries = {enciphered("a", "content key", 1),
                                                              enciphered("b", "content key", 1)};
    std::atomic<int> right = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 4; ++i) {
                try {
                    if (deciphered(producer, entries[(t + i) % 2]) == ((t + i) % 2 ? "b" : "a")) ++right;
                } catch (const zemCore::cExceptionBase&) {
                }
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(right, 16);
    EXPECT_EQ(contentKey->mAsked, 1) << "the threads share one derivation";
}

}  // namespace
