#pragma once

#include "canvas/cImageStreamIO.h"

#include <cstdint>
#include <memory>

namespace zemImaging {

// KTX 1.1 files of one BC1 or ASTC 8 × 8 picture, read and written whole
// into and out of a cCompressedImage. The layout (64-byte header, the
// orientation key, the image size, the blocks) is in the comment of the
// .cpp. The streams are borrowed from the caller. One picture per object.
class cKTXStreamIO : public cImageStreamIO {
public:
    cKTXStreamIO() = default;

    // Checks the header (the KTX texts of the failures) and skips the
    // key/value data; delivers BGRA, 8-bit.
    zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                             std::int32_t& componentType, int readFlags) override;
    using cImageStreamIO::readImage;
    std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) override;
    // count must be the height ("Compressed image must be read entirely.").
    // The image size in the file must be the block data of the picture's
    // size, and the stream must still hold that many bytes, before anything
    // is allocated or read.
    unsigned readRows(cImage& image, unsigned count, bool append) override;
    // Refuses a picture that is not compressed.
    void writeImage(const cImage& image, zemIO::cOutputStream& out, int writeOptions) override;
    void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                     std::int32_t componentType, int writeOptions) override;
    unsigned writeRows(const cImage& image) override;
    // Forgets the borrowed streams.
    void close() override;

    std::int32_t kind() const { return mKind; }

private:
    std::int32_t mKind = 1;
    bool mSwapped = false;
    zemIO::cInputStream* mInput = nullptr;
    zemIO::cOutputStream* mOutput = nullptr;
};

// The system's own ".bc1" files: width, height, bytes of a block row and
// bytes of block data (unsigned 32-bit little-endian each), then the BC1
// blocks. Read and written whole, streams borrowed; one picture per object.
class cBC1StreamIO : public cImageStreamIO {
public:
    cBC1StreamIO() = default;

    zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                             std::int32_t& componentType, int readFlags) override;
    using cImageStreamIO::readImage;
    std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) override;
    // As the KTX reader: the data size is checked against the picture's
    // blocks and the stream before anything is read.
    unsigned readRows(cImage& image, unsigned count, bool append) override;
    void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                     std::int32_t componentType, int writeOptions) override;
    unsigned writeRows(const cImage& image) override;
    void close() override;

private:
    zemIO::cInputStream* mInput = nullptr;
    zemIO::cOutputStream* mOutput = nullptr;
};

}  // namespace zemImaging
