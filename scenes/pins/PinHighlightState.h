#pragma once

#include <cstdint>

namespace zemVolumeApp {

// How a pin's graphics show the pointer and the selection: set by the scenes
// on hover and by the pin manager on selection.
enum class PinHighlightState : std::int32_t {
    Normal = 0,
    HeadHovered = 1,
    LabelHovered = 2,
    EditButtonHovered = 3,
    EditButtonPressed = 4,
    Selected = 5,
};

}  // namespace zemVolumeApp
