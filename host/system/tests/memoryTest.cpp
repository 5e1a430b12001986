#include "host/system/memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The advice must never change what the memory holds: arrays already filled
// and arrays too small or too short of a whole huge page for any advice at
// all, at odd starting addresses.
TEST(hostMemoryTest, KeepsTheContentsOfEveryArray) {
    struct sCase {
        std::size_t bytes;
        std::size_t offset;
    };
    for (const sCase& size : {sCase{0, 0}, sCase{1, 3}, sCase{4096, 0}, sCase{(std::size_t(1) << 21) + 17, 5},
                              sCase{std::size_t(6) << 20, 1}}) {
        SCOPED_TRACE(testing::Message() << size.bytes << " bytes at offset " << size.offset);
        std::vector<std::uint8_t> storage(size.bytes + size.offset + 1);
        std::uint8_t* start = storage.data() + size.offset;
        for (std::size_t i = 0; i < size.bytes; ++i) start[i] = static_cast<std::uint8_t>(i * 131 + (i >> 12));
        const std::vector<std::uint8_t> before(storage);
        host::preferHugePages(start, size.bytes);
        EXPECT_EQ(storage, before);
    }
}
