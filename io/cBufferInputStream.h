#pragma once

#include "io/cInputStream.h"

#include "core/cBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemIO {

// Reads the bytes of a buffer in memory from offset 0 on; it may move
// anywhere. Shares the buffer with whoever handed it over, who must not
// change it while the stream reads (the buffer's own rule). Used by one
// thread at a time.
class cBufferInputStream : public cInputStream {
public:
    // A null buffer reads as empty.
    explicit cBufferInputStream(std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> buffer);

    std::uint64_t available() override;
    // Lets go of the buffer: nothing more can be read.
    void close() override { mBuffer.reset(); }
    std::size_t read(unsigned char* bytes, std::size_t count) override;
    // -1 once closed.
    std::int64_t getPosition() override { return mBuffer ? mPosition : -1; }
    // Any offset from 0 on, also past the end, where nothing is available;
    // -1 for a negative one and once closed.
    std::int64_t setPosition(std::int64_t position) override;
    bool canSeek() const override { return true; }

private:
    std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> mBuffer;
    std::int64_t mPosition = 0;
};

}  // namespace zemIO
