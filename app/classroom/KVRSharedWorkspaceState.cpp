/*
 * Implements the shared workspace record: copying it, and the two operations by which changes
 * travel from one record to another. The list changeVersions steers both. setChangeVersion marks a
 * part there, copyChangesSince picks out what is newer than a reader's last version, and
 * mergeChanges brings the listed parts over from another record. Versions sit at two levels, one
 * per part in that list and one per entry in the versioned maps and the pin list, and each level
 * is filtered separately.
 */
#include "app/classroom/KVRSharedWorkspaceState.h"

#include "core/cExceptionBase.h"
#include "scenes/pins/cPin.h"

#include <algorithm>

namespace zemVolumeApp {

PinChange::PinChange(std::shared_ptr<cPin> pin, std::uint32_t version, PinChangeAction action)
    : pin(std::move(pin)), version(version), action(action) {}

PinChange::PinChange(const PinChange& other)
    : pin(other.pin ? std::make_shared<cPin>(*other.pin) : nullptr), version(other.version), action(other.action) {}

PinChange& PinChange::operator=(const PinChange& other) {
    // Without this test, assigning an entry to itself would replace its pin by a fresh clone, and
    // holders of the old pointer would no longer share the entry's pin.
    if (this != &other) {
        pin = other.pin ? std::make_shared<cPin>(*other.pin) : nullptr;
        version = other.version;
        action = other.action;
    }
    return *this;
}

PinChange::~PinChange() = default;

KVRSharedWorkspaceState::KVRSharedWorkspaceState(const KVRSharedWorkspaceState& other) { *this = other; }

KVRSharedWorkspaceState& KVRSharedWorkspaceState::operator=(const KVRSharedWorkspaceState& other) {
    if (this == &other)
        return *this;
    // Lists every field but the mutex. A field added to the class must be added here too, or
    // copies lose it silently; copyChangesSince and mergeChanges keep lists of their own.
    datasetIdentifier = other.datasetIdentifier;
    cameraPose = other.cameraPose;
    focalDistance = other.focalDistance;
    nearDistance = other.nearDistance;
    farDistance = other.farDistance;
    auxiliaryPose = other.auxiliaryPose;
    sceneValue = other.sceneValue;
    planeStates = other.planeStates;
    planeTransform = other.planeTransform;
    planeAxisValues = other.planeAxisValues;
    viewWidthMM = other.viewWidthMM;
    structureStates = other.structureStates;
    modelTransforms = other.modelTransforms;
    customColors = other.customColors;
    pinChanges = other.pinChanges;
    viewFlags = other.viewFlags;
    backgroundColor = other.backgroundColor;
    labelFontSize = other.labelFontSize;
    viewSettingsMask = other.viewSettingsMask;
    lessonURL = other.lessonURL;
    changeVersions = other.changeVersions;
    return *this;
}

void KVRSharedWorkspaceState::clear() {
    planeStates.clear();
    structureStates.clear();
    modelTransforms.clear();
    customColors.clear();
    pinChanges.clear();
    changeVersions.clear();
}

void KVRSharedWorkspaceState::setChangeVersion(std::uint8_t stateId, std::uint32_t version) {
    // A part marked again keeps its place in the list and only its version changes, so an
    // identifier never appears twice.
    const auto listed = std::find_if(changeVersions.begin(), changeVersions.end(),
                                     [stateId](const auto& entry) { return entry.first == stateId; });
    if (listed != changeVersions.end())
        listed->second = version;
    else
        changeVersions.emplace_back(stateId, version);
}

std::vector<std::uint8_t> KVRSharedWorkspaceState::getChangedStateIds() const {
    std::vector<std::uint8_t> ids;
    ids.reserve(changeVersions.size());
    for (const auto& entry : changeVersions)
        ids.push_back(entry.first);
    return ids;
}

bool KVRSharedWorkspaceState::copyChangesSince(KVRSharedWorkspaceState& destination, std::uint32_t since,
                                               std::uint32_t& newest) const {
    // Stays so if nothing is taken, so a reader can pass it back as its next `since`.
    newest = since;
    destination.datasetIdentifier = datasetIdentifier;
    destination.cameraPose = cameraPose;
    destination.focalDistance = focalDistance;
    destination.nearDistance = nearDistance;
    destination.farDistance = farDistance;
    destination.auxiliaryPose = auxiliaryPose;
    destination.sceneValue = sceneValue;
    destination.planeStates = planeStates;
    destination.planeTransform = planeTransform;
    destination.planeAxisValues = planeAxisValues;
    destination.viewWidthMM = viewWidthMM;
    destination.viewFlags = viewFlags;
    destination.backgroundColor = backgroundColor;
    destination.labelFontSize = labelFontSize;
    destination.viewSettingsMask = viewSettingsMask;
    destination.lessonURL = lessonURL;

    // Versions are the network clock's milliseconds cut to 32 bits, which
    // wrap every 49.7 days: a version is newer when it is less than half
    // the range ahead. `since` 0 is a reader who has seen nothing.
    bool took = false;
    // Decides on one version and keeps `newest` up to date. Reading the unsigned difference as
    // signed handles the wrap: since 4294967280 and version 16 differ by 32, so 16 is newer, while
    // an equal version gives 0 and is refused.
    const auto take = [&](std::uint32_t version) {
        if (since != 0 && static_cast<std::int32_t>(version - since) <= 0)
            return false;
        // The first version taken is accepted outright. With since 0 and version 3000000000 the
        // signed difference is -1294967296, so without `took` newest would stay 0.
        if (!took || static_cast<std::int32_t>(version - newest) > 0)
            newest = version;
        took = true;
        return true;
    };
    const auto copyNewer = [&](const auto& from, auto& to) {
        for (const auto& [key, entry] : from)
            if (take(entry.second))
                to.emplace(key, entry);  // an entry already there stays
    };
    copyNewer(structureStates, destination.structureStates);
    copyNewer(modelTransforms, destination.modelTransforms);
    copyNewer(customColors, destination.customColors);
    for (const auto& change : pinChanges)
        if (take(change.version))
            destination.pinChanges.push_back(change);
    for (const auto& entry : changeVersions)
        if (take(entry.second))
            destination.changeVersions.push_back(entry);
    // Only the part list counts: entries taken above from a part that is not listed do not make
    // the result true.
    return !destination.changeVersions.empty();
}

void KVRSharedWorkspaceState::mergeChanges(const KVRSharedWorkspaceState& source, std::uint32_t version) {
    // An entry brings its own version along; only the part's stamp becomes `version`.
    const auto takeEntries = [](const auto& from, auto& to) {
        for (const auto& [key, entry] : from)
            to.insert_or_assign(key, entry);
    };
    // Walks the parts listed in this record, not those of the source, so the wanted ones have to
    // be marked here beforehand. The identifiers are a copy, so the loop does not depend on the
    // list it writes versions to.
    for (const std::uint8_t id : getChangedStateIds()) {
        switch (static_cast<StateIdentifier>(id)) {
        case StateIdentifier::Dataset:
            datasetIdentifier = source.datasetIdentifier;
            break;
        case StateIdentifier::SceneValue:
            sceneValue = source.sceneValue;
            break;
        case StateIdentifier::Camera:
            cameraPose = source.cameraPose;
            focalDistance = source.focalDistance;
            nearDistance = source.nearDistance;
            farDistance = source.farDistance;
            break;
        case StateIdentifier::AuxiliaryPose:
            auxiliaryPose = source.auxiliaryPose;
            break;
        case StateIdentifier::PlaneStates:
            // Replaced whole, unlike the versioned maps below: a plane that the source lacks is
            // gone afterwards.
            planeStates = source.planeStates;
            break;
        case StateIdentifier::PlaneTransform:
            planeTransform = source.planeTransform;
            planeAxisValues = source.planeAxisValues;
            viewWidthMM = source.viewWidthMM;
            break;
        case StateIdentifier::StructureStates:
            takeEntries(source.structureStates, structureStates);
            break;
        case StateIdentifier::ModelTransforms:
            takeEntries(source.modelTransforms, modelTransforms);
            break;
        case StateIdentifier::PinChanges:
            // Inserting a vector's own range into itself is undefined behaviour, so merging a
            // record with itself leaves the list alone.
            if (&source != this)
                pinChanges.insert(pinChanges.end(), source.pinChanges.begin(), source.pinChanges.end());
            break;
        case StateIdentifier::ViewSettings:
            viewFlags = source.viewFlags;
            backgroundColor = source.backgroundColor;
            labelFontSize = source.labelFontSize;
            viewSettingsMask = source.viewSettingsMask;
            break;
        case StateIdentifier::CustomColors:
            takeEntries(source.customColors, customColors);
            break;
        case StateIdentifier::LessonURL:
            lessonURL = source.lessonURL;
            break;
        default:
            // Thrown before the stamp, so the unknown identifier keeps its old version and the
            // parts listed after it are not merged.
            throw zemCore::cExceptionBase(zemCore::cString::format("Unhandled case %d", id));
        }
        setChangeVersion(id, version);
    }
}

// The braces fill sCameraState by position. Its three distances are all floats, so a changed order
// there or here would still compile and swap them; getViewSettings depends on order in the same
// way.
sCameraState KVRSharedWorkspaceState::getCamera() const {
    return {cameraPose, focalDistance, nearDistance, farDistance};
}

sPlaneTransformState KVRSharedWorkspaceState::getPlaneTransform() const {
    return {planeTransform, planeAxisValues, viewWidthMM};
}

sViewSettings KVRSharedWorkspaceState::getViewSettings() const {
    return {viewFlags, backgroundColor, labelFontSize, viewSettingsMask};
}

}  // namespace zemVolumeApp
