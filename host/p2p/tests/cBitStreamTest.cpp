/*
 * Holds the bit stream to an exact byte layout and to its behaviour on short input. The first test
 * compares written values with bytes worked out by hand, the second reads a mixed sequence back,
 * and the third cuts values short and expects the read position to stay put. The layout has no
 * field markers, so a reader must ask for the same types in the same order as the writer.
 * Comparing bytes as well as reading back matters, since a mistake made alike in writing and
 * reading would pass a round trip.
 */
#include "host/p2p/cBitStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host {
namespace {

using Bytes = std::vector<unsigned char>;

// Copies the stream's bytes, the padded last one included, into a vector that EXPECT_EQ can
// compare and print.
Bytes bytesOf(const cBitStream& stream) { return {stream.getData().begin(), stream.getData().end()}; }

// The expected bytes are worked out by hand from the bit layout in each row's comment.
struct sGoldenCase {
    const char* name;
    std::function<void(cBitStream&)> write;
    Bytes expected;
};

TEST(cBitStreamTest, WritesTheGoldenBytes) {
    const std::vector<sGoldenCase> cases = {
        // 1 | 10101011 | 0 | 0001001000110100, padded: 11010101 10000100 10001101 00000000
        {"bits across byte boundaries",
         [](cBitStream& s) {
             // 1 + 8 + 1 + 16 = 26 bits take four bytes; the last holds two bits of the number and
             // six of padding.
             s.writeBool(true);
             s.writeUint8(0xab);
             s.writeBool(false);
             s.writeUint16(0x1234);
         },
         {0xd5, 0x84, 0x8d, 0x00}},
        {"numbers most significant byte first",
         [](cBitStream& s) {
             s.writeUint32(0x01020304);
             s.writeFloat(-2.0f);  // IEEE 754: 0xc0000000
         },
         {0x01, 0x02, 0x03, 0x04, 0xc0, 0x00, 0x00, 0x00}},
        // 101 | count 0000000000000010 | 5 zero bits to the boundary | "hi"
        {"a string after three bits",
         [](cBitStream& s) {
             // Three bits and the 16-bit count end at bit 19, so five zero bits lead to bit 24,
             // where the characters start on a whole byte.
             s.writeBool(true);
             s.writeBool(false);
             s.writeBool(true);
             s.writeString("hi");
         },
         {0xa0, 0x00, 0x40, 'h', 'i'}},
        // 1 | count 0 | 7 zero bits | 11111111
        {"the empty string still aligns",
         [](cBitStream& s) {
             // The final 0xff shows the alignment: without the seven zero bits it would start at
             // bit 17 and the bytes would end in 0x7f, 0x80 instead of 0x00, 0xff.
             s.writeBool(true);
             s.writeString("");
             s.writeUint8(0xff);
         },
         {0x80, 0x00, 0x00, 0xff}},
        // magnitude 5 (0x40a00000); (0.6 + 1) * 32767.5 = 52428, (0 + 1) * 32767.5 = 32767, (0.8 + 1) * 32767.5 = 58981
        {"a vector", [](cBitStream& s) { s.writeVector({3, 0, 4}); },
         {0x40, 0xa0, 0x00, 0x00, 0xcc, 0xcc, 0x7f, 0xff, 0xe6, 0x65}},
        // magnitude 0.00001 (0x3727c5ac) is not above the limit: no components
        {"a vector of length 0.00001 as one float", [](cBitStream& s) { s.writeVector({0.00001f, 0, 0}); },
         {0x37, 0x27, 0xc5, 0xac}},
        // signs 1010, then 0.5 * 65535 = 32767 three times: 1010 0111111111111111 ...
        {"a unit quaternion with negative w", [](cBitStream& s) { s.writeNormQuat({-0.5f, 0.5f, -0.5f, 0.5f}); },
         {0xa7, 0xff, 0xf7, 0xff, 0xf7, 0xff, 0xf0}},
        // (2 + 1) * 65535 / 2 clamps to 65535, (-3 + 1) * 65535 / 2 to 0, (0 + 1) * 65535 / 2 = 32767
        {"a direction clamped", [](cBitStream& s) { s.writeNormVector({2, -3, 0}); },
         {0xff, 0xff, 0x00, 0x00, 0x7f, 0xff}},
        // the vector (0, 0, 2): magnitude 0x40000000, 32767, 32767, 65535; then signs 0000 and three zeros
        {"a pose", [](cBitStream& s) { s.writePose({{0, 0, 2}, {1, 0, 0, 0}}); },
         {0x40, 0x00, 0x00, 0x00, 0x7f, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stream for each row, so that every layout starts at bit 0.
        cBitStream stream;
        c.write(stream);
        EXPECT_EQ(bytesOf(stream), c.expected);
    }
}

TEST(cBitStreamTest, ReadsBackWhatItWrote) {
    cBitStream out;
    // A single bit first puts the number after it off the byte boundaries, so the reads have to
    // join bits from neighbouring bytes.
    out.writeBool(true);
    out.writeUint16(65535);
    // Nine bytes for eight characters, as the last takes two in UTF-8: a count of characters would
    // lose a byte.
    out.writeString("Gehirn \xc3\xa4");
    out.writeUint32(0xdeadbeef);
    out.writeFloat(1.5f);
    out.writeBool(false);
    out.writePose({{1, -2, 3}, {-0.5f, 0.5f, -0.5f, 0.5f}});
    out.writeNormVector({0.6f, -0.8f, 0});
    // A magnitude of 0 is written as one float with no components after it, so the reader must
    // know to stop there or it would swallow the number that follows.
    out.writeVector({0, 0, 0});
    out.writeUint8(7);

    cBitStream in(out.getData());
    bool first = false, second = true;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint8_t u8 = 0;
    float f = 0;
    std::string text;
    cBitStream::sPose pose;
    // Starting at 9 shows that readVector really stores the zeros and does not merely leave its
    // target alone.
    cBitStream::sVector direction, zero{9, 9, 9};
    // && evaluates from left to right, which keeps the reads in the order of the writes, and stops
    // at the first failure. ASSERT then ends the test before unread values are compared.
    ASSERT_TRUE(in.readBool(first) && in.readUint16(u16) && in.readString(text) && in.readUint32(u32) &&
                in.readFloat(f) && in.readBool(second) && in.readPose(pose) && in.readNormVector(direction) &&
                in.readVector(zero) && in.readUint8(u8));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(text, "Gehirn \xc3\xa4");
    EXPECT_EQ(u32, 0xdeadbeef);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(u8, 7);
    // Quantised to 16 bits of each unit component: within 1/32767 of the magnitude (about 3.7).
    EXPECT_NEAR(pose.translation.x, 1, 0.0005);
    EXPECT_NEAR(pose.translation.y, -2, 0.0005);
    EXPECT_NEAR(pose.translation.z, 3, 0.0005);
    // Only the sign of w is in the stream; its size has to come from the unit length of the
    // quaternion. It therefore gathers the rounding errors of x, y and z, and is allowed ten times
    // their tolerance.
    EXPECT_NEAR(pose.rotation.w, -0.5, 0.001);
    EXPECT_NEAR(pose.rotation.x, 0.5, 0.0001);
    EXPECT_NEAR(pose.rotation.y, -0.5, 0.0001);
    EXPECT_NEAR(pose.rotation.z, 0.5, 0.0001);
    EXPECT_NEAR(direction.x, 0.6, 0.0001);
    EXPECT_NEAR(direction.y, -0.8, 0.0001);
    EXPECT_NEAR(direction.z, 0, 0.0001);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);
    // The reader was given whole bytes, so just the padding may remain. Here 397 bits were
    // written, 397 % 8 is 5, and 3 bits are left; a written length that is a multiple of 8 leaves
    // 0.
    EXPECT_EQ(in.getNumberOfUnreadBits(), out.getNumberOfBitsUsed() % 8 ? 8 - out.getNumberOfBitsUsed() % 8 : 0);
}

TEST(cBitStreamTest, FailsAReadPastTheEndAndReadsNothing) {
    struct sCase {
        const char* name;
        Bytes bytes;
        std::function<bool(cBitStream&)> read;
    };
    // Apart from the first row, each input begins with a part that can be read: a count of 5, a
    // magnitude of 5, the signs of a quaternion, or a whole translation. The failure comes after
    // that part, which tests that a compound read is undone as a whole.
    const std::vector<sCase> cases = {
        {"a number longer than the rest", {0xab}, [](cBitStream& s) { std::uint16_t v; return s.readUint16(v); }},
        {"a string whose count runs past the end", {0x00, 0x05, 'a', 'b'},
         [](cBitStream& s) { std::string v; return s.readString(v); }},
        {"a vector without its components", {0x40, 0xa0, 0x00, 0x00, 0xcc},
         [](cBitStream& s) { cBitStream::sVector v; return s.readVector(v); }},
        {"a quaternion cut short", {0xa7, 0xff, 0xf7},
         [](cBitStream& s) { cBitStream::sQuat v; return s.readNormQuat(v); }},
        {"a pose whose rotation is missing", {0x40, 0x00, 0x00, 0x00, 0x7f, 0xff, 0x7f, 0xff, 0xff, 0xff},
         [](cBitStream& s) { cBitStream::sPose v; return s.readPose(v); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cBitStream stream(c.bytes);
        EXPECT_FALSE(c.read(stream));
        // The offset alone could be reported wrongly, so the first byte is read as well: it must
        // come out whole, as if the failed read had not taken place.
        EXPECT_EQ(stream.getReadOffset(), 0u);
        std::uint8_t first = 0;
        ASSERT_TRUE(stream.readUint8(first));
        EXPECT_EQ(first, c.bytes[0]);
    }
}

}  // namespace
}  // namespace host
