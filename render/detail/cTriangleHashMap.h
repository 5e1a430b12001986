#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ulkGeometry {

// Maps a key of Dimension + 1 unsigned values (a triangle's corners, or one
// vertex's coordinate, normal and texture-coordinate indices) to a value,
// in 65,536 bins addressed by a scaled sum of the key and kept sorted, so a
// lookup is a binary search in a small bin. Local to one build; one thread.
template <typename Value, int Dimension>
class cSimplexHashMap {
public:
    static constexpr int KeySize = Dimension + 1;
    static constexpr std::uint32_t BinCount = 65536;
    using Key = std::array<std::uint32_t, KeySize>;

    // How a key is normalised before use.
    enum KeyMode : int { Unordered = 0, Ordered = 1, Oriented = 2 };

    // Sized for about bound key values in all (bound / 3 keys).
    explicit cSimplexHashMap(std::uint32_t bound)
        : expectedCount(bound / 3), scale(65535.0f / (3.0f * static_cast<float>(expectedCount))), mBins(BinCount) {
        const std::uint32_t perBin = expectedCount / BinCount;
        if (perBin >= 8)
            for (auto& bin : mBins) bin.reserve(perBin);
    }

    // Whether the key is present, with its bin and its record's position
    // (or where it would go).
    bool find(const Key& key, std::uint32_t& bin, std::uint32_t& position) const {
        const Key k = normalised(key);
        bin = binOf(k);
        const auto& records = mBins[bin];
        const auto it = std::lower_bound(records.begin(), records.end(), k,
                                         [](const sRecord& record, const Key& probe) { return record.key < probe; });
        position = static_cast<std::uint32_t>(it - records.begin());
        return it != records.end() && it->key == k;
    }

    // Keeps the bin sorted; a present key keeps its value unless duplicates
    // are allowed.
    void insert(std::uint32_t bin, const Key& key, const Value& value) {
        const Key k = normalised(key);
        auto& records = mBins[bin];
        const auto it = std::lower_bound(records.begin(), records.end(), k,
                                         [](const sRecord& record, const Key& probe) { return record.key < probe; });
        if (!allowDuplicates && it != records.end() && it->key == k) return;
        records.insert(it, sRecord{k, value});
        ++count;
    }

    const Value& valueAt(std::uint32_t bin, std::uint32_t position) const { return mBins[bin][position].value; }

    std::uint32_t count = 0;
    std::uint32_t expectedCount;
    float scale;
    int keyMode = Unordered;
    bool allowDuplicates = true;

private:
    struct sRecord {
        Key key;
        Value value;
    };

    Key normalised(Key key) const {
        if (keyMode == Unordered) {
            std::sort(key.begin(), key.end());
        } else if (keyMode == Oriented) {
            int smallest = 0;
            for (int i = 1; i < KeySize; ++i)
                if (key[i] <= key[smallest]) smallest = i;
            std::rotate(key.begin(), key.begin() + smallest, key.end());
        }
        return key;
    }

    std::uint32_t binOf(const Key& key) const {
        float sum = static_cast<float>(key[0]) * scale;
        for (int i = 1; i < KeySize; ++i) sum = sum + static_cast<float>(key[i]) * scale;
        // An empty map's scale is infinite; anything beyond 64 bits goes to bin 0.
        if (!(sum >= 0.0f && sum < 1.8e19f)) return 0;
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum) & 0xFFFFu);
    }

    std::vector<std::vector<sRecord>> mBins;
};

// The map of the de-indexing build: keys as given, each stored once.
template <typename Value>
class cTriangleHashMap : public cSimplexHashMap<Value, 2> {
public:
    explicit cTriangleHashMap(std::uint32_t bound) : cSimplexHashMap<Value, 2>(bound) {
        this->keyMode = cSimplexHashMap<Value, 2>::Ordered;
        this->allowDuplicates = false;
    }
};

}  // namespace ulkGeometry
