#pragma once

#include "canvas/image/cImageStreamIO.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemImaging {

// Writes BMP files: a 54-byte header (the layout is in the comment of the
// .cpp) and the rows bottom-up, each padded with zeros to 4 bytes; a
// picture written in parts is held until its last row comes. Writing
// only; BGR and BGRA 8-bit pictures only, the layouts that BMP readers take
// without a colour table. The stream is borrowed. One picture per object.
class cBitmapStreamIO : public cImageStreamIO {
public:
    cBitmapStreamIO() = default;

    // Throw "cBitmapStreamIO::readHeader not implemented." and
    // "cBitmapStreamIO::readImage not implemented.".
    zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                             std::int32_t& componentType, int readFlags) override;
    using cImageStreamIO::readImage;
    std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) override;
    unsigned readRows(cImage&, unsigned, bool) override { return 0; }
    // Throws "Image format not supported: %d" for formats other than BGR and
    // BGRA with 8-bit components.
    void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                     std::int32_t componentType, int writeOptions) override;
    unsigned writeRows(const cImage& image) override;
    void close() override;

private:
    zemIO::cOutputStream* mOutput = nullptr;
    // The padded rows of a picture written in parts, top row first, until
    // its last part arrives.
    std::vector<std::uint8_t> mPending;
};

}  // namespace zemImaging
