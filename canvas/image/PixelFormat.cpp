/*
 * Translates between pixel formats, channel counts and colour bytes, without any state. A format
 * survives the trip through its channel count only if it is grey or blue-first, as RGB comes back
 * as BGR.
 */
#include "canvas/image/PixelFormat.h"

#include "core/cExceptionBase.h"

namespace zemImaging {

std::uint32_t channelsOfFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::Grey: return 1;
    case PixelFormat::GreyAlpha: return 2;
    case PixelFormat::RGB:
    case PixelFormat::BGR: return 3;
    case PixelFormat::RGBA:
    case PixelFormat::BGRA: return 4;
    }
    // Reached by a value that was cast from an integer and matches no case.
    return 0;
}

PixelFormat pixelFormatForChannels(std::uint32_t channels) {
    switch (channels) {
    case 1: return PixelFormat::Grey;
    case 2: return PixelFormat::GreyAlpha;
    case 3: return PixelFormat::BGR;
    case 4: return PixelFormat::BGRA;
    default: throw zemCore::cExceptionBase("Number of channels must be between 1 and 4");
    }
}

std::array<std::uint8_t, 4> pixelFromColor(const zemMath::Color4<float>& color) {
    // 0.5 gives 127.5, stored as 127. Nothing is clamped, so components have to lie between 0 and
    // 1.
    auto byte = [](float component) { return static_cast<std::uint8_t>(static_cast<int>(component * 255.0f)); };
    return {byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha)};
}

}  // namespace zemImaging
