#pragma once

#include "canvas/image/cImageStreamIO.h"

#include <memory>

namespace zemImaging {

// PNG through libpng, one row at a time straight into or out of the image.
// Delivers the blue-first formats by default and honours a wanted red-first
// one; every PNG (palette with transparency, bit depths below 8, 16-bit,
// grey with alpha, interlaced) arrives in a format whose rows it fills
// exactly; a transparency key of a grey or colour picture becomes an alpha
// channel. Library errors and damaged or truncated files throw
// cExceptionBase with libpng's message after the stream's error text
// (which names the file); libpng's warnings go to the log. Ancillary
// chunks the program does not use are passed over unread. One picture per
// object, one thread.
class cPngStreamIO : public cImageStreamIO {
public:
    cPngStreamIO();
    ~cPngStreamIO() override;

    // Throws "Not valid PNG file." for a wrong signature, and refuses files
    // claiming more than 32,768 pixels a side or more bytes than an image
    // holds, before anything of their size is allocated; likewise an
    // interlaced file (held whole while it decodes) on a stream that can
    // move, whose remaining bytes could not hold its pixels at zlib's
    // largest ratio.
    zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                             std::int32_t& componentType, int readFlags) override;
    // Rows are appended as they decode; an interlaced picture decodes
    // straight into the image.
    void readImage(cImage& image, zemIO::cInputStream& in, int readFlags) override;
    std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) override;
    unsigned readRows(cImage& image, unsigned count, bool append) override;
    // Throws "Image format not supported: %d" outside the six formats.
    // writeRows takes only images of the format given here.
    void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                     std::int32_t componentType, int writeOptions) override;
    unsigned writeRows(const cImage& image) override;
    // Ends writing (png_write_end) or abandons reading, and releases libpng.
    void close() override;

    struct sState;

private:
    void releaseState();

    std::unique_ptr<sState> mState;
};

}  // namespace zemImaging
