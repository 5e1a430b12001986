#include "net/detail/cBodyCollector.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using zemNetworking::detail::cBodyCollector;

std::vector<unsigned char> bytesOf(const zemNetworking::cByteBuffer& buffer) {
    return std::vector<unsigned char>(buffer.constData(), buffer.constData() + buffer.length());
}

TEST(cBodyCollectorTest, AcceptsUpToTheLimitAndNothingPastIt) {
    struct sCase {
        const char* name;
        int limit;
        std::vector<int> pieces;  // lengths, in the order they arrive
        int kept;                 // bytes of the body taken
        bool overLimit;
    };
    const sCase cases[] = {
        {"nothing with no room", 0, {0}, 0, false},
        {"one byte with no room", 0, {1}, 0, true},
        {"exactly the limit in pieces", 10, {3, 3, 4}, 10, false},
        {"one byte past the limit", 10, {3, 3, 5}, 6, true},
        {"nothing after a refused piece", 10, {8, 3, 1}, 8, true},
        {"a piece larger than the limit", 10, {11}, 0, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cBodyCollector collector(c.limit);
        std::vector<unsigned char> sent;
        bool refused = false;
        for (const int length : c.pieces) {
            std::vector<unsigned char> piece(static_cast<std::size_t>(length));
            std::iota(piece.begin(), piece.end(), static_cast<unsigned char>(sent.size()));
            // Once refused, the transfer ends: nothing further arrives.
            if (refused)
                break;
            refused = !collector.append(piece);
            if (!refused)
                sent.insert(sent.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(collector.isOverLimit(), c.overLimit);
        const auto body = collector.take();
        EXPECT_EQ(body->length(), c.kept);
        EXPECT_EQ(bytesOf(*body), sent);
    }
}

TEST(cBodyCollectorTest, KeepsEveryByteWhileGrowingAndStartsAgainAfterTake) {
    cBodyCollector collector(cBodyCollector::kLargestLimit);
    std::vector<unsigned char> sent;
    // Pieces of uneven lengths, as the transfer library hands them over,
    // crossing many growth steps.
    for (int i = 0; i < 400; ++i) {
        std::vector<unsigned char> piece(static_cast<std::size_t>(1 + (i * 37) % 997), static_cast<unsigned char>(i));
        ASSERT_TRUE(collector.append(piece));
        sent.insert(sent.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(bytesOf(*collector.take()), sent);
    EXPECT_EQ(collector.take()->length(), 0);
    ASSERT_TRUE(collector.append(std::vector<unsigned char>{7}));
    EXPECT_EQ(bytesOf(*collector.take()), std::vector<unsigned char>{7});
}

}  // namespace
