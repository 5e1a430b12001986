#pragma once

#include "canvas/image/PixelFormat.h"

#include <cstdint>

namespace zemImaging {

// The pixel layout that every image shares: format, component size and the
// bytes of one pixel derived from them. A base only; used by value inside
// its image, on the image's thread.
class cImagePixelDef {
public:
    cImagePixelDef() = default;
    cImagePixelDef(PixelFormat format, std::int32_t componentType);
    cImagePixelDef(const cImagePixelDef&) = default;
    cImagePixelDef& operator=(const cImagePixelDef&) = default;
    virtual ~cImagePixelDef() = default;

    // channels × 2 for 16-bit components, else channels; at most 8.
    virtual std::uint8_t bytesPerPixel() const { return static_cast<std::uint8_t>(mBytesPerPixel); }

    PixelFormat pixelFormat() const { return mPixelFormat; }
    std::int32_t componentType() const { return mComponentType; }
    std::uint32_t channels() const { return mChannels; }

protected:
    // Sets format and component type with the channels and pixel bytes they give.
    void setLayout(PixelFormat format, std::int32_t componentType);

    std::int32_t mComponentType = componentType8Bit;
    PixelFormat mPixelFormat = PixelFormat::BGR;
    std::uint32_t mChannels = 3;
    std::uint32_t mBytesPerPixel = 3;
};

}  // namespace zemImaging
