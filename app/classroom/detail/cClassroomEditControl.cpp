/*
 * Carries claims and releases of edit control between participants and keeps the table of who
 * holds what. Requests and releases gather in mPending until sendPending empties it into one
 * message; receive applies such a message to mGranted, deciding on the server and mirroring
 * elsewhere. An empty holder name stands for a release throughout.
 */
#include "app/classroom/detail/cClassroomEditControl.h"

#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/detail/BitStreamValues.h"
#include "core/cExceptionBase.h"

#include <vector>

namespace zemVolumeApp::detail {

using zemCore::cString;

void cClassroomEditControl::request(std::uint8_t kind, std::uint32_t identifier) {
    mTransport.underStateLock([&](const cString& identity) { mPending[{kind, identifier}] = identity; });
}

void cClassroomEditControl::release(std::uint8_t kind, std::uint32_t identifier) {
    // The empty name marks the release. Entries are keyed, so a release that follows an unsent
    // request for the same key replaces it, and only the release is sent.
    mTransport.underStateLock([&](const cString&) { mPending[{kind, identifier}] = cString(); });
}

cClassroomEditControl::Map cClassroomEditControl::holders() const {
    return mTransport.underStateLock([&](const cString&) { return mGranted; });
}

void cClassroomEditControl::sendPending(const host::sSystemAddress& server) {
    std::vector<sEditControlEntry> pending;
    // Copying and clearing under one lock keeps a concurrent request from being lost: it lands in
    // the next call's batch.
    mTransport.underStateLock([&](const cString&) {
        for (const auto& [key, holder] : mPending)
            pending.push_back({holder, key.first, key.second});
        mPending.clear();
    });
    if (!pending.empty())
        mTransport.send(writeEditControl(pending), server, host::Recipients::Target);
}

void cClassroomEditControl::receive(const host::sPacket& packet, host::cBitStream& stream) {
    constexpr const char* failure = "Invalid data stream for receiveEditControl.";
    std::uint16_t count = 0;
    if (!stream.readUint16(count) || !mayHold(stream, count, kStringBits + 8 + 32))
        throw zemCore::cExceptionBase(cString(failure));
    const cString sender = participantName(packet.systemAddress);
    std::vector<sEditControlEntry> noted;
    // Entries read before a cut stay applied and are still announced; the exception is thrown only
    // after that.
    bool cut = false;
    for (unsigned i = 0; i < count; ++i) {
        sEditControlEntry entry;
        if (!readText(stream, entry.holder) || !stream.readUint8(entry.kind) || !stream.readUint32(entry.identifier)) {
            cut = true;
            break;
        }
        const Key key{entry.kind, entry.identifier};
        mTransport.underStateLock([&](const cString&) {
            if (mRole != ProtocolRole::Server) {
                if (entry.holder.isEmpty())
                    mGranted.erase(key);
                else
                    mGranted[key] = entry.holder;
                return;
            }
            // A claim on a held key matches neither branch below: while A holds it, B's claim
            // changes nothing and is not announced.
            const auto granted = mGranted.find(key);
            const cString current = granted != mGranted.end() ? granted->second : cString();
            // A client claims for itself only; only the holder releases.
            if (current.isEmpty() && !entry.holder.isEmpty() && entry.holder == sender) {
                mGranted[key] = entry.holder;
                noted.push_back(entry);
            } else if ((current == sender || current.isEmpty()) && entry.holder.isEmpty()) {
                mGranted.erase(key);
                noted.push_back(entry);
            }
        });
    }
    if (!noted.empty())
        mTransport.send(writeEditControl(noted), host::kUnassignedSystemAddress, host::Recipients::Target);
    if (cut)
        throw zemCore::cExceptionBase(cString(failure));
}

}  // namespace zemVolumeApp::detail
