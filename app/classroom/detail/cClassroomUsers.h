#pragma once

#include "app/classroom/KVRSharedWorkspaceState.h"
#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/detail/cClassroomTransport.h"
#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/text/cString.h"
#include "core/threads/cMutex.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/cPeer.h"

#include <atomic>
#include <cstdint>
#include <map>

namespace zemVolumeApp::detail {

// The users' presence: the other users' records, which a server gathers
// from its clients and sends to all with every periodic update, and the
// local user's, which a client sends to its server by the user-state mode.
// The records have a mutex of their own; the events fire on the thread of
// the passes with no lock held, and the reports go to `reports`.
class cClassroomUsers {
public:
    struct sEvents {
        zemCore::EventBase<KVRUserState&>& requested;
        zemCore::EventBase<const zemCore::cString&, const KVRUserState&>& added;
        zemCore::EventBase<const zemCore::cString&>& removed;
    };

    cClassroomUsers(cClassroomTransport& transport, ProtocolRole role, zemCore::cErrorProducer& reports,
                    sEvents events)
        : mTransport(transport), mRole(role), mReports(reports), mEvents(events) {}

    [[nodiscard]] std::map<zemCore::cString, KVRUserState> remoteUsers() const;
    // The user-state modes: no presence (the first), the presence withdrawn
    // once, and the presence with every periodic update (so does any value
    // above kWithdrawsOnce).
    static constexpr std::uint32_t kSendsNothing = 0;
    static constexpr std::uint32_t kWithdrawsOnce = 1;
    static constexpr std::uint32_t kSendsPresence = 2;
    void setMode(std::uint32_t mode) { mMode = mode; }
    // A client's periodic presence; true when it sent the presence itself,
    // false when it sent nothing or withdrew.
    bool sendOwn(const host::sSystemAddress& server);
    // A server's periodic update: every record it holds, to everyone.
    void broadcast();
    void receiveStates(const host::sPacket& packet, host::cBitStream& stream);
    void receiveRemoval(const host::sPacket& packet, host::cBitStream& stream);
    void remove(const zemCore::cString& name);

private:
    cClassroomTransport& mTransport;
    const ProtocolRole mRole;
    zemCore::cErrorProducer& mReports;
    sEvents mEvents;
    std::atomic<std::uint32_t> mMode{kSendsNothing};
    KVRUserState mOwn;
    mutable zemCore::cMutex mUsersMutex;
    std::map<zemCore::cString, KVRUserState> mUsers;
};

}  // namespace zemVolumeApp::detail
