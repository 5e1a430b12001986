#include "io/cZipInputStream.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zemIO {

cZipInputStream::cZipInputStream(std::shared_ptr<cInputStream> source, std::optional<std::uint64_t> inflatedSize)
    : mSource(std::move(source)), mInflatedSize(inflatedSize) {
    if (mSource) mStart = mSource->getPosition();
}

bool cZipInputStream::hasEnded() const {
    return !mSource || mDecompressor.isFinished() || mDecompressor.hasFailed() ||
           (mSourceEnded && mDecompressor.needsInput()) || (mInflatedSize && mPosition >= *mInflatedSize);
}

std::uint64_t cZipInputStream::available() {
    if (hasEnded()) return 0;
    return mInflatedSize ? *mInflatedSize - mPosition : 1;
}

void cZipInputStream::close() {
    mSource.reset();
}

std::size_t cZipInputStream::read(unsigned char* bytes, std::size_t count) {
    if (!bytes) return 0;
    if (mInflatedSize) count = static_cast<std::size_t>(std::min<std::uint64_t>(count, available()));
    std::size_t written = 0;
    while (written < count && !hasEnded()) {
        if (mDecompressor.needsInput()) {
            const std::size_t got = mSource->read(mInput.data(), mInput.size());
            if (got == 0) {
                mSourceEnded = true;
                break;
            }
            mDecompressor.setInput(mInput.data(), got);
        }
        written += mDecompressor.inflate(bytes + written, count - written);
    }
    mPosition += written;
    return written;
}

std::int64_t cZipInputStream::getPosition() {
    return mSource ? static_cast<std::int64_t>(mPosition) : -1;
}

std::int64_t cZipInputStream::setPosition(std::int64_t position) {
    if (!mSource || position < 0) return -1;
    const auto target = static_cast<std::uint64_t>(position);
    if (target < mPosition) {
        if (mStart < 0 || mSource->setPosition(mStart) != mStart) return -1;
        mDecompressor.reset();
        mPosition = 0;
        mSourceEnded = false;
    }
    std::vector<unsigned char> scratch(static_cast<std::size_t>(std::min<std::uint64_t>(target - mPosition, inputPieceSize)));
    while (mPosition < target) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(target - mPosition, scratch.size()));
        if (read(scratch.data(), piece) == 0) break;
    }
    return static_cast<std::int64_t>(mPosition);
}

}  // namespace zemIO
