// libFuzzer target: KTX files of any content through the KTX reader, and
// BC1 texels of what it read.
#include "FuzzSupport.h"
#include "canvas/image/cCompressedImage.h"
#include "canvas/image/cKTXStreamIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zemIO::cByteSpanInputStream in(std::as_bytes(std::span(data, size)));
    try {
        auto image = zemImaging::cKTXStreamIO().readImage(in, 0);
        std::uint8_t pixel[8];
        for (std::uint32_t y = 0; y < image->height() && y < 64; y += 3)
            for (std::uint32_t x = 0; x < image->width() && x < 64; x += 3) image->getPixel(x, y, pixel);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
