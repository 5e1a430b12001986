#pragma once

#include "core/math/Rectangle.h"

#include <cstdint>

namespace zemImaging {

// A block of 8-bit pixels: pixel (c, r) starts at (r × width + c) × channels.
struct sPixelBlock {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 1 to 4; blocks of other counts are left alone.
    std::uint32_t channels = 0;
};

// Scales srcRect of src into dstRect of dst (clipped to dst) by bilinear
// interpolation; pixels of dst outside dstRect keep their bytes. Sample
// positions are pixel centres (a halving reads source columns 0.5, 2.5, …).
// Pixels outside the source block, including neighbours beyond its last
// row or column and rectangles reaching past it, count as zero, so the
// source rectangle is never trusted to lie inside the block. Colour
// channels are copied as far as both blocks have them; a four-channel
// source into a three-channel destination gives premultiplied colours, a
// three-channel source into a four-channel destination opaque alpha.
void resampleBilinear(std::uint8_t* dst, const sPixelBlock& dstBlock, const zemMath::Rectangle<float>& dstRect,
                      const std::uint8_t* src, const sPixelBlock& srcBlock, const zemMath::Rectangle<float>& srcRect);

}  // namespace zemImaging
