#pragma once

#include "host/window/handles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// GDI+: the start and stop pair that brackets its use, and bitmaps over
// pixel rows. The canvas draws the bitmaps with Cairo; here they are the
// record of where the pixels lie and how.
namespace host {

using GdiplusToken = std::uintptr_t;

enum class GpStatus : std::int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
};

struct GdiplusStartupInput {
    std::uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    bool SuppressBackgroundThread = false;
    bool SuppressExternalCodecs = false;
};

// Each start gives a token of its own; GDI+ is started while any token has
// not been shut down. Versions 1 to 3 are known.
GpStatus gdiplusStartup(GdiplusToken& token, const GdiplusStartupInput& input);
// An unknown or already shut down token changes nothing.
void gdiplusShutdown(GdiplusToken token);
[[nodiscard]] bool isGdiplusStarted();
// How many starts succeeded in this process, so tests see each one.
[[nodiscard]] std::size_t gdiplusStartupCount();

// Pixel formats of GDI+ bitmaps, all blue first in memory.
inline constexpr std::int32_t PixelFormat24bppRGB = 0x21808;
inline constexpr std::int32_t PixelFormat32bppARGB = 0x26200A;   // alpha not multiplied in
inline constexpr std::int32_t PixelFormat32bppPARGB = 0xE200B;   // colour multiplied by alpha

// A GDI+ bitmap: rows of pixels stride bytes apart, the top row first.
// Either over a caller's rows (not copied: they must outlive the bitmap)
// or over rows of its own. One thread at a time.
class cGdiplusBitmap {
public:
    // Null unless GDI+ is started, the sizes are positive, the format is one
    // of the three and the stride holds a row and is a multiple of 4. The
    // rows are only read.
    [[nodiscard]] static std::unique_ptr<cGdiplusBitmap> fromScan0(std::int32_t width, std::int32_t height,
                                                                   std::int32_t stride, std::int32_t format,
                                                                   const std::uint8_t* scan0);
    // Rows of its own, each the packed row rounded up to 4 bytes; null as
    // above or when pixels holds fewer than stride × height bytes.
    [[nodiscard]] static std::unique_ptr<cGdiplusBitmap> withPixels(std::int32_t width, std::int32_t height,
                                                                    std::int32_t format,
                                                                    std::vector<std::uint8_t> pixels);

    [[nodiscard]] std::int32_t width() const { return mWidth; }
    [[nodiscard]] std::int32_t height() const { return mHeight; }
    [[nodiscard]] std::int32_t stride() const { return mStride; }
    [[nodiscard]] std::int32_t pixelFormat() const { return mFormat; }
    [[nodiscard]] const std::uint8_t* scan0() const { return mScan0; }
    // Whether the rows are the bitmap's own rather than a caller's.
    [[nodiscard]] bool ownsPixels() const { return !mOwned.empty(); }

    // The packed row of a width in a format, rounded up to 4 bytes; 0 for an
    // unknown format.
    [[nodiscard]] static std::int32_t strideFor(std::int32_t width, std::int32_t format);

private:
    cGdiplusBitmap() = default;

    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::int32_t mStride = 0;
    std::int32_t mFormat = 0;
    const std::uint8_t* mScan0 = nullptr;
    std::vector<std::uint8_t> mOwned;
};

// A GDI+ colour: alpha in the top byte, then red, green and blue; the colour
// is not multiplied by alpha.
using ARGB = std::uint32_t;

constexpr ARGB makeARGB(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (static_cast<ARGB>(alpha) << 24) | (static_cast<ARGB>(red) << 16) | (static_cast<ARGB>(green) << 8) |
           static_cast<ARGB>(blue);
}

// What a GDI+ Graphics on the DC does with a linear gradient brush over the
// rectangle in horizontal mode with tile wrapping: the rectangle filled from
// the left colour at its left edge to the right colour at its right edge,
// blended over what lies below. InvalidParameter for a DC that is not live
// or an empty rectangle; GdiplusNotInitialized while GDI+ is not started.
GpStatus fillRectangleWithHorizontalGradient(HDC dc, const RECT& rect, ARGB left, ARGB right);

// A colour matrix: each pixel as the row (red, green, blue, alpha, 1) of
// values 0 to 1, colour not multiplied by alpha, times the matrix, each
// result clamped to 0 to 1. Row 4 adds its values.
struct ColorMatrix {
    float m[5][5];
};

// What a GDI+ Graphics on the DC does with a solid brush over the rectangle
// in copy compositing mode: the rectangle's pixels become the colour, alpha
// included. Statuses as above.
GpStatus fillRectangleCopy(HDC dc, const RECT& rect, ARGB colour);

// What a GDI+ Graphics on the DC does drawing the image into the rectangle
// (scaled to it) through image attributes with the colour matrix, blended
// over what lies below. Statuses as above.
GpStatus drawImageWithColorMatrix(HDC dc, const RECT& rect, const cGdiplusBitmap& image, const ColorMatrix& matrix);

}  // namespace host
