#pragma once

#include "canvas/image/cImageStreamIO.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemImaging {

// Reads every picture file that no other codec claims (GIF, TIFF, BMP,
// ICO, ...) through the platform's decoders, converted to the wanted
// format: RGB, RGBA, BGR or BGRA, 8- or 16-bit (16-bit samples are the
// 8-bit values widened). Files only; reading only. The decoded frame is
// kept until the codec reads again or goes away. One picture per object,
// any thread.
class cWICStreamIO : public cImageStreamIO {
public:
    cWICStreamIO() = default;

    // in must be a file stream (std::bad_cast otherwise). Throws
    // "HRESULT = 80004003" when the file cannot be decoded (missing, or in
    // no known format).
    zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                             std::int32_t& componentType, int readFlags) override;
    using cImageStreamIO::readImage;
    std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) override;
    // The next min(count, rows left) rows of the frame, placed as every
    // row-based codec places them (cImageStreamIO::readRows).
    unsigned readRows(cImage& image, unsigned count, bool append) override;
    // Throws "cWICStreamIO::writeHeader not supported.".
    void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                     std::int32_t componentType, int writeOptions) override;
    unsigned writeRows(const cImage&) override { return 0; }

private:
    std::uint32_t mFrameChannels = 0;
    std::vector<std::uint8_t> mFrame;
};

}  // namespace zemImaging
