#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

struct ssl_st;
struct bio_st;

namespace host::p2p_detail {

// Frames on their way to the cipher, each in a buffer of its own: queueing
// one never moves those before it (one growing buffer is reallocated to
// about twice its size and copied, holding both for a moment), and each
// buffer goes as soon as it has been enciphered. Its cost counts the
// buffers and their bookkeeping, not only the frames' bytes, so that many
// small frames are charged what they hold.
class cOutgoingFrames {
public:
    // The bookkeeping of one frame: its buffer's handle in the queue and the
    // allocator's header of the buffer.
    static constexpr std::size_t kFrameOverhead = sizeof(std::vector<unsigned char>) + 16;

    // The frame of the kind and body (host/p2p/README.md), at the end.
    void append(std::uint8_t kind, std::span<const unsigned char> body);
    // Moves every frame of `other` to the end; `other` is left empty.
    void takeAll(cOutgoingFrames& other);
    void clear();

    [[nodiscard]] bool empty() const { return mFrames.empty(); }
    // The bytes not yet taken and the frames' overhead.
    [[nodiscard]] std::size_t cost() const { return mCost; }
    // At most `most` of the next bytes not yet taken.
    [[nodiscard]] std::span<const unsigned char> next(std::size_t most) const;
    // Takes that many of the next bytes (at most what next gave).
    void take(std::size_t bytes);
    // Enciphers frames into the session's output BIO, a record at a time,
    // while the BIO holds less than `ahead` bytes; nothing before the
    // session's handshake has ended. Enciphered all at once, a slow
    // reader's backlog would pile up in the BIO's one buffer, which grows
    // by copying into a larger one (both held meanwhile); as frames, each
    // buffer goes once its bytes are enciphered. False when the cipher
    // fails.
    [[nodiscard]] bool encipher(ssl_st* ssl, bio_st* out, std::size_t ahead);

private:
    std::deque<std::vector<unsigned char>> mFrames;
    // The bytes of the first frame already taken.
    std::size_t mFirstTaken = 0;
    std::size_t mCost = 0;
};

}  // namespace host::p2p_detail
