#include "io/cZLibDecompressor.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zemIO {

struct cZLibDecompressor::sState {
    z_stream stream{};
    bool initialised = false;
    // The part of the input that zlib has not been given yet: avail_in holds
    // at most 4 GiB - 1 bytes at a time.
    const unsigned char* pending = nullptr;
    std::size_t pendingCount = 0;
};

cZLibDecompressor::cZLibDecompressor() : mState(std::make_unique<sState>()) {
    mState->initialised = inflateInit2(&mState->stream, -MAX_WBITS) == Z_OK;
    mFailed = !mState->initialised;
}

cZLibDecompressor::~cZLibDecompressor() {
    if (mState->initialised) inflateEnd(&mState->stream);
}

void cZLibDecompressor::setInput(const unsigned char* bytes, std::size_t count) {
    mState->pending = bytes;
    mState->pendingCount = bytes ? count : 0;
    mState->stream.avail_in = 0;
}

bool cZLibDecompressor::needsInput() const {
    return mState->stream.avail_in == 0 && mState->pendingCount == 0;
}

std::size_t cZLibDecompressor::inflate(unsigned char* bytes, std::size_t count) {
    if (mFinished || mFailed || !bytes || count == 0) return 0;
    z_stream& stream = mState->stream;
    std::size_t written = 0;
    while (written < count && !mFinished) {
        if (stream.avail_in == 0) {
            if (mState->pendingCount == 0) break;
            const auto piece = static_cast<uInt>(std::min<std::size_t>(mState->pendingCount, std::numeric_limits<uInt>::max()));
            // zlib does not write through next_in; its declaration predates const.
            stream.next_in = const_cast<Bytef*>(mState->pending);
            stream.avail_in = piece;
            mState->pending += piece;
            mState->pendingCount -= piece;
        }
        const auto room = static_cast<uInt>(std::min<std::size_t>(count - written, std::numeric_limits<uInt>::max()));
        const uInt inputBefore = stream.avail_in;
        stream.next_out = bytes + written;
        stream.avail_out = room;
        const int result = ::inflate(&stream, Z_NO_FLUSH);
        written += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            mFinished = true;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            mFailed = true;
        } else if (stream.avail_out == room && stream.avail_in == inputBefore) {
            // No progress with input and room at hand: zlib promises this
            // never happens, and looping on it would never end.
            mFailed = stream.avail_in != 0;
            if (mFailed || mState->pendingCount == 0) break;
        }
        if (mFailed) break;
    }
    return written;
}

std::size_t cZLibDecompressor::getRemainingInput() const {
    return mState->stream.avail_in + mState->pendingCount;
}

void cZLibDecompressor::reset() {
    setInput(nullptr, 0);
    mFinished = false;
    if (mState->initialised) mFailed = inflateReset(&mState->stream) != Z_OK;
}

}  // namespace zemIO
