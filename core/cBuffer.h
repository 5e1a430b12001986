#pragma once

#include "core/text/cString.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace zemCore {

namespace detail {
// The byte-buffer operations whose code lives in cBuffer.cpp.
std::uint32_t crc32OfBytes(const unsigned char* bytes, std::size_t count);
// The bytes of padded standard Base64 text; throws std::runtime_error
// naming the length, the padding or a character as what is wrong.
std::vector<unsigned char> decodeStandardBase64(const std::string& text);
}  // namespace detail

// A counted run of elements of a plain type T (bytes above all; also the
// UTF-16 units of the native window layer) that either owns its block or
// borrows memory that belongs to something else, such as a built-in
// resource. Borrowed memory must outlive the buffer, which never writes,
// frees or reallocates read-only borrowed memory. Shared between users by
// std::make_shared and shared_ptr; a buffer knows its own shared pointer.
// No lock: any number of threads may read, a thread that changes a buffer
// (resize, assign, writing through data) must be its only user.
template <typename T, typename Size = int>
class cBuffer : public std::enable_shared_from_this<cBuffer<T, Size>> {
    static_assert(std::is_trivially_copyable_v<T>, "a buffer's elements are moved as raw memory");

public:
    // Empty and owning: the block is obtained for size 0.
    cBuffer() { mConstData = mData = allocate(0); }

    // A buffer over borrowed memory shares that memory; an owning one is
    // copied into a block of the copy's own.
    cBuffer(const cBuffer& other) : std::enable_shared_from_this<cBuffer>(), mLength(other.mLength) {
        if (!other.mOwning) {
            mData = other.mData;
            mConstData = other.mConstData;
            mOwning = false;
            return;
        }
        mConstData = mData = allocate(mLength);
        std::memcpy(mData, other.mConstData, bytesOf(mLength));
    }

    // Borrows read-only memory of length elements: data() is then null.
    cBuffer(const T* memory, Size length) : mConstData(memory), mLength(length), mOwning(false) {}
    // Borrows writable memory of length elements.
    cBuffer(T* memory, Size length) : mData(memory), mConstData(memory), mLength(length), mOwning(false) {}

    // The UTF-8 form of text, with its terminating NUL byte when asked.
    cBuffer(const cString& text, bool withTerminator)
        requires std::same_as<T, unsigned char>
        : cBuffer() {
        const std::size_t utf8Length = static_cast<std::size_t>(text.utf8Length());
        if (!resize(static_cast<Size>(utf8Length + (withTerminator ? 1 : 0)))) throw std::bad_alloc();
        std::memcpy(mData, text.utf8(), utf8Length);
        if (withTerminator) mData[utf8Length] = 0;
    }

    // The bytes of standard Base64 text. A length that is not a multiple of
    // 4, a misplaced "=" or any character outside the alphabet (line breaks
    // and spaces included) throws std::runtime_error.
    explicit cBuffer(const std::string& base64)
        requires std::same_as<T, unsigned char>
        : cBuffer() {
        const std::vector<unsigned char> bytes = detail::decodeStandardBase64(base64);
        // A text too long for the length type cannot be held either.
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<Size>::max()) ||
            !resize(static_cast<Size>(bytes.size())))
            throw std::bad_alloc();
        if (!bytes.empty()) std::memcpy(mData, bytes.data(), bytes.size());
    }

    cBuffer& operator=(const cBuffer& other) { return assign(other); }

    virtual ~cBuffer() { release(); }

    // A new owning copy of the elements first to last. The range is clipped
    // to the buffer; nothing left gives an empty buffer.
    virtual std::unique_ptr<cBuffer> subBuffer(Size first, Size last) const {
        first = std::max(first, Size(0));
        last = std::min(last, static_cast<Size>(mLength - 1));
        const Size count = last >= first ? static_cast<Size>(last - first + 1) : Size(0);
        auto part = std::make_unique<cBuffer>();
        if (!part->resize(count)) throw std::bad_alloc();
        if (count > 0) std::memcpy(part->mData, mConstData + first, bytesOf(count));
        return part;
    }
    virtual std::unique_ptr<cBuffer> subBuffer(Size first) const { return subBuffer(first, mLength - 1); }

    virtual Size size() const { return mLength; }
    virtual Size length() const { return mLength; }

    // False for a buffer over borrowed memory, and when no block of the new
    // length can be obtained (the buffer then stays as it was). Otherwise
    // the contents are kept up to the smaller length; added elements are
    // not initialised.
    virtual bool resize(Size newLength) {
        if (!mOwning || newLength < 0) return false;
        T* block = static_cast<T*>(std::realloc(mData, std::max<std::size_t>(bytesOf(newLength), 1)));
        if (!block) return false;
        mConstData = mData = block;
        mLength = newLength;
        return true;
    }

    // Null for a buffer over read-only memory.
    virtual T* data() { return mData; }
    virtual const T* constData() const { return mConstData; }

    // Same length and the same bytes; false when either has nothing to read.
    virtual bool equalsBytes(const cBuffer& other) const {
        if (mLength != other.mLength || !mConstData || !other.mConstData) return false;
        return std::memcmp(mConstData, other.mConstData, bytesOf(mLength)) == 0;
    }

    // Borrowed memory is shared, not copied: this buffer then borrows it too.
    // An owning other is copied into a block of this buffer's own (borrowed
    // memory is never written). Throws std::bad_alloc when no block can be
    // obtained.
    virtual cBuffer& assign(const cBuffer& other) {
        if (&other == this) return *this;
        if (!other.mOwning) {
            release();
            mData = other.mData;
            mConstData = other.mConstData;
            mLength = other.mLength;
            mOwning = false;
            return *this;
        }
        if (!mOwning) {
            T* block = allocate(other.mLength);
            mConstData = mData = block;
            mLength = other.mLength;
            mOwning = true;
        } else if (mLength != other.mLength && !resize(other.mLength)) {
            throw std::bad_alloc();
        }
        const T* source = other.mData ? other.mData : other.mConstData;
        if (source) std::memcpy(mData, source, bytesOf(mLength));
        return *this;
    }

    // Same length and equal elements, read through other's at.
    virtual bool equals(const cBuffer& other) const {
        if (mLength != other.length()) return false;
        for (Size i = 0; i < mLength; ++i)
            if (other.at(i) != at(i)) return false;
        return true;
    }
    virtual bool notEquals(const cBuffer& other) const { return !equals(other); }

    // 0 outside the buffer.
    virtual T at(Size index) const {
        if (index < 0 || index >= mLength) return T(0);
        return mConstData[index];
    }

    // zlib's CRC-32 of the bytes; 0 for an empty buffer.
    std::uint32_t crc32() const
        requires std::same_as<T, unsigned char>
    {
        return detail::crc32OfBytes(mConstData, bytesOf(mLength));
    }

private:
    static std::size_t bytesOf(Size count) { return static_cast<std::size_t>(count) * sizeof(T); }

    // A block of the C heap for count elements; never null, even for 0.
    static T* allocate(Size count) {
        void* block = std::malloc(std::max<std::size_t>(bytesOf(count), 1));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void release() {
        if (mOwning) std::free(mData);
        mData = nullptr;
        mConstData = nullptr;
        mOwning = false;
    }

    T* mData = nullptr;
    const T* mConstData = nullptr;
    Size mLength = 0;
    bool mOwning = true;
};

// Standard Base64 (RFC 4648, section 4) of the buffer's bytes, padded with
// "=", without line breaks.
std::string encodeBase64(const cBuffer<unsigned char, int>& buffer);

}  // namespace zemCore
