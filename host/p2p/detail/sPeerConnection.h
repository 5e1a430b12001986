#pragma once

#include "host/p2p/cPeer.h"
#include "host/p2p/detail/cOutgoingFrames.h"
#include "host/p2p/detail/cStampTranslation.h"
#include "host/p2p/detail/cTlsContexts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct ssl_st;
struct bio_st;

namespace host {
namespace p2p_detail {

// The frames on the TLS stream: a 32-bit big-endian length of what follows,
// then a kind byte and the kind's fields (host/p2p/README.md).
enum FrameKind : std::uint8_t {
    kServerHello = 1,  // uint8 version, uint8 1 when the server has a key pair
    kClientHello = 2,  // uint8 version, uint32 client clock, the password's bytes
    kAccept = 3,       // uint32 address, uint16 port (network order, as the server sees the client), uint32 server clock
    kRefuse = 4,       // uint8 reason: 20 full, 24 wrong password
    kMessage = 5,      // the message's bytes
    kPing = 6,         // uint32 sender's clock
    kPong = 7,         // uint32 the ping's clock, uint32 answerer's clock
    kBye = 8,          // the sender closes
};

inline constexpr std::uint8_t kHandshakeVersion = 1;
inline constexpr std::size_t kFrameHeader = 4;
inline constexpr std::size_t kReadChunk = 64 * 1024;

inline void putUint32(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

inline std::uint32_t getUint32(const unsigned char* in) {
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

inline void appendFrame(std::vector<unsigned char>& out, std::uint8_t kind, std::span<const unsigned char> body) {
    putUint32(out, static_cast<std::uint32_t>(body.size() + 1));
    out.push_back(kind);
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace p2p_detail

// One connection of a peer, incoming or outgoing, from the first attempt to
// its end. Owned by the peer; its fields are the peer thread's except those
// marked as under the peer's lock.
struct cPeer::sConnection {
    enum class Stage {
        Waiting,           // outgoing: until the next attempt is due
        TcpConnecting,     // outgoing
        TlsHandshake,
        AwaitServerHello,  // outgoing
        AwaitAccept,       // outgoing
        AwaitClientHello,  // incoming
        Connected,
        Closing,           // our last frame is leaving; then the other end's close
    };

    bool incoming = false;
    sSystemAddress remote;
    Stage stage = Stage::Waiting;
    cClock::TimePoint stageStart{};
    cClock::TimePoint acceptedAt{};  // incoming: the TCP accept

    // Outgoing attempts.
    std::vector<unsigned char> password;
    std::optional<p2p_detail::PublicKey> pin;
    unsigned attemptsLeft = 0;
    cClock::Duration interval{};
    cClock::TimePoint nextAttempt{};
    std::uint32_t helloSentAt = 0;

    // The peer's thread alone.
    int fd = -1;
    ssl_st* ssl = nullptr;
    bio_st* cipherIn = nullptr;  // owned by ssl
    bio_st* cipherOut = nullptr;
    std::vector<unsigned char> plainIn;   // frames not yet whole
    p2p_detail::cOutgoingFrames plainOut;  // frames to encipher
    std::vector<unsigned char> socketOut;  // enciphered bytes the socket has not taken
    std::size_t socketOutStart = 0;
    bool writeShut = false;
    bool endOfStream = false;
    bool dead = false;
    cClock::TimePoint lastHeard{};
    cClock::TimePoint lastPing{};
    p2p_detail::cStampTranslation clock;

    // Under the peer's lock.
    p2p_detail::cOutgoingFrames queued;  // frames from send
    // What the thread holds of the way out (plainOut, the cipher BIO and
    // socketOut), as of its last look; with `queued`, the pending bytes.
    std::size_t pendingOut = 0;
    bool overflowed = false;  // past the pending bytes: to be lost
    bool acceptsSends = false;
    std::optional<CloseNotice> closeRequest;
    sSystemAddress external;  // outgoing: our address as the server saw it
};

}  // namespace host
