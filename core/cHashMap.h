#pragma once

#include "core/cArray.h"

#include <cassert>
#include <cstdint>

namespace ulkUtilities {

namespace detail {
// Throws zemCore::cExceptionBase "Invalid key.".
[[noreturn]] void throwInvalidKey();
}  // namespace detail

// A hash map of a fixed number of bins, chosen when it is made: a key's bin
// is its unsigned value (static_cast<std::uint32_t>(key); a class key gives
// one by an explicit conversion) modulo the bin count. A bin keeps its
// entries in an array that starts with room for 2 and doubles; an index
// keeps (bin, position) of every entry in insertion order.
//
// Keys and values must be default-constructible and copyable. Adding an
// entry may move the other entries of its bin, so a reference into the map
// lasts only until the next insert. No lock: the owner guards a shared map.
template <typename Key, typename Value>
class cHashMap {
public:
    explicit cHashMap(std::uint32_t binCount = 4096) {
        assert(binCount > 0 && "a key needs a bin");
        mBins.resize(binCount, true);
    }

    std::uint32_t binCount() const { return static_cast<std::uint32_t>(mBins.count()); }
    // The number of entries.
    std::uint64_t count() const { return mIndex.count(); }

    // The value of the first entry with the key, null when there is none.
    Value* find(const Key& key) {
        return const_cast<Value*>(static_cast<const cHashMap*>(this)->find(key));
    }
    const Value* find(const Key& key) const {
        const zemCore::cArray<sEntry>& bin = *mBins.elementAt(binOf(key));
        for (std::uint64_t i = 0; i < bin.count(); ++i)
            if (bin.elementAt(i)->key == key) return &bin.elementAt(i)->value;
        return nullptr;
    }

    // Adds an entry without looking for the key: when the key is present
    // already, find and at keep answering the first entry.
    Value& insert(const Key& key, const Value& value) {
        const std::uint32_t binIndex = binOf(key);
        zemCore::cArray<sEntry>& bin = *mBins.elementAt(binIndex);
        bin.reserve(2);
        bin.append(sEntry{key, value});
        mIndex.append(sIndexEntry{binIndex, bin.count() - 1});
        return bin.elementAt(bin.count() - 1)->value;
    }

    // The value of a present key; throws zemCore::cExceptionBase "Invalid
    // key." for a missing one.
    Value& at(const Key& key) {
        Value* value = find(key);
        if (!value) detail::throwInvalidKey();
        return *value;
    }
    const Value& at(const Key& key) const {
        const Value* value = find(key);
        if (!value) detail::throwInvalidKey();
        return *value;
    }

    // The entries in the order they were inserted, position below count().
    const Key& keyAt(std::uint64_t position) const { return entryAt(position).key; }
    Value& valueAt(std::uint64_t position) { return const_cast<sEntry&>(entryAt(position)).value; }
    const Value& valueAt(std::uint64_t position) const { return entryAt(position).value; }

    // Releases every entry; the bin count stays.
    void clear() {
        for (std::uint64_t i = 0; i < mBins.count(); ++i) mBins.elementAt(i)->clear();
        mIndex.clear();
    }

private:
    struct sEntry {
        Key key;
        Value value;
    };
    struct sIndexEntry {
        std::uint32_t bin;
        std::uint64_t position;
    };

    std::uint32_t binOf(const Key& key) const { return static_cast<std::uint32_t>(key) % binCount(); }

    const sEntry& entryAt(std::uint64_t position) const {
        const sIndexEntry& entry = mIndex.at(position);
        return *mBins.elementAt(entry.bin)->elementAt(entry.position);
    }

    zemCore::cArray<zemCore::cArray<sEntry>> mBins;
    zemCore::cArray<sIndexEntry> mIndex;
};

}  // namespace ulkUtilities
