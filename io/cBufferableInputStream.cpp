#include "io/cBufferableInputStream.h"

#include <algorithm>
#include <cstring>

namespace zemIO {

std::uint64_t cBufferableInputStream::available() {
    return rawAvailable() + pendingCount();
}

std::size_t cBufferableInputStream::read(unsigned char* bytes, std::size_t count) {
    if (!bytes || count == 0) return 0;
    const std::size_t served = std::min(count, pendingCount());
    if (served > 0) std::memcpy(bytes, mBuffer.data() + mStart, served);
    mStart += served;
    const std::size_t rest = count - served;
    if (rest == 0) return served;
    if (mBufferSize == 0 || rest >= mBufferSize) return served + rawRead(bytes + served, rest);
    mBuffer.resize(mBufferSize);
    mStart = 0;
    mEnd = rawRead(mBuffer.data(), mBufferSize);
    const std::size_t more = std::min(rest, mEnd);
    std::memcpy(bytes + served, mBuffer.data(), more);
    mStart = more;
    return served + more;
}

std::int64_t cBufferableInputStream::getPosition() {
    const std::int64_t raw = rawGetPosition();
    return raw < 0 ? raw : raw - static_cast<std::int64_t>(pendingCount());
}

std::int64_t cBufferableInputStream::setPosition(std::int64_t position) {
    mStart = mEnd = 0;
    return rawSetPosition(position);
}

std::uint64_t cBufferableInputStream::skip(std::uint64_t count) {
    const std::size_t passed = static_cast<std::size_t>(std::min<std::uint64_t>(count, pendingCount()));
    mStart += passed;
    // The rest moves the source itself, with nothing read ahead to lose.
    return passed + cInputStream::skip(count - passed);
}

void cBufferableInputStream::setBufferSize(std::size_t size) {
    mBufferSize = size;
    if (pendingCount() == 0) {
        mStart = mEnd = 0;
        if (size == 0) std::vector<unsigned char>().swap(mBuffer);
    }
}

void cBufferableInputStream::dropReadAhead() {
    mStart = mEnd = 0;
}

}  // namespace zemIO
