#include "host/p2p/detail/cStampTranslation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace host::p2p_detail {
namespace {

// One connection's stamps in arrival order, each with the offset estimate
// at that moment, and what they must come out as. A server's relays carry
// two senders' stamps interleaved, A's newer than B's, while the pongs move
// the estimate: no stamp may come out older than one older than it.
struct sArrival {
    std::int32_t estimate;
    std::uint32_t remote;
    std::uint32_t local;
};

TEST(cStampTranslationTest, KeepsEveryStampsOrderAsTheEstimateMoves) {
    const std::vector<std::vector<sArrival>> cases = {
        // The estimate rises between A's two stamps, with B's older one
        // between them: A's second stays after A's first.
        {{0, 10000, 10000}, {0, 9000, 9000}, {50, 10010, 10010}, {50, 9005, 9005}},
        // A falling estimate is followed: stamps come out later, in order.
        {{0, 10000, 10000}, {-50, 9000, 9050}, {-50, 10010, 10060}},
        // The clocks wrap: 16 ms before the remote clock's wrap is 16 ms
        // after ours when it runs 32 ms behind.
        {{-32, 0xFFFFFFF0u, 0x10u}, {-32, 0x00000010u, 0x30u}},
        // Offsets compare by their wrapping difference: a step across the
        // signed boundary is a rise, not a fall.
        {{0x7FFFFFF0, 0x80000000u, 0x10u}, {static_cast<std::int32_t>(0x80000010u), 0x80000020u, 0x30u}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        cStampTranslation clock;
        for (const auto& arrival : cases[c]) {
            clock.setEstimate(arrival.estimate);
            EXPECT_EQ(clock.estimate(), arrival.estimate);
            EXPECT_EQ(clock.toLocal(arrival.remote), arrival.local) << arrival.remote;
        }
    }
}

}  // namespace
}  // namespace host::p2p_detail
