#pragma once

#include "io/TextEncoding.h"
#include "io/cOutputStream.h"

#include <cstddef>
#include <cstdint>

namespace zemIO {

// An output stream that is told the text encoding of what it receives, so
// that it may convert on the way; the sink of a text output. Plain writes
// count as UTF-8. It cannot move. Used by one thread at a time.
class cEncodedOutputStream : public cOutputStream {
public:
    std::size_t write(const unsigned char* bytes, std::size_t count) override;
    std::int64_t getPosition() override { return -1; }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

    // The number of bytes written for the count handed over.
    virtual std::size_t writeEncoded(const unsigned char* bytes, std::size_t count, TextEncoding encoding) = 0;
};

}  // namespace zemIO
