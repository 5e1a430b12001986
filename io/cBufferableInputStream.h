#pragma once

#include "io/cInputStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemIO {

// An input stream that may read ahead into a buffer of its own, so that many
// small reads become few large ones. Without a buffer (as made) every
// operation goes straight to the raw operations that a concrete stream
// supplies. Bytes already read ahead are always served first, also after the
// buffer was made smaller or removed, so changing the size never loses any.
// Used by one thread at a time.
class cBufferableInputStream : public cInputStream {
public:
    std::uint64_t available() override;
    // A read at least as large as the buffer, once the read-ahead bytes are
    // used up, goes straight to the source.
    std::size_t read(unsigned char* bytes, std::size_t count) override;
    std::int64_t getPosition() override;
    // Drops the bytes read ahead.
    std::int64_t setPosition(std::int64_t position) override;
    std::uint64_t skip(std::uint64_t count) override;

    // 0 without a buffer.
    std::size_t getBufferSize() const { return mBufferSize; }
    // A non-zero size reads ahead that many bytes at a time, 0 stops reading
    // ahead.
    void setBufferSize(std::size_t size);

protected:
    virtual std::uint64_t rawAvailable() = 0;
    virtual std::size_t rawRead(unsigned char* bytes, std::size_t count) = 0;
    virtual std::int64_t rawGetPosition() = 0;
    virtual std::int64_t rawSetPosition(std::int64_t position) = 0;

    // For a stream that closes: the bytes read ahead can no longer be read.
    void dropReadAhead();

private:
    std::size_t pendingCount() const { return mEnd - mStart; }

    std::size_t mBufferSize = 0;
    std::vector<unsigned char> mBuffer;
    // The bytes read ahead and not yet handed out are mBuffer[mStart, mEnd).
    std::size_t mStart = 0;
    std::size_t mEnd = 0;
};

}  // namespace zemIO
