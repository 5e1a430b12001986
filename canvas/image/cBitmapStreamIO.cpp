#include "canvas/image/cBitmapStreamIO.h"

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <vector>

// The BMP header written (little-endian): "BM", file size (image bytes +
// 54), 0, pixel data offset 54, header size 40, width, height (positive:
// bottom row first), 1 plane, bits per pixel (bytesPerPixel × 8), no
// compression, image bytes (row size × height, the row size being the
// pixel bytes of a row raised to a multiple of 4), 2835 pixels per metre
// both ways, 0 colours used, 0 important colours.

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

void put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

std::uint64_t paddedRow(std::uint64_t width, std::uint64_t bytesPerPixel) {
    return (width * bytesPerPixel + 3) & ~std::uint64_t{3};
}

}  // namespace

zemMath::Dimension2<unsigned> cBitmapStreamIO::readHeader(zemIO::cInputStream&, PixelFormat&, std::int32_t&, int) {
    throw cExceptionBase("cBitmapStreamIO::readHeader not implemented.");
}

std::unique_ptr<cImage> cBitmapStreamIO::readImage(zemIO::cInputStream&, int) {
    throw cExceptionBase("cBitmapStreamIO::readImage not implemented.");
}

void cBitmapStreamIO::writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                                  PixelFormat format, std::int32_t componentType, int) {
    if ((format != PixelFormat::BGR && format != PixelFormat::BGRA) || componentType != componentType8Bit)
        throw cExceptionBase(cString::format("Image format not supported: %d", static_cast<int>(format)));
    const std::uint32_t bytesPerPixel = channelsOfFormat(format);
    const std::uint64_t imageBytes = paddedRow(size.width, bytesPerPixel) * size.height;
    if (imageBytes + 54 > 0xFFFFFFFFu || size.width > 0x7FFFFFFFu || size.height > 0x7FFFFFFFu)
        throw cExceptionBase(cString::format("Image too large: %u x %u", size.width, size.height));
    mOutput = &out;
    beginPicture(size, format, componentType);
    std::uint8_t header[54] = {'B', 'M'};
    put32(header + 2, static_cast<std::uint32_t>(imageBytes + 54));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, size.width);
    put32(header + 22, size.height);
    put16(header + 26, 1);
    put16(header + 28, bytesPerPixel * 8);
    put32(header + 34, static_cast<std::uint32_t>(imageBytes));
    put32(header + 38, 2835);
    put32(header + 42, 2835);
    writeAll(out, header, sizeof header);
}

unsigned cBitmapStreamIO::writeRows(const cImage& image) {
    if (!mOutput) throw cExceptionBase("No BMP header was written.");
    requireHeaderLayout(image, mPixelFormat, "BMP");
    const unsigned n = std::min(image.height(), mRowsLeft);
    const std::size_t rowSize = paddedRow(mWidth, image.bytesPerPixel());
    // The file holds the bottom row first, but the rows come top first. The
    // whole picture at once goes out as it is; one given in parts waits here
    // until its last row has come.
    if (n == mHeight) {
        std::vector<std::uint8_t> row(rowSize, 0);
        for (unsigned k = n; k-- > 0;) {
            std::copy_n(rowForWriting(image, k), image.rowBytes(), row.begin());
            writeAll(*mOutput, row.data(), row.size());
        }
    } else {
        if (mPending.empty()) mPending.assign(rowSize * mHeight, 0);
        const std::uint32_t firstRow = mHeight - mRowsLeft;
        for (unsigned k = 0; k < n; ++k)
            std::copy_n(rowForWriting(image, k), image.rowBytes(), mPending.begin() + (firstRow + k) * rowSize);
        if (mRowsLeft == n)
            for (std::uint32_t r = mHeight; r-- > 0;) writeAll(*mOutput, mPending.data() + r * rowSize, rowSize);
    }
    mRowsLeft -= n;
    if (mRowsLeft == 0) mPending = {};
    return mRowsLeft;
}

void cBitmapStreamIO::close() {
    mOutput = nullptr;
    mPending = {};
    // A picture closed before its last row would leave a file whose header
    // promises rows it lacks: it is abandoned, never put in place of an
    // older file.
    if (mRowsLeft != 0) {
        mRowsLeft = 0;
        abandonOutput();
        throw cExceptionBase("The BMP picture was closed before its last row.");
    }
    cImageStreamIO::close();
}

}  // namespace zemImaging
