/*
 * Keeps the GDI objects and device contexts behind opaque handles, and gives drawing code a Cairo
 * surface for a DC. makeHandle moves an object into the shared table and packs its slot and kind
 * into a pointer-sized value; the find functions turn such a value back into a pointer, or null.
 * gdiTables builds the table and its stock objects on first use. A cDrawTarget is made for a DC,
 * picks the pixels and the clip, and finishes its work in its destructor. Nothing here takes the
 * tables' lock.
 */
#include "host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <array>

namespace host::detail {

namespace {

// A handle: a tag bit no font handle reaches, the kind, the slot's
// generation and the slot index.
constexpr std::uint64_t handleTag = std::uint64_t{1} << 62;
// The kind sits above the 24 index bits and 32 generation bits, in bits 56 to 61, right below the
// tag bit. A brush, kind 2, has the tag 0x4200000000000000.
constexpr int kindShift = 56;
constexpr sHandleLayout gdiHandleLayout{.indexShift = 0, .indexBits = 24, .generationShift = 24, .generationBits = 32};

static_assert(sizeof(void*) == 8, "handles carry 64 bits");

std::uint64_t tagOfKind(GdiKind kind) { return handleTag | (static_cast<std::uint64_t>(kind) << kindShift); }

std::uint64_t gdiHandleValue(const void* handle) { return reinterpret_cast<std::uint64_t>(handle); }

sGdiEntry* findEntry(sGdiTables& tables, const void* handle, GdiKind kind) {
    sGdiEntry* entry = tables.entries.find(gdiHandleValue(handle), tagOfKind(kind));
    // The kind is part of the tag searched for, and the entry's own kind has to agree before its
    // object is handed out.
    return entry && entry->kind == kind ? entry : nullptr;
}

HGDIOBJ makeStockBrush(sGdiTables& tables, COLORREF color, bool hollow) {
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Brush;
    object->stock = true;
    object->brush.color = color;
    object->brush.hollow = hollow;
    return makeHandle(tables, GdiKind::Brush, std::move(object), nullptr);
}

HGDIOBJ makeStockPen(sGdiTables& tables, COLORREF color, int style) {
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Pen;
    object->stock = true;
    object->pen.color = color;
    object->pen.style = style;
    return makeHandle(tables, GdiKind::Pen, std::move(object), nullptr);
}

void makeStockObjects(sGdiTables& tables) {
    // DEFAULT_GUI_FONT is the highest index filled here, so it sets the size. Indexes not assigned
    // below stay null.
    tables.stock.assign(DEFAULT_GUI_FONT + 1, nullptr);
    tables.stock[WHITE_BRUSH] = makeStockBrush(tables, rgb(255, 255, 255), false);
    tables.stock[LTGRAY_BRUSH] = makeStockBrush(tables, rgb(192, 192, 192), false);
    tables.stock[GRAY_BRUSH] = makeStockBrush(tables, rgb(128, 128, 128), false);
    tables.stock[DKGRAY_BRUSH] = makeStockBrush(tables, rgb(64, 64, 64), false);
    tables.stock[BLACK_BRUSH] = makeStockBrush(tables, rgb(0, 0, 0), false);
    tables.stock[NULL_BRUSH] = makeStockBrush(tables, 0, true);
    tables.stock[WHITE_PEN] = makeStockPen(tables, rgb(255, 255, 255), PS_SOLID);
    tables.stock[BLACK_PEN] = makeStockPen(tables, rgb(0, 0, 0), PS_SOLID);
    tables.stock[NULL_PEN] = makeStockPen(tables, 0, PS_NULL);
    // The bitmap of a new memory DC: one black pixel.
    auto bitmap = std::make_unique<sGdiObject>();
    bitmap->kind = GdiKind::Bitmap;
    bitmap->stock = true;
    bitmap->bitmap.width = 1;
    bitmap->bitmap.height = 1;
    bitmap->bitmap.stride = 4;
    bitmap->bitmap.storage.assign(4, 0);
    // The other three bytes are blue, green and red at 0; alpha has to be 255 or the pixel would
    // be transparent rather than black.
    bitmap->bitmap.storage[3] = 255;
    tables.stockBitmap = makeHandle(tables, GdiKind::Bitmap, std::move(bitmap), nullptr);
    // The dialog font of the desktop at its usual 8 points (11 pixels).
    tables.stockFont = createFontObject({u"", 11.0f, FW_NORMAL, false});
    tables.stock[DEFAULT_GUI_FONT] = tables.stockFont;
}

}  // namespace

sGdiTables::sGdiTables() : entries(gdiHandleLayout) {}

sGdiTables& gdiTables() {
    static sGdiTables* tables = [] {
        auto* made = new sGdiTables;  // lives as long as the process: handles may be used at exit
        // The tables are passed in because a call to gdiTables() from here would re-enter the
        // static's own initialisation.
        makeStockObjects(*made);
        return made;
    }();
    return *tables;
}

// The entry takes ownership of both pointers. findObject reads object and findDC reads dc, so the
// one that fits the kind must be set.
void* makeHandle(sGdiTables& tables, GdiKind kind, std::unique_ptr<sGdiObject> object,
                 std::unique_ptr<sDeviceContext> dc) {
    const std::uint64_t handle = tables.entries.add(sGdiEntry{kind, std::move(object), std::move(dc)}, tagOfKind(kind));
    return reinterpret_cast<void*>(handle);
}

// Works for whichever kind the handle carries, reading it from the tag. Font handles fail the
// first test. The stock flag is not looked at, so stock objects get no exemption here.
bool releaseHandle(sGdiTables& tables, const void* handle) {
    if (!isOurHandle(handle)) return false;
    const std::uint64_t tag = tables.entries.tagOf(gdiHandleValue(handle));
    // The mask keeps the six kind bits and drops the tag bit: 0x42 becomes 2, a brush.
    const auto kind = static_cast<GdiKind>((tag >> kindShift) & 0x3F);
    if (!findEntry(tables, handle, kind)) return false;
    return tables.entries.remove(gdiHandleValue(handle), tag).has_value();
}

sGdiObject* findObject(sGdiTables& tables, const void* handle, GdiKind kind) {
    auto* entry = findEntry(tables, handle, kind);
    return entry ? entry->object.get() : nullptr;
}

sDeviceContext* findDC(sGdiTables& tables, HDC dc) {
    auto* entry = findEntry(tables, dc, GdiKind::DeviceContext);
    return entry ? entry->dc.get() : nullptr;
}

// Tests the bit pattern alone; a stale handle still passes. Requiring bit 63 to be clear turns
// away all-ones values such as -1, which also have the tag bit set.
bool isOurHandle(const void* handle) {
    const std::uint64_t value = gdiHandleValue(handle);
    return (value & handleTag) != 0 && (value >> 63) == 0;
}

std::optional<COLORREF> brushColor(sGdiTables& tables, HBRUSH brush, bool sysIndexAllowed) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Small values cannot be mistaken for handles, which have bit 62 set. A value of 16 means
    // index 15, COLOR_BTNFACE. Index 25 is answered like a hollow brush, without asking for a
    // colour.
    if (sysIndexAllowed && value >= 1 && value <= COLOR_MENUBAR + 1) {
        const int index = static_cast<int>(value) - 1;
        if (index == 25) return std::nullopt;
        return sysColorLocked(index);
    }
    const sGdiObject* object = findObject(tables, brush, GdiKind::Brush);
    if (!object || object->brush.hollow) return std::nullopt;
    // A system colour takes precedence over the stored one and is looked up at each call, so the
    // brush follows a change of that colour.
    if (object->brush.sysColor >= 0) return sysColorLocked(object->brush.sysColor);
    return object->brush.color;
}

// Falls back step by step, so the caller gets a usable record even when the DC's font is unset or
// gone.
sFontRecord selectedFont(sGdiTables& tables, const sDeviceContext& dc) {
    if (auto record = fontObject(static_cast<HFONT>(dc.state.font))) return *record;
    if (auto record = fontObject(tables.stockFont)) return *record;
    return {u"", 11.0f, FW_NORMAL, false};
}

// Drawing targets.

cDrawTarget::cDrawTarget(sGdiTables& tables, sDeviceContext& dc) : mDc(dc) {
    cairo_surface_t* surface = nullptr;
    if (!dc.memory) {
        const sPixelSurface& pixels = dc.surface;
        surface = cairo_image_surface_create_for_data(pixels.pixels, CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                                      pixels.stride);
    } else if (sGdiObject* object = findObject(tables, dc.state.bitmap, GdiKind::Bitmap)) {
        sBitmapObject& bitmap = object->bitmap;
        if (bitmap.bitCount == 32) {
            // A bottom-up bitmap is the same rows walked backwards.
            const int stride = bitmap.topDown ? bitmap.stride : -bitmap.stride;
            surface = cairo_image_surface_create_for_data(bitmap.row(0), CAIRO_FORMAT_ARGB32, bitmap.width,
                                                          bitmap.height, stride);
        } else {
            mNarrowBitmap = &bitmap;
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
            // Cairo wants a flush before its pixels are touched directly and a mark_dirty
            // afterwards.
            cairo_surface_flush(surface);
            unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < bitmap.height; ++y) {
                const std::uint8_t* in = bitmap.row(y);
                std::uint8_t* out = data + static_cast<std::size_t>(y) * stride;
                for (int x = 0; x < bitmap.width; ++x, in += 3, out += 4) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    // The source has no alpha, so each copied pixel is made opaque.
                    out[3] = 255;
                }
            }
            cairo_surface_mark_dirty(surface);
        }
    }
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (surface) cairo_surface_destroy(surface);
        // A failed surface is swapped for one of 0 × 0, so the other methods never meet a null
        // surface.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    }
    mSurface = surface;
    mWidth = cairo_image_surface_get_width(surface);
    mHeight = cairo_image_surface_get_height(surface);
    // Starts as the whole target and can only shrink from there, so drawing within it stays inside
    // the pixels.
    mClip = cPixelRegion(RECT{0, 0, mWidth, mHeight});
    if (dc.systemClip) mClip.intersect(*dc.systemClip);
    if (dc.state.clip) mClip.intersect(*dc.state.clip);
}

cDrawTarget::~cDrawTarget() {
    auto* surface = static_cast<cairo_surface_t*>(mSurface);
    // The context goes first and the flush follows, so that finished drawing is in the pixels
    // before they are copied back. The narrow bitmap must still exist at this point, as it is held
    // by plain pointer.
    if (mContext) cairo_destroy(static_cast<cairo_t*>(mContext));
    cairo_surface_flush(surface);
    if (mNarrowBitmap) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < mNarrowBitmap->height; ++y) {
            const std::uint8_t* in = data + static_cast<std::size_t>(y) * stride;
            std::uint8_t* out = mNarrowBitmap->row(y);
            for (int x = 0; x < mNarrowBitmap->width; ++x, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    cairo_surface_destroy(surface);
}

// No bounds are checked: x and y must lie within width and height. The signed offset lets the
// negative stride of a bottom-up bitmap work. With stride 400, pixel (3, 2) is at 2 * 400 + 3 * 4
// = 812.
std::uint8_t* cDrawTarget::pixel(int x, int y) {
    auto* surface = static_cast<cairo_surface_t*>(mSurface);
    if (mContext) cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface) +
           static_cast<std::ptrdiff_t>(x) * 4;
}

void cDrawTarget::markDirty() { cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(mSurface)); }

// Made on the first call and reused, so state a caller sets on it stays for the next one.
void* cDrawTarget::context() {
    if (!mContext) {
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(mSurface));
        for (const RECT& rect : mClip.rectangles())
            cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        // The clip is in device pixels and must be applied before the translation, which would
        // otherwise shift it by the origin. An empty region adds no rectangles, and clipping to an
        // empty path shuts out all drawing.
        cairo_clip(cr);
        cairo_translate(cr, mDc.origin.x, mDc.origin.y);
        mContext = cr;
    }
    return mContext;
}

void setOpaqueSource(void* cairoContext, COLORREF color) {
    cairo_set_source_rgb(static_cast<cairo_t*>(cairoContext), getRValue(color) / 255.0, getGValue(color) / 255.0,
                         getBValue(color) / 255.0);
}

}  // namespace host::detail
