#include "io/cByteSpanInputStream.h"

#include <algorithm>
#include <cstring>

namespace zemIO {

cByteSpanInputStream::cByteSpanInputStream(std::span<const std::byte> bytes) : mBytes(bytes) {}

std::uint64_t cByteSpanInputStream::available() {
    if (mClosed || mPosition >= mBytes.size()) return 0;
    return mBytes.size() - mPosition;
}

void cByteSpanInputStream::close() {
    mClosed = true;
}

std::size_t cByteSpanInputStream::read(unsigned char* bytes, std::size_t count) {
    if (!bytes || count == 0) return 0;
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, available()));
    if (piece == 0) return 0;
    std::memcpy(bytes, mBytes.data() + mPosition, piece);
    mPosition += piece;
    return piece;
}

std::int64_t cByteSpanInputStream::getPosition() {
    if (mClosed) return -1;
    return static_cast<std::int64_t>(mPosition);
}

std::int64_t cByteSpanInputStream::setPosition(std::int64_t position) {
    if (mClosed || position < 0) return -1;
    mPosition = static_cast<std::uint64_t>(position);
    return position;
}

}  // namespace zemIO
