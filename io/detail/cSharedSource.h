#pragma once

#include "io/cBufferableInputStream.h"
#include "io/cInputStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zemIO::detail {

// offset + size lies within length, without overflow.
inline bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t length) {
    return offset <= length && size <= length - offset;
}

// One stream of an archive from which any number of readers, on any
// threads, take bytes at offsets of their own; each positioned read holds
// the lock for its move and its read. Offsets count from the stream's
// first byte. Once handed over the stream belongs to the source: nobody
// else may read or move it.
class cSharedSource {
public:
    // A stream that cannot move is read whole into memory first (at most
    // 2,147,483,647 bytes; the rest is lost). Null for a null stream.
    static std::shared_ptr<cSharedSource> make(std::shared_ptr<cInputStream> stream);

    explicit cSharedSource(std::shared_ptr<cInputStream> stream);
    cSharedSource(const cSharedSource&) = delete;
    cSharedSource& operator=(const cSharedSource&) = delete;

    // The bytes the stream held from its first byte when it was handed over.
    std::uint64_t length() const { return mLength; }
    // Fills up to count bytes from the offset on and answers how many;
    // fewer only at the end or when the stream fails.
    std::size_t readAt(std::uint64_t offset, unsigned char* bytes, std::size_t count);

private:
    std::mutex mMutex;
    const std::shared_ptr<cInputStream> mStream;
    std::uint64_t mLength = 0;
    // Where the stream stands, so that reading on needs no move; -1 unknown.
    std::int64_t mNext = -1;
};

// The bytes [offset, offset + length) of a shared source as a stream of
// their own, which may move within them. The range was checked against the
// source's length by whoever made it. Used by one thread at a time; any
// number of them may read one source at once.
class cSourceSliceInputStream : public cBufferableInputStream {
public:
    cSourceSliceInputStream(std::shared_ptr<cSharedSource> source, std::uint64_t offset, std::uint64_t length);

    // Lets go of the source.
    void close() override;
    bool canSeek() const override { return true; }

protected:
    std::uint64_t rawAvailable() override;
    std::size_t rawRead(unsigned char* bytes, std::size_t count) override;
    std::int64_t rawGetPosition() override;
    // Any offset from 0 on, also past the end.
    std::int64_t rawSetPosition(std::int64_t position) override;

private:
    std::shared_ptr<cSharedSource> mSource;
    const std::uint64_t mOffset;
    const std::uint64_t mLength;
    std::uint64_t mPosition = 0;
};

}  // namespace zemIO::detail
