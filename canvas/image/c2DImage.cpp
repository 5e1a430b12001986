/*
 * Builds region copies out of the single-pixel access that derived pictures supply. Every loop
 * goes row by row through the virtual getPixel and setPixel, leaving the treatment of pixels
 * outside the picture to them.
 */
#include "canvas/image/c2DImage.h"

namespace zemImaging {

namespace {
// Enough for one pixel of four 16-bit channels.
constexpr std::size_t maxPixelBytes = 8;
}  // namespace

c2DImage::c2DImage(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType)
    : cImagePixelDef(format, componentType), mSize(size) {}

void c2DImage::readRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                          c2DImage& target) const {
    // The pixel's bytes are passed on without conversion, so both pictures need the same format
    // and component type.
    std::uint8_t pixel[maxPixelBytes];
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint32_t i = 0; i < w; ++i) {
            getPixel(x + i, y + j, pixel);
            target.setPixel(i, j, pixel);
        }
}

void c2DImage::readRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                          std::uint8_t* target) const {
    // The rows of the buffer follow each other without padding. With w = 10 and 3 bytes per pixel,
    // region pixel (2, 1) starts at (1 × 10 + 2) × 3 = 36.
    const std::size_t bytes = bytesPerPixel();
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint32_t i = 0; i < w; ++i)
            getPixel(x + i, y + j, target + (static_cast<std::size_t>(j) * w + i) * bytes);
}

void c2DImage::writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                           const c2DImage& source) {
    std::uint8_t pixel[maxPixelBytes];
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint32_t i = 0; i < w; ++i) {
            // Beyond the source's edge this yields zeros, which are then written like real pixels.
            source.getPixel(i, j, pixel);
            setPixel(x + i, y + j, pixel);
        }
}

void c2DImage::writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                           const std::uint8_t* source) {
    const std::size_t bytes = bytesPerPixel();
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint32_t i = 0; i < w; ++i)
            setPixel(x + i, y + j, source + (static_cast<std::size_t>(j) * w + i) * bytes);
}

int c2DImage::resetGeometry() {
    mSize = {0, 0};
    mOrigin = {0, 0};
    mPixelSpacing = {1, 1};
    return 0;
}

}  // namespace zemImaging
