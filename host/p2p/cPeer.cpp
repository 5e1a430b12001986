/*
 * Carries framed messages over TCP and TLS for many connections, all served by one thread. Public
 * calls leave requests, frames and close wishes under mLock and wake the thread, which takes them
 * over, runs the timers and polls the sockets. Incoming bytes pass from the socket through
 * cipherIn to readFrames(); outgoing frames pass from queued to plainOut, cipherOut and socketOut.
 * Notices reach the caller as packets in mPackets. The thread alone touches sockets and TLS states
 * while it runs, and an ended connection is marked dead first and erased at the end of the round.
 */
#include "host/p2p/cPeer.h"

#include "host/p2p/detail/cTlsContexts.h"
#include "host/p2p/detail/sPeerConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

using namespace std::chrono_literals;
using TimePoint = cClock::TimePoint;
using namespace p2p_detail;

constexpr auto kPingInterval = 1s;
// A wait of the thread is cut at this, so that a clock that moves without
// telling (none does) could delay the thread's timers by no more than this.
constexpr auto kLongestWait = 1000ms;
// A connection's socket is read this much at a time, so that one fast
// sender neither holds the thread nor piles up enciphered bytes.
constexpr std::size_t kReadBurst = 4 * kReadChunk;
// A buffer of the way out that grew past this gives its memory back once
// empty: one large message must not leave its size held for good.
constexpr std::size_t kKeptCapacity = 4 * kReadChunk;

// Swapping with an empty vector gives the memory back, which clear() would not do. The content
// goes with it, so the buffer must have been emptied before.
void release(std::vector<unsigned char>& buffer) {
    if (buffer.capacity() > kKeptCapacity)
        std::vector<unsigned char>().swap(buffer);
}

// Both fields stay in network byte order, so startAttempt() can copy them into a sockaddr_in
// unchanged.
sSystemAddress addressOf(const sockaddr_in& address) { return {address.sin_addr.s_addr, address.sin_port}; }

void setNoDelay(int fd) {
    // Messages are small and each is awaited: do not hold them for coalescing.
    const int one = 1;
    (void)setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

// The identifier is a raw byte and may match no enumerator; such a value takes the default and
// counts as no notice.
bool isNoticeIdentifier(std::uint8_t id) {
    switch (static_cast<PeerMessage>(id)) {
    case PeerMessage::RequiresPinnedKey:
    case PeerMessage::ServerHasNoKeyPair:
    case PeerMessage::PinnedKeyMismatch:
    case PeerMessage::ConnectionAccepted:
    case PeerMessage::ConnectionAttemptFailed:
    case PeerMessage::NewIncomingConnection:
    case PeerMessage::NoFreeIncomingSlot:
    case PeerMessage::DisconnectionNotice:
    case PeerMessage::ConnectionLost:
    case PeerMessage::InvalidPassword:
    case PeerMessage::RemoteDisconnection:
    case PeerMessage::RemoteConnectionLost:
    case PeerMessage::RemoteNewIncomingConnection:
        return true;
    default:
        return false;
    }
}

// Lets other threads interrupt the poll of the serving thread. It is held by shared_ptr so that
// the clock's callback can test whether it still exists. A failed eventfd leaves fd negative, and
// startup() then refuses to run.
struct cPeer::sWaker {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ~sWaker() {
        if (fd >= 0)
            ::close(fd);
    }
    // Adds to a counter that keeps the descriptor readable until drain(). A wake sent before the
    // poll begins is therefore not lost, and several in a row cost one round. The result can be
    // ignored: a counter too full to add to is readable already.
    void wake() const {
        const std::uint64_t one = 1;
        (void)!::write(fd, &one, sizeof one);
    }
    // One read sets the counter back to zero, however many wakes it held. The descriptor does not
    // block, so a drain with nothing to read returns at once.
    void drain() const {
        std::uint64_t count = 0;
        (void)!::read(fd, &count, sizeof count);
    }
};

cPeer::cPeer(std::shared_ptr<const cClock> clock) : mClock(std::move(clock)), mWaker(std::make_shared<sWaker>()) {
    mTls = std::make_unique<p2p_detail::cTlsContexts>();
    // The callback holds neither the peer nor a lasting reference to the waker, so a clock that
    // outlives this object calls into nothing that is gone. A wake makes runTimers() look at the
    // moved clock.
    std::weak_ptr<sWaker> waker = mWaker;
    mClockWatch = mClock->watchMoves([waker] {
        if (auto alive = waker.lock())
            alive->wake();
    });
}

cPeer::~cPeer() {
    // Joins the thread before the members it uses go away. With a wait of zero, frames not yet
    // sent may be dropped; call shutdown() with a longer wait first to let them leave.
    shutdown(0ms);
    mClockWatch.reset();
    // A plain fill of memory about to be freed may be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(mPassword.data(), mPassword.size());
}

// Nothing is stored until the socket is bound, so a failed call can be repeated. After a success
// mStarted stays set, even through shutdown(), and a second call returns false.
bool cPeer::startup(std::uint32_t maxConnections, std::uint16_t port, std::string_view bindAddress) {
    std::lock_guard lock(mLock);
    if (mStarted || mWaker->fd < 0 || bindAddress.size() > 31)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Takes a numeric IPv4 address, not a host name. The copy into a string is there for the
    // terminating null that inet_pton needs.
    if (!bindAddress.empty() && inet_pton(AF_INET, std::string(bindAddress).c_str(), &address.sin_addr) != 1)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t length = sizeof address;
    // Bound for its address; it listens once incoming connections are allowed.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (mMaximumIncoming > 0 && ::listen(fd, 128) != 0) ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    mListenSocket = fd;
    mListening = mMaximumIncoming > 0;
    // For port 0 the system picks a free port, and getsockname has replaced the 0 in address with
    // it.
    mBoundAddress = addressOf(address);
    mMaximumConnections = maxConnections;
    mStarted = true;
    // Started last and with mLock held: serve() begins by taking the lock, so it sees all the
    // fields set above.
    mThread = std::thread([this] { serve(); });
    return true;
}

bool cPeer::initializeSecurity(std::span<const unsigned char> publicKey, std::span<const unsigned char> privateKey) {
    std::lock_guard lock(mLock);
    return mTls->setKeyPair(publicKey, privateKey);
}

void cPeer::setIncomingPassword(std::span<const unsigned char> password) {
    std::lock_guard lock(mLock);
    // Wiped before the assignment, which may move to a larger block and free the old one with the
    // former password still in it.
    OPENSSL_cleanse(mPassword.data(), mPassword.size());
    mPassword.assign(password.begin(), password.end());
}

void cPeer::setTimeout(std::chrono::milliseconds timeout) {
    {
        std::lock_guard lock(mLock);
        mTimeout = timeout;
    }
    // A poll already under way was given a wait based on the old time-out; the wake makes the
    // thread work out its deadlines again.
    wake();
}

bool cPeer::setMaximumIncomingConnections(std::uint32_t count) {
    {
        std::lock_guard lock(mLock);
        mMaximumIncoming = count;
        // Before startup() there is no socket and the count is just kept; startup() then does the
        // listening. A count of 0 does not stop a socket that listens already, but
        // acceptIncoming() then closes what arrives.
        if (count == 0 || mListening || mListenSocket < 0)
            return true;
        if (::listen(mListenSocket, 128) != 0)
            return false;
        mListening = true;
    }
    // The present poll was set up without the listening socket, so the thread must begin a new
    // round to watch it.
    wake();
    return true;
}

void cPeer::setMaximumMessageSize(std::size_t bytes) {
    std::lock_guard lock(mLock);
    mMaximumMessageSize = bytes;
}

void cPeer::setMaximumPendingBytes(std::size_t bytes) {
    std::lock_guard lock(mLock);
    mMaximumPendingBytes = bytes;
}

// Checks the arguments and leaves a request; the attempts themselves run on the thread. Started
// therefore means no more than that the request was taken. If all attempts fail, a
// ConnectionAttemptFailed notice follows.
ConnectResult cPeer::connect(std::string_view host, std::uint16_t port, std::span<const unsigned char> password,
                             std::span<const unsigned char> serverPublicKey, unsigned attempts,
                             std::chrono::milliseconds interval) {
    if (host.empty() || port == 0 || attempts == 0 || interval.count() < 0)
        return ConnectResult::InvalidParameter;
    {
        std::lock_guard lock(mLock);
        if (!mStarted || mShuttingDown)
            return ConnectResult::InvalidParameter;
    }
    if (!serverPublicKey.empty() && !p2p_detail::cTlsContexts::isValidPublicKey(serverPublicKey))
        return ConnectResult::SecurityInitializationFailed;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The lookup can block for long, so it runs without mLock; otherwise send(), receive() and the
    // thread would stand still with it. The first address found is the one used. No service is
    // given, so the port is filled in afterwards.
    if (getaddrinfo(std::string(host).c_str(), nullptr, &hints, &found) != 0 || !found)
        return ConnectResult::CannotResolveHost;
    sockaddr_in resolved = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    resolved.sin_port = htons(port);
    const sSystemAddress remote = addressOf(resolved);

    std::lock_guard lock(mLock);
    // An incoming connection from the same address does not count as a duplicate. An outgoing one
    // counts until it is erased, so one that is still closing gives AttemptInProgress.
    const auto same = [&](const std::unique_ptr<sConnection>& c) { return !c->incoming && c->remote == remote; };
    for (const auto& connection : mConnections)
        if (same(connection))
            return connection->acceptsSends ? ConnectResult::AlreadyConnected : ConnectResult::AttemptInProgress;
    if (std::any_of(mRequests.begin(), mRequests.end(), same))
        return ConnectResult::AttemptInProgress;
    auto connection = std::make_unique<sConnection>();
    connection->remote = remote;
    connection->password.assign(password.begin(), password.end());
    if (!serverPublicKey.empty()) {
        connection->pin.emplace();
        // Copies pin->size() bytes whatever the length of the span, so the key check further up
        // must stay ahead of this.
        std::copy_n(serverPublicKey.begin(), connection->pin->size(), connection->pin->begin());
    }
    connection->attemptsLeft = attempts;
    connection->interval = interval;
    // Due at once: the next runTimers() makes the first attempt.
    connection->nextAttempt = mClock->now();
    mRequests.push_back(std::move(connection));
    wake();
    return ConnectResult::Started;
}

// Queues the message on each chosen connection and returns true if at least one took it. True says
// nothing about delivery. Connections still in their handshake or closing are passed over.
bool cPeer::send(std::span<const unsigned char> message, const sSystemAddress& target, Recipients recipients) {
    std::lock_guard lock(mLock);
    if (message.empty() || message.size() > mMaximumMessageSize)
        return false;
    bool any = false;
    bool overflow = false;
    const std::size_t frame = kFrameHeader + 1 + message.size();
    for (const auto& connection : mConnections) {
        if (!connection->acceptsSends)
            continue;
        const bool isTarget = connection->remote == target;
        // An unassigned target chooses every connection, whatever recipients says. Otherwise it is
        // the target alone or all but the target.
        const bool chosen = target.isUnassigned() || (recipients == Recipients::Target ? isTarget : !isTarget);
        if (!chosen)
            continue;
        // A reader that does not keep up must not make us hold without
        // bound what everyone sends it; a lone large message still goes.
        const std::size_t pending = connection->queued.cost() + connection->pendingOut;
        // With a limit of 1000 and 800 bytes pending, a frame of 300 overflows the connection;
        // with nothing pending, a frame of 5000 is queued.
        if (pending > 0 && pending + frame > mMaximumPendingBytes) {
            // The flag is all that is set here, because the socket and TLS state belong to the
            // thread. adoptRequests() ends the connection and reports it lost. Clearing
            // acceptsSends makes later sends skip it in the meantime.
            connection->overflowed = true;
            connection->acceptsSends = false;
            overflow = true;
            continue;
        }
        connection->queued.append(kMessage, message);
        any = true;
    }
    if (any || overflow)
        mWaker->wake();
    return any;
}

// Returns at once, with null if there is no packet. Packets come out in the order they were
// pushed, and the caller owns what it gets.
std::unique_ptr<sPacket> cPeer::receive() {
    std::lock_guard lock(mLock);
    if (mPackets.empty())
        return nullptr;
    auto packet = std::move(mPackets.front());
    mPackets.pop_front();
    return packet;
}

std::unique_ptr<sPacket> cPeer::waitForPacket(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mLock);
    // The predicate is tested before the first wait, so a packet that came earlier is returned
    // without delay, and a spurious wake-up does not end the wait.
    if (!mPacketArrived.wait_for(lock, timeout, [this] { return !mPackets.empty(); }))
        return nullptr;
    auto packet = std::move(mPackets.front());
    mPackets.pop_front();
    return packet;
}

// Leaves the closing to the thread but stops sends at once. Messages queued before the call are
// still taken over ahead of the closing frame when the notice is to be sent. An unassigned target
// closes all connections.
void cPeer::closeConnection(const sSystemAddress& target, CloseNotice notice) {
    std::lock_guard lock(mLock);
    for (const auto& connection : mConnections)
        if (target.isUnassigned() || connection->remote == target) {
            connection->closeRequest = notice;
            connection->acceptsSends = false;
        }
    // These have no socket yet, so they can be dropped on the spot. No notice is pushed for them.
    std::erase_if(mRequests, [&](const auto& c) { return target.isUnassigned() || c->remote == target; });
    mWaker->wake();
}

// Runs in two phases. First the connections are asked to close and get up to the given wait to
// flush; then the thread is stopped and whatever is left is freed. A second call, or one before
// startup(), returns at once.
void cPeer::shutdown(std::chrono::milliseconds wait) {
    std::unique_lock lock(mLock);
    if (!mStarted || mStopping)
        return;
    mShuttingDown = true;
    mRequests.clear();
    for (const auto& connection : mConnections) {
        // A close already asked for keeps its own choice of notice.
        if (!connection->closeRequest)
            connection->closeRequest = CloseNotice::Send;
        connection->acceptsSends = false;
    }
    mWaker->wake();
    // The wait lets go of mLock, which the thread needs to make progress. serveOnce() signals when
    // the last connection is erased; with none open the wait ends at once.
    mFlushed.wait_for(lock, wait, [this] { return mConnections.empty(); });
    mStopping = true;
    // serve() takes mLock to read mStopping, so joining with the lock held would deadlock.
    lock.unlock();
    mWaker->wake();
    mThread.join();
    for (const auto& connection : mConnections)
        freeConnection(*connection);
    // The thread is gone, but callers on other threads may still walk mConnections under the lock.
    lock.lock();
    mConnections.clear();
    ::close(mListenSocket);
    mListenSocket = -1;
}

sSystemAddress cPeer::getBoundAddress() const {
    std::lock_guard lock(mLock);
    return mBoundAddress;
}

// An unassigned remote gives the external address of the first connection that accepts sends. The
// result is unassigned if none matches.
sSystemAddress cPeer::getExternalAddress(const sSystemAddress& remote) const {
    std::lock_guard lock(mLock);
    for (const auto& connection : mConnections)
        if (connection->acceptsSends && (remote.isUnassigned() || connection->remote == remote))
            return connection->external;
    return kUnassignedSystemAddress;
}

std::uint32_t cPeer::getNumberOfConnections() const {
    std::lock_guard lock(mLock);
    return static_cast<std::uint32_t>(
        std::count_if(mConnections.begin(), mConnections.end(), [](const auto& c) { return c->acceptsSends; }));
}

std::uint32_t cPeer::getTime() const { return timeOf(mClock->now()); }

// The count wraps after 2^32 ms, about 49.7 days, so compare two times by unsigned subtraction:
// from 4294967290 to 5 is 11 ms.
std::uint32_t cPeer::timeOf(TimePoint point) const {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count());
}

void cPeer::wake() { mWaker->wake(); }

// Takes mLock itself, so a caller must have let it go, as finish() does. The packet is built
// beforehand to keep the locked part short, and its data is the identifier alone.
void cPeer::pushNotice(const sSystemAddress& from, PeerMessage notice) {
    auto packet = std::make_unique<sPacket>();
    packet->systemAddress = from;
    packet->data.push_back(static_cast<unsigned char>(notice));
    packet->notice = true;
    std::lock_guard lock(mLock);
    mPackets.push_back(std::move(packet));
    mPacketArrived.notify_one();
}

// The thread's loop: take over requests, run the timers, wait for the
// sockets or a wake, serve them. Nothing escapes it: a failure of one
// connection ends that connection.
void cPeer::serve() {
    for (;;) {
        {
            std::lock_guard lock(mLock);
            if (mStopping)
                return;
        }
        serveOnce();
    }
}

// One round of the loop. Requests and timers come before the descriptors are gathered, because
// they open and close sockets and change the stages that decide what to poll for.
void cPeer::serveOnce() {
    adoptRequests();
    const TimePoint deadline = runTimers();

    std::vector<pollfd> descriptors;
    // The waker is at index 0, the listener at 1 and connection i at i + 2. A descriptor of -1 is
    // ignored by poll, so the unused ones can keep their places and the indices stay in step.
    descriptors.push_back({mWaker->fd, POLLIN, 0});
    bool listening = false;
    {
        std::lock_guard lock(mLock);
        listening = mListening && !mShuttingDown;
    }
    descriptors.push_back({listening ? mListenSocket : -1, POLLIN, 0});
    // acceptIncoming() appends to mConnections later in this round. The newcomers have no
    // descriptor yet, so the serving loop must stop at this count.
    const std::size_t watched = mConnections.size();
    for (const auto& connection : mConnections) {
        short events = POLLIN;
        // Writability is asked for just when it is awaited. A connected socket is writable most of
        // the time, and polling for it with nothing to send would make the loop spin.
        if (connection->stage == sConnection::Stage::TcpConnecting ||
            connection->socketOutStart < connection->socketOut.size())
            events = static_cast<short>(events | POLLOUT);
        descriptors.push_back({connection->dead || connection->fd < 0 ? -1 : connection->fd, events, 0});
    }
    const TimePoint now = mClock->now();
    // Rounded up, since poll takes whole milliseconds: with 0.3 ms to go, rounding down would poll
    // with 0 again and again until the timer is due. An hour away becomes kLongestWait.
    const auto wait = deadline <= now ? 0ms
                      : deadline == TimePoint::max() || deadline - now >= kLongestWait
                          ? kLongestWait
                          : std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (::poll(descriptors.data(), descriptors.size(), static_cast<int>(wait.count())) < 0 && errno != EINTR)
        return;

    // Drained before the next adoptRequests(). Callers post their work before they wake, so work
    // that comes after this point leaves a wake for the next poll.
    if (descriptors[0].revents)
        mWaker->drain();
    if (descriptors[1].revents & POLLIN)
        acceptIncoming();
    for (std::size_t i = 0; i < watched; ++i)
        if (descriptors[i + 2].revents && !mConnections[i]->dead)
            progress(*mConnections[i], descriptors[i + 2].revents);

    // This is the one place where the thread erases connections, so pointers and references to
    // them hold for the whole round. pendingOut is brought up to date under the same lock because
    // send() reads it.
    std::lock_guard lock(mLock);
    for (const auto& connection : mConnections)
        notePending(*connection);
    const bool removed = std::erase_if(mConnections, [](const auto& c) { return c->dead; }) > 0;
    // Wakes shutdown(), which waits for the connections to be gone.
    if (removed && mShuttingDown && mConnections.empty())
        mFlushed.notify_all();
}

// Takes over what callers left. The lock is held just to collect it; the closing comes after,
// since finish() and beginClosing() take mLock themselves.
void cPeer::adoptRequests() {
    std::vector<std::pair<sConnection*, CloseNotice>> closes;
    std::vector<sConnection*> overflowed;
    {
        std::lock_guard lock(mLock);
        for (auto& request : mRequests)
            mConnections.push_back(std::move(request));
        mRequests.clear();
        for (const auto& connection : mConnections) {
            // An overflow goes before a close request: the queued messages are dropped and the
            // connection is reported lost.
            if (connection->overflowed) {
                overflowed.push_back(connection.get());
                connection->overflowed = false;
                connection->closeRequest.reset();
                connection->queued.clear();
                continue;
            }
            if (connection->closeRequest) {
                closes.emplace_back(connection.get(), *connection->closeRequest);
                connection->closeRequest.reset();
            }
            // Added before takeAll() empties the queue. Otherwise send() would see the load vanish
            // until notePending() runs at the end of the round, and let too much in.
            connection->pendingOut += connection->queued.cost();
            connection->plainOut.takeAll(connection->queued);
        }
    }
    for (sConnection* connection : overflowed)
        if (!connection->dead)
            finish(*connection, PeerMessage::ConnectionLost);
    for (auto [connection, notice] : closes) {
        if (connection->dead || connection->stage == sConnection::Stage::Closing)
            continue;
        // The closing frame goes behind the messages taken over above. A connection that is not
        // yet connected, or whose close is to be silent, is cut without notice to the caller.
        if (notice == CloseNotice::Send && connection->stage == sConnection::Stage::Connected) {
            writeFrame(*connection, kBye, {});
            beginClosing(*connection);
        } else {
            finish(*connection, std::nullopt);
        }
    }
    // New frames on an idle socket raise no poll event, so they are pushed out here. During the
    // handshake they wait; driveTls() sends them once it is done.
    for (const auto& connection : mConnections)
        if (!connection->dead && !connection->plainOut.empty() && connection->ssl &&
            connection->stage != sConnection::Stage::TlsHandshake)
            driveTls(*connection);
}

// Acts on each connection's due timers, then returns the nearest time at which one is due. With no
// live connection that is TimePoint::max(), which serveOnce() turns into its longest wait.
TimePoint cPeer::runTimers() {
    const TimePoint now = mClock->now();
    cClock::Duration timeout;
    {
        std::lock_guard lock(mLock);
        timeout = mTimeout;
    }
    TimePoint deadline = TimePoint::max();
    using Stage = sConnection::Stage;
    for (std::size_t i = 0; i < mConnections.size(); ++i) {
        sConnection& connection = *mConnections[i];
        if (connection.dead)
            continue;
        switch (connection.stage) {
        case Stage::Waiting:
            if (now >= connection.nextAttempt)
                startAttempt(connection);
            break;
        case Stage::TcpConnecting:
            // A connection that neither succeeds nor fails gives way to the
            // next attempt; the last one is given the time-out.
            if (connection.attemptsLeft > 0 ? now >= connection.nextAttempt
                                            : now - connection.stageStart >= timeout)
                endAttempt(connection);
            break;
        case Stage::Connected:
            if (now - connection.lastHeard >= timeout) {
                finish(connection, PeerMessage::ConnectionLost);
            } else if (now - connection.lastPing >= kPingInterval) {
                // Set to the present and not advanced by the interval, so a thread held up for
                // five seconds writes one ping and not five.
                connection.lastPing = now;
                std::vector<unsigned char> body;
                putUint32(body, timeOf(now));
                writeFrame(connection, kPing, body);
            }
            break;
        default:
            // Counted from acceptedAt, which does not move, while stageStart is renewed with each
            // stage. A client that advances slowly thus cannot stretch its time by passing from
            // one stage to the next.
            if (connection.incoming && connection.stage != Stage::Closing &&
                now - connection.acceptedAt >= kAuthenticationDeadline) {
                finish(connection, std::nullopt);
            } else if (now - connection.stageStart >= timeout) {
                // An outgoing connection that was not yet up may have attempts left. The others
                // end silently: the incoming one was not accepted, and the closing one has been
                // given up already.
                if (!connection.incoming && connection.stage != Stage::Closing)
                    endAttempt(connection);
                else
                    finish(connection, std::nullopt);
            }
            break;
        }
        if (connection.dead)
            continue;
        // The stage is looked at a second time because the step above may have changed it, for
        // instance from Waiting to TcpConnecting.
        switch (connection.stage) {
        case Stage::Waiting:
            deadline = std::min(deadline, connection.nextAttempt);
            break;
        case Stage::TcpConnecting:
            deadline = std::min(deadline, connection.attemptsLeft > 0 ? connection.nextAttempt
                                                                      : connection.stageStart + timeout);
            break;
        case Stage::Connected:
            // Last heard at 10 s with a time-out of 10 s and last pinged at 12.5 s, the connection
            // is next due at 13.5 s, for its ping.
            deadline = std::min({deadline, connection.lastHeard + timeout, connection.lastPing + kPingInterval});
            break;
        default:
            deadline = std::min(deadline, connection.stageStart + timeout);
            if (connection.incoming && connection.stage != Stage::Closing)
                deadline = std::min(deadline, connection.acceptedAt + kAuthenticationDeadline);
            break;
        }
    }
    return deadline;
}

void cPeer::startAttempt(sConnection& connection) {
    --connection.attemptsLeft;
    // Counted from the planned time and not from now, so a late round does not shift the later
    // ones. Three attempts 500 ms apart are due at 0, 500 and 1000 ms, even if the first is
    // refused after 10 ms.
    connection.nextAttempt += connection.interval;
    connection.stage = sConnection::Stage::TcpConnecting;
    connection.stageStart = mClock->now();
    connection.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection.fd < 0) {
        endAttempt(connection);
        return;
    }
    setNoDelay(connection.fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = connection.remote.binaryAddress;
    address.sin_port = connection.remote.port;
    // The socket does not block, so EINPROGRESS is the normal answer. The outcome shows when poll
    // reports the socket, and progress() reads it.
    if (::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS)
        endAttempt(connection);
}

// Clears away one try. With attempts left the connection goes back to Waiting and is not dead,
// though its socket and TLS state are gone; callers that go on must test ssl as well as dead.
void cPeer::endAttempt(sConnection& connection) {
    freeConnection(connection);
    // Bytes or half a frame of the old session would garble the next one, and a leftover
    // endOfStream would end it on its first event.
    connection.plainIn.clear();
    connection.plainOut.clear();
    connection.socketOut.clear();
    connection.socketOutStart = 0;
    connection.endOfStream = false;
    connection.writeShut = false;
    if (connection.attemptsLeft > 0)
        connection.stage = sConnection::Stage::Waiting;
    else
        finish(connection, PeerMessage::ConnectionAttemptFailed);
}

// May be called again on a connection already freed, as happens when endAttempt() goes on to
// finish().
void cPeer::freeConnection(sConnection& connection) {
    if (connection.ssl)
        SSL_free(connection.ssl);
    connection.ssl = nullptr;
    // SSL_set_bio handed both BIOs to the SSL object, so SSL_free has freed them; freeing them
    // here too would be a double free.
    connection.cipherIn = connection.cipherOut = nullptr;
    if (connection.fd >= 0)
        ::close(connection.fd);
    connection.fd = -1;
}

void cPeer::acceptIncoming() {
    // Empties the backlog in one go. The listening socket does not block, so accept4 fails once
    // nobody is waiting, which ends the loop.
    for (;;) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(mListenSocket, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::lock_guard lock(mLock);
        // Connections not yet accepted hold a TLS state each: no more of
        // them than there are incoming slots.
        const auto unaccepted = std::count_if(mConnections.begin(), mConnections.end(), [](const auto& c) {
            return c->incoming && !c->dead && c->stage != sConnection::Stage::Connected &&
                   c->stage != sConnection::Stage::Closing;
        });
        // With a maximum of 4, a fifth connection is closed at once while four are still in their
        // handshake. Connected ones do not count towards this.
        SSL* ssl = static_cast<std::uint32_t>(unaccepted) < mMaximumIncoming ? mTls->newServerConnection() : nullptr;
        if (!ssl) {
            ::close(fd);
            continue;
        }
        setNoDelay(fd);
        auto connection = std::make_unique<sConnection>();
        connection->incoming = true;
        connection->remote = addressOf(address);
        connection->fd = fd;
        connection->ssl = ssl;
        // TLS works on memory and not on the socket: readSocket() fills cipherIn and flushSocket()
        // empties cipherOut.
        connection->cipherIn = BIO_new(BIO_s_mem());
        connection->cipherOut = BIO_new(BIO_s_mem());
        SSL_set_bio(ssl, connection->cipherIn, connection->cipherOut);
        SSL_set_accept_state(ssl);
        connection->stage = sConnection::Stage::TlsHandshake;
        connection->stageStart = mClock->now();
        connection->acceptedAt = connection->stageStart;
        mConnections.push_back(std::move(connection));
    }
}

void cPeer::progress(sConnection& connection, short events) {
    if (connection.stage == sConnection::Stage::TcpConnecting) {
        int error = 0;
        socklen_t length = sizeof error;
        // Poll reports the socket whether the connect worked or failed; SO_ERROR tells which.
        if (getsockopt(connection.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 ||
            (events & (POLLERR | POLLHUP))) {
            endAttempt(connection);
            return;
        }
        connection.ssl = mTls->newClientConnection();
        if (!connection.ssl) {
            endAttempt(connection);
            return;
        }
        connection.cipherIn = BIO_new(BIO_s_mem());
        connection.cipherOut = BIO_new(BIO_s_mem());
        SSL_set_bio(connection.ssl, connection.cipherIn, connection.cipherOut);
        SSL_set_connect_state(connection.ssl);
        connection.stage = sConnection::Stage::TlsHandshake;
        connection.stageStart = mClock->now();
        // The client speaks first in TLS, so nothing would arrive to drive the handshake unless
        // its opening bytes are sent now.
        driveTls(connection);
        return;
    }
    // Errors and hang-ups are read too: bytes may still be waiting in front of them, and recv then
    // reports the end.
    if (events & (POLLIN | POLLERR | POLLHUP))
        readSocket(connection);
    if (!connection.dead && connection.ssl)
        driveTls(connection);
    if (!connection.dead && connection.ssl && (events & POLLOUT))
        flushSocket(connection);
    // Looked at after driveTls(), so that frames which came just ahead of the close are still
    // handled.
    if (connection.dead || !connection.endOfStream)
        return;
    // The other end has closed and everything it sent has been read.
    using Stage = sConnection::Stage;
    if (connection.stage == Stage::Connected)
        finish(connection, PeerMessage::ConnectionLost);
    else if (!connection.incoming && connection.stage != Stage::Closing)
        endAttempt(connection);
    else
        finish(connection, std::nullopt);
}

void cPeer::readSocket(sConnection& connection) {
    std::array<unsigned char, kReadChunk> chunk;
    // The rest waits in the socket for the next poll, which reports it.
    for (std::size_t read = 0; read < kReadBurst;) {
        const ssize_t got = ::recv(connection.fd, chunk.data(), chunk.size(), 0);
        if (got > 0) {
            BIO_write(connection.cipherIn, chunk.data(), static_cast<int>(got));
            read += static_cast<std::size_t>(got);
            continue;
        }
        // Just noted here. progress() ends the connection later, once TLS has seen the bytes
        // already read.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            connection.endOfStream = true;
        if (got == 0 || errno != EINTR)
            return;
    }
}

// Moves a connection on as far as its bytes allow: handshake, frames in, frames out, socket. It
// may end the connection or its attempt, so callers must check before using it further.
void cPeer::driveTls(sConnection& connection) {
    using Stage = sConnection::Stage;
    if (connection.stage == Stage::TlsHandshake) {
        const int result = SSL_do_handshake(connection.ssl);
        if (result != 1) {
            const int error = SSL_get_error(connection.ssl, result);
            // SSL_get_error consults the error queue of the thread, which all connections share.
            // Entries left there could make another connection's result look like a failure.
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                // The step may have produced bytes for the other end. Unless they leave, both
                // sides would wait for each other.
                flushSocket(connection);
            } else if (connection.incoming) {
                finish(connection, std::nullopt);
            } else {
                endAttempt(connection);
            }
            return;
        }
        // The hello exchange gets a time-out of its own, apart from the handshake's.
        connection.stageStart = mClock->now();
        if (connection.incoming) {
            bool hasKeyPair = false;
            {
                std::lock_guard lock(mLock);
                hasKeyPair = mTls->hasKeyPair();
            }
            const std::array<unsigned char, 2> hello{kHandshakeVersion, static_cast<unsigned char>(hasKeyPair)};
            connection.stage = Stage::AwaitClientHello;
            writeFrame(connection, kServerHello, hello);
        } else {
            connection.stage = Stage::AwaitServerHello;
        }
    }
    // The bytes that completed the handshake may have brought frames with them. They are in memory
    // already, so no poll event would announce them.
    readFrames(connection);
    if (connection.dead || !connection.ssl)
        return;
    if (!connection.plainOut.encipher(connection.ssl, connection.cipherOut, kKeptCapacity)) {
        fault(connection);
        return;
    }
    flushSocket(connection);
}

// The ending depends on who knows of the connection: a connected one is reported lost, an outgoing
// one not yet up tries again or reports failure, and the others end without notice.
void cPeer::fault(sConnection& connection) {
    using Stage = sConnection::Stage;
    if (connection.stage == Stage::Connected)
        finish(connection, PeerMessage::ConnectionLost);
    else if (!connection.incoming && connection.stage != Stage::Closing)
        endAttempt(connection);
    else
        finish(connection, std::nullopt);
}

// Just appends; the frame leaves when driveTls() or flushSocket() next enciphers. plainOut belongs
// to the thread, so other threads go through queued under mLock instead.
void cPeer::writeFrame(sConnection& connection, std::uint8_t kind, std::span<const unsigned char> body) {
    connection.plainOut.append(kind, body);
}

void cPeer::flushSocket(sConnection& connection) {
    std::array<unsigned char, kReadChunk> chunk;
    for (;;) {
        // The enciphered bytes leave the BIO a few chunks ahead of the
        // socket, and frames are enciphered only as the BIO empties: what a
        // slow reader has not taken stays as frames.
        while (connection.cipherOut && connection.socketOut.size() - connection.socketOutStart < kKeptCapacity) {
            const int got = BIO_read(connection.cipherOut, chunk.data(), static_cast<int>(chunk.size()));
            if (got <= 0) {
                // The BIO is empty. More frames are enciphered if there are any, but not before
                // the handshake is done, as no application data may be sent until then.
                if (connection.plainOut.empty() || !SSL_is_init_finished(connection.ssl))
                    break;
                if (!connection.plainOut.encipher(connection.ssl, connection.cipherOut, kKeptCapacity)) {
                    fault(connection);
                    return;
                }
                continue;
            }
            // Drops what was sent before adding more, so the buffer does not grow with bytes
            // already gone.
            connection.socketOut.erase(connection.socketOut.begin(),
                                       connection.socketOut.begin() +
                                           static_cast<std::ptrdiff_t>(connection.socketOutStart));
            connection.socketOutStart = 0;
            connection.socketOut.insert(connection.socketOut.end(), chunk.begin(), chunk.begin() + got);
        }
        if (connection.socketOutStart >= connection.socketOut.size())
            break;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would by default end the whole process.
        const ssize_t sent = ::send(connection.fd, connection.socketOut.data() + connection.socketOutStart,
                                    connection.socketOut.size() - connection.socketOutStart, MSG_NOSIGNAL);
        if (sent > 0) {
            // The socket may take a part: of 100 bytes with 60 sent, the next call starts at byte
            // 60.
            connection.socketOutStart += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            connection.endOfStream = true;
        // When the socket is full, the unsent bytes stay in socketOut, and serveOnce() polls for
        // writability because of them.
        return;
    }
    connection.socketOut.clear();
    release(connection.socketOut);
    connection.socketOutStart = 0;
    // Our last frame has left: tell the other end that nothing follows and
    // wait for its close, so that a reset cannot overtake what we sent.
    if (connection.stage == sConnection::Stage::Closing && !connection.writeShut) {
        connection.writeShut = true;
        ::shutdown(connection.fd, SHUT_WR);
    }
}

// Adds up the stages of the way out: frames of 500, 200 bytes in the BIO and a socketOut of 100
// with 60 sent make 740. The caller must hold mLock, since send() reads the sum.
void cPeer::notePending(sConnection& connection) {
    connection.pendingOut = connection.plainOut.cost() + (connection.cipherOut ? BIO_ctrl_pending(connection.cipherOut) : 0) +
                            (connection.socketOut.size() - connection.socketOutStart);
}

void cPeer::markConnected(sConnection& connection) {
    const TimePoint now = mClock->now();
    connection.stage = sConnection::Stage::Connected;
    // Both clocks start now; with older values runTimers() could declare the new connection lost
    // at once.
    connection.lastHeard = now;
    connection.lastPing = now;
    std::lock_guard lock(mLock);
    // A close or shutdown asked for during the handshake may not have been taken over yet, and
    // must not be undone here.
    connection.acceptsSends = !connection.closeRequest && !mShuttingDown;
}

// Write the closing frame before calling this: in this stage flushSocket() shuts the sending side
// as soon as nothing is left to send. The renewed stageStart limits how long the other end may
// take to close.
void cPeer::beginClosing(sConnection& connection) {
    connection.stage = sConnection::Stage::Closing;
    connection.stageStart = mClock->now();
    std::lock_guard lock(mLock);
    connection.acceptsSends = false;
}

// Frees the socket and TLS state but leaves the object in mConnections, because callers up the
// stack still hold a reference to it; serveOnce() erases it later. Without a notice the caller is
// told nothing.
void cPeer::finish(sConnection& connection, std::optional<PeerMessage> notice) {
    freeConnection(connection);
    connection.dead = true;
    {
        std::lock_guard lock(mLock);
        connection.acceptsSends = false;
    }
    if (notice)
        pushNotice(connection.remote, *notice);
}

}  // namespace host
