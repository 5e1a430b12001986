#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace zemCore {

namespace detail {
// Throws cExceptionBase "Index outside of array bounds".
[[noreturn]] void throwIndexOutsideArrayBounds();
}  // namespace detail

// The interface of an array of T.
template <typename T>
class cArrayBase {
public:
    // Unchecked: the address of the element at index.
    virtual T* elementAt(std::uint64_t index) = 0;
    virtual const T* elementAt(std::uint64_t index) const = 0;
    virtual std::uint64_t capacity() const = 0;
    virtual void reserve(std::uint64_t count) = 0;
    virtual T* data() = 0;
    virtual const T* data() const = 0;
    virtual void detach() = 0;
    virtual void clear() = 0;
    virtual void resize(std::uint64_t count, bool exact) = 0;

protected:
    // Arrays are never deleted through this interface.
    ~cArrayBase() = default;
};

// The growable array of the core library: one block of the C heap that grows
// in powers of two up to 1,048,576 elements and in steps of 1,048,576 from
// there, or to exactly the size asked for. Shrinking never frees the block.
//
// The elements data()[0 .. count() - 1] always exist: resize default-
// initialises the elements it adds and destroys those it drops, so plain
// elements (numbers, vectors, pointers) cost nothing per element and start
// with indeterminate values, ready to be filled through data(). Elements of
// trivially copyable types move with the block as raw bytes; any other
// element is moved one by one into the new block when it grows.
//
// Elements must be default-constructible. No lock: the owner guards an array
// that several threads use. The reallocation that fails throws std::bad_alloc
// and leaves the array as it was.
template <typename T>
class cArray : public cArrayBase<T> {
public:
    cArray() = default;

    cArray(const cArray& other) { copyFrom(other); }

    cArray(cArray&& other) noexcept
        : mCount(std::exchange(other.mCount, 0)),
          mCapacity(std::exchange(other.mCapacity, 0)),
          mData(std::exchange(other.mData, nullptr)) {}

    // Releases this array's elements and storage, then holds copies of
    // other's elements in a block of exactly their count.
    cArray& operator=(const cArray& other) {
        if (&other == this) return *this;
        clear();
        copyFrom(other);
        return *this;
    }

    cArray& operator=(cArray&& other) noexcept {
        if (&other == this) return *this;
        clear();
        mCount = std::exchange(other.mCount, 0);
        mCapacity = std::exchange(other.mCapacity, 0);
        mData = std::exchange(other.mData, nullptr);
        return *this;
    }

    virtual ~cArray() { clear(); }

    T* elementAt(std::uint64_t index) override { return mData + index; }
    const T* elementAt(std::uint64_t index) const override { return mData + index; }

    std::uint64_t capacity() const override { return mCapacity; }

    // Room for exactly count elements when that is more than the capacity;
    // never shrinks.
    void reserve(std::uint64_t count) override {
        if (count > mCapacity) reallocate(count);
    }

    // Null while the array has no storage.
    T* data() override { return mData; }
    const T* data() const override { return mData; }

    // Forgets the storage without destroying the elements or freeing the
    // block: the caller has taken both over through data() (and frees the
    // block with std::free after destroying the elements), or the array was
    // empty.
    void detach() override {
        mData = nullptr;
        mCount = 0;
        mCapacity = 0;
    }

    // Destroys the elements, the last first (each is already outside the
    // count while it is destroyed), and frees the storage.
    void clear() override {
        if (!mData) return;
        while (mCount > 0) {
            --mCount;
            mData[mCount].~T();
        }
        std::free(mData);
        mData = nullptr;
        mCapacity = 0;
    }

    // Sets the count. Beyond the capacity the block grows to exactly count
    // elements when exact, else by the growth policy. Shrinking keeps the
    // block.
    void resize(std::uint64_t count, bool exact) override {
        if (count > mCapacity) reallocate(exact ? count : grownCapacity(count));
        while (mCount > count) {
            --mCount;
            mData[mCount].~T();
        }
        for (; mCount < count; ++mCount) ::new (static_cast<void*>(mData + mCount)) T;
    }

    std::uint64_t count() const { return mCount; }

    // Throws cExceptionBase "Index outside of array bounds" for an index at
    // or beyond the count.
    const T& at(std::uint64_t index) const {
        if (index >= mCount) detail::throwIndexOutsideArrayBounds();
        return *elementAt(index);
    }
    T& at(std::uint64_t index) {
        if (index >= mCount) detail::throwIndexOutsideArrayBounds();
        return *elementAt(index);
    }

    void append(const T& value) {
        if (mCount == mCapacity) {
            T copy(value);  // value may live in this array's block
            reallocate(grownCapacity(mCount + 1));
            ::new (static_cast<void*>(mData + mCount)) T(std::move(copy));
        } else {
            ::new (static_cast<void*>(mData + mCount)) T(value);
        }
        ++mCount;
    }

    // An index equal to the count appends; beyond it throws cExceptionBase
    // "Index outside of array bounds" and changes nothing.
    void insert(const T& value, std::uint64_t index) {
        if (index > mCount) detail::throwIndexOutsideArrayBounds();
        if (index == mCount) {
            append(value);
            return;
        }
        T copy(value);
        if (mCount == mCapacity) reallocate(grownCapacity(mCount + 1));
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(mData + index + 1), static_cast<const void*>(mData + index),
                         (mCount - index) * sizeof(T));
            ::new (static_cast<void*>(mData + index)) T(std::move(copy));
        } else {
            ::new (static_cast<void*>(mData + mCount)) T(std::move(mData[mCount - 1]));
            std::move_backward(mData + index, mData + mCount - 1, mData + mCount);
            mData[index] = std::move(copy);
        }
        ++mCount;
    }

    // Throws cExceptionBase "Index outside of array bounds" for an index at
    // or beyond the count and changes nothing.
    void removeAt(std::uint64_t index) {
        if (index >= mCount) detail::throwIndexOutsideArrayBounds();
        if constexpr (std::is_trivially_copyable_v<T>) {
            mData[index].~T();
            std::memmove(static_cast<void*>(mData + index), static_cast<const void*>(mData + index + 1),
                         (mCount - index - 1) * sizeof(T));
        } else {
            std::move(mData + index + 1, mData + mCount, mData + index);
            mData[mCount - 1].~T();
        }
        --mCount;
    }

private:
    static constexpr std::uint64_t GrowthStep = 1048576;

    // Powers of two up to GrowthStep, then whole multiples of it.
    static std::uint64_t grownCapacity(std::uint64_t count) {
        if (count >= GrowthStep) return (count + GrowthStep - 1) / GrowthStep * GrowthStep;
        std::uint64_t capacity = 1;
        while (capacity < count) capacity *= 2;
        return capacity;
    }

    void reallocate(std::uint64_t capacity) {
        if (capacity > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = static_cast<std::size_t>(capacity) * sizeof(T);
        if constexpr (std::is_trivially_copyable_v<T>) {
            void* block = std::realloc(mData, bytes);
            if (!block) throw std::bad_alloc();
            mData = static_cast<T*>(block);
        } else {
            T* block = static_cast<T*>(std::malloc(bytes));
            if (!block) throw std::bad_alloc();
            std::uint64_t moved = 0;
            try {
                for (; moved < mCount; ++moved)
                    ::new (static_cast<void*>(block + moved)) T(std::move_if_noexcept(mData[moved]));
            } catch (...) {
                while (moved > 0) block[--moved].~T();
                std::free(block);
                throw;
            }
            for (std::uint64_t i = mCount; i > 0; --i) mData[i - 1].~T();
            std::free(mData);
            mData = block;
        }
        mCapacity = capacity;
    }

    void copyFrom(const cArray& other) {
        if (other.mCount == 0) return;
        reallocate(other.mCount);
        for (; mCount < other.mCount; ++mCount) ::new (static_cast<void*>(mData + mCount)) T(other.mData[mCount]);
    }

    std::uint64_t mCount = 0;
    std::uint64_t mCapacity = 0;
    T* mData = nullptr;
};

}  // namespace zemCore
