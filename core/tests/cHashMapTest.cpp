/*
 * Checks a hash map that spreads its keys over a fixed number of bins and can also be walked by
 * index in the order of insertion. The tests cover keys that share a bin, missing and repeated
 * keys, and the independence of copies. Shared pointers serve as values where the number of stored
 * copies has to be counted.
 */
#include "core/cHashMap.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using ulkUtilities::cHashMap;

namespace {

// Reads the keys by index from 0 to count() - 1, which gives insertion order and not bin order.
template <typename Key, typename Value>
std::vector<Key> keysInOrder(const cHashMap<Key, Value>& map) {
    std::vector<Key> keys;
    for (std::uint64_t i = 0; i < map.count(); ++i) keys.push_back(map.keyAt(i));
    return keys;
}

}  // namespace

TEST(cHashMapTest, FindsKeysThatShareABin) {
    cHashMap<std::uint32_t, float> map(8);
    EXPECT_EQ(map.binCount(), 8u);
    // 3, 11, 19 and 27 share bin 3; 4 has its own. Five entries in one bin
    // make its array grow twice.
    const std::uint32_t keys[] = {3, 11, 19, 4, 27, 35};
    for (std::uint32_t key : keys) map.insert(key, static_cast<float>(key) / 2);
    EXPECT_EQ(map.count(), 6u);
    for (std::uint32_t key : keys) {
        SCOPED_TRACE(key);
        ASSERT_NE(map.find(key), nullptr);
        EXPECT_EQ(*map.find(key), static_cast<float>(key) / 2);
        EXPECT_EQ(map.at(key), static_cast<float>(key) / 2);
    }
    EXPECT_EQ(map.find(43), nullptr);  // same bin, absent
    EXPECT_EQ(map.find(5), nullptr);   // empty bin
    EXPECT_EQ(keysInOrder(map), (std::vector<std::uint32_t>{3, 11, 19, 4, 27, 35}));
}

TEST(cHashMapTest, AtRefusesAMissingKey) {
    cHashMap<std::uint16_t, int> map;
    EXPECT_EQ(map.binCount(), 4096u);
    map.insert(7, 70);
    // at() returns a reference to the stored value, so the assignment is visible through
    // valueAt(0) as well.
    map.at(7) = 71;
    EXPECT_EQ(map.valueAt(0), 71);
    try {
        map.at(8);
        ADD_FAILURE() << "nothing thrown";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message.toStdString(), "Invalid key.");
    }
}

TEST(cHashMapTest, TheFirstEntryOfAKeyWins) {
    cHashMap<std::uint32_t, std::string> map(4);
    map.insert(1, "first");
    // The second insert neither replaces the first nor is refused: both entries are kept and
    // counted, and a lookup finds the older one.
    map.insert(1, "second");
    EXPECT_EQ(map.at(1), "first");
    EXPECT_EQ(map.count(), 2u);
}

TEST(cHashMapTest, CopiesAreIndependentAndClearReleasesValues) {
    cHashMap<std::uint32_t, std::shared_ptr<int>> map(16);
    const auto shared = std::make_shared<int>(5);
    for (std::uint32_t key = 0; key < 40; ++key) map.insert(key, shared);
    cHashMap<std::uint32_t, std::shared_ptr<int>> copy(map);
    // One reference held here, 40 in the map and 40 in its copy make 81.
    EXPECT_EQ(shared.use_count(), 81);
    copy.insert(100, nullptr);
    EXPECT_EQ(map.find(100), nullptr);
    EXPECT_EQ(keysInOrder(copy).size(), 41u);

    map.clear();
    EXPECT_EQ(map.count(), 0u);
    EXPECT_EQ(map.binCount(), 16u);
    // The map has released its 40, which leaves the local one and the copy's 40. The null stored
    // under key 100 adds nothing.
    EXPECT_EQ(shared.use_count(), 41);
    EXPECT_EQ(map.find(3), nullptr);
    map.insert(3, shared);  // usable again
    EXPECT_EQ(map.at(3), shared);

    map = copy;
    EXPECT_EQ(map.count(), 41u);
    // A stored null is still an entry: at() returns it here, whereas a missing key would throw.
    EXPECT_EQ(map.at(100), nullptr);
    EXPECT_EQ(keysInOrder(map), keysInOrder(copy));
}
