/*
 * Keeps a picture as BC1 or ASTC blocks in the buffer inherited from cImage, with the row length
 * and byte count measured in blocks. layBlocks derives both numbers from the current size, so the
 * constructor and reshape run it before they allocate. Block data then comes in whole through
 * setPixels, which leaves the transparency flag as it was until updateTransparency is called.
 * getPixel and updateTransparency decode BC1 texels straight from the blocks, while the pixel
 * writers end in refuseWrite.
 */
#include "canvas/image/cCompressedImage.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <algorithm>
#include <cstring>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// Runs in the constructor's initializer list, so a bad kind throws before a block size or buffer
// is derived from it. Kind 0 has its own message because compressionType uses 0 for plain pixels.
std::int32_t checkedKind(std::int32_t kind) {
    if (kind == 0) throw cExceptionBase("Use cImage directly to create uncompressed images.");
    if (kind != cCompressedImage::BC1 && kind != cCompressedImage::ASTC8x8)
        throw cExceptionBase(cString::format("Compression type not supported: %d", kind));
    return kind;
}

// Being noreturn lets beginDirectWrite, which has a pointer to return, end in this call without a
// return statement.
[[noreturn]] void refuseWrite() { throw cExceptionBase("Write not supported on compressed image."); }

// A 5:6:5 colour as blue, green, red bytes.
void expand565(unsigned blue, unsigned green, unsigned red, std::uint8_t* out) {
    // The shifts leave the low bits zero: a full blue of 31 becomes 248 and a full green of 63
    // becomes 252.
    out[0] = static_cast<std::uint8_t>(blue << 3);
    out[1] = static_cast<std::uint8_t>(green << 2);
    out[2] = static_cast<std::uint8_t>(red << 3);
}

}  // namespace

cCompressedImage::cCompressedImage(std::int32_t kind)
    : cImage(RowOrder::TopDown, PixelFormat::BGR, componentType8Bit),
      mKind(checkedKind(kind)),
      mBlockWidth(kind == BC1 ? 4 : 8),
      mBlockHeight(kind == BC1 ? 4 : 8) {
    // The size is still 0 × 0 here, which the minimum of one block turns into 8 bytes for BC1 or
    // 16 for ASTC.
    layBlocks();
    mPixels = allocateBuffer(mBufferSize);
}

std::uint64_t cCompressedImage::blockDataSize(std::int32_t kind, std::uint32_t w, std::uint32_t h) {
    const std::uint64_t side = kind == BC1 ? 4 : 8;
    const std::uint64_t blockBytes = kind == BC1 ? 8 : 16;
    // Partly covered blocks count as whole ones. A 10 × 6 picture takes 3 × 2 BC1 blocks, 48
    // bytes, or 2 × 1 ASTC blocks, 32 bytes.
    const std::uint64_t columns = std::max<std::uint64_t>((w + side - 1) / side, 1);
    const std::uint64_t rows = std::max<std::uint64_t>((h + side - 1) / side, 1);
    return blockBytes * columns * rows;
}

void cCompressedImage::layBlocks() {
    const std::uint64_t bufferSize = blockDataSize(mKind, mSize.width, mSize.height);
    // Checked before the members change. There is at least one block row, so a total that fits
    // also proves that the narrower mRowBytes fits.
    if (bufferSize > 0xFFFFFFFFu)
        throw cExceptionBase(cString::format("Image too large: %u x %u", mSize.width, mSize.height));
    const std::uint64_t columns = std::max<std::uint64_t>((std::uint64_t{mSize.width} + mBlockWidth - 1) / mBlockWidth, 1);
    mRowBytes = static_cast<std::uint32_t>((mKind == BC1 ? 8 : 16) * columns);
    mBufferSize = static_cast<std::uint32_t>(bufferSize);
}

bool cCompressedImage::getPixel(std::uint32_t x, std::uint32_t y, std::uint8_t* out) const {
    if (x >= width() || y >= height() || !mPixels) {
        std::memset(out, 0, bytesPerPixel());
        return false;
    }
    if (mKind != BC1) throw cExceptionBase("Pixels of ASTC compressed images cannot be read.");
    // mRowBytes spans a row of blocks, four picture rows high. Texel (5, 2) lies in the second
    // block of the first row, and its index sits at bit 2 × (2 × 4 + 1) = 18.
    const std::uint8_t* block = mPixels.get() + std::size_t{y / 4} * mRowBytes + std::size_t{x / 4} * 8;
    const unsigned c0 = block[0] | block[1] << 8;
    const unsigned c1 = block[2] | block[3] << 8;
    // Byte 7 is widened first, since shifting it by 24 as a signed int could reach the sign bit.
    const std::uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | std::uint32_t{block[7]} << 24;
    const unsigned index = (indices >> (2 * ((y % 4) * 4 + x % 4))) & 3;
    const unsigned b0 = c0 & 0x1F, g0 = (c0 >> 5) & 0x3F, r0 = c0 >> 11;
    const unsigned b1 = c1 & 0x1F, g1 = (c1 >> 5) & 0x3F, r1 = c1 >> 11;
    // A successful read stores four bytes, so out needs room for alpha although the layout is BGR.
    out[3] = 255;
    switch (index) {
    case 0: expand565(b0, g0, r0, out); break;
    case 1: expand565(b1, g1, r1, out); break;
    case 2:
        // The order of the two colours selects the block's mode: first above second gives two
        // blends by thirds, otherwise index 2 is the midpoint and index 3 is transparent black.
        if (c0 > c1)
            expand565((2 * b0 + b1) / 3, (2 * g0 + g1) / 3, (2 * r0 + r1) / 3, out);
        else
            expand565((b0 + b1) / 2, (g0 + g1) / 2, (r0 + r1) / 2, out);
        break;
    default:
        if (c0 > c1)
            expand565((b0 + 2 * b1) / 3, (g0 + 2 * g1) / 3, (r0 + 2 * r1) / 3, out);
        else
            std::memset(out, 0, 4);
        break;
    }
    return true;
}

void cCompressedImage::updateTransparency() {
    mHasTransparency = false;
    if (mKind != BC1 || !mPixels) return;
    for (std::uint32_t top = 0; top < height(); top += 4) {
        const std::uint8_t* block = mPixels.get() + std::size_t{top / 4} * mRowBytes;
        for (std::uint32_t left = 0; left < width(); left += 4, block += 8) {
            const unsigned c0 = block[0] | block[1] << 8;
            const unsigned c1 = block[2] | block[3] << 8;
            // A four-colour block has no transparent index, so its texels need no look.
            if (c0 > c1) continue;
            const std::uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | std::uint32_t{block[7]} << 24;
            // Edge blocks code texels past the picture too; those do not count.
            for (std::uint32_t y = 0; y < 4 && top + y < height(); ++y)
                for (std::uint32_t x = 0; x < 4 && left + x < width(); ++x)
                    if (((indices >> (2 * (y * 4 + x))) & 3) == 3) {
                        mHasTransparency = true;
                        return;
                    }
        }
    }
}

void cCompressedImage::setPixel(std::uint32_t, std::uint32_t, const std::uint8_t*) { refuseWrite(); }

// Refuses before looking at the arguments, so even an empty region throws here, unlike in cImage.
void cCompressedImage::writeRegion(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*) {
    refuseWrite();
}

void cCompressedImage::copyRegion(const cImage&, const zemMath::Point2<unsigned>&, const zemMath::Point2<unsigned>&,
                                  const zemMath::Dimension2<unsigned>&) {
    refuseWrite();
}

void cCompressedImage::copyFrom(const cImage&, std::uint8_t) { refuseWrite(); }

void cCompressedImage::getPixels(std::uint8_t*) const { refuseWrite(); }

void cCompressedImage::fillRegion(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*) {
    refuseWrite();
}

void cCompressedImage::fill(const std::uint8_t*) { refuseWrite(); }

std::uint8_t* cCompressedImage::beginDirectWrite() { refuseWrite(); }

void cCompressedImage::setPixels(const std::uint8_t* src) {
    if (mPixels) std::memcpy(mPixels.get(), src, mBufferSize);
}

void cCompressedImage::reshape(const zemMath::Dimension2<unsigned>& size, PixelFormat format,
                               std::int32_t componentType, bool keepPixels) {
    const zemMath::Dimension2<unsigned> oldSize = mSize;
    const std::uint32_t oldBufferSize = mBufferSize;
    // layBlocks reads mSize, so the new size goes in first. If it is too large, the old size is
    // put back and laid out again before the exception goes on.
    mSize = size;
    try {
        layBlocks();
    } catch (...) {
        mSize = oldSize;
        layBlocks();
        throw;
    }
    setLayout(format, componentType);
    Buffer buffer = allocateBuffer(mBufferSize);
    // Bytes keep their buffer offset, not their place in the picture: blocks stay put only while
    // the number of blocks per row is the same. Bytes beyond the old data are zero from
    // allocateBuffer.
    if (keepPixels && mPixels && oldBufferSize > 0)
        std::memcpy(buffer.get(), mPixels.get(), std::min(oldBufferSize, mBufferSize));
    mPixels = std::move(buffer);
}

}  // namespace zemImaging
