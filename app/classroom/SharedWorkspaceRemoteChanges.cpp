/*
 * Turns the changed parts of a workspace record into a 139 and merges a received one into a shared
 * record. writeRemoteChanges walks the listed parts and writePart lays each out behind its
 * identifier byte; readRemoteChanges follows the same sequence, lets readPart decode a part into a
 * scratch record and storePart merge it. Pin changes take a path of their own, because their
 * effect depends on the receiver's role and on the list already held. Parts carry no length, so
 * writer and reader must agree field by field, and a part that cannot be read ends the message.
 * Reading holds the shared record's mutex throughout; writing takes no lock.
 */
#include "app/classroom/SharedWorkspaceMessages.h"

#include "app/classroom/detail/BitStreamValues.h"
#include "scenes/pins/cPin.h"

#include <algorithm>
#include <mutex>

// Message 139: the parts of a shared workspace record, and how a receiver
// stores them.
namespace zemVolumeApp {

using namespace detail;
using host::cBitStream;

namespace {

// An empty list excludes nothing. The writer uses this to leave a part out, the reader to decide
// whether a part it has read is kept.
bool isExcluded(std::span<const std::uint8_t> excluded, std::uint8_t id) {
    return std::find(excluded.begin(), excluded.end(), id) != excluded.end();
}

// The colours travel as a Vector of their float components.
void writeColor(cBitStream& stream, const zemMath::Color3<float>& color) {
    stream.writeVector({color.red, color.green, color.blue});
}

// Pairs with readNormVector in readPinChanges. Positions and colours use the plain vector form, so
// changing the form of a field here means changing its read as well.
void writeNormVector(cBitStream& stream, const zemMath::Vector3<float>& v) { stream.writeNormVector({v.x, v.y, v.z}); }

// The order and width of the fields are the wire format and must match the same case in readPart.
// With no length in front of a part, one field too many or too few would make the reader take the
// middle of this part for the next identifier.
void writePart(cBitStream& stream, const KVRSharedWorkspaceState& record, std::uint8_t id) {
    switch (static_cast<StateIdentifier>(id)) {
    case StateIdentifier::Dataset:
        writeText(stream, record.datasetIdentifier);
        break;
    case StateIdentifier::SceneValue:
        stream.writeFloat(record.sceneValue);
        break;
    case StateIdentifier::Camera:
        writePose(stream, record.cameraPose);
        stream.writeFloat(record.focalDistance);
        stream.writeFloat(record.nearDistance);
        stream.writeFloat(record.farDistance);
        break;
    case StateIdentifier::AuxiliaryPose:
        writePose(stream, record.auxiliaryPose);
        break;
    case StateIdentifier::PlaneStates: {
        // The count is one byte: entries beyond 255 would put the reader
        // out of step, so they are not sent.
        const std::size_t count = std::min<std::size_t>(record.planeStates.size(), 255);
        stream.writeUint8(static_cast<std::uint8_t>(count));
        // Counts along with the iterator, so that the loop ends at the announced number even when
        // the container holds more: with 300 entries the count byte is 255 and the first 255 in
        // iteration order follow it.
        std::size_t written = 0;
        for (auto it = record.planeStates.begin(); written < count; ++it, ++written) {
            stream.writeUint8(it->first);
            // The wire order is the reverse of the pair's, which holds the clip state first. Kind
            // 2 with clip 1 and draw 3 goes out as 2, 3, 1, and readPart puts the two back in
            // their places.
            stream.writeUint8(it->second.second);  // draw state
            stream.writeUint8(it->second.first);   // clip state
        }
        break;
    }
    case StateIdentifier::PlaneTransform:
        writePose(stream, record.planeTransform);
        stream.writeFloat(record.viewWidthMM);
        writeVector(stream, record.planeAxisValues);
        break;
    case StateIdentifier::StructureStates:
        // Only the first member of each entry travels. The second is its version, which the
        // receiver sets from the message's timestamp. Two objects take 4 + 2 * 3 = 10 bytes.
        stream.writeUint32(static_cast<std::uint32_t>(record.structureStates.size()));
        for (const auto& [objectId, entry] : record.structureStates) {
            stream.writeUint16(objectId);
            stream.writeUint8(entry.first);
        }
        break;
    case StateIdentifier::ModelTransforms:
        stream.writeUint32(static_cast<std::uint32_t>(record.modelTransforms.size()));
        for (const auto& [objectId, entry] : record.modelTransforms) {
            stream.writeUint16(objectId);
            writePose(stream, entry.first);
        }
        break;
    case StateIdentifier::PinChanges:
        writePinChanges(stream, record.pinChanges);
        break;
    case StateIdentifier::ViewSettings:
        stream.writeUint32(record.viewSettingsMask);
        // The mask goes first because it tells the reader which fields follow. Any of the bits in
        // 0x4f brings the one flags word, 0x10 the three colour bytes, 0x20 the font size. A mask
        // of 0x30 is followed by four bytes, a mask of 0x41 by the flags word alone.
        if (record.viewSettingsMask & 0x4f)
            stream.writeUint32(record.viewFlags);
        if (record.viewSettingsMask & 0x10) {
            stream.writeUint8(record.backgroundColor.red);
            stream.writeUint8(record.backgroundColor.green);
            stream.writeUint8(record.backgroundColor.blue);
        }
        if (record.viewSettingsMask & 0x20)
            stream.writeUint8(static_cast<std::uint8_t>(record.labelFontSize));
        break;
    case StateIdentifier::CustomColors:
        stream.writeUint32(static_cast<std::uint32_t>(record.customColors.size()));
        for (const auto& [objectId, entry] : record.customColors) {
            stream.writeUint16(objectId);
            stream.writeUint8(entry.first.red);
            stream.writeUint8(entry.first.green);
            stream.writeUint8(entry.first.blue);
            stream.writeUint8(entry.first.alpha);
        }
        break;
    case StateIdentifier::LessonURL:
        // Sent as text; readPart builds the URI again from it.
        writeText(stream, record.lessonURL.toString());
        break;
    default:
        // The message under construction is a local of writeRemoteChanges, so the exception
        // discards it together with the parts already written.
        throw zemCore::cExceptionBase(zemCore::cString::format("Unhandled state identifier %d encountered.", id));
    }
}

// Reads one part into a fresh record, so that a part is stored whole or not
// at all; map entries come without versions.
bool readPart(cBitStream& stream, std::uint8_t id, KVRSharedWorkspaceState& into) {
    switch (static_cast<StateIdentifier>(id)) {
    case StateIdentifier::Dataset:
        return readText(stream, into.datasetIdentifier);
    case StateIdentifier::SceneValue:
        return stream.readFloat(into.sceneValue);
    case StateIdentifier::Camera:
        // The chain stops at the first failed read, and the fields stand in the order writePart
        // gives them.
        return readPose(stream, into.cameraPose) && stream.readFloat(into.focalDistance) &&
               stream.readFloat(into.nearDistance) && stream.readFloat(into.farDistance);
    case StateIdentifier::AuxiliaryPose:
        return readPose(stream, into.auxiliaryPose);
    case StateIdentifier::PlaneStates: {
        std::uint8_t count = 0;
        // Each entry is three bytes, 24 bits. A count of 10 therefore needs 240 bits still unread,
        // and a message with fewer is refused before the loop starts.
        if (!stream.readUint8(count) || !mayHold(stream, count, 24))
            return false;
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t kind = 0, draw = 0, clip = 0;
            if (!stream.readUint8(kind) || !stream.readUint8(draw) || !stream.readUint8(clip))
                return false;
            // Back in the pair's order, clip before draw. A kind that occurs twice keeps its last
            // entry.
            into.planeStates[kind] = {clip, draw};
        }
        return true;
    }
    case StateIdentifier::PlaneTransform:
        return readPose(stream, into.planeTransform) && stream.readFloat(into.viewWidthMM) &&
               readVector(stream, into.planeAxisValues);
    case StateIdentifier::StructureStates: {
        std::uint32_t count = 0;
        if (!stream.readUint32(count) || !mayHold(stream, count, 24))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t objectId = 0;
            std::uint8_t flags = 0;
            if (!stream.readUint16(objectId) || !stream.readUint8(flags))
                return false;
            // The 0 only fills the version's place; storePart writes the timestamp there.
            into.structureStates[objectId] = {flags, 0};
        }
        return true;
    }
    case StateIdentifier::ModelTransforms: {
        std::uint32_t count = 0;
        // An object identifier of 16 bits and a pose. If the pose's encoding changes, kPoseBits
        // has to follow, or this check would refuse whole messages or let through counts that
        // cannot fit.
        if (!stream.readUint32(count) || !mayHold(stream, count, 16 + kPoseBits))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t objectId = 0;
            zemMath::RigidBodyTransformT<float> pose;
            if (!stream.readUint16(objectId) || !readPose(stream, pose))
                return false;
            into.modelTransforms[objectId] = {pose, 0};
        }
        return true;
    }
    case StateIdentifier::ViewSettings: {
        std::uint32_t mask = 0;
        if (!stream.readUint32(mask))
            return false;
        into.viewSettingsMask = mask;
        // The tests repeat those of writePart. A field whose bit is not set keeps the scratch
        // record's default, which storePart does not copy because it tests the same bits.
        if ((mask & 0x4f) && !stream.readUint32(into.viewFlags))
            return false;
        if (mask & 0x10) {
            std::uint8_t red = 0, green = 0, blue = 0;
            if (!stream.readUint8(red) || !stream.readUint8(green) || !stream.readUint8(blue))
                return false;
            into.backgroundColor = {red, green, blue};
        }
        if (mask & 0x20) {
            std::uint8_t size = 0;
            if (!stream.readUint8(size))
                return false;
            into.labelFontSize = size;
        }
        return true;
    }
    case StateIdentifier::CustomColors: {
        std::uint32_t count = 0;
        // 48 bits an entry: 16 for the object and 8 for each of the four colour components.
        if (!stream.readUint32(count) || !mayHold(stream, count, 48))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t objectId = 0;
            std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
            if (!stream.readUint16(objectId) || !stream.readUint8(red) || !stream.readUint8(green) ||
                !stream.readUint8(blue) || !stream.readUint8(alpha))
                return false;
            into.customColors[objectId] = {{red, green, blue, alpha}, 0};
        }
        return true;
    }
    case StateIdentifier::LessonURL: {
        zemCore::cString text;
        if (!readText(stream, text))
            return false;
        into.lessonURL = zemIO::cURI(text, false);
        return true;
    }
    // The pin list would end here too, but readRemoteChanges hands it to readPinChanges before it
    // gets this far.
    default:
        return false;
    }
}

// Stores a part read into `read` in the shared record.
void storePart(std::uint8_t id, const KVRSharedWorkspaceState& read, std::uint32_t timestamp,
               KVRSharedWorkspaceState& shared) {
    // Merges rather than replaces: objects the message does not name keep their entry and version.
    // With 5 and 9 in the shared map, and 9 and 12 arriving at timestamp 700, object 5 stays as it
    // was while 9 and 12 are stored with version 700.
    const auto stampInto = [timestamp](const auto& from, auto& to) {
        for (const auto& [key, entry] : from)
            to[key] = {entry.first, timestamp};
    };
    switch (static_cast<StateIdentifier>(id)) {
    case StateIdentifier::PlaneStates:
        // Not done by stampInto, because the second member of these pairs is the draw state and
        // not a version; a timestamp there would overwrite it.
        for (const auto& [kind, entry] : read.planeStates)
            shared.planeStates[kind] = entry;
        break;
    case StateIdentifier::StructureStates:
        stampInto(read.structureStates, shared.structureStates);
        break;
    case StateIdentifier::ModelTransforms:
        stampInto(read.modelTransforms, shared.modelTransforms);
        break;
    case StateIdentifier::CustomColors:
        stampInto(read.customColors, shared.customColors);
        break;
    case StateIdentifier::ViewSettings:
        // The received mask replaces the shared one and is not combined with it: 0x10 followed by
        // 0x20 leaves 0x20. The colour stored with the first stays, since only the fields the new
        // mask announces are copied.
        shared.viewSettingsMask = read.viewSettingsMask;
        if (read.viewSettingsMask & 0x4f)
            shared.viewFlags = read.viewFlags;
        if (read.viewSettingsMask & 0x10)
            shared.backgroundColor = read.backgroundColor;
        if (read.viewSettingsMask & 0x20)
            shared.labelFontSize = read.labelFontSize;
        break;
    case StateIdentifier::Dataset:
        shared.datasetIdentifier = read.datasetIdentifier;
        break;
    case StateIdentifier::SceneValue:
        shared.sceneValue = read.sceneValue;
        break;
    case StateIdentifier::Camera:
        shared.cameraPose = read.cameraPose;
        shared.focalDistance = read.focalDistance;
        shared.nearDistance = read.nearDistance;
        shared.farDistance = read.farDistance;
        break;
    case StateIdentifier::AuxiliaryPose:
        shared.auxiliaryPose = read.auxiliaryPose;
        break;
    case StateIdentifier::PlaneTransform:
        shared.planeTransform = read.planeTransform;
        shared.viewWidthMM = read.viewWidthMM;
        shared.planeAxisValues = read.planeAxisValues;
        break;
    case StateIdentifier::LessonURL:
        shared.lessonURL = read.lessonURL;
        break;
    default:
        break;  // the pin list is stored as it is read
    }
}

}  // namespace

// A missing pin is written as an empty identifier and default values, so that the entry keeps its
// full layout and the entries after it stay readable.
void writePinChanges(cBitStream& stream, const std::vector<PinChange>& changes) {
    stream.writeUint32(static_cast<std::uint32_t>(changes.size()));
    for (const PinChange& change : changes) {
        stream.writeUint8(static_cast<std::uint8_t>(change.action));
        const cPin* pin = change.pin.get();
        writeText(stream, pin ? pin->getPinId() : zemCore::cString());
        // Remove alone ends after the identifier. RemoveAll still carries every field, and
        // readPinChanges makes the same distinction.
        if (change.action == PinChangeAction::Remove)
            continue;
        stream.writeUint16(pin ? pin->getStructureId() : 0);
        writeText(stream, pin ? pin->getLabel() : zemCore::cString());
        writeVector(stream, pin ? pin->getPosition() : zemMath::Vector3<float>());
        writeNormVector(stream, pin ? pin->getDirection() : zemMath::Vector3<float>());
        writeColor(stream, pin ? pin->getColor() : zemMath::Color3<float>());
        writeNormVector(stream, pin ? pin->getTextNormal() : zemMath::Vector3<float>());
        stream.writeBool(pin && pin->getStructureTextState() == cPin::StructureText);
        stream.writeBool(pin && pin->isVisible());
    }
}

bool readPinChanges(cBitStream& stream, std::uint32_t timestamp, std::vector<PinChange>& list, ProtocolRole role) {
    // An entry is at least its action and an identifier's count.
    std::uint32_t count = 0;
    if (!stream.readUint32(count) || !mayHold(stream, count, 8 + kStringBits))
        return false;
    // All entries are decoded here before the list is touched. A message cut in its third entry
    // therefore leaves no trace of the first two.
    std::vector<PinChange> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t action = 0;
        zemCore::cString pinId;
        if (!stream.readUint8(action) || !readText(stream, pinId))
            return false;
        std::uint16_t structureId = 0;
        // Read ahead of the other fields because the pin's constructor takes it. A Remove has none
        // and keeps 0.
        if (action != static_cast<std::uint8_t>(PinChangeAction::Remove) && !stream.readUint16(structureId))
            return false;
        // Made for every action, a Remove included, so the second loop can use change.pin without
        // a null check.
        auto pin = std::make_shared<cPin>(PinSetType::User3D, structureId, nullptr);
        pin->setPinId(pinId);
        if (action != static_cast<std::uint8_t>(PinChangeAction::Remove)) {
            zemCore::cString label;
            host::cBitStream::sVector position, direction, color, textNormal;
            bool structureText = false, shown = false;
            if (!readText(stream, label) || !stream.readVector(position) || !stream.readNormVector(direction) ||
                !stream.readVector(color) || !stream.readNormVector(textNormal) || !stream.readBool(structureText) ||
                !stream.readBool(shown))
                return false;
            pin->setLabel(label);
            pin->setPosition({position.x, position.y, position.z});
            pin->setDirection({direction.x, direction.y, direction.z});
            pin->setColor({color.x, color.y, color.z});
            pin->setStructureTextState(structureText);
            pin->setVisible(shown);
        }
        // The action byte is not checked here. An unknown value is read with the full layout; a
        // server then ignores the entry, a client appends it like any other.
        read.emplace_back(std::move(pin), timestamp, static_cast<PinChangeAction>(action));
    }

    for (PinChange& change : read) {
        // Any role but Server takes this way, None included, and keeps the changes as a sequence
        // in the order they came.
        if (role != ProtocolRole::Server) {
            list.push_back(std::move(change));
            continue;
        }
        const zemCore::cString pinId = change.pin->getPinId();
        const auto samePin = [&](const PinChange& entry) { return entry.pin && entry.pin->getPinId() == pinId; };
        // Reduces the changes to the pins that remain: Add A, Add B, Remove A, Update B leaves one
        // entry, B with its new pin. A client's list would grow by four.
        switch (change.action) {
        case PinChangeAction::Add:
            list.push_back(std::move(change));
            break;
        case PinChangeAction::Remove:
            std::erase_if(list, samePin);
            break;
        case PinChangeAction::Update:
            // The entry keeps its place and its action, so a pin added earlier is still listed as
            // an Add, now with the newer content. An Update for a pin not in the list changes
            // nothing.
            if (const auto first = std::find_if(list.begin(), list.end(), samePin); first != list.end()) {
                first->pin = std::move(change.pin);
                first->version = timestamp;
            }
            break;
        case PinChangeAction::RemoveAll:
            list.clear();
            break;
        default:
            break;  // an action of no meaning changes nothing
        }
    }
    return true;
}

// The record must not change during the call, as its mutex is not taken here. If every listed part
// is excluded, the result is the six-byte header alone, which readRemoteChanges accepts as a
// message without changes.
std::optional<cBitStream> writeRemoteChanges(const KVRSharedWorkspaceState& record, std::uint32_t time,
                                             std::span<const std::uint8_t> excluded) {
    if (record.changeVersions.empty())
        return std::nullopt;
    cBitStream stream;
    stream.writeUint8(kTimestampMarker);
    stream.writeUint32(time);
    stream.writeUint8(ID_REMOTE_CHANGES);
    // The version is not sent; the receiver stamps all parts of a message with one timestamp.
    for (const auto& [id, version] : record.changeVersions) {
        if (isExcluded(excluded, id))
            continue;
        stream.writeUint8(id);
        writePart(stream, record, id);
    }
    return stream;
}

void readRemoteChanges(cBitStream& stream, std::uint32_t stamp, KVRSharedWorkspaceState& shared,
                       std::span<const std::uint8_t> excluded, ProtocolRole role) {
    // Version 0 means unchanged: a part stamped 0 (a stamp near the clock's
    // start, moved there by its translation into ours) would be stored and
    // never taken. It is stamped 1, the nearest version that counts.
    const std::uint32_t timestamp = stamp == 0 ? 1 : stamp;
    std::lock_guard lock(shared.mutex);
    // Fewer than eight bits left cannot hold an identifier, so they end the message without an
    // error.
    while (stream.getNumberOfUnreadBits() >= 8) {
        std::uint8_t id = 0;
        (void)stream.readUint8(id);  // eight bits are there
        // An excluded part is still decoded, since reading it is the only way to find where the
        // next one begins.
        const bool dropped = isExcluded(excluded, id);
        bool whole = false;
        if (id == static_cast<std::uint8_t>(StateIdentifier::PinChanges)) {
            // Works on the shared list directly, because a server's Remove and Update have to find
            // the entries already there.
            whole = readPinChanges(stream, timestamp, shared.pinChanges, role);
            if (whole && dropped)
                shared.pinChanges.clear();
        } else if (id <= kLastStateIdentifier) {
            KVRSharedWorkspaceState read;
            whole = readPart(stream, id, read);
            if (whole && !dropped)
                storePart(id, read, timestamp, shared);
        }
        // Also reached for an identifier above kLastStateIdentifier: the extent of its data is
        // unknown, so nothing after it can be read. The lock is released as the exception leaves.
        if (!whole)
            throw zemCore::cExceptionBase(zemCore::cString::format(
                "Invalid data stream in receiveRemoteChanges near state identifier %d.", id));
        // Comes after the check, so that a part that was cut keeps its former version along with
        // its former value.
        shared.setChangeVersion(id, timestamp);
    }
}

}  // namespace zemVolumeApp
