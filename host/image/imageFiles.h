#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host {

// The first frame of a picture, 8-bit, rows top-down and packed.
struct sDecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 3: red, green, blue; 4: red, green, blue, alpha (not premultiplied).
    std::uint32_t channels = 3;
    std::vector<std::uint8_t> pixels;
};

// The most pixels a decoded picture may have, those of 4,096 x 4,096 (64 MiB
// decoded): a larger one is refused as soon as its header is read, before
// the loader allocates it. A GIF's few bytes may claim a screen of
// 32,768 x 4,096 that the loader would fill whole.
inline constexpr std::uint64_t largestDecodedPixels = std::uint64_t{1} << 24;

// Decodes a BMP, GIF, ICO or TIFF picture (the formats the Windows imaging
// component reads out of the box), recognised by its first bytes, through
// the desktop's image loaders. Empty when the bytes are in another format,
// damaged, or claim more than largestDecodedPixels pixels or more than 32,768
// on a side. Any thread.
std::optional<sDecodedImage> decodeImage(std::span<const std::uint8_t> bytes);

}  // namespace host
