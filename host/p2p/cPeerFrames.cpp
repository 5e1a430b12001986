/*
 * Turns the decrypted bytes of a TLS connection into frames and acts on each one according to the
 * connection's stage. readFrames cuts the frames out of plainIn and handleFrame passes them on. A
 * client answers the server hello with its own hello and waits for the verdict; a server judges
 * that hello and accepts or refuses. Both sides then mark the connection connected and queue a
 * notice, after which messages go to the receiver's packet queue. Pongs keep refining the estimate
 * of the other clock that the handshake started. What other threads share is touched under mLock.
 */
#include "host/p2p/cPeer.h"

#include "host/p2p/detail/cTlsContexts.h"
#include "host/p2p/detail/sPeerConnection.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cstring>

// The frames of a connection: the handshake's hellos and answer, messages,
// pings and goodbyes (host/p2p/README.md). All on the peer's thread.
namespace host {

using namespace p2p_detail;

void cPeer::readFrames(sConnection& connection) {
    std::array<unsigned char, kReadChunk> chunk;
    for (;;) {
        const int got = SSL_read(connection.ssl, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) {
            const int error = SSL_get_error(connection.ssl, got);
            // OpenSSL's error queue belongs to the thread, and SSL_get_error consults it. An entry
            // left here could make a later call on another connection look failed, so it is
            // emptied, but only after this error was read.
            ERR_clear_error();
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                // A close of TLS or a broken record: nothing more will come.
                connection.endOfStream = true;
            }
            break;
        }
        connection.lastHeard = mClock->now();
        if (connection.stage == sConnection::Stage::Closing)
            continue;  // what comes after our last frame is of no use
        connection.plainIn.insert(connection.plainIn.end(), chunk.begin(), chunk.begin() + got);

        std::size_t messageMaximum = 0;
        {
            // Copied out rather than held: handlers called below lock mLock themselves, and a
            // std::mutex locked twice by one thread would deadlock.
            std::lock_guard lock(mLock);
            messageMaximum = mMaximumMessageSize;
        }
        // Offset of the first byte not yet consumed. Whole frames only advance it, and their bytes
        // are erased together after the loop.
        std::size_t at = 0;
        const std::vector<unsigned char>& in = connection.plainIn;
        while (!connection.dead && connection.stage != sConnection::Stage::Closing && in.size() - at >= kFrameHeader) {
            // The length counts the kind byte plus the body, so a ping with its 4-byte body
            // announces 5. During the handshake 4097 still passes and 4098 is a fault. The limit
            // is chosen anew for each frame because the frame before it may have completed the
            // handshake.
            const std::uint32_t length = getUint32(in.data() + at);
            // Judged on the announcement alone, before a byte of the body is
            // kept: a hostile length must not make us hold that much. Before
            // the acceptance only the handshake's small frames may come.
            const std::size_t maximum =
                connection.stage == sConnection::Stage::Connected ? messageMaximum : kHandshakeFrameLimit;
            if (length == 0 || length - 1 > maximum) {
                fault(connection);
                return;
            }
            // An incomplete frame stays in plainIn until a later read brings the rest.
            if (in.size() - at - kFrameHeader < length)
                break;
            const unsigned char* body = in.data() + at + kFrameHeader;
            at += kFrameHeader + length;
            // The body points into plainIn, so it is valid only during this call and handlers copy
            // what they keep.
            handleFrame(connection, body[0], std::span(body + 1, length - 1));
            // A refused or failed attempt has let go of its buffers.
            if (connection.dead || !connection.ssl)
                return;
        }
        connection.plainIn.erase(connection.plainIn.begin(), connection.plainIn.begin() + static_cast<std::ptrdiff_t>(
                                                                                               std::min(at, in.size())));
    }
}

void cPeer::handleFrame(sConnection& connection, std::uint8_t kind, std::span<const unsigned char> body) {
    using Stage = sConnection::Stage;
    // Each stage admits only its own kinds of frame. A case that handles its frame returns; a
    // wrong kind, a wrong size or an empty message falls through to the fault at the end.
    switch (connection.stage) {
    case Stage::AwaitServerHello:
        if (kind == kServerHello)
            return handleServerHello(connection, body);
        break;
    case Stage::AwaitClientHello:
        if (kind == kClientHello)
            return handleClientHello(connection, body);
        break;
    case Stage::AwaitAccept:
        if (kind == kAccept || kind == kRefuse)
            return handleAnswer(connection, kind, body);
        break;
    case Stage::Connected:
        switch (kind) {
        case kMessage:
            if (!body.empty())
                return handleMessage(connection, body);
            break;
        case kPing:
            if (body.size() == 4) {
                // The pong is the sender's four bytes echoed unread, then our own time: the 8
                // bytes that the pong case expects.
                std::vector<unsigned char> pong(body.begin(), body.end());
                putUint32(pong, getTime());
                writeFrame(connection, kPong, pong);
                return;
            }
            break;
        case kPong:
            if (body.size() == 8) {
                const std::uint32_t now = getTime();
                // The estimate is the other clock minus ours, taking half the round trip as the
                // way back. Sent at 1000, answered at 5030 on the other clock, received at 1060:
                // the trip is 60 and the sample 5030 + 30 - 1060 = 4000. Unsigned arithmetic keeps
                // this right when a clock wraps.
                const std::uint32_t roundTrip = now - getUint32(body.data());
                const auto sample = static_cast<std::int32_t>(getUint32(body.data() + 4) + roundTrip / 2 - now);
                // Smoothed: one slow answer moves the estimate by a quarter.
                const auto estimate = static_cast<std::uint32_t>(connection.clock.estimate());
                // Signed, so that a lower sample pulls the estimate down. From 4000, a sample of
                // 4100 gives 4025; a difference below 4 divides to zero and changes nothing.
                const auto change = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample) - estimate);
                connection.clock.setEstimate(
                    static_cast<std::int32_t>(estimate + static_cast<std::uint32_t>(change / 4)));
                return;
            }
            break;
        case kBye:
            finish(connection, PeerMessage::DisconnectionNotice);
            return;
        default:
            break;
        }
        break;
    default:
        break;
    }
    fault(connection);
}

void cPeer::handleServerHello(sConnection& connection, std::span<const unsigned char> body) {
    if (body.size() != 2 || body[0] != kHandshakeVersion || body[1] > 1)
        return fault(connection);
    const bool serverHasKeyPair = body[1] == 1;
    // Nothing of ours, the password least, leaves before the server is
    // known to be the one pinned.
    if (connection.pin) {
        if (!serverHasKeyPair)
            return finish(connection, PeerMessage::ServerHasNoKeyPair);
        // The key is taken from the TLS session, not from the hello, whose flag is merely the
        // server's claim.
        const auto presented = p2p_detail::cTlsContexts::serverPublicKey(connection.ssl);
        if (!presented || *presented != *connection.pin)
            return finish(connection, PeerMessage::PinnedKeyMismatch);
    } else if (serverHasKeyPair) {
        return finish(connection, PeerMessage::RequiresPinnedKey);
    }
    // Version, four bytes of our time, then the password to the end of the frame;
    // handleClientHello finds the password at offset 5. The time is also kept, so that
    // handleAnswer can measure the round trip.
    std::vector<unsigned char> hello{kHandshakeVersion};
    connection.helloSentAt = getTime();
    putUint32(hello, connection.helloSentAt);
    hello.insert(hello.end(), connection.password.begin(), connection.password.end());
    writeFrame(connection, kClientHello, hello);
    // This buffer holds a copy of the password, wiped before its memory is freed.
    OPENSSL_cleanse(hello.data(), hello.size());
    connection.stage = sConnection::Stage::AwaitAccept;
    connection.stageStart = mClock->now();
}

void cPeer::handleClientHello(sConnection& connection, std::span<const unsigned char> body) {
    if (body.size() < 5 || body[0] != kHandshakeVersion)
        return fault(connection);
    const std::uint32_t now = getTime();
    const std::uint32_t clientTime = getUint32(body.data() + 1);
    std::optional<PeerMessage> refusal;
    {
        std::lock_guard lock(mLock);
        const auto accepted = [&](bool incomingOnly) {
            return static_cast<std::uint32_t>(std::count_if(mConnections.begin(), mConnections.end(), [&](const auto& c) {
                return c->acceptsSends && (!incomingOnly || c->incoming);
            }));
        };
        // Incoming connections are held against their own limit, and all together against the
        // total. Slots are checked before the password, so a full server reports being full even
        // when the password is wrong.
        if (accepted(true) >= mMaximumIncoming || accepted(false) >= mMaximumConnections)
            refusal = PeerMessage::NoFreeIncomingSlot;
        else if (const auto given = body.subspan(5);
                 given.size() != mPassword.size() || CRYPTO_memcmp(given.data(), mPassword.data(), given.size()) != 0)
            refusal = PeerMessage::InvalidPassword;
    }
    if (refusal) {
        const std::array<unsigned char, 1> reason{static_cast<unsigned char>(*refusal)};
        writeFrame(connection, kRefuse, reason);
        beginClosing(connection);
        return;
    }
    std::vector<unsigned char> accept;
    accept.resize(6);
    // Address and port travel as they lie in memory, and handleAnswer copies them back the same
    // way. With the time they make the 10 bytes it requires.
    std::memcpy(accept.data(), &connection.remote.binaryAddress, 4);
    std::memcpy(accept.data() + 4, &connection.remote.port, 2);
    putUint32(accept, now);
    // Written before the connection is marked connected: a client still awaiting its answer treats
    // a message frame as a fault.
    writeFrame(connection, kAccept, accept);
    // Without the one-way time, off by at most the trip; the pings refine it.
    connection.clock.setEstimate(static_cast<std::int32_t>(clientTime - now));
    markConnected(connection);
    pushNotice(connection.remote, PeerMessage::NewIncomingConnection);
}

void cPeer::handleAnswer(sConnection& connection, std::uint8_t kind, std::span<const unsigned char> body) {
    if (kind == kRefuse) {
        // A refusal must be one byte naming one of these two reasons; anything else is a fault and
        // not passed on as a notice.
        if (body.size() == 1 && body[0] == static_cast<unsigned char>(PeerMessage::NoFreeIncomingSlot))
            return finish(connection, PeerMessage::NoFreeIncomingSlot);
        if (body.size() == 1 && body[0] == static_cast<unsigned char>(PeerMessage::InvalidPassword))
            return finish(connection, PeerMessage::InvalidPassword);
        return fault(connection);
    }
    if (body.size() != 10)
        return fault(connection);
    sSystemAddress external;
    std::memcpy(&external.binaryAddress, body.data(), 4);
    std::memcpy(&external.port, body.data() + 4, 2);
    const std::uint32_t now = getTime();
    // The same reckoning as for a pong, with the hello as the ping. Sent at 1000, server time
    // 7040, received at 1080: 7040 + 40 - 1080 = 6000.
    const std::uint32_t roundTrip = now - connection.helloSentAt;
    connection.clock.setEstimate(static_cast<std::int32_t>(getUint32(body.data() + 6) + roundTrip / 2 - now));
    {
        // getExternalAddress may be called from other threads.
        std::lock_guard lock(mLock);
        connection.external = external;
    }
    OPENSSL_cleanse(connection.password.data(), connection.password.size());
    markConnected(connection);
    pushNotice(connection.remote, PeerMessage::ConnectionAccepted);
}

// Relies on handleFrame having turned away empty bodies, as the first byte is read unchecked.
void cPeer::handleMessage(sConnection& connection, std::span<const unsigned char> body) {
    // Refused: a notice is this layer's word about a connection, never a
    // peer's, and the connection goes on.
    if (isNoticeIdentifier(body[0]))
        return;
    auto packet = std::make_unique<sPacket>();
    packet->systemAddress = connection.remote;
    packet->data.assign(body.begin(), body.end());
    // The identifier and four bytes of time make 5; a shorter message with this identifier is
    // delivered unchanged.
    if (packet->data.size() >= 5 && packet->data[0] == static_cast<unsigned char>(PeerMessage::Timestamp)) {
        // Into our clock, so that times of machines whose clocks differ
        // compare, each sender's in their order (cStampTranslation).
        std::vector<unsigned char> stamp;
        putUint32(stamp, connection.clock.toLocal(getUint32(packet->data.data() + 1)));
        std::copy(stamp.begin(), stamp.end(), packet->data.begin() + 1);
    }
    std::lock_guard lock(mLock);
    mPackets.push_back(std::move(packet));
    mPacketArrived.notify_one();
}

}  // namespace host
