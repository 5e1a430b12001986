#pragma once

#include "net/cHTTPMessage.h"

#include <limits>
#include <memory>
#include <span>

namespace zemNetworking::detail {

// Gathers a response body straight into the byte buffer its caller keeps, so
// that a body is held once while it arrives and never copied afterwards. The
// buffer grows by half again at a time and is trimmed to the body at the end;
// a body that would pass the limit is refused instead of growing further.
// Used by the thread running the transfer.
class cBodyCollector {
public:
    // The most a cByteBuffer holds: its length is an int.
    static constexpr int kLargestLimit = std::numeric_limits<int>::max();

    // limit: the longest body accepted, in bytes (0 or more).
    explicit cBodyCollector(int limit);

    // False, keeping nothing of the piece, once the body would pass the limit;
    // throws std::bad_alloc when no room can be had.
    bool append(std::span<const unsigned char> bytes);
    [[nodiscard]] bool isOverLimit() const { return mOverLimit; }

    // The bytes accepted so far, trimmed to their length; the collector starts
    // again empty.
    std::shared_ptr<cByteBuffer> take();

private:
    std::shared_ptr<cByteBuffer> mBody = std::make_shared<cByteBuffer>();
    // Bytes of mBody holding the body; the rest is room to grow into.
    int mLength = 0;
    int mLimit;
    bool mOverLimit = false;
};

}  // namespace zemNetworking::detail
