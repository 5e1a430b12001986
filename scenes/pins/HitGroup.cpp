/*
 * Maps a pin kind to its hit group case by case, because the two enumerations number the kinds
 * differently: Dataset is 1 as a kind but 3 as a group.
 */
#include "scenes/pins/HitGroup.h"

namespace zemVolumeApp {

std::int32_t hitGroupOfPinSetType(PinSetType type) {
    switch (type) {
    case PinSetType::Dataset:
        return static_cast<std::int32_t>(HitGroup::DatasetPin);
    case PinSetType::Prosection:
        return static_cast<std::int32_t>(HitGroup::ProsectionPin);
    case PinSetType::User3D:
        return static_cast<std::int32_t>(HitGroup::User3DPin);
    case PinSetType::UserProsection:
        return static_cast<std::int32_t>(HitGroup::UserProsectionPin);
    default:
        return 0;
    }
}

}  // namespace zemVolumeApp
