/*
 * Tracks which GDI+ tokens are live and, while there are some, makes bitmap records and paints
 * rectangles and images on a DC with Cairo. The bitmap factories and drawing functions ask
 * isGdiplusStarted first; it releases the session lock before the GDI tables' lock is taken, so
 * the two are not held together. A drawing function then checks its rectangle, finds the DC under
 * the tables' lock and paints between cairo_save and cairo_restore. Image pixels are first
 * unmultiplied, put through the colour matrix and premultiplied again into rows that Cairo can
 * read.
 */
#include "host/gdi/gdiplus.h"

#include "host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>

namespace host {

namespace {

// The lock guards all the other fields. Tokens count up from 1, which leaves 0 free to mean no
// token, and startups is not lowered by a shutdown.
struct sGdiplusState {
    std::mutex lock;
    GdiplusToken nextToken = 1;
    std::set<GdiplusToken> live;
    std::size_t startups = 0;
};

sGdiplusState& state() {
    static sGdiplusState instance;
    return instance;
}

// Returns 0 for an unknown format, which callers use to refuse it.
int bytesPerPixel(std::int32_t format) {
    switch (format) {
        case PixelFormat24bppRGB: return 3;
        case PixelFormat32bppARGB:
        case PixelFormat32bppPARGB: return 4;
        default: return 0;
    }
}

}  // namespace

GpStatus gdiplusStartup(GdiplusToken& token, const GdiplusStartupInput& input) {
    // A failed start leaves 0 here, and shutting that down changes nothing.
    token = 0;
    if (input.GdiplusVersion < 1 || input.GdiplusVersion > 3) return GpStatus::UnsupportedGdiplusVersion;
    auto& gdiplus = state();
    std::lock_guard guard(gdiplus.lock);
    // Tokens are not handed out again after a shutdown: with 1 and 2 live, ending 1 leaves GDI+
    // started through 2.
    token = gdiplus.nextToken++;
    gdiplus.live.insert(token);
    ++gdiplus.startups;
    return GpStatus::Ok;
}

void gdiplusShutdown(GdiplusToken token) {
    auto& gdiplus = state();
    std::lock_guard guard(gdiplus.lock);
    gdiplus.live.erase(token);
}

bool isGdiplusStarted() {
    auto& gdiplus = state();
    std::lock_guard guard(gdiplus.lock);
    return !gdiplus.live.empty();
}

std::size_t gdiplusStartupCount() {
    auto& gdiplus = state();
    std::lock_guard guard(gdiplus.lock);
    return gdiplus.startups;
}

std::int32_t cGdiplusBitmap::strideFor(std::int32_t width, std::int32_t format) {
    const int bytes = bytesPerPixel(format);
    // The bound keeps width * bytes + 3 within 32 bits. Zero and negative widths also give 0.
    if (bytes == 0 || width <= 0 || width > 0x1FFFFFFF / bytes) return 0;
    // Rounds up to a multiple of 4: 5 pixels of 3 bytes are 15, and (15 + 3) / 4 * 4 = 16.
    return (width * bytes + 3) / 4 * 4;
}

std::unique_ptr<cGdiplusBitmap> cGdiplusBitmap::fromScan0(std::int32_t width, std::int32_t height,
                                                          std::int32_t stride, std::int32_t format,
                                                          const std::uint8_t* scan0) {
    const int bytes = bytesPerPixel(format);
    // The row size is computed in 64 bits so that a large width cannot overflow past the test. A
    // negative stride fails it as well, since the width is positive.
    if (!isGdiplusStarted() || bytes == 0 || width <= 0 || height <= 0 || !scan0 ||
        stride % 4 != 0 || static_cast<std::int64_t>(stride) < static_cast<std::int64_t>(width) * bytes)
        return nullptr;
    std::unique_ptr<cGdiplusBitmap> bitmap(new cGdiplusBitmap);
    bitmap->mWidth = width;
    bitmap->mHeight = height;
    bitmap->mStride = stride;
    bitmap->mFormat = format;
    bitmap->mScan0 = scan0;
    return bitmap;
}

std::unique_ptr<cGdiplusBitmap> cGdiplusBitmap::withPixels(std::int32_t width, std::int32_t height,
                                                           std::int32_t format, std::vector<std::uint8_t> pixels) {
    const std::int32_t stride = strideFor(width, format);
    if (!isGdiplusStarted() || stride == 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height))
        return nullptr;
    std::unique_ptr<cGdiplusBitmap> bitmap(new cGdiplusBitmap);
    bitmap->mWidth = width;
    bitmap->mHeight = height;
    bitmap->mStride = stride;
    bitmap->mFormat = format;
    // The vector is moved in before its address is taken, so mScan0 points into the bitmap's own
    // storage. Replacing or resizing mOwned later would leave it dangling.
    bitmap->mOwned = std::move(pixels);
    bitmap->mScan0 = bitmap->mOwned.data();
    return bitmap;
}

namespace {

// Cairo takes colour stops with the colour not multiplied by alpha, just as ARGB holds them:
// 0x80FF0000 becomes red 1.0 with alpha 128 / 255, about 0.5.
void addColourStop(cairo_pattern_t* pattern, double offset, ARGB colour) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                      (colour & 0xFF) / 255.0, ((colour >> 24) & 0xFF) / 255.0);
}

}  // namespace

GpStatus fillRectangleWithHorizontalGradient(HDC handle, const RECT& rect, ARGB left, ARGB right) {
    if (!isGdiplusStarted()) return GpStatus::GdiplusNotInitialized;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return GpStatus::InvalidParameter;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    detail::sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return GpStatus::InvalidParameter;
    detail::cDrawTarget target(tables, *dc);
    auto* cr = static_cast<cairo_t*>(target.context());
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The brush's rectangle is one period of the tiled gradient.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(rect.left, 0, rect.right, 0);
    addColourStop(pattern, 0.0, left);
    addColourStop(pattern, 1.0, right);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern until the restore below.
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    return GpStatus::Ok;
}

namespace {

// The bitmap's pixel at (x, y) as unmultiplied red, green, blue and alpha
// from 0 to 1.
std::array<float, 4> unmultipliedPixel(const cGdiplusBitmap& image, std::int32_t x, std::int32_t y) {
    const std::uint8_t* row = image.scan0() + static_cast<std::ptrdiff_t>(y) * image.stride();
    if (image.pixelFormat() == PixelFormat24bppRGB) {
        const std::uint8_t* pixel = row + x * 3;
        return {pixel[2] / 255.0f, pixel[1] / 255.0f, pixel[0] / 255.0f, 1.0f};
    }
    const std::uint8_t* pixel = row + x * 4;
    const float alpha = pixel[3] / 255.0f;
    std::array<float, 4> colour{pixel[2] / 255.0f, pixel[1] / 255.0f, pixel[0] / 255.0f, alpha};
    if (image.pixelFormat() == PixelFormat32bppPARGB) {
        // Divides the alpha back out: a stored 64 with alpha 128 gives 0.5. Alpha 0 gives black
        // instead of a division by zero, and a stored colour above its alpha is held at 1.
        for (int channel = 0; channel < 3; ++channel)
            colour[channel] = alpha > 0.0f ? std::min(1.0f, colour[channel] / alpha) : 0.0f;
    }
    return colour;
}

// Clamping first keeps the result within a byte; halves round up, so 0.5 gives 127.5 and then 128.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GpStatus fillRectangleCopy(HDC handle, const RECT& rect, ARGB colour) {
    if (!isGdiplusStarted()) return GpStatus::GdiplusNotInitialized;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return GpStatus::InvalidParameter;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    detail::sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return GpStatus::InvalidParameter;
    detail::cDrawTarget target(tables, *dc);
    auto* cr = static_cast<cairo_t*>(target.context());
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Replaces the pixels instead of blending, so a colour with alpha 0 clears the rectangle,
    // where the default operator would leave it unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          (colour & 0xFF) / 255.0, ((colour >> 24) & 0xFF) / 255.0);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
    cairo_restore(cr);
    return GpStatus::Ok;
}

GpStatus drawImageWithColorMatrix(HDC handle, const RECT& rect, const cGdiplusBitmap& image,
                                  const ColorMatrix& matrix) {
    if (!isGdiplusStarted()) return GpStatus::GdiplusNotInitialized;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return GpStatus::InvalidParameter;
    // The matrix applied once per source pixel into premultiplied rows
    // that Cairo paints.
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    // This loop works on the image and local rows alone, so it runs before the tables' lock is
    // taken.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const auto in = unmultipliedPixel(image, x, y);
            std::array<float, 4> out{};
            for (int column = 0; column < 4; ++column) {
                // Each column yields one output channel, starting from the offset in row 4: red
                // 0.5 with m[0][0] = 1, m[4][0] = 0.25 and no other share gives 0.75. Column 4 is
                // not used.
                float value = matrix.m[4][column];
                for (int row = 0; row < 4; ++row) value += in[row] * matrix.m[row][column];
                out[column] = std::clamp(value, 0.0f, 1.0f);
            }
            std::uint8_t* pixel = rows.data() + static_cast<std::ptrdiff_t>(y) * stride + x * 4;
            // Blue, green, red, alpha is the byte order of Cairo's ARGB32 on a little-endian
            // machine. Colour is multiplied by the new alpha: red 1.0 at alpha 0.5 stores 128 in
            // both bytes.
            pixel[0] = toByte(out[2] * out[3]);
            pixel[1] = toByte(out[1] * out[3]);
            pixel[2] = toByte(out[0] * out[3]);
            pixel[3] = toByte(out[3]);
        }
    }
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    detail::sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return GpStatus::InvalidParameter;
    detail::cDrawTarget target(tables, *dc);
    auto* cr = static_cast<cairo_t*>(target.context());
    // The surface uses rows in place without copying, so rows must stay alive and unresized until
    // the surface is destroyed below.
    cairo_surface_t* source = cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_save(cr);
    // The clip is set before the scaling, so it is in the DC's units; it also bounds the
    // cairo_paint below.
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_clip(cr);
    // Moving before scaling keeps the offset unscaled. An image 16 wide in a rectangle 32 wide is
    // then drawn at factor 2 from rect.left.
    cairo_translate(cr, rect.left, rect.top);
    cairo_scale(cr, static_cast<double>(rect.right - rect.left) / width,
                static_cast<double>(rect.bottom - rect.top) / height);
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it has to
    // be set after that call.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
    return GpStatus::Ok;
}

}  // namespace host
