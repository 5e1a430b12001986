/*
 * Runs the exchange of a classroom server or client as passes of the transport: beforePass sends
 * what is due, receive takes one packet at a time, and afterPass finishes what the packets ended.
 * A packet goes from receive to dispatch, which splits the transport's own notices from the peers'
 * messages and hands the latter to the users, the edit control, the files or the shared record.
 * Handlers leave some consequences in mServerLost and mDisconnectRequest, which afterPass acts on
 * once the messages are through. A newcomer to a server is registered and acknowledged before it
 * gets the record and the file announcements.
 */
#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"

#include "core/cExceptionBase.h"

#include <algorithm>

// The steps of the protocol object's passes: the periodic sends, the
// dispatch of what arrived to its collaborators and the connection events.
namespace zemVolumeApp {

using host::cBitStream;
using host::PeerMessage;
using host::Recipients;
using host::sSystemAddress;
using zemCore::cString;

void KVRSharedWorkspaceStateIO_V9::processPackets() { mTransport.runPass(PassKind::Full); }

// File steps are for a client and skip passes of kind Arrivals; the periodic send needs a Full
// pass. An Arrivals pass therefore does neither and goes straight to its messages.
void KVRSharedWorkspaceStateIO_V9::beforePass(PassKind kind) {
    const bool fileStep = kind != PassKind::Arrivals && mRole == Role::Client && mFiles.pump();
    const std::uint32_t now = mTransport.networkTime();
    // A file step takes the place of the periodic send in its pass. mLastPeriodicSend then stays
    // as it was, so the update is still due at the next Full pass without a file step. The
    // unsigned subtraction survives a wrap of the clock: last 0xFFFFFFF0 and now 20 give 36, which
    // is over 30 and sends. A difference of exactly 30 still waits.
    if (kind == PassKind::Full && mConnected && !fileStep && now - mLastPeriodicSend > kPeriodicIntervalMs) {
        if (mRole == Role::Client)
            sendClientUpdate();
        else
            mUsers.broadcast();
        mLastPeriodicSend = now;
    }
    // Cleared before the messages, so afterPass acts only on a loss noted during this same pass.
    mServerLost = false;
}

void KVRSharedWorkspaceStateIO_V9::receive(const host::sPacket& packet) {
    // A message that cannot be read is dropped and reported, once for its
    // sender and identifier; the pass goes on with the next.
    try {
        dispatch(packet);
    } catch (const zemCore::cExceptionBase& failure) {
        if (mTransport.firstDropOf(packet.systemAddress, detail::cClassroomTransport::messageIdOf(packet)))
            reportError(failure.message);
    }
}

void KVRSharedWorkspaceStateIO_V9::afterPass() {
    // Handled here and not at the notice, so the other messages of the pass are dispatched before
    // the server's address is removed. Without a connected address there is nothing to end, and
    // disconnected does not fire.
    if (mRole == Role::Client && mServerLost)
        if (const auto server = mTransport.firstConnectedAddress())
            handleClientDisconnected(*server);
    // A shutdown inside a handler would close the connection while the pass still has packets to
    // hand out, so the handler only sets the request and it is met here.
    if (mDisconnectRequest == 1)
        shutdown();
}

void KVRSharedWorkspaceStateIO_V9::dispatch(const host::sPacket& packet) {
    // Only the local transport's packets are notices: a peer's message
    // never speaks for the transport.
    if (packet.notice)
        return handleNotice(packet, packet.data[0]);
    const std::uint8_t id = detail::cClassroomTransport::messageIdOf(packet);
    cBitStream stream(packet.data);
    const auto start = readMessageStart(stream);
    // The check comes before the switch, so a handler can rely on its message suiting this end. A
    // server that gets ID_SHARED_FILE_ACK reports it as not meant for a server; an identifier
    // outside the protocol, or a packet too short for its start, is reported as unknown.
    if (!start || !isMessageFor(mRole == Role::Server ? ProtocolRole::Server : ProtocolRole::Client, id)) {
        // The protocol gives this identifier another receiver, or none.
        if (!mTransport.firstDropOf(packet.systemAddress, id))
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
        // Changes sent without a time are dated with this end's network time on arrival.
        return handleRemoteChanges(packet, stream, start->timestamp.value_or(mTransport.networkTime()));
    case ID_USER_STATES:
        return mUsers.receiveStates(packet, stream);
    case ID_REMOVE_USER_STATE:
        return mUsers.receiveRemoval(packet, stream);
    case ID_EDIT_CONTROL:
        return mEditControl.receive(packet, stream);
    case ID_SHARED_FILE_INFO:
    case ID_SHARED_FILE_BLOCK:
    case ID_SHARED_FILE_BLOCK_REQUEST:
        return mFiles.receive(packet, start->id, stream);
    case ID_SHARED_FILE_ACK:
        return mFiles.receiveAck(stream);
    default:
        return;
    }
}

void KVRSharedWorkspaceStateIO_V9::handleNotice(const host::sPacket& packet, std::uint8_t id) {
    // Keeps the text with the transport besides reporting it. The notice of a full server below is
    // only reported and leaves the stored text as it was.
    const auto storeError = [this](const char* text) {
        mTransport.setErrorText(cString(text));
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
        const auto current = mTransport.peer();
        const sSystemAddress own = current ? current->getExternalAddress(packet.systemAddress) : sSystemAddress();
        // The server's address is recorded before mConnected is set, because the periodic send
        // tests mConnected and then looks for that address. The connected event waits for the
        // server's acknowledgement, which brings the participant count.
        mTransport.acceptServer(packet.systemAddress, own);
        mConnected = true;
        return;
    }
    case PeerMessage::NewIncomingConnection:
        return handleNewClient(packet.systemAddress);
    case PeerMessage::DisconnectionNotice:
    case PeerMessage::ConnectionLost:
        // A server cleans up after the one client at once and goes on with the others; a client
        // marks the loss and leaves the cleanup to afterPass.
        if (mRole == Role::Server)
            handleClientDisconnected(packet.systemAddress);
        else
            mServerLost = true;
        return;
    case PeerMessage::RemoteDisconnection:
    case PeerMessage::RemoteConnectionLost: {
        // Both notices take the address out; the identifier only selects the wording of the
        // report.
        mTransport.removeConnectedAddress(packet.systemAddress);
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
    // Registered first, because the acknowledgement needs a count that already holds this client:
    // the first one gives 1 + 1 = 2.
    const auto [clients, participants] = mTransport.addClient(address);
    // The count includes the server itself, so a client never hears less than 2.
    mTransport.send(writeConnectionAcknowledged({kMessagingVersion, static_cast<std::uint16_t>(clients + 1)}), address,
         Recipients::Target);
    mTransport.send(writeClientPresence({name, true}), address, Recipients::AllButTarget);
    // With no more than one participant there is nobody to catch up with, so the record and the
    // file announcements are skipped.
    if (participants <= 1)
        return;
    {
        // The record stays locked from the writing of the message until it is sent, so no setter
        // can change it in between. The lock ends before the files are announced.
        std::lock_guard shared(mSharedRecord.mutex);
        if (auto message = writeRemoteChanges(mSharedRecord, mTransport.networkTime(), {}))
            mTransport.send(*message, address, Recipients::Target);
    }
    mFiles.announceAvailable(address);
}

// Serves both roles: a server calls it from the notice, a client from afterPass with the server's
// address.
void KVRSharedWorkspaceStateIO_V9::handleClientDisconnected(const sSystemAddress& address) {
    const cString name = participantName(address);
    const auto [wasParticipant, othersRemain] = mTransport.removeClient(address);
    if (wasParticipant) {
        mTransport.send(writeClientPresence({name, false}), host::kUnassignedSystemAddress, Recipients::Target);
        mUsers.remove(name);
        // While others remain, they are told to drop this user's state. When the last participant
        // goes, the shared record and file 1 are discarded, so whoever joins next does not inherit
        // them.
        if (othersRemain) {
            mTransport.send(writeRemoveUserState(name), host::kUnassignedSystemAddress, Recipients::Target);
        } else {
            resetSharedRecord();
            // The application's file.
            mFiles.remove(1);
        }
    }
    reportInformation(cString::format("Client %s has disconnected.", name.utf8()));
    // Fires also for an address that was no participant.
    disconnected.fire();
}

void KVRSharedWorkspaceStateIO_V9::resetSharedRecord() {
    std::lock_guard shared(mSharedRecord.mutex);
    KVRSharedWorkspaceState fresh;
    // Assigned with the record's own mutex held, so the record's assignment must leave that mutex
    // in place.
    mSharedRecord = fresh;
    mSharedRecord.clear();
}

void KVRSharedWorkspaceStateIO_V9::handleConnectionAcknowledged(cBitStream& stream) {
    const sConnectionAcknowledged message = readConnectionAcknowledged(stream);
    if (message.messagingVersion != kMessagingVersion) {
        const cString text = cString::format("Client messaging version %d does not match server version %d.",
                                             kMessagingVersion, message.messagingVersion);
        mTransport.setErrorText(text);
        reportInformation(text);
        int none = 0;
        // Moves the request from 0 to 1 only, so a request with another value is kept. The
        // connected event below fires after a mismatch too, ahead of the shutdown in afterPass.
        mDisconnectRequest.compare_exchange_strong(none, 1);
    }
    connected.fire(message.participantCount);
}

void KVRSharedWorkspaceStateIO_V9::handleClientPresence(cBitStream& stream) {
    const sClientPresence message = readClientPresence(stream);
    // A name that does not parse as an address is ignored without a report. Listeners get 0 for a
    // join and 1 for a departure.
    if (const auto address = parseParticipantName(message.name))
        updateParticipant(*address, message.joined ? 0 : 1);
}

bool KVRSharedWorkspaceStateIO_V9::updateParticipant(const sSystemAddress& address, unsigned kind) {
    // The event fires only when the transport answers true, and after that call has returned.
    if (!mTransport.setParticipant(address, kind == 0))
        return false;
    participantChanged.fire(participantName(address), kind);
    return true;
}

void KVRSharedWorkspaceStateIO_V9::handleRemoteChanges(const host::sPacket& packet, cBitStream& stream,
                                                       std::uint32_t timestamp) {
    std::vector<std::uint8_t> excluded;
    {
        // Copied so that the lock is free while the message is read; a list set meanwhile counts
        // from the next message on.
        std::lock_guard lock(mExcludedLock);
        excluded = mExcludedStateIds;
    }
    // A throw from here leaves the method, so a server does not relay a message it could not read
    // itself. The excluded identifiers go only into this end's reading; the relayed bytes stay
    // complete.
    readRemoteChanges(stream, timestamp, mSharedRecord, excluded, mRole == Role::Server ? ProtocolRole::Server
                                                                                         : ProtocolRole::Client);
    // Relayed only once read whole, still as the exact copy with its header.
    if (mRole == Role::Server)
        if (auto current = mTransport.peer())
            current->send(packet.data, packet.systemAddress, Recipients::AllButTarget);
}

void KVRSharedWorkspaceStateIO_V9::sendClientUpdate() {
    // Edit control follows the user's own state: sendPending runs only if sendOwn returned true.
    // Without a connected server neither is called.
    if (const auto server = mTransport.firstConnectedAddress())
        if (mUsers.sendOwn(*server))
            mEditControl.sendPending(*server);
}

}  // namespace zemVolumeApp
