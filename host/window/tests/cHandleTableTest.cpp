/*
 * Checks that a handle finds its object only while that object is in the table and the matching
 * tag is given. The tests add and remove entries until slots are reused or run out, then ask with
 * old or altered handles. Slot, generation and tag share one 64-bit number, so single bit fields
 * are changed or masked to show which part decides.
 */
#include "host/window/cHandleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using host::cHandleTable;
using host::sHandleLayout;

// Bit 62 lies above the 28 generation bits of the first test, which fill bits 32 to 59, so the tag
// cannot alter a generation.
constexpr std::uint64_t kTableTag = std::uint64_t{1} << 62;

TEST(cHandleTableTest, OnlyTheLiveHandleWithItsTagFindsTheObject) {
    cHandleTable<std::string> table(sHandleLayout{.generationBits = 28});
    const std::uint64_t removed = table.add("removed", kTableTag);
    ASSERT_TRUE(table.remove(removed, kTableTag));
    const std::uint64_t live = table.add("live", kTableTag);
    ASSERT_NE(live, 0u);
    EXPECT_EQ(live & 0xF, 0u) << "no handle near 0 or -1";
    EXPECT_EQ(table.tagOf(live), kTableTag);
    ASSERT_NE(table.find(live, kTableTag), nullptr);
    EXPECT_EQ(*table.find(live, kTableTag), "live");

    const struct {
        const char* what;
        std::uint64_t handle;
        std::uint64_t tag;
    } refused[] = {
        {"no handle", 0, 0},
        {"the removed object's, its slot used again", removed, kTableTag},
        {"without its tag", live & ~kTableTag, kTableTag},
        {"asked with another tag", live, 0},
        {"a low bit set", live | 1, kTableTag},
        {"a slot never used", live + (std::uint64_t{1} << 4), kTableTag},
        {"the next generation", live + (std::uint64_t{1} << 32), kTableTag},
    };
    // remove must refuse whatever find refuses: if one of these handles got through, the live
    // entry would go and the size below would be 0.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table.find(c.handle, c.tag), nullptr);
        EXPECT_FALSE(table.remove(c.handle, c.tag));
    }
    EXPECT_EQ(table.size(), 1u);
}

TEST(cHandleTableTest, ASlotWhoseGenerationWouldWrapIsRetired) {
    // Two bits: generations 1, 2 and 3, then the slot is used no more.
    cHandleTable<int> table(sHandleLayout{.generationBits = 2});
    std::vector<std::uint64_t> earlier;
    for (int use = 0; use < 3; ++use) {
        earlier.push_back(table.add(use));
        ASSERT_TRUE(table.remove(earlier.back()));
    }
    // The mask keeps the slot's bits and drops the generation, which starts at bit 32.
    EXPECT_EQ(earlier[0] & 0xFFFFFFF0u, earlier[2] & 0xFFFFFFF0u) << "one slot for the three";
    const std::uint64_t next = table.add(3);
    EXPECT_NE(next & 0xFFFFFFF0u, earlier[0] & 0xFFFFFFF0u) << "a new slot";
    for (const std::uint64_t handle : earlier) EXPECT_EQ(table.find(handle), nullptr);
}

TEST(cHandleTableTest, AddAnswersZeroWhileEverySlotTheLayoutNamesIsTaken) {
    // Two bits of index: slots 1 to 3.
    cHandleTable<int> table(sHandleLayout{.indexBits = 2});
    std::uint64_t first = 0;
    for (int value = 0; value < 3; ++value) {
        const std::uint64_t handle = table.add(value);
        ASSERT_NE(handle, 0u);
        if (value == 0) first = handle;
    }
    // Index 0 is not given out, so two bits hold three entries. A full table answers 0 and keeps
    // its entries; one remove makes room again.
    EXPECT_EQ(table.add(3), 0u);
    EXPECT_EQ(table.size(), 3u);
    ASSERT_TRUE(table.remove(first));
    const std::uint64_t again = table.add(4);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(*table.find(again), 4);
    int sum = 0;
    // Had the refused 3 been stored, the sum would be 10.
    table.forEach([&](int value) { sum += value; });
    EXPECT_EQ(sum, 1 + 2 + 4);
}

}  // namespace
