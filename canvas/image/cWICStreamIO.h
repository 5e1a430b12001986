#pragma once

#include "canvas/image/cImageStreamIO.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemImaging {

// Reads the pictures of every name that no other codec claims through the
// platform's decoders (BMP, GIF, ICO and TIFF, recognised by content),
// converted to the wanted format: RGB, RGBA, BGR or BGRA, 8- or 16-bit
// (16-bit samples are the 8-bit values widened). From any stream: a file, an
// archive entry, a resource; reading only. The decoded frame is kept until
// the codec reads again or goes away. One picture per object, any thread.
class cWICStreamIO : public cImageStreamIO {
public:
    cWICStreamIO() = default;

    // Reads the whole stream. Throws "HRESULT = 80004003" when it cannot be
    // decoded (empty, damaged, too large, or in another format).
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
