#pragma once

#include <cstddef>
#include <cstdint>

namespace zemIO {

// A sink of bytes: a file, a memory buffer or an adapter in front of one.
// Owned by whoever made it, mostly through a shared pointer so that wrappers
// can keep it alive. Used by one thread at a time. Failures are results
// (short counts, -1 positions) unless a stream says otherwise.
class cOutputStream {
public:
    virtual ~cOutputStream() = default;

    virtual void close() = 0;
    // Hands on whatever the stream still holds.
    virtual void flush() = 0;
    // The number of bytes taken; fewer than count when the sink refused some.
    virtual std::size_t write(const unsigned char* bytes, std::size_t count) = 0;
    // The byte offset of the next write; -1 when the stream has none.
    virtual std::int64_t getPosition() = 0;
    // The new offset; -1 when the stream cannot move.
    virtual std::int64_t setPosition(std::int64_t position) = 0;
    virtual bool canSeek() const = 0;
};

}  // namespace zemIO
