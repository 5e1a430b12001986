#pragma once

#include "core/text/cString.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/cPeer.h"
#include "host/p2p/sSystemAddress.h"
#include "host/time/clock.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zemVolumeApp::detail {

// The protocol object's end of the transport: the peer, the network clock,
// the passes that take what arrived, one at a time, and the connection's
// state (the connected addresses, the participants, the error text, the
// identity and the drops reported), which sit under one lock that no event
// fires under. Edit control shares that lock (`underStateLock`).
class cClassroomTransport {
public:
    // Full: the timer's; Connecting: connectToServer's, which holds the
    // messages back; Arrivals: only what arrived, between the timer's.
    enum class PassKind { Full, Connecting, Arrivals };
    // What a pass runs, all with the pass lock held and the peer there.
    struct sPassSteps {
        // Before the messages are taken.
        std::function<void(PassKind)> before;
        // Each message and notice taken, none empty.
        std::function<void(const host::sPacket&)> dispatch;
        // After the last.
        std::function<void()> after;
    };

    cClassroomTransport(std::shared_ptr<const host::cClock> clock, sPassSteps steps);

    // One pass; `arrived` (taken while waiting) goes after the messages
    // held back and before those the peer has.
    void runPass(PassKind kind, std::unique_ptr<host::sPacket> arrived = nullptr);
    // The network timer's tick: a full pass, then a pass for each arrival
    // until the next tick (`interval` after this one) is close, so that
    // what arrives is dispatched (a server relays it, a client takes it)
    // at once instead of waiting for a tick.
    void runTick(std::chrono::milliseconds interval);
    // The last pass, a full one, after which no tick waits for arrivals:
    // then waits for the goodbyes to leave `current` and lets the peer go.
    void runLastPass(const std::shared_ptr<host::cPeer>& current);
    [[nodiscard]] bool inShutdown() const { return mInShutdown; }
    // The identifier byte, after a timestamp header when there is one.
    [[nodiscard]] static std::uint8_t messageIdOf(const host::sPacket& packet);

    [[nodiscard]] const std::shared_ptr<const host::cClock>& clock() const { return mClock; }
    // As the peer reads its clock (milliseconds cut to 32 bits), so that
    // versions compare with the stamps the peer rewrites.
    [[nodiscard]] std::uint32_t networkTime() const;

    // Shared with the calls of the application's threads, so that a send
    // racing the shutdown finds the peer alive or gone, never half gone.
    [[nodiscard]] std::shared_ptr<host::cPeer> peer() const;
    void setPeer(std::shared_ptr<host::cPeer> peer);
    void send(const host::cBitStream& message, const host::sSystemAddress& target, host::Recipients recipients);

    [[nodiscard]] std::optional<host::sSystemAddress> firstConnectedAddress() const;
    [[nodiscard]] bool isParticipant(const host::sSystemAddress& address) const;
    [[nodiscard]] std::vector<zemCore::cString> participantNames() const;
    [[nodiscard]] zemCore::cString errorText() const;
    void setErrorText(const zemCore::cString& text);
    [[nodiscard]] zemCore::cString identity() const;
    void setIdentity(const zemCore::cString& identity);

    // A client's connection to its server, accepted with the client's own
    // address as the server sees it.
    void acceptServer(const host::sSystemAddress& server, const host::sSystemAddress& own);
    // A server's new client; gives the connected clients' and the
    // participants' counts.
    [[nodiscard]] std::pair<std::size_t, std::size_t> addClient(const host::sSystemAddress& address);
    struct sRemoval {
        bool wasParticipant = false;
        bool othersRemain = false;
    };
    // Forgets the address, its participation and its reported drops.
    [[nodiscard]] sRemoval removeClient(const host::sSystemAddress& address);
    void removeConnectedAddress(const host::sSystemAddress& address);
    // False when the address already was (present) or was not (absent) a
    // participant.
    [[nodiscard]] bool setParticipant(const host::sSystemAddress& address, bool present);
    // True the first time a message of this identifier from this sender is
    // dropped: each kind is reported once a sender.
    [[nodiscard]] bool firstDropOf(const host::sSystemAddress& sender, std::uint8_t id);

    // Runs `work` with the state lock held and the identity.
    template <typename Work>
    decltype(auto) underStateLock(Work&& work) const {
        std::lock_guard lock(mStateLock);
        return work(mIdentity);
    }

private:
    // Orders addresses by the port field, then the address field, each read
    // as a number from its network-order storage on a little-endian machine.
    struct sParticipantOrder {
        bool operator()(const host::sSystemAddress& a, const host::sSystemAddress& b) const;
    };
    struct sDropOrder {
        bool operator()(const std::pair<host::sSystemAddress, std::uint8_t>& a,
                        const std::pair<host::sSystemAddress, std::uint8_t>& b) const;
    };

    const std::shared_ptr<const host::cClock> mClock;
    const sPassSteps mSteps;
    // One pass at a time: the timer's, connectToServer's or shutdown's.
    std::recursive_mutex mPassLock;
    // Protocol messages that arrived while connectToServer waits: kept for
    // the timer's passes, so that `connected` reaches listeners that join
    // when connectToServer returns.
    std::deque<std::unique_ptr<host::sPacket>> mHeldPackets;
    std::deque<std::unique_ptr<host::sPacket>> mWaitedPackets;  // taken while waiting for arrivals
    std::atomic<bool> mInShutdown{false};
    mutable std::mutex mPeerLock;
    std::shared_ptr<host::cPeer> mPeer;

    mutable std::mutex mStateLock;
    std::vector<host::sSystemAddress> mConnectedAddresses;
    zemCore::cString mErrorText;
    std::map<host::sSystemAddress, int, sParticipantOrder> mParticipants;  // the value is unused
    zemCore::cString mIdentity;
    // The (sender, identifier) pairs dropped and reported; a server forgets
    // a sender's when it leaves, so there are at most 256 a connection.
    std::set<std::pair<host::sSystemAddress, std::uint8_t>, sDropOrder> mReportedDrops;
};

}  // namespace zemVolumeApp::detail
