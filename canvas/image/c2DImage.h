#pragma once

#include "canvas/image/cImagePixelDef.h"
#include "core/math/Dimension2.h"
#include "core/math/Point2.h"

#include <cstdint>

namespace zemImaging {

// A picture of width × height pixels that can be read and written pixel by
// pixel. Pixels outside the picture are skipped by setPixel and read as
// zeros by getPixel, so the region loops here need no bounds checks of their
// own. A base only; one thread at a time.
class c2DImage : public cImagePixelDef {
public:
    c2DImage() = default;
    c2DImage(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType);
    c2DImage(const c2DImage&) = default;
    c2DImage& operator=(const c2DImage&) = default;
    ~c2DImage() override = default;

    virtual std::uint32_t width() const { return mSize.width; }
    virtual std::uint32_t height() const { return mSize.height; }

    // Copies the pixel's bytesPerPixel bytes to out and answers true; outside
    // the picture writes that many zero bytes and answers false.
    virtual bool getPixel(std::uint32_t x, std::uint32_t y, std::uint8_t* out) const = 0;
    // Region pixel (i, j) of this picture, relative to (x, y), becomes pixel
    // (i, j) of target.
    virtual void readRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                            c2DImage& target) const;
    // The region's pixels, bytesPerPixel bytes each, row after row, into target.
    virtual void readRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                            std::uint8_t* target) const;
    // Nothing outside the picture.
    virtual void setPixel(std::uint32_t x, std::uint32_t y, const std::uint8_t* in) = 0;
    // Pixel (i, j) of source becomes pixel (x + i, y + j) of this picture.
    virtual void writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                             const c2DImage& source);
    // The inverse of the byte form of readRegion.
    virtual void writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                             const std::uint8_t* source);
    // Size (0, 0), origin (0, 0), pixel spacing (1, 1); answers 0.
    virtual int resetGeometry();

    zemMath::Dimension2<unsigned> size() const { return mSize; }
    // Kept and copied with the picture; the imaging layer gives it no meaning.
    zemMath::Point2<float> origin() const { return mOrigin; }
    void setOrigin(const zemMath::Point2<float>& origin) { mOrigin = origin; }
    // The size of one pixel in logical units: (0.5, 0.5) for a picture drawn
    // at double resolution.
    zemMath::Point2<float> pixelSpacing() const { return mPixelSpacing; }
    void setPixelSpacing(const zemMath::Point2<float>& spacing) { mPixelSpacing = spacing; }

protected:
    zemMath::Dimension2<unsigned> mSize{0, 0};
    zemMath::Point2<float> mOrigin{0, 0};
    zemMath::Point2<float> mPixelSpacing{1, 1};
};

}  // namespace zemImaging
