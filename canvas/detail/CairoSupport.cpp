/*
 * Brings images and GDI+ bitmaps into the one pixel layout Cairo draws from, and adds pictures and
 * outlines to a caller's context. A cCairoImage owns its surface handle, but the pixels beneath
 * may still belong to the source, which must then outlive it. That handle is what paintImage takes
 * as its surface. The append functions only extend the current path, so filling, stroking and
 * clearing it are left to the caller.
 */
#include "canvas/detail/CairoSupport.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cMultipleResolutionImage.h"
#include "core/cExceptionBase.h"
#include "host/gdi/gdiplus.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace zemGraphics::detail {

using zemImaging::PixelFormat;

namespace {

// Packs one pixel as alpha, red, green, blue from the high byte down, which is blue first in
// little-endian memory. The division rounds down: red 200 at alpha 128 gives 25600 / 255 = 100.
// Cairo expects no colour component above its alpha, so `already` may be true only for multiplied
// or opaque pixels.
std::uint32_t premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a, bool already) {
    if (!already) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

cCairoImage::cCairoImage(const zemImaging::cImage& image) {
    const PixelFormat format = image.pixelFormat();
    const int formatNumber = static_cast<int>(format);
    // Checked before a surface exists, because a constructor that throws does not run the
    // destructor that would release it.
    if (formatNumber < 0 || formatNumber > 5)
        throw zemCore::cExceptionBase(zemCore::cString::format("Image format not supported: %d", formatNumber));
    const int width = static_cast<int>(image.width());
    const int height = static_cast<int>(image.height());
    const bool wide = image.componentType() != 0;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);

    // Sharing the memory needs Cairo's exact layout, row length included: at width 10 the stride
    // is 40, so rows of 64 bytes are copied instead. The shared pixels must stay valid as long as
    // the surface is used.
    if (format == PixelFormat::BGRA && !wide && image.premultipliedAlpha() &&
        static_cast<int>(image.rowBytes()) == stride && image.data()) {
        // Only read from: Cairo never writes to a source surface.
        mSurface = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(image.data()), CAIRO_FORMAT_ARGB32,
                                                       width, height, stride);
        return;
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    mSurface = surface;
    // Cairo returns a surface object even on failure, so the handle is kept for the destructor to
    // release. Without source data the new surface stays fully transparent.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !image.data()) return;
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards,
    // or it may go on using stale content.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int bytesPerPixel = image.bytesPerPixel();
    // Component 1 is read at byte 1 * 2 + 2 - 1 = 3 of a 16-bit pixel and at byte 1 of an 8-bit
    // one.
    const int componentBytes = wide ? 2 : 1;
    const bool already = image.premultipliedAlpha();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = image.data() + static_cast<std::size_t>(row) * image.rowBytes();
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(row) * stride);
        for (int column = 0; column < width; ++column, in += bytesPerPixel) {
            // The high byte of a little-endian 16-bit component.
            auto c = [&](int index) -> std::uint32_t { return in[index * componentBytes + componentBytes - 1]; };
            switch (format) {
                case PixelFormat::Grey: out[column] = premultiplied(c(0), c(0), c(0), 255, true); break;
                case PixelFormat::GreyAlpha: out[column] = premultiplied(c(0), c(0), c(0), c(1), already); break;
                case PixelFormat::RGB: out[column] = premultiplied(c(0), c(1), c(2), 255, true); break;
                case PixelFormat::RGBA: out[column] = premultiplied(c(0), c(1), c(2), c(3), already); break;
                case PixelFormat::BGR: out[column] = premultiplied(c(2), c(1), c(0), 255, true); break;
                case PixelFormat::BGRA: out[column] = premultiplied(c(2), c(1), c(0), c(3), already); break;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

cCairoImage::cCairoImage(const host::cGdiplusBitmap& bitmap) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::int32_t format = bitmap.pixelFormat();
    // As with images, the bitmap must outlive a surface that shares its rows.
    if (format == host::PixelFormat32bppPARGB && bitmap.stride() == stride) {
        // Only read from: Cairo never writes to a source surface.
        mSurface = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(bitmap.scan0()), CAIRO_FORMAT_ARGB32,
                                                       width, height, stride);
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    mSurface = surface;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    // Only the 24-bit format is stepped through in threes; other formats are read as blue, green,
    // red, alpha.
    const int bytesPerPixel = format == host::PixelFormat24bppRGB ? 3 : 4;
    const bool already = format == host::PixelFormat32bppPARGB;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = bitmap.scan0() + static_cast<std::size_t>(row) * bitmap.stride();
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(row) * stride);
        for (int column = 0; column < width; ++column, in += bytesPerPixel) {
            const std::uint32_t alpha = bytesPerPixel == 4 ? in[3] : 255;
            // Three-byte pixels have alpha 255, so multiplying is skipped as it would change
            // nothing.
            out[column] = premultiplied(in[2], in[1], in[0], alpha, already || bytesPerPixel == 3);
        }
    }
    cairo_surface_mark_dirty(surface);
}

cCairoImage::~cCairoImage() {
    // This drops the surface only; pixels used in place are not Cairo's to free.
    if (mSurface) cairo_surface_destroy(static_cast<cairo_surface_t*>(mSurface));
}

const zemImaging::cImage& imageForScale(const zemImaging::cImage& image, float scale) {
    if (scale > 1.0f) {
        if (const auto* multiple = dynamic_cast<const zemImaging::cMultipleResolutionImage*>(&image)) {
            if (auto variant = multiple->imageForResolution(0)) return *variant;
        }
    }
    return image;
}

void paintImage(void* cairoContext, void* surfaceHandle, double dx, double dy, double dw, double dh, double sx,
                double sy, double sw, double sh, double opacity) {
    // Written as a negation so that NaN sizes return too; it also keeps the divisions below away
    // from zero.
    if (!(dw > 0 && dh > 0 && sw > 0 && sh > 0)) return;
    auto* cr = static_cast<cairo_t*>(cairoContext);
    auto* surface = static_cast<cairo_surface_t*>(surfaceHandle);
    // A sub-surface with padded edges keeps pixels outside the source
    // rectangle out of the filtered edge.
    cairo_surface_t* source = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_matrix_t matrix;
    // A pattern matrix maps from user space to the source, the reverse of drawing, and the
    // translation applies first. With dx 10, dw 100 and sw 50, user x 110 becomes (110 - 10) * 0.5
    // = 50, the source's right edge. sx and sy are absent because the sub-surface starts at 0.
    cairo_matrix_init_scale(&matrix, sw / dw, sh / dh);
    cairo_matrix_translate(&matrix, -dx, -dy);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Saving covers the clip and the source but not the path: a path already pending would join
    // the clip and then be cleared, so call this with an empty path.
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(source);
}

// Negative scales pass. A zero scale would make the matrix singular and leave the context in a
// lasting error state.
bool usableScale(float scale) { return std::isfinite(scale) && scale != 0.0f; }

void appendArea(void* cairoContext, const cAreaGeometry& area) {
    auto* cr = static_cast<cairo_t*>(cairoContext);
    for (const auto& polygon : area.polygons()) {
        // Fewer than three points enclose no area.
        if (polygon.size() < 3) continue;
        cairo_move_to(cr, polygon[0].x / cAreaGeometry::unit, polygon[0].y / cAreaGeometry::unit);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            cairo_line_to(cr, polygon[i].x / cAreaGeometry::unit, polygon[i].y / cAreaGeometry::unit);
        cairo_close_path(cr);
    }
}

void appendEllipse(void* cairoContext, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    auto* cr = static_cast<cairo_t*>(cairoContext);
    // Points are transformed as they are added, so restoring here keeps the ellipse in place while
    // a later stroke is not stretched by rx and ry.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, the arc would be joined by a line to the context's current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void appendRoundedRectangle(void* cairoContext, double x, double y, double w, double h, double r1, double r2,
                            double r3, double r4) {
    auto* cr = static_cast<cairo_t*>(cairoContext);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    // Cairo links each arc to the previous point by a straight line, which forms the sides: with w
    // 100, r1 10 and r2 20, the top runs from x + 10 to x + 80. Radii are not limited here, so two
    // sharing a side should not add up to more than its length.
    if (r1 > 0) cairo_arc(cr, x + r1, y + r1, r1, pi, 1.5 * pi); else cairo_move_to(cr, x, y);
    if (r2 > 0) cairo_arc(cr, x + w - r2, y + r2, r2, 1.5 * pi, 2 * pi); else cairo_line_to(cr, x + w, y);
    if (r3 > 0) cairo_arc(cr, x + w - r3, y + h - r3, r3, 0, 0.5 * pi); else cairo_line_to(cr, x + w, y + h);
    if (r4 > 0) cairo_arc(cr, x + r4, y + h - r4, r4, 0.5 * pi, pi); else cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
}

void throwHResult(std::uint32_t code) {
    // Short codes are padded to eight digits: 5 reads "HRESULT = 00000005".
    throw zemCore::cExceptionBase(zemCore::cString::format("HRESULT = %08X", code));
}

}  // namespace zemGraphics::detail
