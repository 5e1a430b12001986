#include "io/cBufferInputStream.h"

#include "io/tests/ArchiveTestSupport.h"
#include "testing/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemIO::cBufferInputStream;
using zemTest::bufferOf;
using zemTest::cMemoryInputStream;
using zemTest::cRecordingOutputStream;
using zemTest::readSome;

TEST(cBufferInputStreamTest, ReadsMovesAndSkipsWithinTheBuffer) {
    cBufferInputStream stream(bufferOf("0123456789"));
    EXPECT_TRUE(stream.canSeek());
    EXPECT_EQ(stream.available(), 10u);
    EXPECT_EQ(readSome(stream, 4), "0123");
    EXPECT_EQ(stream.getPosition(), 4);
    EXPECT_EQ(stream.skip(3), 3u);
    EXPECT_EQ(readSome(stream, 100), "789");
    EXPECT_EQ(readSome(stream, 1), "");
    EXPECT_EQ(stream.setPosition(2), 2);
    EXPECT_EQ(readSome(stream, 2), "23");
    // Past the end is a place too, with nothing to read there.
    EXPECT_EQ(stream.setPosition(50), 50);
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readSome(stream, 1), "");
    EXPECT_EQ(stream.skip(5), 0u);
    EXPECT_EQ(stream.setPosition(-1), -1);
}

TEST(cBufferInputStreamTest, NullAndClosedBuffersReadNothing) {
    cBufferInputStream none(nullptr);
    EXPECT_EQ(none.available(), 0u);
    EXPECT_EQ(readSome(none, 3), "");
    EXPECT_EQ(none.getPosition(), -1);

    cBufferInputStream stream(bufferOf("abc"));
    stream.close();
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readSome(stream, 3), "");
    EXPECT_EQ(stream.setPosition(0), -1);
}

TEST(cBufferInputStreamTest, SeesTheBufferAsItIsWhenReading) {
    const auto buffer = bufferOf("ab");
    cBufferInputStream stream(buffer);
    ASSERT_TRUE(buffer->resize(4));
    buffer->data()[2] = 'c';
    buffer->data()[3] = 'd';
    EXPECT_EQ(readSome(stream, 10), "abcd");
}

TEST(cInputStreamCopyAllTest, CopiesEverythingLeftInPiecesOfAtMost16384Bytes) {
    const std::string bytes = zemTest::noise(40000);
    cBufferInputStream stream(bufferOf(bytes));
    EXPECT_EQ(stream.skip(100), 100u);
    cRecordingOutputStream output;
    EXPECT_EQ(stream.copyAllTo(output), bytes.size() - 100);
    EXPECT_EQ(output.all(), bytes.substr(100));
    EXPECT_EQ(output.sizes(), (std::vector<std::size_t>{16384, 16384, 7132}));
    EXPECT_EQ(stream.copyAllTo(output), 0u);
}

TEST(cInputStreamCopyAllTest, DoesNotTrustAvailableAndStopsAtARefusal) {
    // The stream claims nothing is left but still has bytes, as a stream
    // that cannot know its length may.
    cMemoryInputStream unknown(zemTest::bytesOf("hello"), 0);
    cRecordingOutputStream all;
    EXPECT_EQ(unknown.copyAllTo(all), 5u);
    EXPECT_EQ(all.all(), "hello");

    cBufferInputStream stream(bufferOf(zemTest::noise(20000)));
    cRecordingOutputStream refusing(100);
    EXPECT_EQ(stream.copyAllTo(refusing), 100u);
    EXPECT_EQ(refusing.mWrites.size(), 1u);
}

}  // namespace
