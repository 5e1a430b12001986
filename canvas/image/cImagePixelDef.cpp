/*
 * Derives channels and pixel bytes from format and component type, setting all four together.
 */
#include "canvas/image/cImagePixelDef.h"

namespace zemImaging {

cImagePixelDef::cImagePixelDef(PixelFormat format, std::int32_t componentType) {
    setLayout(format, componentType);
}

void cImagePixelDef::setLayout(PixelFormat format, std::int32_t componentType) {
    mComponentType = componentType;
    mPixelFormat = format;
    mChannels = channelsOfFormat(format);
    // Any type but componentType8Bit takes two bytes a channel, so 3 channels give 6.
    mBytesPerPixel = mChannels * (componentType != componentType8Bit ? 2 : 1);
}

}  // namespace zemImaging
