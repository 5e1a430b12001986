#pragma once

#include "canvas/image/c2DImage.h"
#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Point2.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zemCore {
class cLocale;
class cString;
}  // namespace zemCore

namespace zemImaging {

// Where the top of the picture lies in the buffer. Pixel (x, y) of the buffer
// starts at y × rowBytes + x × bytesPerPixel either way; only readers and
// writers of pictures look at the order.
enum class RowOrder : std::int32_t {
    // The top row of the picture is the last buffer row (bottom-up DIBs,
    // texture loaders).
    BottomUp = 0,
    TopDown = 1,
};

// The in-memory picture of the whole system: icons, cursors, thumbnails,
// textures, slice images, read-backs of offscreen canvases. One owned,
// packed buffer (rows without gaps, the allocation rounded up by up to three
// bytes a row, since whole-buffer copies move bufferSize bytes), which tells
// its listeners which rows changed.
//
// No lock: made, written and drawn on one thread at a time; pictures made on
// worker threads are handed over whole. Listeners of imageChanged run on the
// thread that changed the picture.
class cImage : public c2DImage {
public:
    // (image, first changed row, last changed row bound).
    zemCore::EventBase<cImage*, unsigned, unsigned> imageChanged;

    // The "none" value of firstChangedRow.
    static constexpr std::uint32_t noChangedRow = 0xFFFFFFFFu;

    // A zero-filled buffer. Throws cExceptionBase "Image too large: %u x %u"
    // when the buffer would not fit the 32-bit byte count.
    cImage(RowOrder rowOrder, const zemMath::Dimension2<unsigned>& size, PixelFormat format,
           std::int32_t componentType);
    // Top-down; copies bufferSize bytes from pixels (the caller provides that
    // many), or zero-fills when pixels is null.
    cImage(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType,
           const void* pixels);
    // A new buffer with the same bytes; no listeners, no dirty rows.
    cImage(const cImage& other);
    // Takes layout, geometry, flags and pixels; the listeners stay and hear
    // of the whole picture changing.
    cImage& operator=(const cImage& other);
    ~cImage() override = default;

    bool getPixel(std::uint32_t x, std::uint32_t y, std::uint8_t* out) const override;
    // Widens the dirty rows to include y; fires nothing.
    void setPixel(std::uint32_t x, std::uint32_t y, const std::uint8_t* in) override;
    using c2DImage::writeRegion;
    // Copies h rows of w pixels (consecutive in src) to the region at (x, y)
    // and widens the dirty rows to y .. y + h. A null src only marks the
    // rows. Throws cExceptionBase "Region exceeds boundaries of image." when
    // the region does not fit; nothing is written then.
    void writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                     const std::uint8_t* src) override;

    // Copies the overlap of size pixels from srcCorner of src to dstCorner of
    // this image; RGB and BGR (with or without alpha) pixels are swapped on
    // the way. Nothing when the component types or pixel sizes differ.
    // Marks nothing.
    virtual void copyRegion(const cImage& src, const zemMath::Point2<unsigned>& srcCorner,
                            const zemMath::Point2<unsigned>& dstCorner, const zemMath::Dimension2<unsigned>& size);
    // Copies the picture keeping this image's layout: the common part of
    // both sizes, upright whatever the row orders, channels byte by byte
    // without reordering; a new alpha byte is defaultAlpha. Fires the change
    // of the whole picture.
    virtual void copyFrom(const cImage& src, std::uint8_t defaultAlpha);
    // height × rowBytes bytes in and out of the buffer; no event.
    virtual void setPixels(const std::uint8_t* src);
    virtual void getPixels(std::uint8_t* dst) const;
    // The part of the region inside the picture takes the pixel's bytes;
    // marks nothing.
    virtual void fillRegion(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                            const std::uint8_t* pixel);
    // Every pixel takes the pixel's bytes; no event.
    virtual void fill(const std::uint8_t* pixel);
    // A new layout and buffer; with keepPixels (and the same format and
    // component type) the first bytes of the old buffer are kept, else the
    // buffer is zeroed and the alpha flags cleared. Fires the change of the
    // whole picture unless nothing changed.
    virtual void reshape(const zemMath::Dimension2<unsigned>& size, PixelFormat format, std::int32_t componentType,
                         bool keepPixels);
    // 0: plain pixels; compressed images answer their kind.
    virtual std::int32_t compressionType() const { return 0; }
    virtual std::uint32_t rowBytes() const { return mRowBytes; }
    virtual std::uint32_t bufferSize() const { return mBufferSize; }
    // For producers that write rows in place: resets the dirty rows; the
    // writer widens them per row and then calls notifyChanged(false).
    virtual std::uint8_t* beginDirectWrite();
    virtual std::uint8_t* data() { return mPixels.get(); }
    virtual const std::uint8_t* data() const { return mPixels.get(); }
    // Frees the buffer; false when there was none.
    virtual bool releaseBuffer();
    // Kept and copied; no meaning for the picture.
    virtual void setAuxiliaryFlag(bool flag) { mAuxiliaryFlag = flag; }
    virtual bool auxiliaryFlag() const { return mAuxiliaryFlag; }
    // Colour already multiplied by alpha.
    virtual bool premultipliedAlpha() const { return mPremultipliedAlpha; }
    virtual void setPremultipliedAlpha(bool premultiplied) { mPremultipliedAlpha = premultiplied; }
    // Some pixel is not opaque. setPixel notes byte 3 of four-channel pixels;
    // updateTransparency reads the alpha sample of every layout that has
    // one (grey with alpha, 16-bit samples).
    virtual bool hasTransparency() const { return mHasTransparency; }
    virtual void updateTransparency();
    // For producers that know the answer without a scan.
    void setHasTransparency(bool value) { mHasTransparency = value; }

    zemMath::Dimension2<int> dimensions() const;
    RowOrder rowOrder() const { return mRowOrder; }
    // Only the layout changes; the buffer stays as it is.
    void setPixelFormat(PixelFormat format);
    std::uint32_t firstChangedRow() const { return mFirstChangedRow; }
    std::uint32_t lastChangedRow() const { return mLastChangedRow; }
    // Tells the listeners of the dirty rows (all rows with wholeImage) and
    // forgets them; without listeners the rows stay marked.
    void notifyChanged(bool wholeImage);

    // A built-in picture by name (".png" appended unless the name ends so)
    // in the locale's language; the default locale reads "resource:///" and
    // the name. Throws when there is no such picture or it cannot be read.
    static std::unique_ptr<cImage> loadResource(const zemCore::cString& name, const zemCore::cLocale& locale);

    // Turns this single-channel 16-bit picture into target's 8-bit grey
    // through the window center ± width / 2; background becomes transparent
    // black. A picture of several channels is copied instead.
    void applyWindowLevel(cImage& target, std::int16_t center, std::int16_t width, std::uint16_t background) const;

protected:
    // A layout without a buffer, for subclasses that size it themselves.
    cImage(RowOrder rowOrder, PixelFormat format, std::int32_t componentType);

    struct sFree {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    using Buffer = std::unique_ptr<std::uint8_t, sFree>;

    // A zeroed buffer of bufferSize bytes (bytes of fresh pages cost nothing
    // to zero). Throws cExceptionBase when it cannot be had.
    static Buffer allocateBuffer(std::uint32_t size);
    // rowBytes and bufferSize of the current size and layout; throws
    // cExceptionBase "Image too large: %u x %u" beyond 32 bits.
    void computeLayout();
    void markRows(std::uint32_t first, std::uint32_t last);

    Buffer mPixels;
    std::uint32_t mRowBytes = 0;
    std::uint32_t mBufferSize = 0;
    bool mPremultipliedAlpha = false;
    bool mHasTransparency = false;
    bool mAuxiliaryFlag = false;
    RowOrder mRowOrder = RowOrder::TopDown;
    std::uint32_t mFirstChangedRow = noChangedRow;
    std::uint32_t mLastChangedRow = 0;
};

}  // namespace zemImaging
