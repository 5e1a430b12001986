// libFuzzer target: BMP (and any other) files of any content through the
// platform's decoders and the reader's conversion.
#include "FuzzSupport.h"
#include "canvas/image/cWICStreamIO.h"
#include "io/cByteSpanInputStream.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    zemIO::cByteSpanInputStream in(std::as_bytes(std::span(data + 1, size - 1)));
    try {
        // The first byte picks the wanted format, the component size, the
        // flags and the row order; the rows are read in two parts, as the
        // other readers' targets read theirs.
        auto format = static_cast<zemImaging::PixelFormat>(data[0] % 7);
        std::int32_t componentType = data[0] & 8 ? 2 : 0;
        zemImaging::cWICStreamIO codec;
        const auto dimensions = codec.readHeader(in, format, componentType, (data[0] >> 4) & 3);
        if (std::uint64_t{dimensions.width} * dimensions.height > zemImaging::fuzzing::largestPicture) return 0;
        zemImaging::cImage image(data[0] & 64 ? zemImaging::RowOrder::BottomUp : zemImaging::RowOrder::TopDown,
                                 {0, 0}, format, componentType);
        codec.readRows(image, dimensions.height / 2, false);
        codec.readRows(image, dimensions.height, true);
        codec.close();
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
