#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <chrono>

// The passes of the protocol object: the periodic sends, the dispatch of
// what arrived, the connection events and the users' presence.
namespace zemVolumeApp {

using host::cBitStream;
using host::PeerMessage;
using host::Recipients;
using host::sSystemAddress;
using zemCore::cString;

void KVRSharedWorkspaceStateIO_V9::processPackets() { runPass(PassKind::Full); }

void KVRSharedWorkspaceStateIO_V9::runTick() {
    // The wait for arrivals ends this much before the next tick is due, so
    // that the ticks keep their interval.
    constexpr std::chrono::milliseconds kTickMargin{2};
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeriodicIntervalMs) - kTickMargin;
    processPackets();
    for (;;) {
        const std::shared_ptr<host::cPeer> current = peer();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (!current || mInShutdown || left.count() <= 0)
            return;
        auto packet = current->waitForPacket(left);
        if (!packet)
            return;
        std::lock_guard pass(mPassLock);
        mWaitedPackets.push_back(std::move(packet));
        runPass(PassKind::Arrivals);
    }
}

void KVRSharedWorkspaceStateIO_V9::runPass(PassKind kind) {
    std::lock_guard pass(mPassLock);
    const std::shared_ptr<host::cPeer> current = peer();
    if (!current)
        return;
    const bool fileStep = kind != PassKind::Arrivals && mRole == Role::Client && pumpSharedFiles();
    const std::uint32_t now = networkTime();
    if (kind == PassKind::Full && mConnected && !fileStep && now - mLastPeriodicSend > kPeriodicIntervalMs) {
        if (mRole == Role::Client)
            sendClientUpdate();
        else
            broadcastUserStates();
        mLastPeriodicSend = now;
    }

    mServerLost = false;
    std::deque<std::unique_ptr<host::sPacket>> packets;
    if (kind == PassKind::Full)
        packets.swap(mHeldPackets);
    while (!mWaitedPackets.empty()) {
        packets.push_back(std::move(mWaitedPackets.front()));
        mWaitedPackets.pop_front();
    }
    while (auto packet = current->receive())
        packets.push_back(std::move(packet));
    for (auto& packet : packets) {
        if (packet->data.empty())
            continue;
        if (kind == PassKind::Connecting && !packet->notice) {
            mHeldPackets.push_back(std::move(packet));
            continue;
        }
        // A message that cannot be read is dropped and reported, once for
        // its sender and identifier; the pass goes on with the next.
        try {
            dispatch(*packet);
        } catch (const zemCore::cExceptionBase& failure) {
            if (firstDropOf(packet->systemAddress, messageIdOf(*packet)))
                reportError(failure.message);
        }
    }
    if (mRole == Role::Client && mServerLost)
        if (const auto server = firstConnectedAddress())
            handleClientDisconnected(*server);
    if (mDisconnectRequest == 1)
        shutdown();
}

std::uint8_t KVRSharedWorkspaceStateIO_V9::messageIdOf(const host::sPacket& packet) {
    return packet.data[0] == kTimestampMarker && packet.data.size() > 5 ? packet.data[5] : packet.data[0];
}

bool KVRSharedWorkspaceStateIO_V9::firstDropOf(const sSystemAddress& sender, std::uint8_t id) {
    std::lock_guard lock(mStateLock);
    return mReportedDrops.emplace(sender, id).second;
}

void KVRSharedWorkspaceStateIO_V9::dispatch(const host::sPacket& packet) {
    // Only the local transport's packets are notices: a peer's message
    // never speaks for the transport.
    if (packet.notice)
        return handleNotice(packet, packet.data[0]);
    const std::uint8_t id = messageIdOf(packet);
    cBitStream stream(packet.data);
    const auto start = readMessageStart(stream);
    if (!start || !isMessageFor(mRole == Role::Server ? ProtocolRole::Server : ProtocolRole::Client, id)) {
        // The protocol gives this identifier another receiver, or none.
        if (!firstDropOf(packet.systemAddress, id))
            return;
        const cString sender = participantName(packet.systemAddress);
        if (start && isProtocolMessage(id))
            return reportError(cString::format("Message %d from %s dropped: it is not meant for a %s.", int(id),
                                               sender.utf8(), mRole == Role::Server ? "server" : "client"));
        return reportInformation(cString::format("Unknown identifier %i.", int(id)), true);
    }
    switch (start->id) {
    case ID_CONNECTION_ACKNOWLEDGED:
        return handleConnectionAcknowledged(stream);
    case ID_CLIENT_PRESENCE:
        return handleClientPresence(stream);
    case ID_REMOTE_CHANGES:
        return handleRemoteChanges(packet, stream, start->timestamp.value_or(networkTime()));
    case ID_USER_STATES:
        return handleUserStates(packet, stream);
    case ID_REMOVE_USER_STATE:
        return handleRemoveUserState(packet, stream);
    case ID_EDIT_CONTROL:
        return handleEditControl(packet, stream);
    case ID_SHARED_FILE_INFO:
    case ID_SHARED_FILE_BLOCK:
    case ID_SHARED_FILE_BLOCK_REQUEST:
        return handleSharedFileMessage(packet, start->id, stream);
    case ID_SHARED_FILE_ACK:
        return handleSharedFileAck(stream);
    default:
        return;
    }
}

void KVRSharedWorkspaceStateIO_V9::handleNotice(const host::sPacket& packet, std::uint8_t id) {
    const auto storeError = [this](const char* text) {
        setErrorText(cString(text));
        reportInformation(cString(text), true);
    };
    switch (static_cast<PeerMessage>(id)) {
    case PeerMessage::RequiresPinnedKey:
        return storeError("Remote system requires secure connections.");
    case PeerMessage::ServerHasNoKeyPair:
        return storeError("Remote systems does not accept secure connections.");
    case PeerMessage::PinnedKeyMismatch:
        return storeError("Invalid public key used to connect.");
    case PeerMessage::ConnectionAttemptFailed:
        return storeError("Connection attempt failed.");
    case PeerMessage::InvalidPassword:
        return storeError("Invalid password used to connect.");
    case PeerMessage::NoFreeIncomingSlot:
        return reportInformation(cString("The server is full."));
    case PeerMessage::ConnectionAccepted: {
        const cString serverName = participantName(packet.systemAddress);
        reportInformation(cString::format("Connected to server %s.", serverName.utf8()));
        const sSystemAddress own = peer() ? peer()->getExternalAddress(packet.systemAddress) : sSystemAddress();
        {
            std::lock_guard lock(mStateLock);
            mIdentity = participantName(own);
            mParticipants.emplace(own, 0);
            mConnectedAddresses.push_back(packet.systemAddress);
        }
        mConnected = true;
        return;
    }
    case PeerMessage::NewIncomingConnection:
        return handleNewClient(packet.systemAddress);
    case PeerMessage::DisconnectionNotice:
    case PeerMessage::ConnectionLost:
        if (mRole == Role::Server)
            handleClientDisconnected(packet.systemAddress);
        else
            mServerLost = true;
        return;
    case PeerMessage::RemoteDisconnection:
    case PeerMessage::RemoteConnectionLost: {
        {
            std::lock_guard lock(mStateLock);
            std::erase(mConnectedAddresses, packet.systemAddress);
        }
        return reportInformation(cString(id == 31 ? "Another client has disconnected."
                                                  : "Another client has lost the connection."));
    }
    case PeerMessage::RemoteNewIncomingConnection:
        return reportInformation(cString("Another client has connected."));
    default:
        return reportInformation(cString::format("Unknown identifier %i.", id), true);
    }
}

void KVRSharedWorkspaceStateIO_V9::handleNewClient(const sSystemAddress& address) {
    const cString name = participantName(address);
    reportInformation(cString::format("Client %s connected.", name.utf8()));
    std::size_t clients = 0;
    std::size_t participants = 0;
    {
        std::lock_guard lock(mStateLock);
        mConnectedAddresses.push_back(address);
        clients = mConnectedAddresses.size();
        mParticipants.emplace(address, 0);
        participants = mParticipants.size();
    }
    // The count includes the server itself, so a client never hears less than 2.
    send(writeConnectionAcknowledged({kMessagingVersion, static_cast<std::uint16_t>(clients + 1)}), address,
         Recipients::Target);
    send(writeClientPresence({name, true}), address, Recipients::AllButTarget);
    if (participants <= 1)
        return;
    {
        std::lock_guard shared(mSharedRecord.mutex);
        if (auto message = writeRemoteChanges(mSharedRecord, networkTime(), {}))
            send(*message, address, Recipients::Target);
    }
    std::lock_guard files(mFileListMutex);
    for (const SharedFile& file : mSharedFiles)
        if (file.status == SharedFileStatus::Available)
            send(writeSharedFileInfo({file.identifier, file.size, file.blockSize}), address, Recipients::Target);
}

void KVRSharedWorkspaceStateIO_V9::handleClientDisconnected(const sSystemAddress& address) {
    const cString name = participantName(address);
    bool wasParticipant = false;
    bool othersRemain = false;
    {
        std::lock_guard lock(mStateLock);
        std::erase(mConnectedAddresses, address);
        wasParticipant = mParticipants.erase(address) > 0;
        othersRemain = !mParticipants.empty();
        std::erase_if(mReportedDrops, [&](const auto& drop) { return drop.first == address; });
    }
    if (wasParticipant) {
        send(writeClientPresence({name, false}), host::kUnassignedSystemAddress, Recipients::Target);
        removeUser(name);
        if (othersRemain) {
            send(writeRemoveUserState(name), host::kUnassignedSystemAddress, Recipients::Target);
        } else {
            resetSharedRecord();
            std::lock_guard files(mFileListMutex);
            std::erase_if(mSharedFiles, [](const SharedFile& file) { return file.identifier == 1; });
        }
    }
    reportInformation(cString::format("Client %s has disconnected.", name.utf8()));
    disconnected.fire();
}

void KVRSharedWorkspaceStateIO_V9::resetSharedRecord() {
    std::lock_guard shared(mSharedRecord.mutex);
    KVRSharedWorkspaceState fresh;
    mSharedRecord = fresh;
    mSharedRecord.clear();
}

void KVRSharedWorkspaceStateIO_V9::handleConnectionAcknowledged(cBitStream& stream) {
    const sConnectionAcknowledged message = readConnectionAcknowledged(stream);
    if (message.messagingVersion != kMessagingVersion) {
        const cString text = cString::format("Client messaging version %d does not match server version %d.",
                                             kMessagingVersion, message.messagingVersion);
        setErrorText(text);
        reportInformation(text);
        int none = 0;
        mDisconnectRequest.compare_exchange_strong(none, 1);
    }
    connected.fire(message.participantCount);
}

void KVRSharedWorkspaceStateIO_V9::handleClientPresence(cBitStream& stream) {
    const sClientPresence message = readClientPresence(stream);
    if (const auto address = parseParticipantName(message.name))
        updateParticipant(*address, message.joined ? 0 : 1);
}

bool KVRSharedWorkspaceStateIO_V9::updateParticipant(const sSystemAddress& address, unsigned kind) {
    {
        std::lock_guard lock(mStateLock);
        const bool present = mParticipants.contains(address);
        if ((kind == 0) == present)
            return false;
        if (kind == 0)
            mParticipants.emplace(address, 0);
        else
            mParticipants.erase(address);
    }
    participantChanged.fire(participantName(address), kind);
    return true;
}

void KVRSharedWorkspaceStateIO_V9::handleRemoteChanges(const host::sPacket& packet, cBitStream& stream,
                                                       std::uint32_t timestamp) {
    std::vector<std::uint8_t> excluded;
    {
        std::lock_guard lock(mExcludedLock);
        excluded = mExcludedStateIds;
    }
    readRemoteChanges(stream, timestamp, mSharedRecord, excluded, mRole == Role::Server ? ProtocolRole::Server
                                                                                         : ProtocolRole::Client);
    // Relayed only once read whole, still as the exact copy with its header.
    if (mRole == Role::Server)
        if (auto current = peer())
            current->send(packet.data, packet.systemAddress, Recipients::AllButTarget);
}

void KVRSharedWorkspaceStateIO_V9::handleUserStates(const host::sPacket& packet, cBitStream& stream) {
    std::vector<NamedUserState> users = readUserStates(stream, getIdentity());
    // A client speaks only for itself.
    if (mRole == Role::Server)
        std::erase_if(users, [&](const NamedUserState& user) {
            return !(user.first == participantName(packet.systemAddress));
        });
    for (const auto& [name, state] : users) {
        bool added = false;
        {
            std::lock_guard lock(mUsersMutex);
            added = mUsers.insert_or_assign(name, state).second;
        }
        if (added) {
            userAdded.fire(name, state);
            reportInformation(cString::format("Added user %s.", name.utf8()));
        }
    }
}

void KVRSharedWorkspaceStateIO_V9::handleRemoveUserState(const host::sPacket& packet, cBitStream& stream) {
    const cString name = readRemoveUserState(stream);
    if (mRole == Role::Server && !(name == participantName(packet.systemAddress)))
        return;
    removeUser(name);
    if (mRole == Role::Server)
        send(writeRemoveUserState(name), host::kUnassignedSystemAddress, Recipients::Target);
}

void KVRSharedWorkspaceStateIO_V9::removeUser(const cString& name) {
    bool removed = false;
    {
        std::lock_guard lock(mUsersMutex);
        removed = mUsers.erase(name) > 0;
    }
    userRemoved.fire(name);
    if (removed)
        reportInformation(cString::format("Removed user %s.", name.utf8()));
}

void KVRSharedWorkspaceStateIO_V9::sendClientUpdate() {
    const auto server = firstConnectedAddress();
    const std::uint32_t mode = mUserStateMode;
    if (!server || mode == 0)
        return;
    userStateRequested.fire(mOwnUserState);
    if (mode == 1) {
        send(writeRemoveUserState(getIdentity()), *server, Recipients::Target);
        mUserStateMode = 0;
        return;
    }
    const NamedUserState own{getIdentity(), mOwnUserState};
    send(writeUserStates(networkTime(), std::span(&own, 1)), *server, Recipients::Target);
    std::vector<sEditControlEntry> pending;
    {
        std::lock_guard lock(mStateLock);
        for (const auto& [key, holder] : mPendingEditControl)
            pending.push_back({holder, key.first, key.second});
        mPendingEditControl.clear();
    }
    if (!pending.empty())
        send(writeEditControl(pending), *server, Recipients::Target);
}

void KVRSharedWorkspaceStateIO_V9::broadcastUserStates() {
    if (!firstConnectedAddress())
        return;
    std::vector<NamedUserState> users;
    {
        std::lock_guard lock(mUsersMutex);
        users.assign(mUsers.begin(), mUsers.end());
    }
    if (!users.empty())
        send(writeUserStates(networkTime(), users), host::kUnassignedSystemAddress, Recipients::Target);
}

}  // namespace zemVolumeApp
