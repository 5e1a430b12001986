#pragma once

#include "host/p2p/sSystemAddress.h"
#include "host/time/clock.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace host {

namespace p2p_detail {
class cTlsContexts;
}

// The first byte of a notice packet; the packet comes from the system it
// concerns. The protocol's own messages start at 135; 27 marks a message
// whose next four bytes are a time of the sender's clock.
enum class PeerMessage : std::uint8_t {
    RequiresPinnedKey = 10,       // the server has a key pair; this client pinned none
    ServerHasNoKeyPair = 11,      // this client pinned a key; the server has no key pair
    PinnedKeyMismatch = 12,       // the server's key is not the pinned one
    ConnectionAccepted = 16,      // at the client
    ConnectionAttemptFailed = 17, // every attempt refused or timed out
    NewIncomingConnection = 19,   // at the server
    NoFreeIncomingSlot = 20,      // at the client: the server is full
    DisconnectionNotice = 21,     // the other end closed with notice
    ConnectionLost = 22,          // the other end vanished, went silent or broke the framing
    InvalidPassword = 24,         // at the client
    Timestamp = 27,
    RemoteDisconnection = 31,     // values of the protocol; this layer sends none of them
    RemoteConnectionLost = 32,
    RemoteNewIncomingConnection = 33,
};

// Whether a first byte is one of the notices above: a peer's message that
// starts with one is refused, so that notices come only from this layer.
[[nodiscard]] bool isNoticeIdentifier(std::uint8_t id);

// What `connect` answers at once.
enum class ConnectResult : int {
    Started = 0,
    InvalidParameter = 1,
    CannotResolveHost = 2,
    AlreadyConnected = 3,
    AttemptInProgress = 4,
    SecurityInitializationFailed = 5,
};

enum class Recipients { Target, AllButTarget };
enum class CloseNotice { Send, None };

// One end of classroom connections: a server that clients connect to, or a
// client of one. Messages travel as length-prefixed frames on TLS 1.3 over
// TCP, every one reliable and those of one sender in order; a server with a
// key pair proves it with its certificate, and a client that pins the
// server's public key checks it before it sends anything. Any thread may
// send and close; one thread at a time receives; a thread of the peer's own
// serves the sockets, the handshakes, keepalive pings and time-outs on the
// given clock. host/p2p/README.md gives the frames and the handshake.
class cPeer {
public:
    static constexpr std::size_t kPublicKeySize = 64;   // P-256 point: X then Y, big-endian
    static constexpr std::size_t kPrivateKeySize = 32;  // P-256 scalar, big-endian
    static constexpr std::size_t kDefaultMaximumMessageSize = 16u << 20;
    // Until a connection is accepted its frames are the handshake's, and
    // the client hello's password is the longest of them.
    static constexpr std::size_t kHandshakeFrameLimit = 4096;
    // An incoming connection whose client hello has not been accepted this
    // long after its TCP accept is closed.
    static constexpr std::chrono::seconds kAuthenticationDeadline{10};
    static constexpr std::size_t kDefaultMaximumPendingBytes = 8u << 20;

    explicit cPeer(std::shared_ptr<const cClock> clock = std::make_shared<cSteadyClock>());
    // Shuts down without waiting for notices to leave.
    ~cPeer();
    cPeer(const cPeer&) = delete;
    cPeer& operator=(const cPeer&) = delete;

    // Binds one IPv4 socket at the port (0: any port) on the bind address
    // (dotted IPv4 text of at most 31 bytes; empty: every interface) and
    // starts the peer's thread. At most maxConnections systems at once,
    // incoming and outgoing together. False when the address is no such
    // text, the socket cannot be bound or the peer has started already.
    [[nodiscard]] bool startup(std::uint32_t maxConnections, std::uint16_t port, std::string_view bindAddress = {});

    // The server's key pair, presented to clients from now on. False, with
    // nothing changed, when the keys have the wrong sizes or are no pair.
    [[nodiscard]] bool initializeSecurity(std::span<const unsigned char> publicKey,
                                          std::span<const unsigned char> privateKey);
    // The password that clients must give; empty: none.
    void setIncomingPassword(std::span<const unsigned char> password);
    // How long a connection may stay silent before it is lost, for every
    // connection present and to come.
    void setTimeout(std::chrono::milliseconds timeout);
    // From the first count above 0 on, the socket listens; a peer that
    // never allows incoming connections never listens. False when it cannot.
    bool setMaximumIncomingConnections(std::uint32_t count);
    // The largest message a frame may carry, in both directions; a frame
    // announced larger ends its connection.
    void setMaximumMessageSize(std::size_t bytes);
    // The bytes a connection may hold on their way out (queued, enciphered,
    // not yet taken by the socket): a send that would take it above them
    // loses the connection (notice 22), unless nothing was pending.
    void setMaximumPendingBytes(std::size_t bytes);

    // Starts connecting to host:port. `serverPublicKey` empty: accept any
    // server key (and be refused by a server with a key pair); else the
    // 64-byte key the server must present. Attempts are `attempts` TCP
    // connections `interval` apart; the outcome arrives as a notice.
    [[nodiscard]] ConnectResult connect(std::string_view host, std::uint16_t port,
                                        std::span<const unsigned char> password,
                                        std::span<const unsigned char> serverPublicKey, unsigned attempts,
                                        std::chrono::milliseconds interval);

    // Queues one message to the target, to every connected system but the
    // target, or (unassigned target) to every connected system. False when
    // there is no such connected system or the message is empty or above
    // the maximum size. A chosen connection past its pending bytes is lost
    // instead; the others still get the message.
    bool send(std::span<const unsigned char> message, const sSystemAddress& target, Recipients recipients);

    // The next message or notice, or nothing when none is waiting; the
    // caller owns (and so releases) it.
    [[nodiscard]] std::unique_ptr<sPacket> receive();
    // Like receive, but waits up to `timeout` (real time) for one.
    [[nodiscard]] std::unique_ptr<sPacket> waitForPacket(std::chrono::milliseconds timeout);

    // Ends the connection with the target (unassigned: every connection);
    // with notice the other end gets 21 once the queued messages have left.
    void closeConnection(const sSystemAddress& target, CloseNotice notice);
    // Closes every connection with notice, waits up to `wait` (real time)
    // for the notices to leave, then stops the peer's thread. Final.
    void shutdown(std::chrono::milliseconds wait);

    // The address the socket is bound to; unassigned before startup.
    [[nodiscard]] sSystemAddress getBoundAddress() const;
    // This system's address as the server at `remote` sees it (unassigned:
    // the first connected system's); unassigned when unknown.
    [[nodiscard]] sSystemAddress getExternalAddress(const sSystemAddress& remote = kUnassignedSystemAddress) const;
    // The systems whose connection is accepted and not yet closed.
    [[nodiscard]] std::uint32_t getNumberOfConnections() const;
    // Milliseconds of the peer's clock, truncated to 32 bits.
    [[nodiscard]] std::uint32_t getTime() const;

private:
    struct sConnection;
    struct sWaker;

    void serve();
    void serveOnce();
    void freeConnection(sConnection& connection);
    void adoptRequests();
    [[nodiscard]] cClock::TimePoint runTimers();
    void startAttempt(sConnection& connection);
    void endAttempt(sConnection& connection);
    void acceptIncoming();
    void progress(sConnection& connection, short events);
    void readSocket(sConnection& connection);
    void driveTls(sConnection& connection);
    void readFrames(sConnection& connection);
    void handleFrame(sConnection& connection, std::uint8_t kind, std::span<const unsigned char> body);
    void handleServerHello(sConnection& connection, std::span<const unsigned char> body);
    void handleClientHello(sConnection& connection, std::span<const unsigned char> body);
    void handleAnswer(sConnection& connection, std::uint8_t kind, std::span<const unsigned char> body);
    void handleMessage(sConnection& connection, std::span<const unsigned char> body);
    void fault(sConnection& connection);
    void writeFrame(sConnection& connection, std::uint8_t kind, std::span<const unsigned char> body);
    void flushSocket(sConnection& connection);
    // Under the lock: what the thread holds of the connection's way out.
    void notePending(sConnection& connection);
    void markConnected(sConnection& connection);
    void beginClosing(sConnection& connection);
    // Ends the connection; the notice, if any, goes to the receiver.
    void finish(sConnection& connection, std::optional<PeerMessage> notice);
    void pushNotice(const sSystemAddress& from, PeerMessage notice);
    void wake();
    [[nodiscard]] std::uint32_t timeOf(cClock::TimePoint point) const;

    const std::shared_ptr<const cClock> mClock;
    std::shared_ptr<void> mClockWatch;

    // Guards everything below that other threads reach: the settings, the
    // requests, the connections' queues and states, the packets.
    mutable std::mutex mLock;
    std::condition_variable mPacketArrived;
    std::condition_variable mFlushed;
    std::deque<std::unique_ptr<sPacket>> mPackets;
    // Connections made by `connect`, for the peer's thread to take over.
    std::vector<std::unique_ptr<sConnection>> mRequests;
    // Changed only by the peer's thread, under the lock; that thread alone
    // also reads it without the lock.
    std::vector<std::unique_ptr<sConnection>> mConnections;
    std::unique_ptr<p2p_detail::cTlsContexts> mTls;
    std::vector<unsigned char> mPassword;
    std::chrono::milliseconds mTimeout{10000};
    std::uint32_t mMaximumConnections = 0;
    std::uint32_t mMaximumIncoming = 0;
    std::size_t mMaximumMessageSize = kDefaultMaximumMessageSize;
    std::size_t mMaximumPendingBytes = kDefaultMaximumPendingBytes;
    sSystemAddress mBoundAddress;
    bool mStarted = false;
    bool mStopping = false;
    bool mShuttingDown = false;

    int mListenSocket = -1;
    bool mListening = false;  // under the lock
    // Sends, closes and moves of the clock wake the thread; shared with the
    // clock's listener, which may run while the peer goes.
    std::shared_ptr<sWaker> mWaker;
    std::thread mThread;
};

}  // namespace host
