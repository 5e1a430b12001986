/*
 * Paints the visible pixels of a copied image in one colour, leaving the source and every alpha
 * value as they were. Images other than 8-bit RGBA or BGRA come back as plain copies, so the
 * caller gets an image in either case.
 */
#include "canvas/image/recolorImage.h"

#include "canvas/image/PixelFormat.h"

#include <cstddef>
#include <cstdint>

namespace zemImaging {

namespace {

constexpr std::int32_t k8BitComponents = 0;

// Where red and blue sit in a pixel of the layout.
struct sChannels {
    int red;
    int blue;
};

// Alpha takes no part in the comparison; green is at index 1 in both layouts.
bool sameColour(const std::uint8_t* pixel, const sChannels& at, const zemMath::Color3<unsigned char>& colour) {
    return pixel[at.red] == colour.red && pixel[1] == colour.green && pixel[at.blue] == colour.blue;
}

}  // namespace

std::shared_ptr<cImage> recolorImage(const cImage& image, const zemMath::Color3<unsigned char>& color,
                                     const std::optional<zemMath::Color3<unsigned char>>& exceptColor,
                                     const std::optional<zemMath::Color3<unsigned char>>& onlyColor) {
    auto copy = std::make_shared<cImage>(image);
    const PixelFormat format = image.pixelFormat();
    if ((format != PixelFormat::RGBA && format != PixelFormat::BGRA) || image.componentType() != k8BitComponents ||
        !copy->data())
        return copy;
    const sChannels at = format == PixelFormat::RGBA ? sChannels{0, 2} : sChannels{2, 0};
    // Packed rows: the pixels follow one another through the whole buffer.
    std::uint8_t* pixel = copy->data();
    const std::size_t count = static_cast<std::size_t>(copy->width()) * copy->height();
    for (std::size_t i = 0; i < count; ++i, pixel += 4) {
        // Fully transparent pixels keep their stored colour.
        if (pixel[3] == 0) continue;
        // Tested before onlyColor, so when both name the same colour no pixel changes.
        if (exceptColor && sameColour(pixel, at, *exceptColor)) continue;
        if (onlyColor && !sameColour(pixel, at, *onlyColor)) continue;
        pixel[at.red] = color.red;
        pixel[1] = color.green;
        pixel[at.blue] = color.blue;
    }
    return copy;
}

}  // namespace zemImaging
