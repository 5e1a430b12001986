/*
 * Checks SHA-1 and SHA-256 hashers, fed by hand through update and finish or from a stream in one
 * call. A hasher carries the state of one message; initialize drops it, finish ends it, and the
 * stream methods start a message of their own. Known digests show that no bytes leak from one
 * message into the next, and a recording stream shows how much is requested at a time.
 */
#include "io/cNEHash.h"

#include "testing/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using zemCrypto::cNEHash;
using zemCrypto::HashAlgorithm;
using zemTest::bytesOf;
using zemTest::cMemoryInputStream;

// Remembers the largest piece asked for.
class cPieceRecordingStream : public cMemoryInputStream {
public:
    using cMemoryInputStream::cMemoryInputStream;
    // Records the size requested, not the size delivered, so a single oversized request shows even
    // when the stream holds fewer bytes.
    std::size_t read(unsigned char* bytes, std::size_t count) override {
        mLargest = std::max(mLargest, count);
        return cMemoryInputStream::read(bytes, count);
    }
    std::size_t mLargest = 0;
};

// Gives a repeatable sequence starting 3, 10, 17 and wrapping at index 36, where 255 % 251 = 4. It
// repeats after 251 bytes, which does not divide 65536, so a piece read twice or out of place
// changes the digest.
std::vector<unsigned char> patterned(std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + 3) % 251);
    return bytes;
}

TEST(cNEHashTest, CreatesTheTwoAlgorithmsByTheirNumbers) {
    const auto sha1 = cNEHash::create(static_cast<HashAlgorithm>(1));
    const auto sha256 = cNEHash::create(static_cast<HashAlgorithm>(3));
    ASSERT_TRUE(sha1 && sha256);
    EXPECT_EQ(sha1->getDigestSize(), 20u);
    EXPECT_EQ(sha256->getDigestSize(), 32u);
    // Numbers without an algorithm give a null pointer, which callers must test before use.
    for (const int number : {0, 2, 4, -1}) EXPECT_FALSE(cNEHash::create(static_cast<HashAlgorithm>(number)));
}

// The digests of "abc" are the examples of FIPS 180 (here in Base64).
TEST(cNEHashTest, DigestsPieceByPieceAndStartsOverAfterFinish) {
    const auto hash = cNEHash::create(HashAlgorithm::SHA1);
    const auto abc = bytesOf("abc");
    // The temporary bytes are gone after this statement, so update must have used them by the time
    // it returns.
    ASSERT_TRUE(hash->update(bytesOf("dropped").data(), 7));
    ASSERT_TRUE(hash->initialize());
    ASSERT_TRUE(hash->update(abc.data(), 1));
    ASSERT_TRUE(hash->update(abc.data() + 1, 2));
    std::array<unsigned char, 20> digest{};
    ASSERT_TRUE(hash->finish(digest.data(), digest.size()));
    EXPECT_EQ(digest[0], 0xa9);
    EXPECT_EQ(digest[19], 0x9d);

    // No initialize comes in between: finish alone must have reset the hasher, or this digest
    // would also cover the first message.
    ASSERT_TRUE(hash->update(abc.data(), abc.size()));
    std::array<unsigned char, 20> again{};
    ASSERT_TRUE(hash->finish(again.data(), again.size()));
    EXPECT_EQ(again, digest);

    std::array<unsigned char, 19> tooSmall{};
    // SHA-1 needs 20 bytes; with room for 19, finish reports failure instead of giving a shortened
    // digest.
    EXPECT_FALSE(hash->finish(tooSmall.data(), tooSmall.size()));
}

TEST(cNEHashTest, HashesStreamsInPiecesIntoBase64) {
    struct sCase {
        HashAlgorithm algorithm;
        std::vector<unsigned char> bytes;
        const char* digest;  // Python's hashlib, Base64-encoded
    };
    const sCase cases[] = {
        {HashAlgorithm::SHA1, bytesOf("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
        {HashAlgorithm::SHA256, bytesOf("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        {HashAlgorithm::SHA1, patterned(150000), "y40VgubCLHoqO6htZGhy/ffseqM="},
        {HashAlgorithm::SHA256, patterned(150000), "0kIODrYODyyJQ2vveYsChaTk+O0RirIXaSSVumwKtVc="},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.digest);
        const auto hash = cNEHash::create(example.algorithm);
        // Bytes added before do not count: the stream is a digest of its own.
        ASSERT_TRUE(hash->update(bytesOf("xyz").data(), 3));
        // With requests of at most 65536 bytes, the 150000 take at least three reads: two full
        // ones and 18928 bytes. The check of available proves that the stream was read to its end.
        cPieceRecordingStream stream(example.bytes);
        EXPECT_EQ(std::string(hash->hashStream(stream).utf8()), example.digest);
        EXPECT_LE(stream.mLargest, 65536u);
        EXPECT_EQ(stream.available(), 0u);

        cMemoryInputStream again(example.bytes);
        EXPECT_EQ(std::string(hash->hashStreamBase64(again).utf8()), example.digest);
    }
}

TEST(cNEHashTest, AnEmptyStreamGivesTheEmptyText) {
    for (const auto algorithm : {HashAlgorithm::SHA1, HashAlgorithm::SHA256}) {
        const auto hash = cNEHash::create(algorithm);
        cMemoryInputStream empty({});
        // Zero bytes do have a digest, but the stream methods answer with an empty text instead.
        // Code comparing digests must expect that for empty files.
        EXPECT_TRUE(hash->hashStream(empty).isEmpty());
        cMemoryInputStream alsoEmpty({});
        EXPECT_TRUE(hash->hashStreamBase64(alsoEmpty).isEmpty());
        // ... and the hasher is ready for the next message.
        cMemoryInputStream abc(bytesOf("abc"));
        EXPECT_FALSE(hash->hashStream(abc).isEmpty());
    }
}

}  // namespace
