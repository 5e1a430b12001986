/*
 * Turns an image into a GDI+ bitmap, either by wrapping its buffer or by converting it pixel by
 * pixel. makeGdiplusBitmap turns away what it cannot show, picks the GDI+ format from the image's
 * alpha, and wraps the buffer when the bytes already lie as GDI+ wants them. Everything else goes
 * through convertedCopy, whose result does not depend on the image's lifetime.
 */
#include "canvas/image/makeGdiplusBitmap.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <vector>

namespace zemImaging {

namespace {

bool hasAlpha(PixelFormat format) {
    return format == PixelFormat::GreyAlpha || format == PixelFormat::RGBA || format == PixelFormat::BGRA;
}

// Expects a format that makeGdiplusBitmap has checked, and a target with alpha exactly when the
// image has it; alpha is dropped for a 24-bit target.
std::unique_ptr<host::cGdiplusBitmap> convertedCopy(const cImage& image, std::int32_t target) {
    const auto width = static_cast<std::int32_t>(image.width());
    const auto height = static_cast<std::int32_t>(image.height());
    const std::int32_t stride = host::cGdiplusBitmap::strideFor(width, target);
    if (stride == 0) return nullptr;
    const int outBytes = target == host::PixelFormat24bppRGB ? 3 : 4;
    // With 2-byte components, component 1 lies in bytes 2 and 3, and its high byte is found at 1 *
    // 2 + 2 - 1 = 3.
    const int componentBytes = image.componentType() != componentType8Bit ? 2 : 1;
    const int inBytes = static_cast<int>(image.bytesPerPixel());
    const PixelFormat format = image.pixelFormat();
    // The stride can exceed the pixels of a row: 5 pixels of 24 bits fill 15 of 16 bytes. Zero
    // filling gives the padding a defined value.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = image.data() + static_cast<std::size_t>(y) * image.rowBytes();
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (std::int32_t x = 0; x < width; ++x, in += inBytes, out += outBytes) {
            // The high byte of a little-endian 16-bit component.
            auto c = [&](int index) { return in[index * componentBytes + componentBytes - 1]; };
            // Alpha starts opaque for the formats that carry none.
            std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
            switch (format) {
                case PixelFormat::Grey: blue = green = red = c(0); break;
                case PixelFormat::GreyAlpha: blue = green = red = c(0), alpha = c(1); break;
                case PixelFormat::RGB: red = c(0), green = c(1), blue = c(2); break;
                case PixelFormat::RGBA: red = c(0), green = c(1), blue = c(2), alpha = c(3); break;
                case PixelFormat::BGR: blue = c(0), green = c(1), red = c(2); break;
                case PixelFormat::BGRA: blue = c(0), green = c(1), red = c(2), alpha = c(3); break;
            }
            out[0] = blue;
            out[1] = green;
            out[2] = red;
            if (outBytes == 4) out[3] = alpha;
        }
    }
    return host::cGdiplusBitmap::withPixels(width, height, target, std::move(pixels));
}

}  // namespace

std::unique_ptr<host::cGdiplusBitmap> makeGdiplusBitmap(const cImage& image) {
    const PixelFormat format = image.pixelFormat();
    const int formatNumber = static_cast<int>(format);
    if (!image.data() || image.width() == 0 || image.height() == 0 || formatNumber < 0 || formatNumber > 5)
        return nullptr;
    const bool alpha = hasAlpha(format);
    // Premultiplied colours are passed on unchanged in both paths, so the format has to tell GDI+
    // that they are.
    const std::int32_t target = !alpha                        ? host::PixelFormat24bppRGB
                                : image.premultipliedAlpha() ? host::PixelFormat32bppPARGB
                                                              : host::PixelFormat32bppARGB;
    const bool blueFirst8Bit = (format == PixelFormat::BGR || format == PixelFormat::BGRA) &&
                               image.componentType() == componentType8Bit;
    // BGRA rows always pass, at 4 bytes a pixel; BGR rows pass only at some widths, such as 4
    // pixels in 12 bytes.
    if (blueFirst8Bit && image.rowBytes() % 4 == 0)
        return host::cGdiplusBitmap::fromScan0(static_cast<std::int32_t>(image.width()),
                                               static_cast<std::int32_t>(image.height()),
                                               static_cast<std::int32_t>(image.rowBytes()), target, image.data());
    return convertedCopy(image, target);
}

}  // namespace zemImaging
