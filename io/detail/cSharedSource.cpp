#include "io/detail/cSharedSource.h"

#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include "core/cBuffer.h"

#include <algorithm>
#include <utility>

namespace zemIO::detail {

std::shared_ptr<cSharedSource> cSharedSource::make(std::shared_ptr<cInputStream> stream) {
    if (!stream) return nullptr;
    if (!stream->canSeek()) {
        auto bytes = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        cBufferOutputStream output(bytes);
        const auto copied = stream->copyAllTo(output);
        bytes->resize(static_cast<int>(copied));
        stream = std::make_shared<cBufferInputStream>(std::move(bytes));
    }
    return std::make_shared<cSharedSource>(std::move(stream));
}

cSharedSource::cSharedSource(std::shared_ptr<cInputStream> stream) : mStream(std::move(stream)) {
    if (mStream && mStream->setPosition(0) == 0) {
        mLength = mStream->available();
        mNext = 0;
    }
}

std::size_t cSharedSource::readAt(std::uint64_t offset, unsigned char* bytes, std::size_t count) {
    if (offset >= mLength || count == 0) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, mLength - offset));
    const std::scoped_lock lock(mMutex);
    const auto position = static_cast<std::int64_t>(offset);
    if (mNext != position && mStream->setPosition(position) != position) {
        mNext = -1;
        return 0;
    }
    std::size_t filled = 0;
    while (filled < count) {
        const std::size_t got = mStream->read(bytes + filled, count - filled);
        if (got == 0) break;
        filled += got;
    }
    mNext = position + static_cast<std::int64_t>(filled);
    return filled;
}

cSourceSliceInputStream::cSourceSliceInputStream(std::shared_ptr<cSharedSource> source, std::uint64_t offset,
                                                 std::uint64_t length)
    : mSource(std::move(source)), mOffset(offset), mLength(length) {}

void cSourceSliceInputStream::close() {
    dropReadAhead();
    mSource.reset();
}

std::uint64_t cSourceSliceInputStream::rawAvailable() {
    if (!mSource || mPosition >= mLength) return 0;
    return mLength - mPosition;
}

std::size_t cSourceSliceInputStream::rawRead(unsigned char* bytes, std::size_t count) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, rawAvailable()));
    if (!bytes || piece == 0) return 0;
    const std::size_t got = mSource->readAt(mOffset + mPosition, bytes, piece);
    mPosition += got;
    return got;
}

std::int64_t cSourceSliceInputStream::rawGetPosition() {
    return mSource ? static_cast<std::int64_t>(mPosition) : -1;
}

std::int64_t cSourceSliceInputStream::rawSetPosition(std::int64_t position) {
    if (!mSource || position < 0) return -1;
    mPosition = static_cast<std::uint64_t>(position);
    return position;
}

}  // namespace zemIO::detail
