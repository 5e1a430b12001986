#pragma once

#include "scenes/pins/PinSetType.h"

#include <cstdint>

namespace zemVolumeApp {

// The group that scene nodes give their hits, so that a scene tells pins of
// the kinds it shows from models and planes.
enum class HitGroup : std::int32_t {
    DatasetModel = 1,
    SectionPlane = 2,
    DatasetPin = 3,
    User3DPin = 4,
    ProsectionModel = 5,
    ProsectionPin = 6,
    UserProsectionPin = 7,
};

// The hit group of the pins of a kind; 0 for None and unknown kinds.
std::int32_t hitGroupOfPinSetType(PinSetType type);

}  // namespace zemVolumeApp
