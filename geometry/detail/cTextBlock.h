#pragma once

#include "io/cInputStream.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ulkGeometry::detail {

// The text of a stream through one block that is reused, so that reading
// costs the memory of the longest line or number rather than of the file.
// The block holds the bytes from start to end; what the stream has not yet
// given follows them.
// Owned by one reader on one thread.
class cTextBlock {
public:
    // The first block fits a small stream, so that small files stay cheap.
    explicit cTextBlock(zemIO::cInputStream& stream);

    // The next line without its end (the last may end with the data); valid
    // until the next call.
    bool line(std::string_view& line);

    // The bytes that line() has given, line ends included.
    std::uint64_t lineBytes() const { return mLineBytes; }

    // Keeps the bytes from start on, making the block larger when they fill
    // it, and reads more behind them until the block is full or the stream
    // ends.
    void refill();

    // The bytes held and not yet taken.
    std::string_view held() const { return {mBlock.data() + mStart, mEnd - mStart}; }
    const char* begin() const { return mBlock.data() + mStart; }
    const char* end() const { return mBlock.data() + mEnd; }
    void skipTo(const char* position) { mStart = static_cast<std::size_t>(position - mBlock.data()); }
    // True once every byte still to read is in the block.
    bool ended() const { return mEnded; }
    // The bytes still to read as far as the stream tells, which it may
    // overstate or understate; exact once ended.
    std::uint64_t told();
    zemIO::cInputStream& stream() { return mStream; }

private:
    static constexpr std::size_t BlockSize = std::size_t(1) << 18;

    zemIO::cInputStream& mStream;
    std::vector<char> mBlock;
    std::size_t mStart = 0, mEnd = 0;
    std::uint64_t mLineBytes = 0;
    bool mEnded = false;
};

}  // namespace ulkGeometry::detail
