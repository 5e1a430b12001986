#pragma once

#include "canvas/image/PixelFormat.h"

#include <cstdint>

namespace zemImaging {

// Stores one colour into one 8-bit pixel in the channel order of its image,
// so that a caller chooses the writer once per image and then calls it for
// every pixel. source points at the red, green and blue bytes of a
// Color3<unsigned char> (&color.red); the three-channel writers ignore alpha.
// A source at the destination's own address is turned into the pixel's
// order in place.
using PixelWriter = void (*)(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha);

void writePixelRGB(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha);
void writePixelRGBA(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha);
void writePixelBGR(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha);
void writePixelBGRA(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha);

// The writer of RGB, RGBA, BGR and BGRA; null for grey formats and values
// outside the six.
PixelWriter pixelWriterFor(PixelFormat format);

}  // namespace zemImaging
