#pragma once

#include "app/classroom/KVRSharedWorkspaceState.h"
#include "core/text/cString.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/sSystemAddress.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The classroom protocol's messages at messaging version 9: their writers,
// their readers and the rules by which a received 139 and its pin changes
// are stored. A writer gives the whole message, identifier (and timestamp
// header) included; a reader takes the stream positioned after the
// identifier byte and throws cExceptionBase with the message's failure text
// when the message is short or malformed. A count read from a message is
// checked against the bits left before anything is made for it, so that a
// few bytes cannot announce four billion entries. No peer is needed: the
// protocol object sends and dispatches them.
namespace zemVolumeApp {

enum SharedWorkspaceMessageId : std::uint8_t {
    ID_CONNECTION_ACKNOWLEDGED = 135,
    ID_CLIENT_PRESENCE = 136,
    ID_REMOTE_CHANGES = 139,
    ID_USER_STATES = 140,
    ID_REMOVE_USER_STATE = 141,
    ID_EDIT_CONTROL = 142,
    ID_SHARED_FILE_INFO = 143,
    ID_SHARED_FILE_BLOCK = 144,
    ID_SHARED_FILE_BLOCK_REQUEST = 145,
    ID_SHARED_FILE_ACK = 146,
};

inline constexpr std::uint16_t kMessagingVersion = 9;
inline constexpr std::uint8_t kTimestampMarker = 27;

// Who stores a 139: a client appends every pin change, a server keeps the
// current pins.
enum class ProtocolRole { None, Client, Server };

// Whether the identifier is one of the protocol's messages above, and
// whether the protocol gives it to that receiver: 135, 136 and 146 go from
// the server to clients only, 145 from a client to the server only, the
// rest both ways.
[[nodiscard]] bool isProtocolMessage(std::uint8_t id);
[[nodiscard]] bool isMessageFor(ProtocolRole receiver, std::uint8_t id);

// A participant's name: the address as "a.b.c.d|port".
[[nodiscard]] zemCore::cString participantName(const host::sSystemAddress& address);
// The address a name gives; nothing for text of another form.
[[nodiscard]] std::optional<host::sSystemAddress> parseParticipantName(const zemCore::cString& name);

// The identifier of a message and, after a timestamp header (27, uint32
// time), its time; the stream is left after the identifier. Nothing for an
// empty or cut header.
struct sMessageStart {
    std::uint8_t id = 0;
    std::optional<std::uint32_t> timestamp;
};
[[nodiscard]] std::optional<sMessageStart> readMessageStart(host::cBitStream& stream);

// 135
struct sConnectionAcknowledged {
    std::uint16_t messagingVersion = kMessagingVersion;
    std::uint16_t participantCount = 0;
};
[[nodiscard]] host::cBitStream writeConnectionAcknowledged(const sConnectionAcknowledged& message);
[[nodiscard]] sConnectionAcknowledged readConnectionAcknowledged(host::cBitStream& stream);

// 136: a missing bool counts as false.
struct sClientPresence {
    zemCore::cString name;
    bool joined = false;
};
[[nodiscard]] host::cBitStream writeClientPresence(const sClientPresence& message);
[[nodiscard]] sClientPresence readClientPresence(host::cBitStream& stream);

// 139: the record's listed parts, in order, but the excluded; nothing when
// no part is listed. Throws "Unhandled state identifier %d encountered." for
// a listed identifier above 11 (and gives no message).
[[nodiscard]] std::optional<host::cBitStream> writeRemoteChanges(const KVRSharedWorkspaceState& record,
                                                                 std::uint32_t time,
                                                                 std::span<const std::uint8_t> excluded);
// The pin-list part: the count, then each change (only action and
// identifier for a removal).
void writePinChanges(host::cBitStream& stream, const std::vector<PinChange>& changes);
// Stores the entries of a 139 (after its header) into the shared record,
// locking its mutex: single values replace the record's, map entries are
// stamped with the timestamp, pin changes go through readPinChanges; an
// excluded part is read whole and dropped; every part read stamps the
// record's version of it. A cut or unknown entry throws "Invalid data
// stream in receiveRemoteChanges near state identifier %d." naming it; the
// entries before it stay stored.
void readRemoteChanges(host::cBitStream& stream, std::uint32_t timestamp, KVRSharedWorkspaceState& shared,
                       std::span<const std::uint8_t> excluded, ProtocolRole role);
// The pin-list part into the list: a client appends every change; a server
// appends an Add, erases every entry of a Remove's pin, updates the first
// entry of an Update's pin (and its version), empties the list on
// RemoveAll. False, with the list as it was, when the part is cut short.
[[nodiscard]] bool readPinChanges(host::cBitStream& stream, std::uint32_t timestamp, std::vector<PinChange>& list,
                                  ProtocolRole role);

// 140: at most 255 users (the count is one byte).
using NamedUserState = std::pair<zemCore::cString, KVRUserState>;
[[nodiscard]] host::cBitStream writeUserStates(std::uint32_t time, std::span<const NamedUserState> users);
// The users of a 140 but the one under `ownName`, which is read and dropped.
[[nodiscard]] std::vector<NamedUserState> readUserStates(host::cBitStream& stream, const zemCore::cString& ownName);

// 141
[[nodiscard]] host::cBitStream writeRemoveUserState(const zemCore::cString& name);
[[nodiscard]] zemCore::cString readRemoveUserState(host::cBitStream& stream);

// 142: an empty holder releases the item.
struct sEditControlEntry {
    zemCore::cString holder;
    std::uint8_t kind = 0;
    std::uint32_t identifier = 0;
};
[[nodiscard]] host::cBitStream writeEditControl(std::span<const sEditControlEntry> entries);
[[nodiscard]] std::vector<sEditControlEntry> readEditControl(host::cBitStream& stream);

// 143 to 146
struct sSharedFileInfo {
    std::uint32_t fileId = 0, size = 0, blockSize = 0;
};
struct sSharedFileBlock {
    std::uint32_t fileId = 0, blockIndex = 0;
    std::vector<unsigned char> bytes;
};
struct sSharedFileBlockRequest {
    std::uint32_t fileId = 0, blockIndex = 0;
};
struct sSharedFileAck {
    std::uint32_t fileId = 0, receivedBlocks = 0;
};
[[nodiscard]] host::cBitStream writeSharedFileInfo(const sSharedFileInfo& message);
[[nodiscard]] host::cBitStream writeSharedFileBlock(std::uint32_t fileId, std::uint32_t blockIndex,
                                                    std::span<const unsigned char> bytes);
[[nodiscard]] host::cBitStream writeSharedFileBlockRequest(const sSharedFileBlockRequest& message);
[[nodiscard]] host::cBitStream writeSharedFileAck(const sSharedFileAck& message);
[[nodiscard]] sSharedFileInfo readSharedFileInfo(host::cBitStream& stream);
[[nodiscard]] sSharedFileBlock readSharedFileBlock(host::cBitStream& stream);
[[nodiscard]] sSharedFileBlockRequest readSharedFileBlockRequest(host::cBitStream& stream);
[[nodiscard]] sSharedFileAck readSharedFileAck(host::cBitStream& stream);

}  // namespace zemVolumeApp
