#include "host/p2p/detail/cStampTranslation.h"

namespace host::p2p_detail {

std::uint32_t cStampTranslation::toLocal(std::uint32_t remote) {
    // Offsets compare by their wrapping difference, as the clocks do.
    if (!mRewriting ||
        static_cast<std::int32_t>(static_cast<std::uint32_t>(mEstimate) - static_cast<std::uint32_t>(*mRewriting)) < 0)
        mRewriting = mEstimate;
    return remote - static_cast<std::uint32_t>(*mRewriting);
}

}  // namespace host::p2p_detail
