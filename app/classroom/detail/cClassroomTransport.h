#pragma once

#include "core/text/cString.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/cPeer.h"
#include "host/p2p/sSystemAddress.h"
#include "host/time/clock.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zemVolumeApp::detail {

// The protocol object's end of the transport: the peer, the network clock
// and the connection's state (the connected addresses, the participants,
// the error text, the identity and the drops reported), which sit under
// one lock that no event fires under. Edit control shares that lock
// (`underStateLock`).
class cClassroomTransport {
public:
    explicit cClassroomTransport(std::shared_ptr<const host::cClock> clock);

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
