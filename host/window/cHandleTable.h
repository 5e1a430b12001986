#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace host {

// Where a handle keeps its two numbers: the slot index plus one (so no
// handle is 0) and the slot's generation. Every other bit is the tag the
// object was added with: 0, or a mark of the table's own that tells its
// handles from others' (and may carry a kind).
struct sHandleLayout {
    unsigned indexShift = 4;  // the low bits stay clear: no handle is near 0 or -1
    unsigned indexBits = 28;
    unsigned generationShift = 32;
    unsigned generationBits = 32;
};

// The objects behind one kind of handle. A slot used again gets the next
// generation, so the handle of a removed object, and every copy of it, finds
// nothing from then on; a slot whose generation would wrap is retired rather
// than name an object of long ago. Slots live in a deque: an object stays
// where it is while others come and go. Not thread-safe: the owner's lock
// guards it.
template <typename T>
class cHandleTable {
public:
    explicit cHandleTable(sHandleLayout layout = {})
        : mLayout(layout),
          mIndexMask(fieldMask(layout.indexBits) << layout.indexShift),
          mGenerationMask(fieldMask(layout.generationBits) << layout.generationShift) {
        assert((mIndexMask & mGenerationMask) == 0 && "the two numbers of a handle must not overlap");
    }

    // The handle of the new object, or 0 when every slot the layout can name
    // is taken. The tag must lie outside the layout's two numbers.
    std::uint64_t add(T value, std::uint64_t tag = 0) {
        assert((tag & (mIndexMask | mGenerationMask)) == 0 && "a tag outside the handle's numbers");
        std::size_t index = 0;
        if (!mFree.empty()) {
            index = mFree.back();
            mFree.pop_back();
        } else {
            index = mSlots.size();
            if (index + 1 > fieldMask(mLayout.indexBits)) return 0;
            mSlots.emplace_back();
        }
        sSlot& slot = mSlots[index];
        slot.value.emplace(std::move(value));
        ++mCount;
        return tag | (static_cast<std::uint64_t>(slot.generation) << mLayout.generationShift) |
               (static_cast<std::uint64_t>(index + 1) << mLayout.indexShift);
    }

    // Null for a handle of another tag, a removed object or no handle of ours.
    T* find(std::uint64_t handle, std::uint64_t tag = 0) {
        const auto index = indexOf(handle, tag);
        return index ? &*mSlots[*index].value : nullptr;
    }
    const T* find(std::uint64_t handle, std::uint64_t tag = 0) const {
        const auto index = indexOf(handle, tag);
        return index ? &*mSlots[*index].value : nullptr;
    }

    // The handle's bits outside its two numbers.
    std::uint64_t tagOf(std::uint64_t handle) const { return handle & ~(mIndexMask | mGenerationMask); }

    // Takes the object out, or nothing for a handle find() refuses.
    std::optional<T> remove(std::uint64_t handle, std::uint64_t tag = 0) {
        const auto index = indexOf(handle, tag);
        if (!index) return std::nullopt;
        sSlot& slot = mSlots[*index];
        std::optional<T> removed = std::move(slot.value);
        slot.value.reset();
        --mCount;
        if (slot.generation < fieldMask(mLayout.generationBits)) {
            ++slot.generation;
            mFree.push_back(*index);
        }
        return removed;
    }

    std::size_t size() const { return mCount; }

    // Every object, by slot.
    template <typename Visit>
    void forEach(Visit visit) {
        for (sSlot& slot : mSlots)
            if (slot.value) visit(*slot.value);
    }
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const sSlot& slot : mSlots)
            if (slot.value) visit(*slot.value);
    }

    template <typename Predicate>
    bool any(Predicate predicate) const {
        for (const sSlot& slot : mSlots)
            if (slot.value && predicate(*slot.value)) return true;
        return false;
    }

private:
    struct sSlot {
        std::uint32_t generation = 1;
        std::optional<T> value;
    };

    static constexpr std::uint64_t fieldMask(unsigned bits) {
        return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    }

    std::optional<std::size_t> indexOf(std::uint64_t handle, std::uint64_t tag) const {
        if (tagOf(handle) != tag) return std::nullopt;
        const std::uint64_t number = (handle & mIndexMask) >> mLayout.indexShift;
        if (number == 0 || number > mSlots.size()) return std::nullopt;
        const sSlot& slot = mSlots[number - 1];
        const std::uint64_t generation = (handle & mGenerationMask) >> mLayout.generationShift;
        if (!slot.value || slot.generation != generation) return std::nullopt;
        return static_cast<std::size_t>(number - 1);
    }

    sHandleLayout mLayout;
    std::uint64_t mIndexMask;
    std::uint64_t mGenerationMask;
    std::deque<sSlot> mSlots;
    std::vector<std::size_t> mFree;
    std::size_t mCount = 0;
};

}  // namespace host
