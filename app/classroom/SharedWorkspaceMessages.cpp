/*
 * Turns the classroom's messages into bit streams and back, and decides which end may receive
 * which identifier. A writer puts down the identifier and then the fields. Its reader expects a
 * stream already past that start, which readMessageStart takes, and must read the same fields in
 * the same order and widths, since nothing in the stream marks them. Input that ends too early
 * mostly goes to fail with a text that tells the kind of message. Nothing is kept between calls.
 */
#include "app/classroom/SharedWorkspaceMessages.h"

#include "app/classroom/detail/BitStreamValues.h"

#include <algorithm>
#include <string>

namespace zemVolumeApp {

using namespace detail;
using host::cBitStream;

namespace {

// Starts the messages that carry no time. writeUserStates builds its own start, because there the
// marker and the time go before the identifier.
cBitStream startMessage(std::uint8_t id) {
    cBitStream stream;
    stream.writeUint8(id);
    return stream;
}

constexpr const char* kUserStatesFailure = "Invalid data stream for receiveUserStates.";
// Shared by the readers of the info, the block and the block request, so a report does not tell
// these apart; the acknowledgement has a text of its own.
constexpr const char* kFileFailure = "Invalid data stream for receiveSharedFileMessage.";

}  // namespace

// The name is the address as text, and parseParticipantName turns it back, so a change of the text
// form concerns both.
zemCore::cString participantName(const host::sSystemAddress& address) { return zemCore::cString(address.toString()); }

std::optional<host::sSystemAddress> parseParticipantName(const zemCore::cString& name) {
    const std::string text = name.utf8();
    if (text == "UNASSIGNED_SYSTEM_ADDRESS")
        return host::kUnassignedSystemAddress;
    const auto bar = text.find('|');
    if (bar == std::string::npos)
        return std::nullopt;
    std::uint32_t parts[4] = {};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three parts end at the next dot, the fourth at the bar. A dot beyond the bar,
        // an empty part or more than three characters is refused, so a part cannot pass 999 before
        // the limit of 255 is tested. In "1.2.3.4.5|80" the fourth part is "4.5", which fails on
        // its dot.
        const std::size_t end = i < 3 ? text.find('.', at) : bar;
        if (end == std::string::npos || end > bar || end == at || end - at > 3)
            return std::nullopt;
        for (std::size_t k = at; k < end; ++k) {
            if (text[k] < '0' || text[k] > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + static_cast<std::uint32_t>(text[k] - '0');
        }
        if (parts[i] > 255)
            return std::nullopt;
        at = end + 1;
    }
    const std::string portText = text.substr(bar + 1);
    // Tested before stoul, which would accept leading blanks or a sign and throws on text without
    // digits. Five digits reach at most 99999, so the conversion cannot overflow and the limit of
    // 65535 decides; port 0 passes.
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long port = std::stoul(portText);
    if (port > 65535)
        return std::nullopt;
    return host::sSystemAddress::fromHostOrder((parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3],
                                               static_cast<std::uint16_t>(port));
}

bool isProtocolMessage(std::uint8_t id) {
    // Two identifiers are named singly, the others lie in a range that includes both its ends. A
    // new message outside them is turned away by the dispatch as unknown until it is added here.
    return id == ID_CONNECTION_ACKNOWLEDGED || id == ID_CLIENT_PRESENCE ||
           (id >= ID_REMOTE_CHANGES && id <= ID_SHARED_FILE_ACK);
}

bool isMessageFor(ProtocolRole receiver, std::uint8_t id) {
    if (!isProtocolMessage(id))
        return false;
    // Three messages are for clients only and the block request is for a server only. The rest may
    // reach either end, such as file blocks, which a client both uploads and downloads.
    const bool toClientsOnly = id == ID_CONNECTION_ACKNOWLEDGED || id == ID_CLIENT_PRESENCE || id == ID_SHARED_FILE_ACK;
    if (receiver == ProtocolRole::Server)
        return !toClientsOnly;
    return id != ID_SHARED_FILE_BLOCK_REQUEST;
}

std::optional<sMessageStart> readMessageStart(cBitStream& stream) {
    sMessageStart start;
    if (!stream.readUint8(start.id))
        return std::nullopt;
    // A marker in the first byte is followed by a 32-bit time and then the real identifier, which
    // replaces the marker in start.id. A timed start thus takes 6 bytes and a plain one 1; either
    // way the stream is left at the first field of the body.
    if (start.id == kTimestampMarker) {
        std::uint32_t time = 0;
        if (!stream.readUint32(time) || !stream.readUint8(start.id))
            return std::nullopt;
        start.timestamp = time;
    }
    return start;
}

cBitStream writeConnectionAcknowledged(const sConnectionAcknowledged& message) {
    cBitStream stream = startMessage(ID_CONNECTION_ACKNOWLEDGED);
    stream.writeUint16(message.messagingVersion);
    stream.writeUint16(message.participantCount);
    return stream;
}

sConnectionAcknowledged readConnectionAcknowledged(cBitStream& stream) {
    sConnectionAcknowledged message;
    // Both fields must be present before the caller can compare versions, so these two have to
    // stay first and keep their widths for a mismatch to be recognised between versions.
    if (!stream.readUint16(message.messagingVersion) || !stream.readUint16(message.participantCount))
        fail("Invalid data stream for message ID_CONNECTION_ACKNOWLEDGED.");
    return message;
}

cBitStream writeClientPresence(const sClientPresence& message) {
    cBitStream stream = startMessage(ID_CLIENT_PRESENCE);
    writeText(stream, message.name);
    stream.writeBool(message.joined);
    return stream;
}

sClientPresence readClientPresence(cBitStream& stream) {
    sClientPresence message;
    if (!readText(stream, message.name))
        fail("Invalid data stream for receiveClientPresence.");
    // A stream that ends after the name counts as a departure. The value is set explicitly, so the
    // result does not rest on what a failed read leaves behind.
    if (!stream.readBool(message.joined))
        message.joined = false;
    return message;
}

namespace {

// A change here must be followed in readUserState and counted in kUserBits. The poses and lengths
// are written even when their flag is off, so the layout is the same whatever is shown.
void writeUserState(cBitStream& stream, const KVRUserState& user) {
    writePose(stream, user.headPose);
    stream.writeBool(user.spareShown);
    writePose(stream, user.sparePose);
    stream.writeFloat(user.spareLength);
    stream.writeBool(user.pointerShown);
    writePose(stream, user.pointerPose);
    stream.writeFloat(user.pointerLength);
    stream.writeUint16(user.structureId);
}

// Stops at the first field that fails and leaves the user partly filled; the caller then gives up
// the whole message.
bool readUserState(cBitStream& stream, KVRUserState& user) {
    return readPose(stream, user.headPose) && stream.readBool(user.spareShown) && readPose(stream, user.sparePose) &&
           stream.readFloat(user.spareLength) && stream.readBool(user.pointerShown) &&
           readPose(stream, user.pointerPose) && stream.readFloat(user.pointerLength) &&
           stream.readUint16(user.structureId);
}

// The bits of one entry, with the name counted as kStringBits: three poses, two flags of 1 bit,
// two lengths of 32 and the 16-bit structure, so 82 besides the name and the poses. A value above
// the size of a real entry would make the reader refuse good messages.
constexpr std::uint64_t kUserBits = kStringBits + 3 * kPoseBits + 1 + 32 + 1 + 32 + 16;

}  // namespace

cBitStream writeUserStates(std::uint32_t time, std::span<const NamedUserState> users) {
    cBitStream stream;
    stream.writeUint8(kTimestampMarker);
    stream.writeUint32(time);
    stream.writeUint8(ID_USER_STATES);
    // The count is one byte: more users than it can say would leave the
    // reader out of step.
    const std::size_t count = std::min<std::size_t>(users.size(), 255);
    // With 300 users the count is 255 and the last 45 are left out. Casting 300 directly would
    // write 44, and the loop has to stop at the same number as the byte says.
    stream.writeUint8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writeText(stream, users[i].first);
        writeUserState(stream, users[i].second);
    }
    return stream;
}

std::vector<NamedUserState> readUserStates(cBitStream& stream, const zemCore::cString& ownName) {
    std::uint8_t count = 0;
    // The count is held against the rest of the stream first, so a short message with a large
    // count fails before an entry is read. A count of 0 gives an empty list.
    if (!stream.readUint8(count) || !mayHold(stream, count, kUserBits))
        fail(kUserStatesFailure);
    std::vector<NamedUserState> users;
    for (unsigned i = 0; i < count; ++i) {
        NamedUserState user;
        if (!readText(stream, user.first) || !readUserState(stream, user.second))
            fail(kUserStatesFailure);
        // The own entry is skipped only after it was read in full, because the next one begins
        // right behind it.
        if (!(user.first == ownName))
            users.push_back(std::move(user));
    }
    return users;
}

cBitStream writeRemoveUserState(const zemCore::cString& name) {
    cBitStream stream = startMessage(ID_REMOVE_USER_STATE);
    writeText(stream, name);
    return stream;
}

zemCore::cString readRemoveUserState(cBitStream& stream) {
    zemCore::cString name;
    if (!readText(stream, name))
        fail("Invalid data stream for receiveRemoveUserState.");
    return name;
}

cBitStream writeEditControl(std::span<const sEditControlEntry> entries) {
    cBitStream stream = startMessage(ID_EDIT_CONTROL);
    // The count has two bytes, so entries past 65535 are left out. An empty list still makes a
    // message, with a count of 0.
    const std::size_t count = std::min<std::size_t>(entries.size(), 0xffff);
    stream.writeUint16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writeText(stream, entries[i].holder);
        stream.writeUint8(entries[i].kind);
        stream.writeUint32(entries[i].identifier);
    }
    return stream;
}

std::vector<sEditControlEntry> readEditControl(cBitStream& stream) {
    constexpr const char* failure = "Invalid data stream for receiveEditControl.";
    std::uint16_t count = 0;
    // Tested before the vector is sized from the count. An entry is reckoned at kStringBits + 40
    // bits, so a count of 1000 asks for 40000 bits besides the strings' share.
    if (!stream.readUint16(count) || !mayHold(stream, count, kStringBits + 8 + 32))
        fail(failure);
    std::vector<sEditControlEntry> entries(count);
    for (auto& entry : entries)
        if (!readText(stream, entry.holder) || !stream.readUint8(entry.kind) || !stream.readUint32(entry.identifier))
            fail(failure);
    return entries;
}

cBitStream writeSharedFileInfo(const sSharedFileInfo& message) {
    cBitStream stream = startMessage(ID_SHARED_FILE_INFO);
    stream.writeUint32(message.fileId);
    stream.writeUint32(message.size);
    stream.writeUint32(message.blockSize);
    return stream;
}

// The block carries its own byte count, so a shorter last block needs no special form: 10 bytes
// cut into blocks of 4 would go as 4, 4 and 2.
cBitStream writeSharedFileBlock(std::uint32_t fileId, std::uint32_t blockIndex, std::span<const unsigned char> bytes) {
    cBitStream stream = startMessage(ID_SHARED_FILE_BLOCK);
    stream.writeUint32(fileId);
    stream.writeUint32(blockIndex);
    stream.writeUint32(static_cast<std::uint32_t>(bytes.size()));
    stream.writeBytes(bytes);
    return stream;
}

cBitStream writeSharedFileBlockRequest(const sSharedFileBlockRequest& message) {
    cBitStream stream = startMessage(ID_SHARED_FILE_BLOCK_REQUEST);
    stream.writeUint32(message.fileId);
    stream.writeUint32(message.blockIndex);
    return stream;
}

cBitStream writeSharedFileAck(const sSharedFileAck& message) {
    cBitStream stream = startMessage(ID_SHARED_FILE_ACK);
    stream.writeUint32(message.fileId);
    stream.writeUint32(message.receivedBlocks);
    return stream;
}

// The sizes are handed on as read; whether they are in bounds is for the caller to judge.
sSharedFileInfo readSharedFileInfo(cBitStream& stream) {
    sSharedFileInfo message;
    if (!stream.readUint32(message.fileId) || !stream.readUint32(message.size) ||
        !stream.readUint32(message.blockSize))
        fail(kFileFailure);
    return message;
}

sSharedFileBlock readSharedFileBlock(cBitStream& stream) {
    sSharedFileBlock message;
    std::uint32_t count = 0;
    // The byte count is held against the stream at 8 bits apiece before the buffer grows, so a
    // count of 0xFFFFFFFF in a short message fails here instead of asking for 4 GB.
    if (!stream.readUint32(message.fileId) || !stream.readUint32(message.blockIndex) || !stream.readUint32(count) ||
        !mayHold(stream, count, 8))
        fail(kFileFailure);
    message.bytes.resize(count);
    if (!stream.readBytes(message.bytes))
        fail(kFileFailure);
    return message;
}

// The dispatch lets this message through on a server only. The index is returned as read, without
// a check against the file's number of blocks.
sSharedFileBlockRequest readSharedFileBlockRequest(cBitStream& stream) {
    sSharedFileBlockRequest message;
    if (!stream.readUint32(message.fileId) || !stream.readUint32(message.blockIndex))
        fail(kFileFailure);
    return message;
}

// The counterpart for clients only, by the rule in isMessageFor. Both numbers are returned as
// read, with no check here against a known file.
sSharedFileAck readSharedFileAck(cBitStream& stream) {
    sSharedFileAck message;
    if (!stream.readUint32(message.fileId) || !stream.readUint32(message.receivedBlocks))
        fail("Invalid data stream for receiveSharedFileMessageAck.");
    return message;
}

}  // namespace zemVolumeApp
