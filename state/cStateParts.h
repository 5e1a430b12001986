#pragma once

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cPin.h"

#include "core/cVersion.h"
#include "core/math/Color4.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The parts of a saved view that a cState holds besides its structure state
// and view state: plain values, never changed once a state holds them (a
// state replaces a part rather than changing it).
namespace Lumivor {

// The dissection (3D) view.
class c3DState {
public:
    zemMath::Vector3<float> position;
    zemMath::Vector3<float> target;
    zemMath::Vector3<float> up;
    float viewPlaneWidth = 0.0f;
    float viewPlaneHeight = 0.0f;
    zemMath::Vector3<float> centerOfRotation;
    float skinOpacity = 0.0f;

    bool operator==(const c3DState& other) const = default;
};

// The cross-section views: the pose of the three planes (application
// KVRProperty::ModelTransform) and the width they show in millimetres
// (KVRProperty::SliceWidth).
class cMPRState {
public:
    zemMath::RigidBodyTransformT<float> transform;
    float viewWidthMM = 0.0f;
};

// One section plane: its kind (0 sagittal, 1 coronal, 2 transverse), draw
// state, clip state and the view width of its cross-section view.
struct sPlaneRecord {
    std::int32_t plane = 0;
    std::int32_t drawState = 0;
    std::int32_t clipState = 0;
    float viewWidth = 0.0f;

    bool operator==(const sPlaneRecord& other) const = default;
};

class cPlanesState {
public:
    std::vector<sPlaneRecord> planes;
};

// Pins of one pin set kind: User3D for a state's user pins, UserProsection
// for the user's pins on a prosection. The pins are shared with copies of
// the part and never enter a pin set themselves.
class cPinState {
public:
    explicit cPinState(zemVolumeApp::PinSetType type) : pinSetType(type) {}

    zemVolumeApp::PinSetType pinSetType;
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> pins;
};

// The user's colour per structure id.
class cCustomColorState {
public:
    std::map<std::uint16_t, zemMath::Color4<unsigned char>> colors;
};

// The prosection on show: "<series identifier>.<prosection identifier>",
// the series version, the prosection's pins that were shown (by value, each
// with its label visibility), the user's pins on it and its camera. Copies
// share the user-pin part.
class cProsectionState {
public:
    cProsectionState() = default;
    cProsectionState(const cProsectionState& other) = default;
    cProsectionState& operator=(const cProsectionState&) = delete;

    zemCore::cString identifier;
    zemCore::cVersion version;
    std::vector<zemVolumeApp::cPin> pins;
    std::shared_ptr<cPinState> userPins;
    zemMath::Vector3<float> position;
    zemMath::Vector3<float> target;
    zemMath::Vector3<float> up;
    float viewPlaneWidth = 0.0f;
    float viewPlaneHeight = 0.0f;
};

}  // namespace Lumivor
