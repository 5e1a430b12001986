#pragma once

#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/detail/cClassroomTransport.h"
#include "core/text/cString.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/cPeer.h"

#include <cstdint>
#include <map>
#include <utility>

namespace zemVolumeApp::detail {

// Edit control, with the server as the arbiter: a client's claims and
// releases wait for its next periodic update; the server grants a claim
// to its sender only, lets only the holder release, and tells everyone;
// every participant mirrors the holders. The holders and the claims sit
// under the transport's state lock, with the identity claims are made in.
class cClassroomEditControl {
public:
    using Key = std::pair<std::uint8_t, std::uint32_t>;  // kind, identifier
    using Map = std::map<Key, zemCore::cString>;

    cClassroomEditControl(cClassroomTransport& transport, ProtocolRole role) : mTransport(transport), mRole(role) {}

    void request(std::uint8_t kind, std::uint32_t identifier);
    void release(std::uint8_t kind, std::uint32_t identifier);
    [[nodiscard]] Map holders() const;
    // A client sends its claims and releases since the last time.
    void sendPending(const host::sSystemAddress& server);
    // Throws cExceptionBase on a message that does not read.
    void receive(const host::sPacket& packet, host::cBitStream& stream);

private:
    cClassroomTransport& mTransport;
    const ProtocolRole mRole;
    Map mGranted;
    Map mPending;
};

}  // namespace zemVolumeApp::detail
