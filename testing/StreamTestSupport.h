/*
 * In-memory doubles for the zemIO streams, with converters between text and bytes, so that a test
 * can feed chosen bytes to a reader and inspect what a writer sent. The input double hands out its
 * vector from front to back, while the output double stores the accepted part of each write as a
 * piece of its own. Both count calls in public fields that a test reads directly.
 */
#pragma once

#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemTest {

inline std::vector<unsigned char> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string textOf(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// An input stream over bytes in memory that cannot move. It may claim more
// bytes than it has, as a file cut short after it was measured does.
class cMemoryInputStream : public zemIO::cInputStream {
public:
    explicit cMemoryInputStream(std::vector<unsigned char> bytes, std::optional<std::uint64_t> claimed = {})
        : mBytes(std::move(bytes)), mClaimed(claimed) {}

    std::uint64_t available() override {
        if (mClosed) return 0;
        return mClaimed ? *mClaimed : mBytes.size() - mNext;
    }
    // Counts repeated calls too. From the first one on, available and read give 0 even if bytes
    // are left.
    void close() override {
        ++mCloseCount;
        mClosed = true;
    }
    std::size_t read(unsigned char* bytes, std::size_t count) override {
        ++mReadCount;
        if (mClosed) return 0;
        const std::size_t piece = std::min(count, mBytes.size() - mNext);
        if (piece > 0) std::memcpy(bytes, mBytes.data() + mNext, piece);
        mNext += piece;
        // The claim shrinks by what was delivered: 10 claimed over 4 bytes leaves 6 after a read
        // of 8. The inner min keeps a claim smaller than the data from wrapping below 0.
        if (mClaimed) *mClaimed -= std::min<std::uint64_t>(*mClaimed, piece);
        return piece;
    }

    int mCloseCount = 0;
    int mReadCount = 0;

private:
    std::vector<unsigned char> mBytes;
    std::optional<std::uint64_t> mClaimed;
    std::size_t mNext = 0;
    bool mClosed = false;
};

// An output stream that keeps every write apart and takes at most limit
// bytes in all, refusing the rest.
class cRecordingOutputStream : public zemIO::cOutputStream {
public:
    explicit cRecordingOutputStream(std::size_t limit = std::numeric_limits<std::size_t>::max()) : mLimit(limit) {}

    void close() override { ++mCloseCount; }
    void flush() override { ++mFlushCount; }
    std::size_t write(const unsigned char* bytes, std::size_t count) override {
        // Keeps mTaken within mLimit, so the subtraction cannot wrap. With a limit of 5, writes of
        // 3 and 4 leave pieces of 3 and 2; a further write adds an empty piece and returns 0.
        const std::size_t taken = std::min(count, mLimit - mTaken);
        mWrites.emplace_back(bytes, bytes + taken);
        mTaken += taken;
        return taken;
    }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(mTaken); }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

    std::string all() const {
        std::string text;
        for (const auto& piece : mWrites) text += textOf(piece);
        return text;
    }
    std::vector<std::size_t> sizes() const {
        std::vector<std::size_t> result;
        for (const auto& piece : mWrites) result.push_back(piece.size());
        return result;
    }

    std::vector<std::vector<unsigned char>> mWrites;
    std::size_t mLimit;
    std::size_t mTaken = 0;
    int mCloseCount = 0;
    int mFlushCount = 0;
};

}  // namespace zemTest
