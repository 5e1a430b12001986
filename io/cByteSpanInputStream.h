#pragma once

#include "io/cInputStream.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zemIO {

// Reads bytes that someone else keeps, such as the data built into the
// executable, without copying them: the bytes must outlive the stream and
// must not change while it reads. Owned by its reader, used by one thread at
// a time.
class cByteSpanInputStream : public cInputStream {
public:
    explicit cByteSpanInputStream(std::span<const std::byte> bytes);

    // 0 once closed.
    std::uint64_t available() override;
    // Reading ends for good; a second close does nothing.
    void close() override;
    std::size_t read(unsigned char* bytes, std::size_t count) override;
    // -1 once closed.
    std::int64_t getPosition() override;
    // A position past the end is allowed: nothing is available there. -1, and
    // no move, for a negative position and once closed.
    std::int64_t setPosition(std::int64_t position) override;
    bool canSeek() const override { return true; }

private:
    std::span<const std::byte> mBytes;
    // May lie past the end of mBytes.
    std::uint64_t mPosition = 0;
    bool mClosed = false;
};

}  // namespace zemIO
