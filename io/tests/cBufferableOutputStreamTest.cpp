#include "io/cBufferableOutputStream.h"
#include "io/cOutputStreamException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zemIO::cBufferableOutputStream;

// A sink that keeps each raw write apart and takes at most mRoom bytes
// until given more.
class cRecordingSink : public cBufferableOutputStream {
public:
    void close() override {}
    bool canSeek() const override { return true; }

    std::size_t put(std::string_view text) {
        return write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    std::string all() const {
        std::string text;
        for (const auto& piece : mRawWrites) text += piece;
        return text;
    }

    std::vector<std::string> mRawWrites;
    std::vector<std::int64_t> mMoves;
    std::size_t mRoom = std::numeric_limits<std::size_t>::max();
    int mRawFlushes = 0;

protected:
    std::int64_t rawGetPosition() override { return static_cast<std::int64_t>(all().size()); }
    std::int64_t rawSetPosition(std::int64_t position) override {
        mMoves.push_back(position);
        return position;
    }
    std::size_t rawWrite(const unsigned char* bytes, std::size_t count) override {
        const std::size_t taken = std::min(count, mRoom);
        mRoom -= taken;
        mRawWrites.emplace_back(bytes, bytes + taken);
        return taken;
    }
    void rawFlush() override { ++mRawFlushes; }
};

TEST(cBufferableOutputStreamTest, WithoutBufferEveryOperationIsRaw) {
    cRecordingSink sink;
    EXPECT_EQ(sink.getBufferSize(), 0u);
    EXPECT_EQ(sink.put("ab"), 2u);
    EXPECT_EQ(sink.put("c"), 1u);
    EXPECT_EQ(sink.mRawWrites, (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(sink.getPosition(), 3);
    sink.flush();
    EXPECT_EQ(sink.mRawFlushes, 1);
}

TEST(cBufferableOutputStreamTest, BufferCollectsWritesIntoFullBlocks) {
    cRecordingSink sink;
    sink.setBufferSize(4);
    sink.put("ab");
    sink.put("cd");
    sink.put("efghij");
    EXPECT_EQ(sink.mRawWrites, (std::vector<std::string>{"abcd", "efgh"}));
    EXPECT_EQ(sink.getPosition(), 10);
    sink.flush();
    EXPECT_EQ(sink.mRawWrites, (std::vector<std::string>{"abcd", "efgh", "ij"}));
    EXPECT_EQ(sink.mRawFlushes, 1);
}

TEST(cBufferableOutputStreamTest, MovingOrChangingTheBufferHandsPendingBytesOnFirst) {
    cRecordingSink sink;
    sink.setBufferSize(8);
    sink.put("abc");
    EXPECT_EQ(sink.setPosition(1), 1);
    EXPECT_EQ(sink.mRawWrites, (std::vector<std::string>{"abc"}));
    sink.put("de");
    sink.setBufferSize(0);
    EXPECT_EQ(sink.mRawWrites, (std::vector<std::string>{"abc", "de"}));
    sink.put("f");
    EXPECT_EQ(sink.mRawWrites.back(), "f");
}

TEST(cBufferableOutputStreamTest, BytesARefusingSinkLeftBehindReachItFirstAndInOrder) {
    cRecordingSink sink;
    sink.setBufferSize(4);
    sink.mRoom = 2;
    EXPECT_EQ(sink.put("abcd"), 4u);
    EXPECT_EQ(sink.all(), "ab");
    sink.setBufferSize(0);
    // Still refused: nothing newer may overtake them.
    EXPECT_EQ(sink.put("e"), 0u);
    sink.mRoom = 100;
    EXPECT_EQ(sink.put("e"), 1u);
    EXPECT_EQ(sink.all(), "abcde");
}

TEST(cBufferableOutputStreamTest, FlushThrowsWhileTheSinkRefusesAndKeepsTheBytes) {
    cRecordingSink sink;
    sink.setBufferSize(8);
    sink.mRoom = 2;
    EXPECT_EQ(sink.put("abcd"), 4u);
    EXPECT_THROW(sink.flush(), zemIO::cOutputStreamException);
    EXPECT_EQ(sink.mRawFlushes, 0);
    sink.mRoom = 100;
    sink.flush();
    EXPECT_EQ(sink.all(), "abcd");
    EXPECT_EQ(sink.mRawFlushes, 1);
}

}  // namespace
