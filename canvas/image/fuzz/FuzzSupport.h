#pragma once

#include "canvas/image/cImage.h"
#include "canvas/image/cImageStreamIO.h"
#include "core/cExceptionBase.h"
#include "io/cByteSpanInputStream.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zemImaging::fuzzing {

// Pictures above this many pixels are legal but would only measure the
// allocator; the header is read, the rows are not.
constexpr std::uint64_t largestPicture = 4096 * 4096;

// Reads the header and then every row the way the loaders do, swallowing
// the failures that damaged input must end in; anything else (a crash, a
// sanitizer report, an exception of another kind) is a finding.
template <typename Codec>
void readAll(const std::uint8_t* data, std::size_t size, int flags) {
    zemIO::cByteSpanInputStream in(std::as_bytes(std::span(data, size)));
    try {
        Codec codec;
        PixelFormat format = PixelFormat::BGR;
        std::int32_t componentType = componentType8Bit;
        const auto dimensions = codec.readHeader(in, format, componentType, flags);
        if (std::uint64_t{dimensions.width} * dimensions.height > largestPicture) return;
        cImage image(RowOrder::TopDown, {0, 0}, format, componentType);
        // Two parts, so appending rows is exercised too.
        codec.readRows(image, dimensions.height / 2, false);
        codec.readRows(image, dimensions.height, true);
        codec.close();
        std::uint8_t pixel[8];
        if (image.width() > 0 && image.height() > 0) image.getPixel(image.width() - 1, image.height() - 1, pixel);
    } catch (const zemCore::cExceptionBase&) {
    }
}

}  // namespace zemImaging::fuzzing
