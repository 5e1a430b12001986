#include "io/cByteSpanInputStream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace {

using zemIO::cByteSpanInputStream;

constexpr std::string_view digits = "0123456789";

std::span<const std::byte> spanOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

std::string readText(cByteSpanInputStream& stream, std::size_t count) {
    std::string text(count, '\0');
    text.resize(stream.read(reinterpret_cast<unsigned char*>(text.data()), count));
    return text;
}

TEST(cByteSpanInputStreamTest, ReadsThePiecesInOrderAndFewerAtTheEnd) {
    cByteSpanInputStream stream(spanOf(digits));
    EXPECT_EQ(stream.available(), 10u);
    EXPECT_EQ(readText(stream, 4), "0123");
    EXPECT_EQ(stream.getPosition(), 4);
    EXPECT_EQ(stream.available(), 6u);
    EXPECT_EQ(readText(stream, 100), "456789");
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readText(stream, 1), "");
    EXPECT_EQ(stream.read(nullptr, 5), 0u);
}

TEST(cByteSpanInputStreamTest, MovesAndSkipsWithinTheBytesAndBeyond) {
    cByteSpanInputStream stream(spanOf(digits));
    ASSERT_TRUE(stream.canSeek());
    EXPECT_EQ(stream.setPosition(7), 7);
    EXPECT_EQ(readText(stream, 2), "78");
    EXPECT_EQ(stream.setPosition(-1), -1);
    EXPECT_EQ(stream.getPosition(), 9);
    EXPECT_EQ(stream.setPosition(2), 2);
    EXPECT_EQ(stream.skip(3), 3u);
    EXPECT_EQ(readText(stream, 1), "5");
    // Past the end nothing is there, and a skip stops at the end.
    EXPECT_EQ(stream.skip(100), 4u);
    EXPECT_EQ(stream.setPosition(25), 25);
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readText(stream, 3), "");
}

TEST(cByteSpanInputStreamTest, ClosedStreamReadsNothingAndHasNoPosition) {
    cByteSpanInputStream stream(spanOf(digits));
    stream.close();
    stream.close();
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readText(stream, 3), "");
    EXPECT_EQ(stream.getPosition(), -1);
    EXPECT_EQ(stream.setPosition(0), -1);
}

TEST(cByteSpanInputStreamTest, EmptyBytesGiveAnEmptyStream) {
    cByteSpanInputStream stream({});
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readText(stream, 3), "");
    EXPECT_EQ(stream.getPosition(), 0);
}

}  // namespace
