#include "host/gdi/gdiplus.h"

#include "host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <mutex>
#include <set>

namespace host {

namespace {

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
    token = 0;
    if (input.GdiplusVersion < 1 || input.GdiplusVersion > 3) return GpStatus::UnsupportedGdiplusVersion;
    auto& gdiplus = state();
    std::lock_guard guard(gdiplus.lock);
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
    if (bytes == 0 || width <= 0 || width > 0x1FFFFFFF / bytes) return 0;
    return (width * bytes + 3) / 4 * 4;
}

std::unique_ptr<cGdiplusBitmap> cGdiplusBitmap::fromScan0(std::int32_t width, std::int32_t height,
                                                          std::int32_t stride, std::int32_t format,
                                                          const std::uint8_t* scan0) {
    const int bytes = bytesPerPixel(format);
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
    bitmap->mOwned = std::move(pixels);
    bitmap->mScan0 = bitmap->mOwned.data();
    return bitmap;
}

namespace {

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
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    return GpStatus::Ok;
}

}  // namespace host
