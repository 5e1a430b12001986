// Fills, lines and pixel transfers.
#include "host/gdi/gdi.h"

#include "host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace host {

using detail::cDrawTarget;
using detail::cPixelRegion;
using detail::GdiKind;
using detail::sDeviceContext;
using detail::sGdiObject;
using detail::sGdiTables;

namespace {

// Takes rectangles in the DC's coordinates and does not add the origin itself. Plain fills,
// frames, regions and lines all end here; an empty list paints nothing.
void fillArea(cDrawTarget& target, const std::vector<RECT>& rects, COLORREF color) {
    auto* cr = static_cast<cairo_t*>(target.context());
    cairo_save(cr);
    // Keeps edges on whole pixels, so that no partly covered pixel gets a mixed colour.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // cairo_save does not keep the path, so one left over from earlier would be filled along with
    // the rectangles.
    cairo_new_path(cr);
    for (const RECT& rect : rects)
        if (!isRectEmpty(rect)) cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    detail::setOpaqueSource(cr, color);
    // Rectangles that overlap are filled as one area; with the even-odd rule the shared part would
    // stay empty.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The pixels of rect (in the DC's coordinates) that the clip lets through,
// in device pixels.
template <typename Visit>
void forEachPixel(cDrawTarget& target, const sDeviceContext& dc, const cPixelRegion& area, Visit visit) {
    // The area comes in the DC's coordinates while clip and pixels use device ones, so the shift
    // must precede the intersection: with origin (10, 20), the area's (0, 0) becomes (10, 20). A
    // region's rectangles are disjoint, so visit meets a pixel once; met twice, an inverted pixel
    // would turn back.
    cPixelRegion device = area;
    device.translate(dc.origin.x, dc.origin.y);
    device.intersect(target.clip());
    for (const RECT& rect : device.rectangles())
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) visit(x, y, target.pixel(x, y));
    // visit may have written to the pixels directly, which Cairo has to be told before it draws on
    // them again.
    target.markDirty();
}

// Premultiplied colours invert within their alpha: opaque pixels become
// their complement, transparent ones stay.
void invert(std::uint8_t* pixel) {
    // With alpha 255 a value of 40 becomes 215, with alpha 128 a value of 100 becomes 28, and with
    // alpha 0 the result is 0. The minimum keeps a value above its alpha from wrapping around.
    // Alpha itself stays, so a second call restores a premultiplied pixel.
    pixel[0] = static_cast<std::uint8_t>(pixel[3] - std::min(pixel[0], pixel[3]));
    pixel[1] = static_cast<std::uint8_t>(pixel[3] - std::min(pixel[1], pixel[3]));
    pixel[2] = static_cast<std::uint8_t>(pixel[3] - std::min(pixel[2], pixel[3]));
}

// The frame of rect: its outer ring of the given thickness.
cPixelRegion ring(const RECT& rect, int thickness) {
    // When rect is too small for the thickness, the inner rectangle is empty and takes nothing
    // away: a 2 × 2 rectangle with thickness 1 is all frame.
    cPixelRegion outer(rect);
    outer.subtract(cPixelRegion(RECT{rect.left + thickness, rect.top + thickness, rect.right - thickness,
                                     rect.bottom - thickness}));
    return outer;
}

// Source pixels copied out as a premultiplied 32-bit surface of the source
// rectangle's size; what lies outside the source reads as opaque black.
cairo_surface_t* copySource(sGdiTables& tables, sDeviceContext& src, int x, int y, int width, int height,
                            bool opaque) {
    // The caller owns the returned surface and has to destroy it.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(copy);
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    cDrawTarget target(tables, src);
    const int left = x + src.origin.x;
    const int top = y + src.origin.y;
    for (int row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
        const int sy = top + row;
        for (int column = 0; column < width; ++column) {
            const int sx = left + column;
            // The bounds are those of the whole surface; the source DC's clip plays no part in
            // reading.
            if (sx < 0 || sy < 0 || sx >= target.width() || sy >= target.height()) {
                out[column] = 0xFF000000u;
                continue;
            }
            std::uint32_t pixel;
            std::memcpy(&pixel, target.pixel(sx, sy), 4);
            // Alpha is the top byte of the 32-bit value. Setting it to 255 makes a later blend
            // disregard what the source stored there; otherwise the pixel goes over unchanged.
            out[column] = opaque ? (pixel | 0xFF000000u) : pixel;
        }
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

enum class Transfer { Copy, Stretch, Blend };

// Draws the whole of source onto the rectangle at (x, y) in the DC's coordinates. The sizes must
// be above zero, as width and height are divisors; both callers return early for empty ones.
void paintSource(cDrawTarget& target, cairo_surface_t* source, int x, int y, int width, int height, int srcWidth,
                 int srcHeight, Transfer transfer, int stretchMode, double alpha) {
    auto* cr = static_cast<cairo_t*>(target.context());
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t matrix;
    // A pattern matrix leads from destination to source, hence source size over destination size,
    // and the translation added last is applied first. A source 10 wide drawn 20 wide at x = 100
    // has factor 0.5: column 110 has its centre at 110.5, which becomes 10.5 and then 5.25, so
    // source column 5.
    cairo_matrix_init_scale(&matrix, static_cast<double>(srcWidth) / width, static_cast<double>(srcHeight) / height);
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Smoothing at the border reads past the source; padding repeats the edge pixels there, where
    // the default would mix in transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    const bool sameSize = width == srcWidth && height == srcHeight;
    // At equal sizes pixels map one to one and need no smoothing. When scaled, a blend is always
    // smoothed, a stretch only in HALFTONE mode.
    const bool smooth = !sameSize && (transfer == Transfer::Blend || stretchMode == HALFTONE);
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    if (transfer == Transfer::Blend) {
        cairo_paint_with_alpha(cr, alpha);
    } else {
        // Replaces the destination pixels, alpha included, instead of laying the source over them.
        // The clip set above confines this to the rectangle.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// Shared path of bitBlt, stretchBlt and alphaBlend: checks the request, copies the source
// rectangle, then paints the copy. The lock is held throughout, so both DCs stay in the tables
// meanwhile.
bool transfer(HDC dstHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY, int srcWidth,
              int srcHeight, Transfer kind, int rop, BLENDFUNCTION blend) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dst = detail::findDC(tables, dstHandle);
    sDeviceContext* src = detail::findDC(tables, srcHandle);
    if (!dst || !src) return false;
    if (kind != Transfer::Blend && static_cast<std::uint32_t>(rop) != SRCCOPY) return false;
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return false;
    // Only a blend is refused when its source rectangle leaves the source; copies and stretches
    // get black for the outside part from copySource.
    if (kind == Transfer::Blend) {
        if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0) return false;
        // The source rectangle must lie on the source.
        cDrawTarget source(tables, *src);
        const int left = srcX + src->origin.x;
        const int top = srcY + src->origin.y;
        if (left < 0 || top < 0 || left + srcWidth > source.width() || top + srcHeight > source.height())
            return false;
    }
    // An empty transfer succeeds, but only once the checks above have passed. Returning here also
    // keeps zero divisors from paintSource.
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return true;
    const bool opaque = kind == Transfer::Blend && !(blend.AlphaFormat & AC_SRC_ALPHA);
    // The copy is finished before the target is opened, so both handles may name the same DC and
    // the rectangles may overlap.
    cairo_surface_t* copy = copySource(tables, *src, srcX, srcY, srcWidth, srcHeight, opaque);
    {
        cDrawTarget target(tables, *dst);
        paintSource(target, copy, x, y, width, height, srcWidth, srcHeight, kind, dst->state.stretchMode,
                    blend.SourceConstantAlpha / 255.0);
    }
    cairo_surface_destroy(copy);
    return true;
}

// Bresenham's line from (x1, y1) towards (x2, y2), the end point left out.
template <typename Plot>
void walkLine(int x1, int y1, int x2, int y2, Plot plot) {
    // From (0, 0) to (3, 1), dx is 3, dy is -1 and error starts at 2. The points plotted are (0,
    // 0), (1, 0) and (2, 1); the loop ends on reaching (3, 1). Equal end points plot nothing.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int step = 0;
    while (x1 != x2 || y1 != y2) {
        plot(x1, y1, step++);
        // Both tests use the error from before this step, so that one turn can move in x and in y,
        // which makes the diagonal steps.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// step counts the points from the start of the line, so the pattern begins anew with each lineTo.
// A dash draws steps 0 to 17 and leaves out 18 to 23; a dot draws three and leaves out three.
// PS_NULL would count as solid here, so lineTo sorts it out beforehand.
bool penDraws(int style, int step) {
    switch (style) {
        case PS_DASH: return step % 24 < 18;
        case PS_DOT: return step % 6 < 3;
        default: return true;
    }
}

}  // namespace

bool fillRect(HDC handle, const RECT& rect, HBRUSH brush) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    // Passing true is for the system colour index + 1 that may stand in place of a brush;
    // frameRect, fillRgn and rectangle pass false.
    const auto color = detail::brushColor(tables, brush, true);
    // A live brush that yields no colour draws nothing and still counts as success; a handle that
    // names no brush fails.
    if (!color) return detail::findObject(tables, brush, GdiKind::Brush) != nullptr;
    cDrawTarget target(tables, *dc);
    fillArea(target, {rect}, *color);
    return true;
}

bool frameRect(HDC handle, const RECT& rect, HBRUSH brush) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    const auto color = detail::brushColor(tables, brush, false);
    if (!color) return detail::findObject(tables, brush, GdiKind::Brush) != nullptr;
    cDrawTarget target(tables, *dc);
    fillArea(target, ring(rect, 1).rectangles(), *color);
    return true;
}

bool fillRgn(HDC handle, HRGN region, HBRUSH brush) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    const sGdiObject* object = detail::findObject(tables, region, GdiKind::Region);
    if (!dc || !object) return false;
    const auto color = detail::brushColor(tables, brush, false);
    if (!color) return detail::findObject(tables, brush, GdiKind::Brush) != nullptr;
    cDrawTarget target(tables, *dc);
    fillArea(target, object->region.rectangles(), *color);
    return true;
}

bool invertRect(HDC handle, const RECT& rect) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    cDrawTarget target(tables, *dc);
    forEachPixel(target, *dc, cPixelRegion(rect), [](int, int, std::uint8_t* pixel) { invert(pixel); });
    return true;
}

bool drawFocusRect(HDC handle, const RECT& rect) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    cDrawTarget target(tables, *dc);
    // A checkerboard of the edge pixels, fixed to the DC's own grid.
    const POINT origin = dc->origin;
    forEachPixel(target, *dc, ring(rect, 1), [origin](int x, int y, std::uint8_t* pixel) {
        // Inverts (0, 0) and (1, 1) but not (1, 0), counted from the DC's origin. The same
        // rectangle hits the same pixels again, which is how a second call removes the first.
        if (((x - origin.x) + (y - origin.y)) % 2 == 0) invert(pixel);
    });
    return true;
}

bool rectangle(HDC handle, int left, int top, int right, int bottom) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    // The corners may come in either order; reversed ones would count as empty in fillArea and
    // ring.
    const RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    cDrawTarget target(tables, *dc);
    // The inside goes first, over the full rectangle, so that the outline drawn afterwards covers
    // its edge. Without a brush colour just the outline is drawn.
    if (const auto fill = detail::brushColor(tables, static_cast<HBRUSH>(dc->state.brush), false))
        fillArea(target, {rect}, *fill);
    const sGdiObject* pen = detail::findObject(tables, dc->state.pen, GdiKind::Pen);
    if (pen && pen->pen.style != PS_NULL) {
        const int width = std::max(pen->pen.width, 1);
        // Wide pens reach over the edge on both sides: width 3 gives outside 1, so the left side
        // covers left - 1 to left + 1. Widths 1 and 2 give 0 and stay within the rectangle.
        const int outside = (width - 1) / 2;
        const RECT outer{rect.left - outside, rect.top - outside, rect.right + outside, rect.bottom + outside};
        fillArea(target, ring(outer, width).rectangles(), pen->pen.color);
    }
    return true;
}

// Draws nothing; it sets the point from which the next lineTo starts.
bool moveToEx(HDC handle, int x, int y, POINT* previous) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    if (previous) *previous = dc->state.penPosition;
    dc->state.penPosition = {x, y};
    return true;
}

bool lineTo(HDC handle, int x, int y) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    // The position moves before the pen is looked at, so a line that draws nothing for want of a
    // visible pen still sets the start of the next one.
    const POINT from = std::exchange(dc->state.penPosition, POINT{x, y});
    const sGdiObject* object = detail::findObject(tables, dc->state.pen, GdiKind::Pen);
    if (!object || object->pen.style == PS_NULL) return true;
    const detail::sPenObject pen = object->pen;
    const int width = std::max(pen.width, 1);
    cDrawTarget target(tables, *dc);
    cPixelRegion area;
    // Each drawn step stamps a square of the pen's width: width 3 covers px - 1 to px + 1, width 2
    // covers px and px + 1. The squares overlap heavily, so they are united into one region and
    // filled in a single call.
    const int half = (width - 1) / 2;
    walkLine(from.x, from.y, x, y, [&](int px, int py, int step) {
        if (penDraws(pen.style, step))
            area.unite(cPixelRegion(RECT{px - half, py - half, px - half + width, py - half + width}));
    });
    fillArea(target, area.rectangles(), pen.color);
    return true;
}

bool bitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, std::uint32_t rop) {
    // Giving the same size for source and destination makes paintSource map pixels one to one. The
    // default blend is not looked at for a copy.
    return transfer(dst, x, y, width, height, src, srcX, srcY, width, height, Transfer::Copy, static_cast<int>(rop), {});
}

bool stretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, std::uint32_t rop) {
    return transfer(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, Transfer::Stretch,
                    static_cast<int>(rop), {});
}

bool alphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
    // The 0 fills the place of the raster operation, which transfer does not check for a blend.
    return transfer(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, Transfer::Blend, 0, blend);
}

int stretchDIBits(HDC handle, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO& info, UINT usage, std::uint32_t rop) {
    const BITMAPINFOHEADER& header = info.bmiHeader;
    // INT32_MIN has no positive counterpart, so it is refused before the height is negated below.
    if (!bits || usage != DIB_RGB_COLORS || rop != SRCCOPY || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return 0;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return 0;
    // Unlike in transfer, an empty request answers 0, since the result is a number of scan lines.
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return 0;
    const int dibWidth = header.biWidth;
    const bool topDown = header.biHeight < 0;
    const int dibHeight = topDown ? -header.biHeight : header.biHeight;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 gives 3 units of
    // 4 bytes, so 12 bytes of which 9 hold pixels.
    const std::size_t stride = (static_cast<std::size_t>(dibWidth) * header.biBitCount + 31) / 32 * 4;
    const int bytes = header.biBitCount / 8;
    // A bottom-up DIB's source rectangle counts from its bottom-left corner.
    const int pictureTop = topDown ? srcY : dibHeight - srcY - srcHeight;
    // The copy is top-down whatever the DIB's order, as paintSource expects. For a bottom-up DIB
    // of height 10, srcY 2 and srcHeight 3 give pictureTop 5, so picture rows 5 to 7.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, srcWidth, srcHeight);
    cairo_surface_flush(copy);
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int copyStride = cairo_image_surface_get_stride(copy);
    const auto* in = static_cast<const std::uint8_t*>(bits);
    for (int row = 0; row < srcHeight; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * copyStride);
        const int py = pictureTop + row;
        for (int column = 0; column < srcWidth; ++column) {
            const int px = srcX + column;
            if (px < 0 || py < 0 || px >= dibWidth || py >= dibHeight) {
                out[column] = 0xFF000000u;
                continue;
            }
            // Finds the row in memory for a picture row: bottom-up with height 10, picture row 5
            // is stored as row 4.
            const int stored = topDown ? py : dibHeight - 1 - py;
            const std::uint8_t* pixel = in + static_cast<std::size_t>(stored) * stride + static_cast<std::size_t>(px) * bytes;
            // What lands on a device is opaque: GDI ignores the fourth byte here.
            out[column] = 0xFF000000u | (std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0];
        }
    }
    cairo_surface_mark_dirty(copy);
    {
        cDrawTarget target(tables, *dc);
        paintSource(target, copy, x, y, width, height, srcWidth, srcHeight, Transfer::Stretch, dc->state.stretchMode,
                    1.0);
    }
    cairo_surface_destroy(copy);
    // Counts the source rows asked for, even if some lay outside the DIB or were clipped away.
    return srcHeight;
}

int getDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO& info, UINT usage) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sGdiObject* object = detail::findObject(tables, handle, GdiKind::Bitmap);
    if (!object || usage != DIB_RGB_COLORS) return 0;
    detail::sBitmapObject& bitmap = object->bitmap;
    BITMAPINFOHEADER& header = info.bmiHeader;
    // Without a buffer this is a query: the header is reset and describes the bitmap, and the 1
    // signals success instead of counting rows.
    if (!bits) {
        header = BITMAPINFOHEADER{};
        header.biWidth = bitmap.width;
        header.biHeight = bitmap.height;
        header.biBitCount = bitmap.bitCount;
        header.biSizeImage = static_cast<std::uint32_t>(bitmap.stride * bitmap.height);
        return 1;
    }
    // Rows are copied without scaling, so width and height have to match the bitmap; depth and row
    // order may differ from it.
    if (header.biSize != 40 || header.biWidth != bitmap.width || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biHeight == 0 || header.biHeight == INT32_MIN)
        return 0;
    const bool topDown = header.biHeight < 0;
    const int height = topDown ? -header.biHeight : header.biHeight;
    if (height != bitmap.height || start >= static_cast<UINT>(height)) return 0;
    // start is below height by now, so the subtraction cannot wrap. Height 10, start 8 and 5 lines
    // give 2.
    const UINT count = std::min(lines, static_cast<UINT>(height) - start);
    const int outBytes = header.biBitCount / 8;
    const int inBytes = bitmap.bitCount / 8;
    const std::size_t outStride = (static_cast<std::size_t>(bitmap.width) * header.biBitCount + 31) / 32 * 4;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (UINT line = 0; line < count; ++line) {
        const int scan = static_cast<int>(start + line);
        // start counts in the order the header asks for: bottom-up with height 10, scan 0 is
        // picture row 9.
        const int pictureRow = topDown ? scan : height - 1 - scan;
        const std::uint8_t* in = bitmap.row(pictureRow);
        std::uint8_t* target = out + line * outStride;
        // Clears the padding at the end of the row, which the pixel loop does not reach.
        std::memset(target, 0, outStride);
        for (int x = 0; x < bitmap.width; ++x) {
            std::memcpy(target + x * outBytes, in + x * inBytes, 3);
            // A 24-bit bitmap stores no alpha, so a 32-bit result gets 0 in its fourth byte.
            if (outBytes == 4) target[x * 4 + 3] = inBytes == 4 ? in[x * 4 + 3] : 0;
        }
    }
    return static_cast<int>(count);
}

COLORREF getPixel(HDC handle, int x, int y) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return CLR_INVALID;
    cDrawTarget target(tables, *dc);
    const int dx = x + dc->origin.x;
    const int dy = y + dc->origin.y;
    // The clip is tested in device pixels before the pixel is touched. CLR_INVALID cannot be
    // mistaken for a colour, as rgb leaves the top byte 0.
    if (!target.clip().contains(dx, dy)) return CLR_INVALID;
    const std::uint8_t* pixel = target.pixel(dx, dy);
    // Bytes are stored blue first. The values are answered as stored, multiplied by alpha, without
    // dividing it out.
    return rgb(pixel[2], pixel[1], pixel[0]);
}

}  // namespace host
