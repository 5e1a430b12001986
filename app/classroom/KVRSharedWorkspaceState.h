#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"
#include "core/threads/cMutex.h"
#include "io/cURI.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zemVolumeApp {

class cPin;

// The twelve parts of the shared workspace, one byte on the wire.
enum class StateIdentifier : std::uint8_t {
    Dataset = 0,
    SceneValue = 1,
    Camera = 2,
    AuxiliaryPose = 3,
    PlaneStates = 4,
    PlaneTransform = 5,
    StructureStates = 6,
    ModelTransforms = 7,
    PinChanges = 8,
    ViewSettings = 9,
    CustomColors = 10,
    LessonURL = 11,
};
inline constexpr std::uint8_t kLastStateIdentifier = 11;

enum class PinChangeAction : std::int32_t { Add = 0, Remove = 1, Update = 2, RemoveAll = 3 };

// One entry of the pin list: a pin of its own (copies of the entry copy the
// pin, so that records on different threads never share one), its version
// and what was done to it.
struct PinChange {
    PinChange() = default;
    PinChange(std::shared_ptr<cPin> pin, std::uint32_t version, PinChangeAction action);
    PinChange(const PinChange& other);
    PinChange& operator=(const PinChange& other);
    PinChange(PinChange&&) noexcept = default;
    PinChange& operator=(PinChange&&) noexcept = default;
    ~PinChange();

    std::shared_ptr<cPin> pin;
    std::uint32_t version = 0;
    PinChangeAction action = PinChangeAction::Add;
};

struct sCameraState {
    zemMath::RigidBodyTransformT<float> pose;
    float focalDistance = 0, nearDistance = 0, farDistance = 0;
};

struct sPlaneTransformState {
    zemMath::RigidBodyTransformT<float> pose;
    zemMath::Vector3<float> axisValues;
    float viewWidthMM = 0;
};

struct sViewSettings {
    std::uint32_t viewFlags = 0;
    zemMath::Color3<std::uint8_t> backgroundColor;
    std::uint32_t labelFontSize = 0;
    std::uint32_t viewSettingsMask = 0;
};

// The shared part of one view of the application, in twelve parts, with the
// version (a millisecond time of the network clock) of each part's latest
// change. A value, copied freely. It does no locking: whoever shares one
// between threads holds `mutex` around every use (the protocol object does
// so for its records); copies do not carry the mutex.
class KVRSharedWorkspaceState {
public:
    KVRSharedWorkspaceState() = default;
    KVRSharedWorkspaceState(const KVRSharedWorkspaceState& other);
    KVRSharedWorkspaceState& operator=(const KVRSharedWorkspaceState& other);
    ~KVRSharedWorkspaceState() = default;

    // Empties the maps, the pin list and the versions; the single-valued
    // parts keep their values.
    void clear();
    // Sets the identifier's version where it is listed, else appends it.
    void setChangeVersion(std::uint8_t stateId, std::uint32_t version);
    [[nodiscard]] std::vector<std::uint8_t> getChangedStateIds() const;

    // Takes into the (empty) destination what a reader who has seen every
    // change up to `since` still needs: the single values and plane states
    // always; map entries, pin changes and versions strictly newer than
    // `since` (an entry already in the destination is kept), as the 32-bit
    // clock's wrap orders them (newer: less than half its range ahead);
    // `since` 0 takes every one. `newest` ends as the newest version taken,
    // or `since`. True when the destination lists a changed part.
    bool copyChangesSince(KVRSharedWorkspaceState& destination, std::uint32_t since, std::uint32_t& newest) const;
    // For each part this record lists, takes the source's value of it and
    // stamps it with `version`: a single value whole, the source's map
    // entries over this record's (the others stay) and its pin changes
    // after this record's. A source taken with copyChangesSince holds only
    // the newer entries and changes, so a replaced map or pin list would
    // lose the older ones. Throws cExceptionBase "Unhandled case %d" for an
    // identifier above 11; the parts before it keep what they took.
    void mergeChanges(const KVRSharedWorkspaceState& source, std::uint32_t version);

    [[nodiscard]] float getSceneValue() const { return sceneValue; }
    [[nodiscard]] sCameraState getCamera() const;
    [[nodiscard]] const std::map<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>>& getPlaneStates() const {
        return planeStates;
    }
    [[nodiscard]] sPlaneTransformState getPlaneTransform() const;
    [[nodiscard]] sViewSettings getViewSettings() const;
    [[nodiscard]] const std::map<std::uint16_t, std::pair<std::uint8_t, std::uint32_t>>& getStructureStates() const {
        return structureStates;
    }
    [[nodiscard]] const std::map<std::uint16_t, std::pair<zemMath::RigidBodyTransformT<float>, std::uint32_t>>&
    getModelTransforms() const {
        return modelTransforms;
    }
    [[nodiscard]] const std::map<std::uint16_t, std::pair<zemMath::Color4<std::uint8_t>, std::uint32_t>>&
    getCustomColors() const {
        return customColors;
    }
    [[nodiscard]] const std::vector<PinChange>& getPinChanges() const { return pinChanges; }
    [[nodiscard]] zemIO::cURI getLessonURL() const { return lessonURL; }

    zemCore::cString datasetIdentifier;
    zemMath::RigidBodyTransformT<float> cameraPose;
    float focalDistance = 0;
    float nearDistance = 0;
    float farDistance = 0;
    zemMath::RigidBodyTransformT<float> auxiliaryPose;
    float sceneValue = 0;
    // Plane kind to (clip state, draw state).
    std::map<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>> planeStates;
    zemMath::RigidBodyTransformT<float> planeTransform;
    zemMath::Vector3<float> planeAxisValues;
    float viewWidthMM = 0;
    // Object identifier to (display flags, version).
    std::map<std::uint16_t, std::pair<std::uint8_t, std::uint32_t>> structureStates;
    std::map<std::uint16_t, std::pair<zemMath::RigidBodyTransformT<float>, std::uint32_t>> modelTransforms;
    std::map<std::uint16_t, std::pair<zemMath::Color4<std::uint8_t>, std::uint32_t>> customColors;
    std::vector<PinChange> pinChanges;
    std::uint32_t viewFlags = 0;
    zemMath::Color3<std::uint8_t> backgroundColor;
    std::uint32_t labelFontSize = 0;
    std::uint32_t viewSettingsMask = 0;
    zemIO::cURI lessonURL;
    mutable zemCore::cMutex mutex;
    // Each identifier once, in the order its part was first marked since the
    // last clear.
    std::vector<std::pair<std::uint8_t, std::uint32_t>> changeVersions;
};

// The presence of one participant: head pose, a pointer ray with the
// structure it shows, and a spare pointer triple carried but unused.
struct KVRUserState {
    zemMath::RigidBodyTransformT<float> headPose;
    bool spareShown = false;
    zemMath::RigidBodyTransformT<float> sparePose;
    float spareLength = 0;
    bool pointerShown = false;
    zemMath::RigidBodyTransformT<float> pointerPose;
    float pointerLength = 0;
    std::uint16_t structureId = 0;
};

}  // namespace zemVolumeApp
