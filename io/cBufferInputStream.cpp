#include "io/cBufferInputStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zemIO {

cBufferInputStream::cBufferInputStream(std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> buffer)
    : mBuffer(std::move(buffer)) {}

std::uint64_t cBufferInputStream::available() {
    if (!mBuffer) return 0;
    const std::int64_t length = mBuffer->length();
    return mPosition < length ? static_cast<std::uint64_t>(length - mPosition) : 0;
}

std::size_t cBufferInputStream::read(unsigned char* bytes, std::size_t count) {
    if (!bytes || count == 0) return 0;
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, available()));
    if (piece == 0) return 0;
    std::memcpy(bytes, mBuffer->constData() + mPosition, piece);
    mPosition += static_cast<std::int64_t>(piece);
    return piece;
}

std::int64_t cBufferInputStream::setPosition(std::int64_t position) {
    if (!mBuffer || position < 0) return -1;
    mPosition = position;
    return mPosition;
}

}  // namespace zemIO
