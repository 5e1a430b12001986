#pragma once

#include "canvas/image/cImageStreamIO.h"

#include <memory>

namespace zemImaging {

// JPEG through libjpeg with our own 4,096-byte source and destination
// managers over the streams, one row at a time. Reads grey (format 0) and
// colour (BGR, or BGRA with the alpha flag alone); writes grey and colour
// images at the codec's quality, four-channel ones only without alpha.
// Library errors throw cExceptionBase with the error text and libpng's
// message template; a truncated or corrupt file is an error, never a
// picture completed with filler; CMYK files are refused. One picture per
// object, one thread.
class cJpegStreamIO : public cImageStreamIO {
public:
    explicit cJpegStreamIO(int quality = 100);
    ~cJpegStreamIO() override;

    zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                             std::int32_t& componentType, int readFlags) override;
    // Rows are appended as they decode; the read stops at the first row
    // past the end of the data or a damaged segment.
    void readImage(cImage& image, zemIO::cInputStream& in, int readFlags) override;
    std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) override;
    unsigned readRows(cImage& image, unsigned count, bool append) override;
    void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                     std::int32_t componentType, int writeOptions) override;
    unsigned writeRows(const cImage& image) override;
    // Finishes compression (libjpeg refuses a picture written in part,
    // which throws) or abandons decompression, and releases libjpeg.
    void close() override;

    int quality() const { return mQuality; }

    struct sState;

private:
    void releaseState();

    std::unique_ptr<sState> mState;
    int mQuality;
};

}  // namespace zemImaging
