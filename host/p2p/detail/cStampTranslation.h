#pragma once

#include <cstdint>
#include <optional>

namespace host::p2p_detail {

// One connection's view of the other end's clock: the estimate of its
// offset, which the handshake sets and each pong moves, and the rewriting
// of the other end's stamps into our clock.
//
// Stamps are rewritten with an offset that never grows: the smallest
// estimate seen when a stamp arrived. For stamps r1 <= r2 and offsets
// o1 >= o2, r1 - o1 <= r2 - o2, so every pair of stamps keeps its order.
// Rewriting with the moving estimate itself would let a later stamp come
// out earlier than one before it; and a server's relays carry many senders'
// stamps interleaved on one connection, so no comparison with the previous
// stamp can tell which earlier stamp a new one must stay after. The price
// is that stamps may come out later than the true time by the estimate's
// lowest error and by the drift of a clock that runs faster than ours
// (parts per million).
class cStampTranslation {
public:
    // The other end's clock less ours, in milliseconds (wrapping).
    [[nodiscard]] std::int32_t estimate() const { return mEstimate; }
    void setEstimate(std::int32_t estimate) { mEstimate = estimate; }

    // A stamp of the other end's clock in ours.
    [[nodiscard]] std::uint32_t toLocal(std::uint32_t remote);

private:
    std::int32_t mEstimate = 0;
    std::optional<std::int32_t> mRewriting;
};

}  // namespace host::p2p_detail
