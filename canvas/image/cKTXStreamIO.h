#pragma once

#include "canvas/image/cImageStreamIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemImaging {

// What the KTX and ".bc1" codecs share: a compressed picture is read and
// written whole, its blocks in one piece, through streams borrowed from
// the caller. One picture per object.
class cBlockStreamIO : public cImageStreamIO {
public:
    // Forgets the borrowed streams.
    void close() override;

protected:
    // Keeps out and starts the picture: the first steps of either header.
    void beginWriting(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                      std::int32_t componentType);
    // Whether the blocks are still to be read: count must be the height
    // ("Compressed image must be read entirely."), and a header must have
    // been read.
    bool blocksToRead(unsigned count, const char* format) const;
    // The block data of the picture's size into image, once dataSize (from
    // the file) is found to be exactly that and the stream to still hold it,
    // so that a count taken from the file never sizes or overruns anything.
    unsigned readBlocks(cImage& image, std::uint32_t dataSize, const char* format);
    // Refuses any part but the whole picture.
    void requireWholePicture(const cImage& image) const;
    // The size fields that precede the blocks, then the blocks.
    unsigned writeBlocks(const cImage& image, const std::uint8_t* fields, std::size_t fieldBytes);

    zemIO::cInputStream* mInput = nullptr;
    zemIO::cOutputStream* mOutput = nullptr;
};

// KTX 1.1 files of one BC1 or ASTC 8 × 8 picture, read and written whole
// into and out of a cCompressedImage. The layout (64-byte header, the
// orientation key, the image size, the blocks) is in the comment of the
// .cpp.
class cKTXStreamIO : public cBlockStreamIO {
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

    std::int32_t kind() const { return mKind; }

private:
    std::int32_t mKind = 1;
    bool mSwapped = false;
};

// The system's own ".bc1" files: width, height, bytes of a block row and
// bytes of block data (unsigned 32-bit little-endian each), then the BC1
// blocks.
class cBC1StreamIO : public cBlockStreamIO {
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
};

}  // namespace zemImaging
