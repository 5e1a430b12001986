/*
 * Writes a red, green, blue colour into a pixel in one of four channel orders. The four-channel
 * writers call their three-channel counterparts and then add alpha.
 */
#include "canvas/image/PixelWriter.h"

namespace zemImaging {

void writePixelRGB(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t) {
    // In place, the bytes already stand in red, green, blue order.
    if (destination == source) return;
    destination[0] = source[0];
    destination[1] = source[1];
    destination[2] = source[2];
}

void writePixelRGBA(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha) {
    writePixelRGB(destination, source, alpha);
    destination[3] = alpha;
}

void writePixelBGR(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t) {
    // Read whole before writing, so that the pixel's own bytes turn around.
    const std::uint8_t red = source[0], green = source[1], blue = source[2];
    destination[0] = blue;
    destination[1] = green;
    destination[2] = red;
}

void writePixelBGRA(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t alpha) {
    writePixelBGR(destination, source, alpha);
    // Alpha lies behind the three colour bytes, so storing it does not touch a source at the same
    // address.
    destination[3] = alpha;
}

PixelWriter pixelWriterFor(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGB: return writePixelRGB;
    case PixelFormat::RGBA: return writePixelRGBA;
    case PixelFormat::BGR: return writePixelBGR;
    case PixelFormat::BGRA: return writePixelBGRA;
    // Grey formats end here too, so a caller has to test the result before calling through it.
    default: return nullptr;
    }
}

}  // namespace zemImaging
