#pragma once

#include <cstddef>
#include <memory>

namespace zemIO {

// Inflates raw deflate data (no zlib or gzip wrapper around it: zlib's
// window bits -15) that arrives in pieces. Owned by the one stream that
// feeds it; used by one thread at a time.
class cZLibDecompressor {
public:
    cZLibDecompressor();
    cZLibDecompressor(const cZLibDecompressor&) = delete;
    cZLibDecompressor& operator=(const cZLibDecompressor&) = delete;
    ~cZLibDecompressor();

    // The next piece of deflate data; it must stay in place until
    // needsInput() says it is used up.
    void setInput(const unsigned char* bytes, std::size_t count);
    bool needsInput() const;
    // Inflates what the input allows into up to count bytes and answers how
    // many it wrote; 0 once finished or failed.
    std::size_t inflate(unsigned char* bytes, std::size_t count);
    // The bytes of the input given that inflating has not used: once
    // finished, what follows the deflate data.
    std::size_t getRemainingInput() const;
    // The data's last block has been inflated.
    bool isFinished() const { return mFinished; }
    // The data is not valid deflate data (or memory ran out); nothing more
    // comes.
    bool hasFailed() const { return mFailed; }
    // Forgets all input and starts over with new data.
    void reset();

private:
    struct sState;
    std::unique_ptr<sState> mState;
    bool mFinished = false;
    bool mFailed = false;
};

}  // namespace zemIO
