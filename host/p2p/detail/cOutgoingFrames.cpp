/*
 * Queues outgoing frames, each in its own buffer, and feeds them to TLS a record at a time. append
 * and takeAll fill the queue; next shows the untaken bytes of the first frame, and take marks them
 * taken and drops the frame once it is used up. encipher repeats that pair until the output BIO
 * holds enough. mCost moves with each step: untaken bytes plus one kFrameOverhead per queued
 * frame.
 */
#include "host/p2p/detail/cOutgoingFrames.h"

#include "host/p2p/detail/sPeerConnection.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace host::p2p_detail {

namespace {

// The most plaintext one SSL_write takes: one TLS record.
constexpr std::size_t kRecordSize = 16 * 1024;

}  // namespace

void cOutgoingFrames::append(std::uint8_t kind, std::span<const unsigned char> body) {
    std::vector<unsigned char> frame;
    frame.reserve(kFrameHeader + 1 + body.size());
    appendFrame(frame, kind, body);
    // A 10-byte body makes a 15-byte frame: 4 of length, 1 of kind, 10 of body.
    mCost += frame.size() + kFrameOverhead;
    mFrames.push_back(std::move(frame));
}

void cOutgoingFrames::takeAll(cOutgoingFrames& other) {
    if (other.mFrames.empty())
        return;
    // A frame partly taken stays first: only whole frames come after it.
    if (mFrames.empty()) {
        std::swap(mFrames, other.mFrames);
        std::swap(mFirstTaken, other.mFirstTaken);
    } else {
        std::move(other.mFrames.begin(), other.mFrames.end(), std::back_inserter(mFrames));
        other.mFrames.clear();
    }
    mCost += other.mCost;
    other.mCost = 0;
    other.mFirstTaken = 0;
}

void cOutgoingFrames::clear() {
    // Swapping with a temporary also gives back the deque's own memory, which its clear() need not
    // do.
    std::deque<std::vector<unsigned char>>().swap(mFrames);
    mFirstTaken = 0;
    mCost = 0;
}

std::span<const unsigned char> cOutgoingFrames::next(std::size_t most) const {
    if (mFrames.empty())
        return {};
    const std::vector<unsigned char>& first = mFrames.front();
    // The span points into the first frame, so it ends with the take that drops that frame.
    return std::span(first).subspan(mFirstTaken, std::min(most, first.size() - mFirstTaken));
}

void cOutgoingFrames::take(std::size_t bytes) {
    if (mFrames.empty())
        return;
    const std::size_t left = mFrames.front().size() - mFirstTaken;
    const std::size_t taken = std::min(bytes, left);
    mFirstTaken += taken;
    mCost -= taken;
    if (mFirstTaken < mFrames.front().size())
        return;
    mCost -= kFrameOverhead;
    mFrames.pop_front();
    mFirstTaken = 0;
}

bool cOutgoingFrames::encipher(ssl_st* ssl, bio_st* out, std::size_t ahead) {
    if (!SSL_is_init_finished(ssl))
        return true;
    while (!empty() && BIO_ctrl_pending(out) < ahead) {
        const std::span<const unsigned char> bytes = next(kRecordSize);
        if (SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) <= 0) {
            // OpenSSL's error queue belongs to the thread; an entry left there could mislead a
            // later SSL_get_error on another connection.
            ERR_clear_error();
            return false;
        }
        take(bytes.size());
    }
    return true;
}

}  // namespace host::p2p_detail
