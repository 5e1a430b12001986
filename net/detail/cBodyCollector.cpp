#include "net/detail/cBodyCollector.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

namespace zemNetworking::detail {

cBodyCollector::cBodyCollector(int limit) : mLimit(limit) {
    assert(limit >= 0 && "a body limit is a length");
}

bool cBodyCollector::append(std::span<const unsigned char> bytes) {
    if (bytes.size() > static_cast<std::size_t>(mLimit - mLength)) {
        mOverLimit = true;
        return false;
    }
    const int needed = mLength + static_cast<int>(bytes.size());
    if (needed > mBody->length()) {
        // In 64 bits: half again of a large buffer passes what an int holds.
        const std::int64_t grown = std::int64_t{mBody->length()} + mBody->length() / 2;
        const int room = static_cast<int>(std::clamp<std::int64_t>(grown, needed, mLimit));
        if (!mBody->resize(room))
            throw std::bad_alloc();
    }
    if (!bytes.empty())
        std::memcpy(mBody->data() + mLength, bytes.data(), bytes.size());
    mLength = needed;
    return true;
}

std::shared_ptr<cByteBuffer> cBodyCollector::take() {
    // Gives back the room the body did not use.
    if (!mBody->resize(mLength))
        throw std::bad_alloc();
    auto body = std::move(mBody);
    mBody = std::make_shared<cByteBuffer>();
    mLength = 0;
    return body;
}

}  // namespace zemNetworking::detail
