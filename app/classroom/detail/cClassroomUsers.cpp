/*
 * Keeps the remote users' records by name and exchanges them with the other end. On a client,
 * sendOwn sends the local user's state; on a server, receiveStates stores what clients send and
 * broadcast passes the whole map on. Each change to the map is made under mUsersMutex, which is
 * released before events fire or reports go out, so listeners may call back into remoteUsers.
 */
#include "app/classroom/detail/cClassroomUsers.h"

#include "app/classroom/SharedWorkspaceMessages.h"

#include <mutex>
#include <span>
#include <vector>

namespace zemVolumeApp::detail {

using host::Recipients;
using zemCore::cString;

std::map<cString, KVRUserState> cClassroomUsers::remoteUsers() const {
    std::lock_guard lock(mUsersMutex);
    return mUsers;
}

bool cClassroomUsers::sendOwn(const host::sSystemAddress& server) {
    // Read once, so a setMode from another thread cannot change the branch midway.
    const std::uint32_t mode = mMode;
    if (mode == kSendsNothing)
        return false;
    // Listeners get mOwn by reference and can fill it in before it is sent below.
    mEvents.requested.fire(mOwn);
    if (mode == kWithdrawsOnce) {
        mTransport.send(writeRemoveUserState(mTransport.identity()), server, Recipients::Target);
        mMode = kSendsNothing;
        return false;
    }
    const NamedUserState own{mTransport.identity(), mOwn};
    mTransport.send(writeUserStates(mTransport.networkTime(), std::span(&own, 1)), server, Recipients::Target);
    return true;
}

void cClassroomUsers::broadcast() {
    if (!mTransport.firstConnectedAddress())
        return;
    std::vector<NamedUserState> users;
    {
        std::lock_guard lock(mUsersMutex);
        // Copied so that the message is written and sent without the lock.
        users.assign(mUsers.begin(), mUsers.end());
    }
    if (!users.empty())
        mTransport.send(writeUserStates(mTransport.networkTime(), users), host::kUnassignedSystemAddress,
                        Recipients::Target);
}

void cClassroomUsers::receiveStates(const host::sPacket& packet, host::cBitStream& stream) {
    std::vector<NamedUserState> users = readUserStates(stream, mTransport.identity());
    // A client speaks only for itself.
    if (mRole == ProtocolRole::Server)
        std::erase_if(users, [&](const NamedUserState& user) {
            // A record under a name other than the sender's is discarded.
            return !(user.first == participantName(packet.systemAddress));
        });
    for (const auto& [name, state] : users) {
        bool added = false;
        {
            std::lock_guard lock(mUsersMutex);
            // True only for a new name; a known user's record is replaced without an event or
            // report.
            added = mUsers.insert_or_assign(name, state).second;
        }
        if (added) {
            mEvents.added.fire(name, state);
            mReports.reportInformation(cString::format("Added user %s.", name.utf8()));
        }
    }
}

void cClassroomUsers::receiveRemoval(const host::sPacket& packet, host::cBitStream& stream) {
    const cString name = readRemoveUserState(stream);
    // A client takes any name here, because its server relays the removals of others.
    if (mRole == ProtocolRole::Server && !(name == participantName(packet.systemAddress)))
        return;
    remove(name);
    if (mRole == ProtocolRole::Server)
        mTransport.send(writeRemoveUserState(name), host::kUnassignedSystemAddress, Recipients::Target);
}

void cClassroomUsers::remove(const cString& name) {
    bool removed = false;
    {
        std::lock_guard lock(mUsersMutex);
        removed = mUsers.erase(name) > 0;
    }
    // Fires even when no record existed, whereas the report needs one to have been erased.
    mEvents.removed.fire(name);
    if (removed)
        mReports.reportInformation(cString::format("Removed user %s.", name.utf8()));
}

}  // namespace zemVolumeApp::detail
