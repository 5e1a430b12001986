#pragma once

#include "canvas/image/cImage.h"

#include <cstdint>

namespace zemImaging {

// A picture held as GPU-compressed blocks (BC1, or ASTC with 8 × 8 blocks)
// instead of pixels: rows of blocks, left to right, block rows one after
// the other. Read and written whole by the KTX and .bc1 codecs and uploaded
// as it is; only BC1 texels can be read back, and no pixel can be written.
// Owned like any image; one thread at a time.
class cCompressedImage : public cImage {
public:
    enum Kind : std::int32_t { BC1 = 1, ASTC8x8 = 2 };

    // A 0 × 0 picture of one block. Throws cExceptionBase "Use cImage
    // directly to create uncompressed images." for kind 0 and "Compression
    // type not supported: %d" for kinds other than 1 and 2.
    explicit cCompressedImage(std::int32_t kind);
    ~cCompressedImage() override = default;

    // The BC1 texel as blue, green, red, alpha. Throws cExceptionBase for
    // ASTC, whose texels are not decoded here.
    bool getPixel(std::uint32_t x, std::uint32_t y, std::uint8_t* out) const override;
    // These throw cExceptionBase "Write not supported on compressed image.".
    void setPixel(std::uint32_t x, std::uint32_t y, const std::uint8_t* in) override;
    using cImage::writeRegion;
    void writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                     const std::uint8_t* src) override;
    void copyRegion(const cImage& src, const zemMath::Point2<unsigned>& srcCorner,
                    const zemMath::Point2<unsigned>& dstCorner, const zemMath::Dimension2<unsigned>& size) override;
    void copyFrom(const cImage& src, std::uint8_t defaultAlpha) override;
    void getPixels(std::uint8_t* dst) const override;
    void fillRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                    const std::uint8_t* pixel) override;
    void fill(const std::uint8_t* pixel) override;
    std::uint8_t* beginDirectWrite() override;
    // Copies bufferSize bytes of block data.
    void setPixels(const std::uint8_t* src) override;
    // Always lays the blocks out anew; keepPixels keeps the first bytes.
    // No event.
    void reshape(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType,
                 bool keepPixels) override;
    std::int32_t compressionType() const override { return mKind; }
    // Some BC1 texel of the picture is transparent: one coded with index 3
    // in a block of three colours (first colour not above the second). The
    // texels of ASTC are not decoded here, so those pictures say opaque.
    void updateTransparency() override;

    // Bytes of block data of a w × h picture of the kind (1 or 2).
    static std::uint64_t blockDataSize(std::int32_t kind, std::uint32_t w, std::uint32_t h);

    std::uint8_t blockWidth() const { return mBlockWidth; }
    std::uint8_t blockHeight() const { return mBlockHeight; }

private:
    void layBlocks();

    std::int32_t mKind;
    std::uint8_t mBlockWidth;
    std::uint8_t mBlockHeight;
};

}  // namespace zemImaging
