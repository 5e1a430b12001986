/*
 * Stores a picture in one owned buffer and offers pixel, region and whole-picture access to it,
 * plus a record of which rows changed. computeLayout derives row length and byte count from size
 * and format, and must run after those are set and before allocateBuffer. Addresses step by
 * mRowBytes, which has no padding, while mBufferSize includes it. Small writes such as setPixel
 * and writeRegion only widen the changed rows, and notifyChanged later reports them to the
 * listeners. Whole-picture changes such as assignment, copyFrom and an effective reshape notify by
 * themselves.
 */
#include "canvas/image/cImage.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <algorithm>
#include <cstring>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// Rounds up to a multiple of 4: 15 becomes 16, while 16 and 0 stay. Only the allocation uses this;
// rows are not placed by it.
std::uint64_t paddedRowBytes(std::uint64_t rowBytes) { return (rowBytes + 3) & ~std::uint64_t{3}; }

}  // namespace

cImage::cImage(RowOrder rowOrder, PixelFormat format, std::int32_t componentType)
    : c2DImage({0, 0}, format, componentType), mRowOrder(rowOrder) {}

cImage::cImage(RowOrder rowOrder, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
               std::int32_t componentType)
    : c2DImage(size, format, componentType), mRowOrder(rowOrder) {
    // Must come before the allocation, which takes its size from the mBufferSize set here.
    computeLayout();
    mPixels = allocateBuffer(mBufferSize);
}

cImage::cImage(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType,
               const void* pixels)
    : cImage(RowOrder::TopDown, size, format, componentType) {
    // The copy covers the rounded-up size: for a 5 × 2 picture of 3-byte pixels the caller must
    // supply 32 bytes, although the pixels fill only 30.
    if (pixels && mBufferSize > 0) std::memcpy(mPixels.get(), pixels, mBufferSize);
}

cImage::cImage(const cImage& other)
    : c2DImage(other),
      mRowBytes(other.mRowBytes),
      mBufferSize(other.mBufferSize),
      mPremultipliedAlpha(other.mPremultipliedAlpha),
      mHasTransparency(other.mHasTransparency),
      mAuxiliaryFlag(other.mAuxiliaryFlag),
      mRowOrder(other.mRowOrder) {
    // A source whose buffer was released gives a copy without one, though the sizes are still
    // copied.
    if (other.mPixels) {
        mPixels = allocateBuffer(mBufferSize);
        if (mBufferSize > 0) std::memcpy(mPixels.get(), other.mPixels.get(), mBufferSize);
    }
}

cImage& cImage::operator=(const cImage& other) {
    if (this == &other) return *this;
    setLayout(other.mPixelFormat, other.mComponentType);
    mSize = other.mSize;
    mOrigin = other.mOrigin;
    mPixelSpacing = other.mPixelSpacing;
    // The row length follows the layout even when the byte count stays: a
    // 2 × 6 and a 4 × 4 RGB picture need the same 48 bytes in rows of 6 and 12.
    const std::uint32_t oldBufferSize = mBufferSize;
    computeLayout();
    // An equal byte count lets the old buffer be reused, so pointers from data() then stay valid;
    // otherwise they dangle after the replacement.
    if (mBufferSize != oldBufferSize || !mPixels) {
        mPixels = allocateBuffer(mBufferSize);
        mPremultipliedAlpha = false;
        mHasTransparency = false;
    }
    mPremultipliedAlpha = other.mPremultipliedAlpha;
    mHasTransparency = other.mHasTransparency;
    mAuxiliaryFlag = other.mAuxiliaryFlag;
    mRowOrder = other.mRowOrder;
    if (other.mPixels && mBufferSize > 0) std::memcpy(mPixels.get(), other.mPixels.get(), mBufferSize);
    // Comes last so that listeners already see the new pixels and flags.
    notifyChanged(true);
    return *this;
}

// At least one byte is requested because calloc may return null for zero. A null result therefore
// means failure, and an empty picture still has a buffer.
cImage::Buffer cImage::allocateBuffer(std::uint32_t size) {
    // calloc, not new[](): fresh pages of a large picture come zeroed from
    // the system, so zeroing them costs nothing.
    Buffer buffer(static_cast<std::uint8_t*>(std::calloc(std::max<std::uint32_t>(size, 1), 1)));
    if (!buffer) throw cExceptionBase(cString::format("Out of memory for an image of %u bytes", size));
    return buffer;
}

void cImage::computeLayout() {
    // The sums are done in 64 bits. For 5 × 2 pixels of 3 bytes, mRowBytes is 15 and mBufferSize 2
    // × 16 = 32, with the second row starting at byte 15. The row length has its own check because
    // a height of 0 makes the product 0 however wide the picture is.
    const std::uint64_t rowBytes = std::uint64_t{mSize.width} * bytesPerPixel();
    const std::uint64_t bufferSize = paddedRowBytes(rowBytes) * mSize.height;
    if (bufferSize > 0xFFFFFFFFu || rowBytes > 0xFFFFFFFFu)
        throw cExceptionBase(cString::format("Image too large: %u x %u", mSize.width, mSize.height));
    mRowBytes = static_cast<std::uint32_t>(rowBytes);
    mBufferSize = static_cast<std::uint32_t>(bufferSize);
}

void cImage::markRows(std::uint32_t first, std::uint32_t last) {
    // The empty state, noChangedRow and 0, needs no special case: marking row 7 gives 7 to 7, and
    // then marking row 3 gives 3 to 7.
    mFirstChangedRow = std::min(mFirstChangedRow, first);
    mLastChangedRow = std::max(mLastChangedRow, last);
}

bool cImage::getPixel(std::uint32_t x, std::uint32_t y, std::uint8_t* out) const {
    const std::size_t bytes = bytesPerPixel();
    if (x >= mSize.width || y >= mSize.height || !mPixels) {
        // A miss still fills out, so a caller that ignores the result reads zeros rather than
        // stale bytes.
        std::memset(out, 0, bytes);
        return false;
    }
    std::memcpy(out, mPixels.get() + std::size_t{y} * mRowBytes + std::size_t{x} * bytes, bytes);
    return true;
}

void cImage::setPixel(std::uint32_t x, std::uint32_t y, const std::uint8_t* in) {
    if (x >= mSize.width || y >= mSize.height || !mPixels) return;
    const std::size_t bytes = bytesPerPixel();
    std::memcpy(mPixels.get() + std::size_t{y} * mRowBytes + std::size_t{x} * bytes, in, bytes);
    // The flag is only raised here. Overwriting the last transparent pixel with an opaque one
    // leaves it set until updateTransparency scans again.
    if (mChannels == 4 && !mHasTransparency && in[3] != 255) mHasTransparency = true;
    markRows(y, y);
}

void cImage::writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                         const std::uint8_t* src) {
    // An empty region returns before the bounds check, so it does not throw even when its corner
    // lies outside.
    if (w == 0 || h == 0) return;
    // Added in 64 bits, since x = 0xFFFFFFFF with w = 2 would wrap to 1 in 32 bits and pass.
    if (std::uint64_t{x} + w > mSize.width || std::uint64_t{y} + h > mSize.height)
        throw cExceptionBase("Region exceeds boundaries of image.");
    // Marked before the null check, so a producer that wrote through data() can report its rows by
    // passing a null src.
    markRows(y, y + h);
    if (!src || !mPixels) return;
    const std::size_t bytes = bytesPerPixel();
    const std::size_t length = std::size_t{w} * bytes;
    for (std::uint32_t j = 0; j < h; ++j)
        std::memcpy(mPixels.get() + std::size_t{y + j} * mRowBytes + std::size_t{x} * bytes, src + j * length,
                    length);
}

void cImage::copyRegion(const cImage& src, const zemMath::Point2<unsigned>& srcCorner,
                        const zemMath::Point2<unsigned>& dstCorner, const zemMath::Dimension2<unsigned>& size) {
    // The corners are tested first because the unsigned subtractions below would wrap for a corner
    // outside its picture.
    if (dstCorner.x >= width() || dstCorner.y >= height() || srcCorner.x >= src.width() ||
        srcCorner.y >= src.height() || size.width == 0 || size.height == 0 ||
        mComponentType != src.mComponentType || bytesPerPixel() != src.bytesPerPixel() || !mPixels ||
        !src.mPixels)
        return;
    // The narrowest limit wins: 3 columns left in the target, 6 left in the source and 5 asked for
    // copy 3.
    const std::uint32_t columns = std::min({width() - dstCorner.x, src.width() - srcCorner.x, size.width});
    const std::uint32_t rows = std::min({height() - dstCorner.y, src.height() - srcCorner.y, size.height});
    const std::size_t bytes = bytesPerPixel();
    for (std::uint32_t j = 0; j < rows; ++j) {
        const std::uint8_t* from =
            src.mPixels.get() + std::size_t{srcCorner.y + j} * src.mRowBytes + std::size_t{srcCorner.x} * bytes;
        std::uint8_t* to = mPixels.get() + std::size_t{dstCorner.y + j} * mRowBytes + std::size_t{dstCorner.x} * bytes;
        if (mPixelFormat == src.mPixelFormat) {
            // memmove, because src may be this image and the two spans of a row may overlap.
            std::memmove(to, from, columns * bytes);
            continue;
        }
        // Same size, other order: RGB against BGR, RGBA against BGRA.
        for (std::uint32_t i = 0; i < columns; ++i, from += bytes, to += bytes) {
            const std::uint8_t first = from[0], middle = from[1], last = from[2];
            to[0] = last;
            to[1] = middle;
            to[2] = first;
            if (bytes == 4) to[3] = from[3];
        }
    }
}

void cImage::copyFrom(const cImage& src, std::uint8_t defaultAlpha) {
    if (this == &src) return;
    if (mPixels && src.mPixels) {
        const bool sameOrder = mRowOrder == src.mRowOrder;
        const std::size_t bytes = bytesPerPixel(), srcBytes = src.bytesPerPixel();
        // Equal geometry and row order allow one block copy. Pixels of equal byte size are not
        // reordered, so RGB bytes land unchanged in a BGR picture.
        if (mSize == src.mSize && mComponentType == src.mComponentType && bytes == srcBytes && sameOrder) {
            std::memcpy(mPixels.get(), src.mPixels.get(), std::min(mBufferSize, src.mBufferSize));
        } else {
            const std::uint32_t rows = std::min(height(), src.height());
            const std::uint32_t columns = std::min(width(), src.width());
            for (std::uint32_t j = 0; j < rows; ++j) {
                const std::uint8_t* from = src.mPixels.get() + std::size_t{j} * src.mRowBytes;
                // With differing row orders the target is filled from its last row backwards: in a
                // target 4 rows high, source row 0 goes to row 3.
                std::uint8_t* to = mPixels.get() + std::size_t{sameOrder ? j : height() - 1 - j} * mRowBytes;
                if (bytes == srcBytes) {
                    std::memcpy(to, from, columns * bytes);
                    continue;
                }
                for (std::uint32_t i = 0; i < columns; ++i, from += srcBytes, to += bytes) {
                    // Only channels present on both sides are copied. A one-byte source sets byte
                    // 0 and leaves the target's other bytes as they were; from three bytes to
                    // four, alpha becomes defaultAlpha.
                    to[0] = from[0];
                    if (bytes > 1 && srcBytes > 1) to[1] = from[1];
                    if (bytes > 2 && srcBytes > 2) {
                        to[2] = from[2];
                        if (bytes == 4) to[3] = srcBytes == 4 ? from[3] : defaultAlpha;
                    }
                }
            }
        }
    }
    // Fires even when a buffer is missing and nothing was copied. The alpha flags are not touched,
    // so a caller that needs hasTransparency must run updateTransparency.
    notifyChanged(true);
}

void cImage::setPixels(const std::uint8_t* src) {
    // Moves the rows without the rounding bytes, so 5 × 2 pixels of 3 bytes need 30 bytes from
    // src, not bufferSize.
    if (mPixels) std::memcpy(mPixels.get(), src, std::size_t{mSize.height} * mRowBytes);
}

void cImage::getPixels(std::uint8_t* dst) const {
    if (mPixels) std::memcpy(dst, mPixels.get(), std::size_t{mSize.height} * mRowBytes);
}

void cImage::fillRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                        const std::uint8_t* pixel) {
    if (x >= width() || y >= height() || !mPixels) return;
    const std::uint32_t columns = std::min(width() - x, w);
    // The region is clipped rather than refused as in writeRegion, and the 64-bit sum keeps a huge
    // h from wrapping to a row above y.
    const std::uint32_t endRow = static_cast<std::uint32_t>(std::min<std::uint64_t>(height(), std::uint64_t{y} + h));
    const std::size_t bytes = bytesPerPixel();
    for (std::uint32_t row = y; row < endRow; ++row) {
        std::uint8_t* to = mPixels.get() + std::size_t{row} * mRowBytes + std::size_t{x} * bytes;
        for (std::uint32_t i = 0; i < columns; ++i, to += bytes) std::memcpy(to, pixel, bytes);
    }
}

void cImage::fill(const std::uint8_t* pixel) {
    if (height() == 0 || width() == 0 || !mPixels) return;
    const std::size_t bytes = bytesPerPixel();
    std::uint8_t* first = mPixels.get();
    // Only the first row is built pixel by pixel; the others are copies of it, which works because
    // mRowBytes is exactly the width in pixels.
    for (std::uint32_t i = 0; i < width(); ++i) std::memcpy(first + i * bytes, pixel, bytes);
    for (std::uint32_t row = 1; row < height(); ++row)
        std::memcpy(first + std::size_t{row} * mRowBytes, first, mRowBytes);
}

void cImage::reshape(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType,
                     bool keepPixels) {
    // Nothing is cleared on this path, even with keepPixels false, so a caller that wants a blank
    // picture of the same shape must fill it.
    if (size == mSize && format == mPixelFormat && componentType == mComponentType) return;
    const bool sameLayout = format == mPixelFormat && componentType == mComponentType;
    const zemMath::Dimension2<unsigned> oldSize = mSize;
    const PixelFormat oldFormat = mPixelFormat;
    const std::int32_t oldComponentType = mComponentType;
    setLayout(format, componentType);
    mSize = size;
    // Saved before computeLayout overwrites it, since the copy below must not read past the old
    // buffer.
    const std::uint32_t oldBufferSize = mBufferSize;
    try {
        computeLayout();
    } catch (...) {
        // Leave the picture as it was rather than half re-laid.
        setLayout(oldFormat, oldComponentType);
        mSize = oldSize;
        computeLayout();
        throw;
    }
    Buffer buffer = allocateBuffer(mBufferSize);
    if (keepPixels && sameLayout && mPixels && oldBufferSize > 0) {
        // Bytes are kept by offset, not by position. When a 4 × 4 picture of one-byte pixels
        // becomes 8 × 2, the old rows 0 and 1 together form the new row 0.
        std::memcpy(buffer.get(), mPixels.get(), std::min(oldBufferSize, mBufferSize));
    } else {
        mPremultipliedAlpha = false;
        mHasTransparency = false;
    }
    mPixels = std::move(buffer);
    notifyChanged(true);
}

// The pointer holds until the buffer is replaced or released. Rows written through it are not
// noticed; writeRegion with a null src can mark them.
std::uint8_t* cImage::beginDirectWrite() {
    mFirstChangedRow = noChangedRow;
    mLastChangedRow = 0;
    return mPixels.get();
}

bool cImage::releaseBuffer() {
    if (!mPixels) return false;
    // Size and layout stay, and the accessors treat the image as having no pixels. An assignment
    // or a reshape to a different size gives it a buffer again.
    mPixels.reset();
    return true;
}

void cImage::updateTransparency() {
    mHasTransparency = false;
    // The alpha sample: the last of every pixel of grey with alpha and of the
    // four-channel layouts; a 16-bit one is opaque only at 0xFFFF.
    const bool alpha = mPixelFormat == PixelFormat::GreyAlpha || mChannels >= 4;
    if (!alpha || !mPixels) return;
    const std::size_t bytes = bytesPerPixel();
    const std::size_t sampleBytes = bytes / mChannels;
    // Byte offset of alpha within a pixel: for four channels in 8 bytes, a sample has 2 bytes and
    // alpha starts at 6; for grey with alpha in 2 bytes, it is at 1.
    const std::size_t alphaAt = (mPixelFormat == PixelFormat::GreyAlpha ? 1 : 3) * sampleBytes;
    for (std::uint32_t row = 0; row < height(); ++row) {
        const std::uint8_t* pixel = mPixels.get() + std::size_t{row} * mRowBytes + alphaAt;
        for (std::uint32_t i = 0; i < width(); ++i, pixel += bytes)
            if (pixel[0] != 255 || (sampleBytes == 2 && pixel[1] != 255)) {
                mHasTransparency = true;
                return;
            }
    }
}

zemMath::Dimension2<int> cImage::dimensions() const {
    return {static_cast<int>(mSize.width), static_cast<int>(mSize.height)};
}

// mRowBytes is not recomputed, so the new format must take as many bytes per pixel as the old one,
// as with RGB and BGR.
void cImage::setPixelFormat(PixelFormat format) { setLayout(format, mComponentType); }

void cImage::notifyChanged(bool wholeImage) {
    if (wholeImage) {
        mFirstChangedRow = 0;
        mLastChangedRow = height();
    }
    if (!imageChanged.hasListeners()) return;
    // The rows are reset only after the call, so listeners can still read them from the image, but
    // rows they mark meanwhile are forgotten. With false and nothing marked, it still fires,
    // passing noChangedRow and 0.
    imageChanged.fire(this, mFirstChangedRow, mLastChangedRow);
    mFirstChangedRow = noChangedRow;
    mLastChangedRow = 0;
}

void cImage::applyWindowLevel(cImage& target, std::int16_t center, std::int16_t width,
                              std::uint16_t background) const {
    // Keeps the target's own format. An unchanged shape leaves old pixels in place, which the loop
    // below overwrites one by one.
    target.reshape(mSize, target.pixelFormat(), target.componentType(), false);
    if (mChannels > 1) {
        target.copyFrom(*this, 255);
        return;
    }
    if (!mPixels) return;
    // The window's lower end: center 40 and width 400 give lo = -160 and hi = 240, and a sample of
    // 40 becomes 200 × 255 / 400 = 127.
    const auto lo = static_cast<std::int16_t>(center - width / 2);
    const auto hi = static_cast<std::int16_t>(lo + width);
    const bool wideSource = mComponentType != componentType8Bit;
    const bool wideTarget = target.componentType() != componentType8Bit;
    const bool sameOrder = mRowOrder == target.rowOrder();
    const std::uint32_t rows = height(), columns = this->width();
    // Room for the largest target pixel handled, four channels of two bytes.
    std::uint8_t pixel[8];
    for (std::uint32_t k = 0; k < rows; ++k) {
        const std::uint8_t* row = mPixels.get() + std::size_t{sameOrder ? k : rows - 1 - k} * mRowBytes;
        for (std::uint32_t c = 0; c < columns; ++c) {
            // An 8-bit grey source is read as its byte values.
            const std::int16_t sample = wideSource ? static_cast<std::int16_t>(row[2 * c] | (row[2 * c + 1] << 8))
                                                   : static_cast<std::int16_t>(row[c]);
            // Compared as unsigned 16-bit values, so a background of 63536 matches a stored sample
            // of -2000.
            const bool isBackground = static_cast<std::uint16_t>(sample) == background;
            std::uint8_t grey;
            // Background is tested first, so it turns black wherever it lies in the window. With
            // width 0, lo equals hi and the two outer cases take every sample, so the division is
            // not reached.
            if (isBackground || sample <= lo)
                grey = 0;
            else if (sample > hi)
                grey = 255;
            else
                grey = static_cast<std::uint8_t>((sample - lo) * 255 / width);
            const std::uint8_t alpha = isBackground ? 0 : 255;
            // (grey, grey, grey, alpha) by the target's channels, so that a
            // grey-and-alpha target keeps its alpha and a 16-bit one gets
            // whole samples.
            std::uint8_t values[4] = {grey, grey, grey, alpha};
            if (target.channels() == 2) values[1] = alpha;
            for (std::uint32_t ch = 0; ch < target.channels(); ++ch) {
                if (wideTarget) {
                    // Repeating the byte spreads 0 to 255 over the full 16 bits: 255 becomes
                    // 0xFFFF, the value updateTransparency takes as opaque.
                    pixel[2 * ch] = values[ch];
                    pixel[2 * ch + 1] = values[ch];
                } else {
                    pixel[ch] = values[ch];
                }
            }
            // setPixel marks the row but fires nothing, so after this path the caller still has to
            // call notifyChanged on the target; the copy of a picture of several channels notifies
            // by itself.
            target.setPixel(c, k, pixel);
        }
    }
}

}  // namespace zemImaging
