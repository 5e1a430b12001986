#include "core/cBuffer.h"

#include "core/text/cString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using zemCore::cString;

using Bytes = zemCore::cBuffer<unsigned char, int>;

namespace {

std::vector<unsigned char> bytesOf(const Bytes& buffer) {
    const unsigned char* data = buffer.constData();
    return std::vector<unsigned char>(data, data + buffer.length());
}

std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

Bytes owning(const std::vector<unsigned char>& bytes) {
    Bytes buffer;
    EXPECT_TRUE(buffer.resize(static_cast<int>(bytes.size())));
    for (std::size_t i = 0; i < bytes.size(); ++i) buffer.data()[i] = bytes[i];
    return buffer;
}

std::string base64Failure(const std::string& text) {
    try {
        Bytes decoded(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "nothing thrown";
}

}  // namespace

TEST(cBufferTest, Base64RoundTrips) {
    // RFC 4648, section 10, and a few bytes beyond ASCII.
    struct sCase {
        std::string bytes;
        std::string base64;
    };
    const sCase cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe\x3e\x3f", 5), "AP/+Pj8="},
        {std::string("\xfb\xef\xbe", 3), "++++"},
        {std::string("\xff\xff\xff", 3), "////"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base64);
        const Bytes decoded(c.base64);
        EXPECT_EQ(bytesOf(decoded), bytesOf(c.bytes));
        EXPECT_NE(decoded.constData(), nullptr);  // owning, even when empty
        EXPECT_EQ(zemCore::encodeBase64(decoded), c.base64);
        EXPECT_EQ(zemCore::encodeBase64(owning(bytesOf(c.bytes))), c.base64);
    }
}

TEST(cBufferTest, Base64RefusesBadTextWithItsMessage) {
    struct sCase {
        std::string text;
        const char* message;
    };
    const sCase cases[] = {
        {"TWFu\n", "Invalid base64 length!"},
        {"TWF", "Invalid base64 length!"},
        {"T", "Invalid base64 length!"},
        {"TW=u", "Invalid padding in base64!"},
        {"T===", "Invalid padding in base64!"},
        {"====", "Invalid padding in base64!"},
        {"TQ==TWFu", "Invalid padding in base64!"},  // padding ends the text only
        {"TW u", "Invalid character in base64!"},
        {"TWF\n", "Invalid character in base64!"},
        {"TWFu-_==", "Invalid character in base64!"},  // the URL alphabet is not accepted
        {std::string("TW\0u", 4), "Invalid character in base64!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64Failure(c.text), c.message);
    }
}

TEST(cBufferTest, Crc32OfKnownVectors) {
    struct sCase {
        std::string bytes;
        std::uint32_t crc;
    };
    // The check value of CRC-32 (ISO-HDLC) and values of zlib's crc32.
    const sCase cases[] = {
        {"", 0},
        {"123456789", 0xCBF43926u},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(owning(bytesOf(c.bytes)).crc32(), c.crc);
    }
    const unsigned char check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Bytes(static_cast<const unsigned char*>(check), 9).crc32(), 0xCBF43926u);
}

TEST(cBufferTest, StringBytesAreItsUtf8WithTheTerminatorWhenAsked) {
    const Bytes plain(cString("abc"), false);
    EXPECT_EQ(bytesOf(plain), bytesOf(std::string("abc")));
    const Bytes terminated(cString("abc"), true);
    EXPECT_EQ(bytesOf(terminated), bytesOf(std::string("abc", 4)));
    EXPECT_EQ(Bytes(cString(u"\u00e9"), false).length(), 2);
    EXPECT_EQ(Bytes(cString(), true).length(), 1);
}

TEST(cBufferTest, CopiesShareBorrowedMemoryAndCopyOwnedMemory) {
    static const unsigned char resource[] = {1, 2, 3};
    const Bytes borrowed(resource, 3);
    EXPECT_EQ(borrowed.constData(), resource);
    Bytes borrowedCopy(borrowed);
    EXPECT_EQ(borrowedCopy.constData(), resource);
    EXPECT_EQ(borrowedCopy.data(), nullptr);
    EXPECT_FALSE(borrowedCopy.resize(5));  // never reallocates what it does not own
    EXPECT_EQ(borrowedCopy.length(), 3);

    Bytes original = owning({1, 2, 3});
    Bytes ownedCopy(original);
    EXPECT_NE(ownedCopy.data(), original.data());
    ownedCopy.data()[0] = 9;
    EXPECT_EQ(original.at(0), 1);

    unsigned char scratch[] = {5, 6};
    Bytes writable(scratch, 2);
    Bytes writableCopy(writable);
    writableCopy.data()[1] = 7;
    EXPECT_EQ(scratch[1], 7);
}

TEST(cBufferTest, AssignBorrowsOrCopiesAsTheSourceDoes) {
    static const unsigned char resource[] = {4, 5};
    const Bytes borrowed(resource, 2);
    const Bytes source = owning({7, 8, 9});

    Bytes target = owning({1});
    target.assign(borrowed);
    EXPECT_EQ(target.constData(), resource);
    EXPECT_EQ(target.data(), nullptr);
    EXPECT_FALSE(target.resize(1));

    // From borrowing to owning: a block of its own, the borrowed bytes untouched.
    target.assign(source);
    EXPECT_NE(target.constData(), resource);
    EXPECT_NE(target.constData(), source.constData());
    EXPECT_EQ(bytesOf(target), (std::vector<unsigned char>{7, 8, 9}));
    EXPECT_EQ(resource[0], 4);
    EXPECT_TRUE(target.resize(4));

    target = owning({3});
    EXPECT_EQ(bytesOf(target), (std::vector<unsigned char>{3}));
    target.assign(target);
    EXPECT_EQ(bytesOf(target), (std::vector<unsigned char>{3}));
}

TEST(cBufferTest, SubBuffersAreOwningCopiesOfTheRange) {
    const Bytes source = owning({10, 20, 30, 40});
    struct sCase {
        int first, last;
        std::vector<unsigned char> bytes;
    };
    const sCase cases[] = {
        {1, 2, {20, 30}},  {0, 3, {10, 20, 30, 40}}, {3, 3, {40}}, {2, 1, {}},
        {-2, 0, {10}},     {2, 99, {30, 40}},         {4, 9, {}},  // clipped to the buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        const std::unique_ptr<Bytes> part = source.subBuffer(c.first, c.last);
        EXPECT_EQ(bytesOf(*part), c.bytes);
        EXPECT_NE(part->data(), nullptr);
    }
    EXPECT_EQ(bytesOf(*source.subBuffer(3)), (std::vector<unsigned char>{40}));
    EXPECT_EQ(bytesOf(*source.subBuffer(0)), bytesOf(source));
}

TEST(cBufferTest, AtAnswersZeroOutsideTheBuffer) {
    const Bytes buffer = owning({10, 20});
    EXPECT_EQ(buffer.at(-1), 0);
    EXPECT_EQ(buffer.at(2), 0);
    EXPECT_EQ(buffer.at(1), 20);
    EXPECT_EQ(buffer.size(), 2);
}

TEST(cBufferTest, EqualityComparesLengthAndElements) {
    static const unsigned char resource[] = {1, 2};
    struct sCase {
        const char* what;
        Bytes left, right;
        bool equal;
    };
    const sCase cases[] = {
        {"two empty buffers", Bytes(), Bytes(), true},
        {"owning and borrowed", owning({1, 2}), Bytes(resource, 2), true},
        {"other bytes", owning({1, 3}), Bytes(resource, 2), false},
        {"other length", owning({1}), Bytes(resource, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left.equalsBytes(c.right), c.equal);
        EXPECT_EQ(c.left.equals(c.right), c.equal);
        EXPECT_EQ(c.right.equals(c.left), c.equal);
        EXPECT_EQ(c.left.notEquals(c.right), !c.equal);
    }
    // Nothing to read: never the same bytes, though element-wise equal.
    const Bytes nothing(static_cast<const unsigned char*>(nullptr), 0);
    EXPECT_FALSE(nothing.equalsBytes(Bytes()));
    EXPECT_TRUE(nothing.equals(Bytes()));
}

TEST(cBufferTest, ResizeKeepsTheContents) {
    Bytes buffer = owning({1, 2, 3});
    ASSERT_TRUE(buffer.resize(2));
    ASSERT_TRUE(buffer.resize(1000));
    EXPECT_EQ(buffer.at(0), 1);
    EXPECT_EQ(buffer.at(1), 2);
    EXPECT_EQ(buffer.length(), 1000);
    EXPECT_EQ(buffer.data(), buffer.constData());
    EXPECT_FALSE(buffer.resize(-1));
    EXPECT_EQ(buffer.length(), 1000);
}

TEST(cBufferTest, SharedBuffersKnowTheirOwner) {
    const auto shared = std::make_shared<Bytes>(cString("abc"), false);
    EXPECT_EQ(shared->shared_from_this(), shared);
    const Bytes copy(*shared);
    EXPECT_TRUE(copy.weak_from_this().expired());
}

TEST(cBufferTest, HoldsWideUnits) {
    zemCore::cBuffer<char16_t> units(u"ab", 2);
    EXPECT_EQ(units.at(1), u'b');
    zemCore::cBuffer<char16_t> copy;
    copy.assign(zemCore::cBuffer<char16_t>(*units.subBuffer(0)));
    EXPECT_TRUE(copy.equals(units));
    EXPECT_TRUE(copy.resize(3));
    copy.data()[2] = u'c';
    EXPECT_EQ(copy.at(2), u'c');
}
