#include "canvas/image/cImageStreamIO.h"

#include "canvas/image/cImage.h"
#include "io/cAtomicFileOutputStream.h"
#include "core/cExceptionBase.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <cstring>

namespace zemImaging {

using zemCore::cString;

namespace {

// The first part of a picture read whole: the rows of 16 MiB.
constexpr std::uint64_t firstPartBytes = std::uint64_t{16} << 20;

}  // namespace

cImageStreamIO::~cImageStreamIO() {
    try {
        close();
    } catch (...) {
        // A stream that fails to close while the codec goes away has nobody
        // left to tell.
    }
}

void cImageStreamIO::readImage(cImage& image, zemIO::cInputStream& in, int readFlags) {
    PixelFormat format = image.pixelFormat();
    std::int32_t componentType = image.componentType();
    const auto size = readHeader(in, format, componentType, readFlags);
    // The image given stands for the wanted layout; its rows are replaced,
    // or a picture read into a non-empty image would start with stale rows.
    readRows(image, size.height, false);
    image.updateTransparency();
    close();
}

void cImageStreamIO::readImageInParts(cImage& image, zemIO::cInputStream& in, int readFlags) {
    PixelFormat format = image.pixelFormat();
    std::int32_t componentType = image.componentType();
    readHeader(in, format, componentType, readFlags);
    readAllRows(image);
    image.updateTransparency();
    close();
}

void cImageStreamIO::readAllRows(cImage& image) {
    // The image given stands for the wanted layout; its rows are replaced,
    // or a picture read into a non-empty image would start with stale rows.
    // They are appended as they decode, in parts that double, so that a
    // header claiming more than its data holds costs what the data gave.
    prepareRows(image, 0, false);
    const std::uint64_t rowBytes = std::max<std::uint64_t>(image.rowBytes(), 1);
    std::uint64_t part = std::clamp<std::uint64_t>(firstPartBytes / rowBytes, 1, std::max(mRowsLeft, 1u));
    while (mRowsLeft > 0) {
        readRows(image, static_cast<unsigned>(part), true);
        part = std::min<std::uint64_t>(part * 2, mRowsLeft);
    }
}

void cImageStreamIO::writeImage(const cImage& image, zemIO::cOutputStream& out, int writeOptions) {
    writeHeader(out, image.size(), image.pixelFormat(), image.componentType(), writeOptions);
    writeRows(image);
    close();
    out.close();
}

zemMath::Dimension2<unsigned> cImageStreamIO::openInput(std::unique_ptr<zemIO::cInputStream> in,
                                                        PixelFormat& format, std::int32_t& componentType) {
    mOwnedInput = std::move(in);
    return readHeader(*mOwnedInput, format, componentType, 0);
}

void cImageStreamIO::openOutput(std::unique_ptr<zemIO::cOutputStream> out, const zemMath::Dimension2<unsigned>& size,
                                PixelFormat format, std::int32_t componentType) {
    mOwnedOutput = std::move(out);
    writeHeader(*mOwnedOutput, size, format, componentType, 0);
}

void cImageStreamIO::close() {
    if (mOwnedInput) {
        auto input = std::move(mOwnedInput);
        input->close();
    }
    if (mOwnedOutput) {
        auto output = std::move(mOwnedOutput);
        output->close();
    }
}

void cImageStreamIO::setReadError(const zemIO::cInputStream& in) {
    if (const auto* file = dynamic_cast<const zemIO::cFileInputStream*>(&in))
        mErrorText = cString::format("Error reading file %s.\n\n", file->getPath().toString().utf8());
    else
        mErrorText = "Error reading stream.";
}

void cImageStreamIO::setWriteError(const zemIO::cOutputStream& out) {
    if (const auto* file = dynamic_cast<const zemIO::cFileOutputStream*>(&out))
        mErrorText = cString::format("Error writing file %s.\n\n", file->getPath().toString().utf8());
    else if (const auto* pending = dynamic_cast<const zemIO::cAtomicFileOutputStream*>(&out))
        mErrorText = cString::format("Error writing file %s.\n\n", pending->getPath().toString().utf8());
    else
        mErrorText = "Error writing stream.";
}

void cImageStreamIO::requireHeaderLayout(const cImage& image, PixelFormat headerFormat, const char* codec) const {
    if (image.compressionType() != 0 || image.width() != mWidth || image.componentType() != mComponentType)
        throw zemCore::cExceptionBase(mErrorText + cString::format("The image does not match the %s header.", codec));
    if (image.pixelFormat() != headerFormat)
        throw zemCore::cExceptionBase(
            mErrorText + cString::format("The image's pixel format %d is not the %s header's %d.",
                                         static_cast<int>(image.pixelFormat()), codec, static_cast<int>(headerFormat)));
}

void cImageStreamIO::writeAll(zemIO::cOutputStream& out, const std::uint8_t* bytes, std::size_t count) {
    if (out.write(bytes, count) != count) throw zemCore::cExceptionBase("Error writing stream.");
}

void cImageStreamIO::beginPicture(const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                                  std::int32_t componentType) {
    mWidth = size.width;
    mHeight = size.height;
    mRowsLeft = size.height;
    mPixelFormat = format;
    mComponentType = componentType;
}

std::uint32_t cImageStreamIO::prepareRows(cImage& image, unsigned n, bool append) const {
    if (!append) {
        image.reshape({mWidth, n}, mPixelFormat, mComponentType, false);
        return 0;
    }
    const std::uint32_t oldHeight = image.height();
    image.reshape({mWidth, oldHeight + n}, mPixelFormat, mComponentType, true);
    // Reshaping keeps the old bytes at the front of the buffer; in a
    // bottom-up picture the rows read so far belong at its end, below the
    // place of the new ones, or the new rows would overwrite them.
    if (image.rowOrder() == RowOrder::BottomUp && oldHeight > 0 && n > 0 && image.data())
        std::memmove(image.data() + std::size_t{n} * image.rowBytes(), image.data(),
                     std::size_t{oldHeight} * image.rowBytes());
    return oldHeight;
}

std::uint8_t* cImageStreamIO::rowForReading(cImage& image, std::uint32_t oldHeight, std::uint32_t k) {
    const std::uint32_t row =
        image.rowOrder() == RowOrder::TopDown ? oldHeight + k : image.height() - 1 - oldHeight - k;
    return image.data() + std::size_t{row} * image.rowBytes();
}

const std::uint8_t* cImageStreamIO::rowForWriting(const cImage& image, std::uint32_t k) {
    const std::uint32_t row = image.rowOrder() == RowOrder::TopDown ? k : image.height() - 1 - k;
    return image.data() + std::size_t{row} * image.rowBytes();
}

}  // namespace zemImaging
