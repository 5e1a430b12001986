#pragma once

#include <cmath>

namespace zemGraphics {

// The colour to clear a target with so that it holds the colour given: an
// sRGB view encodes what it is given, and the colours users choose are
// encoded ones, so they go in linear there.
inline void clearColourForTarget(const float (&colour)[4], bool sRGB, float (&clear)[4]) {
    for (int i = 0; i < 4; ++i) clear[i] = colour[i];
    if (!sRGB) return;
    for (int i = 0; i < 3; ++i)
        clear[i] = colour[i] <= 0.0404482372f ? colour[i] / 12.92f : std::pow((colour[i] + 0.055f) / 1.055f, 2.4f);
}

}  // namespace zemGraphics
