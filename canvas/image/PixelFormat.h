#pragma once

#include "core/math/Color4.h"

#include <array>
#include <cstdint>

namespace zemImaging {

// The layout of one pixel: which channels, in the byte order in which they
// lie in memory. The values are stored in files and shared with the texture
// loaders, so they never change. Any other value has no channels.
enum class PixelFormat : std::int32_t {
    Grey = 0,
    GreyAlpha = 1,
    RGB = 2,
    RGBA = 3,
    BGR = 4,
    BGRA = 5,
};

// componentType values: 0 is 8-bit; any other value means 16-bit samples,
// stored little-endian, and 2 is the one to store (readers test for it).
constexpr std::int32_t componentType8Bit = 0;
constexpr std::int32_t componentType16Bit = 2;

// 0 for a value outside the six formats.
std::uint32_t channelsOfFormat(PixelFormat format);

// 1 grey, 2 grey and alpha, 3 BGR, 4 BGRA (the blue-first formats the codecs
// deliver by default). Throws cExceptionBase "Number of channels must be
// between 1 and 4" for any other count.
PixelFormat pixelFormatForChannels(std::uint32_t channels);

// The four bytes of a colour for setPixel and fill: each component times
// 255, truncated, in the order red, green, blue, alpha.
std::array<std::uint8_t, 4> pixelFromColor(const zemMath::Color4<float>& color);

}  // namespace zemImaging
