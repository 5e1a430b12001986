/*
 * Decodes a whole stream through the platform's decoders and hands the pixels out row by row in
 * the wanted layout. readHeader must run first, since it fills mFrame and mFrameChannels, from
 * which readRows copies. mRowsLeft carries the position between calls, so the rows can be fetched
 * in parts. The frame stays as decoded; channel order, alpha and component width are converted
 * only while rows are copied out.
 */
#include "canvas/image/cWICStreamIO.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "host/image/imageFiles.h"

#include <algorithm>
#include <vector>

namespace zemImaging {

using zemCore::cExceptionBase;

namespace {

// E_POINTER: the platform's answer for a decoder that could not be made.
constexpr const char* noDecoder = "HRESULT = 80004003";

constexpr std::size_t readPieceBytes = 1 << 16;

}  // namespace

zemMath::Dimension2<unsigned> cWICStreamIO::readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                                       std::int32_t& componentType, int readFlags) {
    setReadError(in);
    // The decoders take the picture whole; the stream is read once, so that
    // what is checked is what is decoded.
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;
    // A read shorter than a full piece ends the loop: 100,000 bytes arrive as 65,536 and then
    // 34,464, while exactly 65,536 need a second read that gives 0.
    do {
        bytes.resize(count + readPieceBytes);
        const std::size_t read = in.read(bytes.data() + count, readPieceBytes);
        count += read;
        if (read < readPieceBytes) break;
    } while (true);
    // Cuts off the unused tail of the last piece, so that the decoder sees only bytes of the
    // stream.
    bytes.resize(count);
    auto decoded = host::decodeImage(bytes);
    if (!decoded) throw cExceptionBase(noDecoder);
    PixelFormat wanted = format;
    if (readFlags == readFlagAddAlpha)
        wanted = (wanted == PixelFormat::RGB || wanted == PixelFormat::RGBA) ? PixelFormat::RGBA : PixelFormat::BGRA;
    // The grey formats have no conversion of their own: colour as by default.
    if (channelsOfFormat(wanted) < 3) wanted = PixelFormat::BGR;
    mFrameChannels = decoded->channels;
    mFrame = std::move(decoded->pixels);
    beginPicture({decoded->width, decoded->height}, wanted,
                 componentType == componentType8Bit ? componentType8Bit : componentType16Bit);
    // Both arguments carry the request in and the settled layout out; the image passed to readRows
    // has to match the latter.
    format = mPixelFormat;
    componentType = mComponentType;
    return {mWidth, mHeight};
}

std::unique_ptr<cImage> cWICStreamIO::readImage(zemIO::cInputStream& in, int readFlags) {
    auto image = newEmptyImage((readFlags & readFlagBottomUp) ? RowOrder::BottomUp : RowOrder::TopDown);
    readImage(*image, in, readFlags);
    return image;
}

unsigned cWICStreamIO::readRows(cImage& image, unsigned count, bool append) {
    const unsigned n = std::min(count, mRowsLeft);
    // Rows already delivered, taken before mRowsLeft is lowered below: with height 10 and 4 rows
    // left, copying resumes at frame row 6.
    const std::uint32_t first = mHeight - mRowsLeft;
    const std::uint32_t oldHeight = prepareRows(image, n, append);
    const bool blueFirst = mPixelFormat == PixelFormat::BGR || mPixelFormat == PixelFormat::BGRA;
    const bool alpha = channelsOfFormat(mPixelFormat) == 4;
    const bool wide = mComponentType != componentType8Bit;
    const std::size_t frameRow = std::size_t{mWidth} * mFrameChannels;
    for (unsigned k = 0; k < n; ++k) {
        const std::uint8_t* from = mFrame.data() + std::size_t{first + k} * frameRow;
        std::uint8_t* to = rowForReading(image, oldHeight, k);
        for (std::uint32_t x = 0; x < mWidth; ++x, from += mFrameChannels) {
            // The frame is red-first, so a blue-first target swaps bytes 0 and 2. A frame without
            // alpha counts as opaque.
            const std::uint8_t values[4] = {blueFirst ? from[2] : from[0], from[1], blueFirst ? from[0] : from[2],
                                            mFrameChannels == 4 ? from[3] : std::uint8_t{255}};
            for (unsigned c = 0; c < (alpha ? 4u : 3u); ++c) {
                // Writing the byte twice multiplies it by 257, which maps the full range exactly:
                // 0 stays 0, 128 becomes 32,896 and 255 becomes 65,535.
                if (wide) {
                    *to++ = values[c];
                    *to++ = values[c];
                } else {
                    *to++ = values[c];
                }
            }
        }
    }
    mRowsLeft -= n;
    return mRowsLeft;
}

void cWICStreamIO::writeHeader(zemIO::cOutputStream&, const zemMath::Dimension2<unsigned>&, PixelFormat, std::int32_t,
                               int) {
    throw cExceptionBase("cWICStreamIO::writeHeader not supported.");
}

}  // namespace zemImaging
