#pragma once

#include "canvas/image/PixelFormat.h"
#include "core/math/Dimension2.h"
#include "core/text/cString.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemImaging {

class cImage;

// Reading flags (an int, shared with the texture loaders of the mesh and
// scene readers).
// Deliver four channels even when the file has none (added alpha is 255).
// PNG tests the bit; JPEG and the platform reader act only when the flags
// are exactly this value.
constexpr int readFlagAddAlpha = 1;
// The new image is bottom-up (PNG, JPEG, platform reader).
constexpr int readFlagBottomUp = 2;
// The same for PNG and JPEG only.
constexpr int readFlagBottomUpTexture = 4;

// Writing options: write a four-channel image without its alpha (JPEG needs
// it for four-channel images).
constexpr int writeOptionDropAlpha = 1;

// One codec object per picture read or written: a header, then its rows,
// then close. Streams handed over through openInput and openOutput are the
// codec's; streams passed to readImage and writeImage stay the caller's.
// Failures throw cExceptionBase; a picture being read is then incomplete and
// the reader discards it. Not shared between threads.
class cImageStreamIO {
public:
    cImageStreamIO() = default;
    cImageStreamIO(const cImageStreamIO&) = delete;
    cImageStreamIO& operator=(const cImageStreamIO&) = delete;
    // Closes.
    virtual ~cImageStreamIO();

    // Reads and checks the header. format holds the wanted format on entry
    // (a codec may honour it) and the delivered one on return.
    virtual zemMath::Dimension2<unsigned> readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                                     std::int32_t& componentType, int readFlags) = 0;
    // The whole picture into image (wanted format and component type taken
    // from it), which then holds that picture alone; then close.
    virtual void readImage(cImage& image, zemIO::cInputStream& in, int readFlags);
    virtual std::unique_ptr<cImage> readImage(zemIO::cInputStream& in, int readFlags) = 0;
    // Header, all rows, close, then closes out.
    virtual void writeImage(const cImage& image, zemIO::cOutputStream& out, int writeOptions);
    // Takes the stream over and reads its header with flags 0.
    virtual zemMath::Dimension2<unsigned> openInput(std::unique_ptr<zemIO::cInputStream> in, PixelFormat& format,
                                                    std::int32_t& componentType);
    // Reads min(count, rowsLeft) rows in the codec's format. With append the
    // image keeps its rows and grows by the new ones, which follow them in
    // the picture; without, it holds only the new rows. Either way the rows
    // land where the image's row order puts them, so the picture stays
    // upright. Answers the rows left.
    virtual unsigned readRows(cImage& image, unsigned count, bool append) = 0;
    // Takes the stream over and writes the header with options 0.
    virtual void openOutput(std::unique_ptr<zemIO::cOutputStream> out, const zemMath::Dimension2<unsigned>& size,
                            PixelFormat format, std::int32_t componentType);
    // Writes min(image height, rowsLeft) rows from the top of the picture;
    // answers the rows left.
    virtual unsigned writeRows(const cImage& image) = 0;
    // Closes and forgets the owned streams; codecs also end their library
    // state. May be called more than once.
    virtual void close();
    virtual void writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                             PixelFormat format, std::int32_t componentType, int writeOptions) = 0;

    // "Error reading file %s.\n\n" with the file's path for a file stream,
    // else "Error reading stream.".
    void setReadError(const zemIO::cInputStream& in);
    // "Error writing file %s.\n\n" or "Error writing stream.".
    void setWriteError(const zemIO::cOutputStream& out);
    zemCore::cString errorText() const { return mErrorText; }

    unsigned rowsLeft() const { return mRowsLeft; }
    PixelFormat pixelFormat() const { return mPixelFormat; }
    std::int32_t componentType() const { return mComponentType; }

protected:
    // Drops an owned output without closing it: a stream that replaces its
    // file only when closed (the atomic save) leaves the old file as it was.
    void abandonOutput() { mOwnedOutput.reset(); }
    // Refuses rows that are not those of the picture the header promised:
    // rows of another width or component size, or the blocks of a
    // compressed picture, would be read past their end; rows of another
    // pixel format would go out with their channels misread. codec names
    // the file format in the message.
    void requireHeaderLayout(const cImage& image, PixelFormat headerFormat, const char* codec) const;
    // Writes count bytes or throws "Error writing stream.".
    static void writeAll(zemIO::cOutputStream& out, const std::uint8_t* bytes, std::size_t count);
    // The picture a header describes or promises: its size (all rows still
    // to come), the layout of its rows and their component type.
    void beginPicture(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType);
    // readImage for codecs that decode row by row: the rows are appended in
    // growing parts as they decode, so that a header claiming more than its
    // data holds costs only what the data gave.
    void readImageInParts(cImage& image, zemIO::cInputStream& in, int readFlags);
    // Replaces the image's rows with every row still to come, appended in
    // growing parts as they decode.
    void readAllRows(cImage& image);
    // Re-lays image for n more rows (append) or n rows, in the codec's
    // format, and answers the height it had before (0 without append).
    std::uint32_t prepareRows(cImage& image, unsigned n, bool append) const;
    // Buffer row of the k-th row read after oldHeight rows, so that the
    // picture stays upright whatever the image's row order.
    static std::uint8_t* rowForReading(cImage& image, std::uint32_t oldHeight, std::uint32_t k);
    // Buffer row of picture row k (from the top).
    static const std::uint8_t* rowForWriting(const cImage& image, std::uint32_t k);

    unsigned mRowsLeft = 0;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    PixelFormat mPixelFormat = PixelFormat::RGB;
    std::int32_t mComponentType = componentType8Bit;
    zemCore::cString mErrorText;
    std::unique_ptr<zemIO::cInputStream> mOwnedInput;
    std::unique_ptr<zemIO::cOutputStream> mOwnedOutput;
};

}  // namespace zemImaging
