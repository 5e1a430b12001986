#pragma once

#include <cstddef>
#include <cstdint>

namespace zemIO {

class cOutputStream;

// A source of bytes: a file, memory, an archive entry. Owned by whoever
// opened it, often through a shared pointer; used by one thread at a time.
// Reading past the end gives fewer bytes, never an error. A stream that
// cannot move answers -1 for positions and skips by reading.
class cInputStream {
public:
    virtual ~cInputStream() = default;

    // The bytes that can still be read.
    virtual std::uint64_t available() = 0;
    virtual void close() = 0;
    // Fills up to count bytes and returns how many; fewer only at the end
    // (0 there, and on a closed stream).
    virtual std::size_t read(unsigned char* bytes, std::size_t count) = 0;
    // The offset of the next byte to be read; -1 when the stream has none.
    virtual std::int64_t getPosition() { return -1; }
    // The new offset; -1 when the stream cannot move.
    virtual std::int64_t setPosition(std::int64_t) { return -1; }
    virtual bool canSeek() const { return false; }
    // Passes over up to count bytes, never beyond the end, and returns how
    // many it passed. A stream that can move moves; any other reads.
    virtual std::uint64_t skip(std::uint64_t count);

    // Reads count bytes and writes them to the output in pieces of at most
    // 16,384 bytes. Returns the bytes the output took: fewer when this
    // stream ends first or the output refuses some, and then it stops.
    std::uint64_t copyTo(cOutputStream& output, std::uint64_t count);
    // Copies every byte still to come the same way, until this stream ends
    // or the output refuses some. Never trusts available(): a stream may not
    // know how much is left.
    std::uint64_t copyAllTo(cOutputStream& output);
};

}  // namespace zemIO
