#pragma once

#include <cstdint>

namespace zemVolumeApp {

// The kind of a pin set and of the pins in it; one byte wherever it is stored.
enum class PinSetType : std::uint8_t {
    None = 0,
    Dataset = 1,         // "DatasetPins"
    Prosection = 2,      // "ProsectionPins"
    User3D = 3,          // "User3DPins"
    UserProsection = 4,  // "UserProsectionPins"
};

}  // namespace zemVolumeApp
