// Runs any bytes through the reader of the classroom message they name and,
// for 139, through the storing rules of both roles (with and without an
// excluded part), then writes the stored record again. A crash or a
// sanitizer report is a fault; a refusal is the message's failure text.

#include "app/classroom/SharedWorkspaceMessages.h"
#include "core/cExceptionBase.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace zemVolumeApp;

namespace {

void readOne(std::span<const unsigned char> bytes, ProtocolRole role, std::span<const std::uint8_t> excluded) {
    host::cBitStream stream(bytes);
    const auto start = readMessageStart(stream);
    if (!start)
        return;
    switch (start->id) {
    case ID_CONNECTION_ACKNOWLEDGED:
        (void)readConnectionAcknowledged(stream);
        break;
    case ID_CLIENT_PRESENCE:
        (void)readClientPresence(stream);
        break;
    case ID_REMOTE_CHANGES: {
        KVRSharedWorkspaceState shared;
        try {
            readRemoteChanges(stream, start->timestamp.value_or(0), shared, excluded, role);
        } catch (const zemCore::cExceptionBase&) {
            // What was stored before the fault must still write out.
        }
        (void)writeRemoteChanges(shared, 1, excluded);
        break;
    }
    case ID_USER_STATES:
        (void)readUserStates(stream, "127.0.0.1|1");
        break;
    case ID_REMOVE_USER_STATE:
        (void)readRemoveUserState(stream);
        break;
    case ID_EDIT_CONTROL:
        (void)readEditControl(stream);
        break;
    case ID_SHARED_FILE_INFO:
        (void)readSharedFileInfo(stream);
        break;
    case ID_SHARED_FILE_BLOCK:
        (void)readSharedFileBlock(stream);
        break;
    case ID_SHARED_FILE_BLOCK_REQUEST:
        (void)readSharedFileBlockRequest(stream);
        break;
    case ID_SHARED_FILE_ACK:
        (void)readSharedFileAck(stream);
        break;
    default:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const std::uint8_t excluded[] = {3, 8};
    for (const auto role : {ProtocolRole::Client, ProtocolRole::Server})
        for (const auto exclusion : {std::span<const std::uint8_t>(), std::span<const std::uint8_t>(excluded)}) {
            try {
                readOne(bytes, role, exclusion);
            } catch (const zemCore::cExceptionBase&) {
            }
        }
    return 0;
}
