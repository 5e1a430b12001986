#include "geometry/detail/cTextBlock.h"

#include <algorithm>
#include <cstring>

namespace ulkGeometry::detail {

cTextBlock::cTextBlock(zemIO::cInputStream& stream)
    : mStream(stream),
      mBlock(static_cast<std::size_t>(std::clamp<std::uint64_t>(stream.available() + 1, 4096, BlockSize))) {}

bool cTextBlock::line(std::string_view& line) {
    for (;;) {
        const char* const begin = mBlock.data() + mStart;
        const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', mEnd - mStart));
        if (newline || (mEnded && mStart < mEnd)) {
            const std::size_t length = newline ? std::size_t(newline - begin) : mEnd - mStart;
            line = std::string_view(begin, length);
            mStart += newline ? length + 1 : length;
            mLineBytes += newline ? length + 1 : length;
            return true;
        }
        if (mEnded) return false;
        refill();
    }
}

void cTextBlock::refill() {
    if (mStart > 0) {
        std::memmove(mBlock.data(), mBlock.data() + mStart, mEnd - mStart);
        mEnd -= mStart;
        mStart = 0;
    }
    if (mEnd == mBlock.size()) mBlock.resize(mBlock.size() * 2);
    while (!mEnded && mEnd < mBlock.size()) {
        const std::size_t got =
            mStream.read(reinterpret_cast<unsigned char*>(mBlock.data() + mEnd), mBlock.size() - mEnd);
        mEnd += got;
        mEnded = got == 0;
    }
}

std::uint64_t cTextBlock::told() {
    constexpr std::uint64_t LargestClaim = std::uint64_t(1) << 30;
    return (mEnd - mStart) + (mEnded ? 0 : std::min(mStream.available(), LargestClaim));
}

}  // namespace ulkGeometry::detail
