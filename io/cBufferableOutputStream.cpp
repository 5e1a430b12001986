#include "io/cBufferableOutputStream.h"

#include "io/cOutputStreamException.h"

#include <algorithm>

namespace zemIO {

void cBufferableOutputStream::flush() {
    if (!drainBuffer())
        throw cOutputStreamException("Write failed: the sink refused " + zemCore::cString(std::uint64_t(mPending.size())) +
                                     " bytes");
    rawFlush();
}

std::size_t cBufferableOutputStream::write(const unsigned char* bytes, std::size_t count) {
    // Bytes that a refusing sink left behind must reach it before newer ones.
    if (mBufferSize == 0 && !mPending.empty() && !drainBuffer()) return 0;
    if (mBufferSize == 0) return rawWrite(bytes, count);
    if (!bytes) return 0;
    std::size_t taken = 0;
    while (taken < count) {
        if (mPending.size() >= mBufferSize && !drainBuffer()) break;
        const std::size_t piece = std::min(mBufferSize - mPending.size(), count - taken);
        mPending.insert(mPending.end(), bytes + taken, bytes + taken + piece);
        taken += piece;
    }
    if (mPending.size() >= mBufferSize) drainBuffer();
    return taken;
}

std::int64_t cBufferableOutputStream::getPosition() {
    return rawGetPosition() + static_cast<std::int64_t>(mPending.size());
}

std::int64_t cBufferableOutputStream::setPosition(std::int64_t position) {
    drainBuffer();
    return rawSetPosition(position);
}

void cBufferableOutputStream::setBufferSize(std::size_t size) {
    drainBuffer();
    mBufferSize = size;
    if (size == 0 && mPending.empty())
        std::vector<unsigned char>().swap(mPending);
    else
        mPending.reserve(size);
}

bool cBufferableOutputStream::drainBuffer() {
    if (mPending.empty()) return true;
    const std::size_t written = std::min(rawWrite(mPending.data(), mPending.size()), mPending.size());
    mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(written));
    return mPending.empty();
}

}  // namespace zemIO
