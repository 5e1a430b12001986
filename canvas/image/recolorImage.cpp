#include "canvas/image/recolorImage.h"

#include "canvas/image/PixelFormat.h"

#include <cstddef>
#include <cstdint>

namespace zemImaging {

namespace {

constexpr std::int32_t k8BitComponents = 0;

bool sameColour(const std::uint8_t* pixel, const zemMath::Color3<unsigned char>& colour) {
    return pixel[0] == colour.red && pixel[1] == colour.green && pixel[2] == colour.blue;
}

}  // namespace

std::shared_ptr<cImage> recolorImage(const cImage& image, const zemMath::Color3<unsigned char>& color,
                                     const std::optional<zemMath::Color3<unsigned char>>& exceptColor,
                                     const std::optional<zemMath::Color3<unsigned char>>& onlyColor) {
    auto copy = std::make_shared<cImage>(image);
    if (image.pixelFormat() != PixelFormat::RGBA || image.componentType() != k8BitComponents || !copy->data())
        return copy;
    // Packed rows: the pixels follow one another through the whole buffer.
    std::uint8_t* pixel = copy->data();
    const std::size_t count = static_cast<std::size_t>(copy->width()) * copy->height();
    for (std::size_t i = 0; i < count; ++i, pixel += 4) {
        if (pixel[3] == 0) continue;
        if (exceptColor && sameColour(pixel, *exceptColor)) continue;
        if (onlyColor && !sameColour(pixel, *onlyColor)) continue;
        pixel[0] = color.red;
        pixel[1] = color.green;
        pixel[2] = color.blue;
    }
    return copy;
}

}  // namespace zemImaging
