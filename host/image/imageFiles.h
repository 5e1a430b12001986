#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The first frame of a picture file, 8-bit, rows top-down and packed.
struct sDecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 3: red, green, blue; 4: red, green, blue, alpha (not premultiplied).
    std::uint32_t channels = 3;
    std::vector<std::uint8_t> pixels;
};

// Decodes any picture file that the desktop's image loaders know (GIF,
// TIFF, BMP, ICO, PNM, ...), by its content rather than its name. Empty when
// the file is missing, unreadable or in no known format. Any thread.
std::optional<sDecodedImage> decodeImageFile(std::string_view path);

}  // namespace host
