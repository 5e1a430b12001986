#include "io/cZipInputStream.h"

#include "io/tests/ArchiveTestSupport.h"
#include "testing/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <string>

namespace {

using zemIO::cZipInputStream;
using zemTest::readToEnd;
using zemTest::streamOf;

// Raw deflate data (window bits -15) of the bytes, made by zlib itself.
std::string deflated(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Voxel-like data: runs that deflate shrinks, with some noise.
std::string sample(std::size_t count) {
    std::string bytes = zemTest::noise(count);
    for (std::size_t i = 0; i < count; ++i)
        if (i % 7 != 0) bytes[i] = static_cast<char>(i / 1000);
    return bytes;
}

TEST(cZipInputStreamTest, InflatesInReadsOfAnySize) {
    const std::string plain = sample(200000);
    const std::string data = deflated(plain);
    for (const std::size_t piece : {1u, 7u, 16384u, 65536u, 300000u}) {
        SCOPED_TRACE(piece);
        cZipInputStream stream(streamOf(data));
        EXPECT_TRUE(zemTest::sameBytes(readToEnd(stream, piece), plain));
        EXPECT_EQ(stream.available(), 0u);
        EXPECT_EQ(stream.getPosition(), static_cast<std::int64_t>(plain.size()));
    }
}

TEST(cZipInputStreamTest, TakesTheSourceInPiecesOf16384BytesFromItsPosition) {
    // A gzip member inside a longer stream, as a volume file's data follows
    // its text header: the stream begins where the source stands.
    const std::string plain = sample(100000);
    const std::string prefix = "header\n\x1f\x8b\x08\0\0\0\0\0\0\x03";
    auto source = std::make_shared<zemTest::cMemoryInputStream>(zemTest::bytesOf(prefix + deflated(plain) + "tail"));
    std::string skipped(prefix.size(), '\0');
    ASSERT_EQ(source->read(reinterpret_cast<unsigned char*>(skipped.data()), skipped.size()), prefix.size());
    cZipInputStream stream(source);
    EXPECT_EQ(stream.available(), 1u);
    EXPECT_TRUE(zemTest::sameBytes(readToEnd(stream, 65536), plain));
    EXPECT_EQ(stream.available(), 0u);
    // Each read of the source asked for one piece; the data is longer than
    // one, so it took several.
    EXPECT_GT(source->mReadCount, 1);
    EXPECT_LE(static_cast<std::size_t>(source->mReadCount), deflated(plain).size() / 16384 + 2);
}

TEST(cZipInputStreamTest, AKnownSizeBoundsTheStreamAndCountsDown) {
    const std::string plain = sample(50000);
    cZipInputStream stream(streamOf(deflated(plain)), 30000);
    EXPECT_EQ(stream.available(), 30000u);
    EXPECT_TRUE(zemTest::sameBytes(readToEnd(stream, 4096), plain.substr(0, 30000)));
    EXPECT_EQ(stream.available(), 0u);

    // A size larger than the data gives what there is, then says so.
    cZipInputStream longer(streamOf(deflated(plain)), 90000);
    EXPECT_TRUE(zemTest::sameBytes(readToEnd(longer), plain));
    EXPECT_EQ(longer.available(), 0u);
}

TEST(cZipInputStreamTest, DamagedOrCutDataEndsTheStreamEarly) {
    const std::string plain = sample(100000);
    const std::string data = deflated(plain);
    const struct {
        const char* name;
        std::string bytes;
        // Garbage may inflate to some wrong bytes before it fails.
        bool keepsItsStart;
    } cases[] = {
        {"cut in half", data.substr(0, data.size() / 2), true},
        {"empty", "", true},
        {"not deflate", std::string(1000, '\xff'), false},
        {"garbage after a good start", data.substr(0, 200) + std::string(5000, '\x07'), false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        cZipInputStream stream(streamOf(item.bytes), plain.size());
        const std::string got = readToEnd(stream, 1000);
        EXPECT_LT(got.size(), plain.size());
        if (item.keepsItsStart) {
            EXPECT_TRUE(zemTest::sameBytes(got, plain.substr(0, got.size())));
        }
        EXPECT_EQ(stream.available(), 0u);
    }
}

TEST(cZipInputStreamTest, MovesForwardByInflatingAndBackByStartingOver) {
    const std::string plain = sample(100000);
    // Built while the source stood at 2, so going back returns there.
    auto source = streamOf("xx" + deflated(plain));
    source->setPosition(2);
    cZipInputStream movable(source, plain.size());
    EXPECT_FALSE(movable.canSeek());
    EXPECT_EQ(movable.setPosition(70000), 70000);
    std::string piece(10, '\0');
    movable.read(reinterpret_cast<unsigned char*>(piece.data()), piece.size());
    EXPECT_EQ(piece, plain.substr(70000, 10));
    EXPECT_EQ(movable.setPosition(5), 5);
    movable.read(reinterpret_cast<unsigned char*>(piece.data()), piece.size());
    EXPECT_EQ(piece, plain.substr(5, 10));
    EXPECT_EQ(movable.skip(1000), 1000u);
    EXPECT_EQ(movable.getPosition(), 1015);
    // Past the end it stops where the data does.
    EXPECT_EQ(movable.setPosition(200000), 100000);

    // A source that cannot move cannot be started over.
    auto oneWay = std::make_shared<zemTest::cMemoryInputStream>(zemTest::bytesOf(deflated(plain)));
    cZipInputStream forward(oneWay);
    EXPECT_EQ(forward.setPosition(10), 10);
    EXPECT_EQ(forward.setPosition(0), -1);
}

TEST(cZipInputStreamTest, CloseEndsTheStreamButNotItsSource) {
    auto source = std::make_shared<zemTest::cMemoryInputStream>(zemTest::bytesOf(deflated("abc")));
    cZipInputStream stream(source);
    stream.close();
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readToEnd(stream), "");
    EXPECT_EQ(source->mCloseCount, 0);
    cZipInputStream none(nullptr);
    EXPECT_EQ(readToEnd(none), "");
}

}  // namespace
