#pragma once

#include "io/cOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemIO {

// An output stream that may collect writes in a buffer of its own before
// handing them to the sink, so that many small writes become few large ones.
// Without a buffer (as made) every operation goes straight to the raw
// operations that a concrete stream supplies. Used by one thread at a time.
class cBufferableOutputStream : public cOutputStream {
public:
    // Hands the pending bytes on, empties the buffer and flushes the sink.
    // Throws cOutputStreamException when the sink refuses pending bytes
    // (they stay pending) or the sink's own flush fails.
    void flush() override;
    // With a buffer the bytes are taken into it and the count is the number
    // taken: a sink that later refuses them shows in the next flush, and the
    // refused bytes stay pending.
    std::size_t write(const unsigned char* bytes, std::size_t count) override;
    // Counts the pending bytes as written.
    std::int64_t getPosition() override;
    // Hands the pending bytes on first, so they land where they were meant to.
    std::int64_t setPosition(std::int64_t position) override;

    // 0 without a buffer.
    std::size_t getBufferSize() const { return mBufferSize; }
    // A non-zero size installs a buffer of that size, 0 removes it. Pending
    // bytes are handed on before the buffer changes.
    void setBufferSize(std::size_t size);

protected:
    virtual std::int64_t rawGetPosition() = 0;
    virtual std::int64_t rawSetPosition(std::int64_t position) = 0;
    virtual std::size_t rawWrite(const unsigned char* bytes, std::size_t count) = 0;
    virtual void rawFlush() = 0;

    // Hands the pending bytes to rawWrite; false when the sink refused some,
    // which then stay pending.
    bool drainBuffer();

private:
    std::size_t mBufferSize = 0;
    // Bytes taken but not yet handed on; never more than mBufferSize, except
    // for what a refusing sink left behind.
    std::vector<unsigned char> mPending;
};

}  // namespace zemIO
