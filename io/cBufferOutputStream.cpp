#include "io/cBufferOutputStream.h"

#include <cstring>
#include <limits>
#include <utility>

namespace zemIO {

cBufferOutputStream::cBufferOutputStream(std::shared_ptr<zemCore::cBuffer<unsigned char, int>> buffer)
    : mBuffer(std::move(buffer)) {}

std::size_t cBufferOutputStream::write(const unsigned char* bytes, std::size_t count) {
    if (!mBuffer || !bytes || count == 0) return 0;
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max() - mOffset)) return 0;
    const int end = mOffset + static_cast<int>(count);
    if (end > mBuffer->length() && !mBuffer->resize(end)) return 0;
    unsigned char* target = mBuffer->data();
    // A buffer over read-only memory has no bytes to write to.
    if (!target) return 0;
    std::memcpy(target + mOffset, bytes, count);
    mOffset = end;
    return count;
}

}  // namespace zemIO
