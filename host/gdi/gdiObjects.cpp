// Objects, device contexts, their states and clips.
#include "host/gdi/gdi.h"

#include "host/gdi/detail/GdiTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace host {

using detail::cPixelRegion;
using detail::GdiKind;
using detail::sDeviceContext;
using detail::sGdiEntry;
using detail::sGdiObject;
using detail::sGdiTables;

namespace {

// Windows' default system colours.
constexpr std::array<COLORREF, COLOR_MENUBAR + 1> defaultSysColors{
    rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219), rgb(240, 240, 240),
    rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(180, 180, 180), rgb(244, 247, 252), rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255),
    rgb(240, 240, 240), rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),       rgb(255, 255, 225),
    rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234), rgb(215, 228, 242), rgb(0, 120, 215),
    rgb(240, 240, 240)};

// Index 25 has no colour.
bool isSysColor(int index) { return index >= 0 && index <= COLOR_MENUBAR && index != 25; }

// The table starts as a copy of the defaults on the first call and can be changed by setSysColor
// afterwards. It has no lock of its own: whoever uses the reference must hold the lock of the GDI
// tables, as getSysColor, setSysColor and the callers of sysColorLocked do.
std::array<COLORREF, COLOR_MENUBAR + 1>& sysColors() {
    static std::array<COLORREF, COLOR_MENUBAR + 1> colors = defaultSysColors;
    return colors;
}

// Reads the kind from bits 56 to 61 of the handle value, so a value of 0x0300000000000000 gives
// kind 3. Nothing is looked up, so the answer proves neither that the handle is live nor that it
// came from these tables. selectObject and deleteObject therefore test for fonts first and confirm
// the kind with findObject afterwards.
GdiKind kindOf(const void* handle) {
    const auto value = reinterpret_cast<std::uint64_t>(handle);
    return static_cast<GdiKind>((value >> 56) & 0x3F);
}

// Empty slots are skipped so that a null handle does not match one of them. The list of system
// brushes may be empty, since getSysColorBrush fills it on demand. The stock font is not compared
// by name here; deleteObject does that itself.
bool isStock(sGdiTables& tables, HGDIOBJ object) {
    for (HGDIOBJ stock : tables.stock)
        if (stock && stock == object) return true;
    for (HGDIOBJ brush : tables.sysBrushes)
        if (brush && brush == object) return true;
    return object == tables.stockBitmap;
}

// The table holds objects and DCs side by side, and an entry without a DC is passed over. The
// caller must hold the tables' lock for the whole walk.
template <typename Visit>
void forEachDC(sGdiTables& tables, Visit visit) {
    tables.entries.forEach([&](sGdiEntry& entry) {
        if (entry.dc) visit(*entry.dc);
    });
}

// Looks at the current state of each DC, not at the states pushed by saveDC. An object that only a
// saved state refers to therefore counts as free and may be deleted, which is why restoreDC checks
// each handle again.
bool isSelectedAnywhere(sGdiTables& tables, HGDIOBJ object) {
    bool selected = false;
    forEachDC(tables, [&](sDeviceContext& dc) {
        const auto& state = dc.state;
        if (state.brush == object || state.pen == object || state.font == object || state.bitmap == object)
            selected = true;
    });
    return selected;
}

// Fonts are kept outside the handle tables. The test for our own handles comes first, so that
// fontObject is asked only about foreign ones.
bool isFont(HGDIOBJ object) { return !detail::isOurHandle(object) && fontObject(static_cast<HFONT>(object)); }

// Gives a new DC its default selections. The memory flag must be settled before this call, because
// only a memory DC receives the stock bitmap; a surface DC draws on the surface stored in it.
HDC makeDC(sGdiTables& tables, std::unique_ptr<sDeviceContext> dc) {
    dc->state.brush = tables.stock[WHITE_BRUSH];
    dc->state.pen = tables.stock[BLACK_PEN];
    dc->state.font = tables.stockFont;
    if (dc->memory) dc->state.bitmap = tables.stockBitmap;
    return static_cast<HDC>(detail::makeHandle(tables, GdiKind::DeviceContext, nullptr, std::move(dc)));
}

HGDIOBJ makeObject(sGdiTables& tables, std::unique_ptr<sGdiObject> object) {
    // The kind is read before the call because the order in which arguments are evaluated is not
    // fixed: the object could already have been moved from when its kind is read.
    const GdiKind kind = object->kind;
    return detail::makeHandle(tables, kind, std::move(object), nullptr);
}

// The DC's clip in its own coordinates: the explicit clip or everything it
// may draw on.
cPixelRegion currentClip(sGdiTables& tables, sDeviceContext& dc) {
    // The draw target answers in device pixels, so the origin is taken off again. With the origin
    // at (10, 20), a clip starting at device pixel (10, 20) comes out starting at (0, 0).
    detail::cDrawTarget target(tables, dc);
    cPixelRegion clip = target.clip();
    clip.translate(-dc.origin.x, -dc.origin.y);
    return clip;
}

// Makes the clip explicit (in device pixels) and answers it for changing.
cPixelRegion& explicitClip(sGdiTables& tables, sDeviceContext& dc) {
    // Without a stored clip there is nothing to intersect with or subtract from, so the draw
    // target's present clip is stored as the starting point. It then stays until it is replaced,
    // reset or restored; selecting another bitmap does not compute it anew.
    if (!dc.state.clip) {
        detail::cDrawTarget target(tables, dc);
        dc.state.clip = target.clip();
    }
    return *dc.state.clip;
}

// Goes through currentClip, so a DC without an explicit clip gets an answer as well.
int clipKind(sGdiTables& tables, sDeviceContext& dc) { return currentClip(tables, dc).kind(); }

}  // namespace

// An index without a colour answers 0, which is also the value of black, so a caller cannot tell
// the two apart from the result.
COLORREF getSysColor(int index) {
    std::lock_guard guard(detail::gdiTables().lock);
    return isSysColor(index) ? sysColors()[static_cast<std::size_t>(index)] : 0;
}

// System brushes pick up the change without being rebuilt, because they store the index and
// getObject looks the colour up when asked. The top byte of the colour is dropped.
bool setSysColor(int index, COLORREF color) {
    std::lock_guard guard(detail::gdiTables().lock);
    if (!isSysColor(index)) return false;
    sysColors()[static_cast<std::size_t>(index)] = color & 0xFFFFFF;
    return true;
}

namespace detail {
// The lock is held by the caller here.
COLORREF sysColorLocked(int index) { return isSysColor(index) ? sysColors()[static_cast<std::size_t>(index)] : 0; }
}  // namespace detail

// Makes each brush on first request and hands out the same handle from then on. The stock mark
// keeps it out of liveGdiObjectCount, and deleteObject reports success for it without releasing
// it, so the cached handle stays usable.
HBRUSH getSysColorBrush(int index) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    if (!isSysColor(index)) return nullptr;
    // The list gets its full size at once, so the reference taken below points into a list that
    // later calls do not grow.
    if (tables.sysBrushes.empty()) tables.sysBrushes.assign(COLOR_MENUBAR + 1, nullptr);
    HGDIOBJ& brush = tables.sysBrushes[static_cast<std::size_t>(index)];
    if (!brush) {
        auto object = std::make_unique<sGdiObject>();
        object->kind = GdiKind::Brush;
        object->stock = true;
        object->brush.sysColor = index;
        brush = makeObject(tables, std::move(object));
    }
    return static_cast<HBRUSH>(brush);
}

HDC createCompatibleDC(HDC dc) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    // A null handle is accepted, but any other must name a live DC. Nothing is taken over from
    // that DC.
    if (dc && !detail::findDC(tables, dc)) return nullptr;
    return makeDC(tables, std::make_unique<sDeviceContext>());
}

HDC createSurfaceDC(const sPixelSurface& surface, POINT origin, const RECT& clip) {
    // The stride counts bytes at four per pixel and must hold a whole row. For a width of 100, a
    // stride of 400 passes, 402 fails the first test and 396 fails the second, as 396 / 4 is 99.
    // Dividing the stride instead of multiplying the width avoids an overflow, and a negative
    // stride fails too.
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || surface.stride % 4 != 0 ||
        surface.stride / 4 < surface.width)
        return nullptr;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto dc = std::make_unique<sDeviceContext>();
    // This flag makes selectObject refuse bitmaps for the DC and makes restoreDC leave its bitmap
    // alone.
    dc->memory = false;
    dc->surface = surface;
    dc->origin = origin;
    // The clip arrives in the DC's coordinates, so it is moved to device pixels before it is cut
    // to the surface. With the origin at (10, 10), a clip of 0, 0, 50, 50 becomes 10, 10, 60, 60,
    // and a 40 by 40 surface leaves 10, 10, 40, 40.
    cPixelRegion region(clip);
    region.translate(origin.x, origin.y);
    region.intersect(cPixelRegion(RECT{0, 0, surface.width, surface.height}));
    dc->systemClip = region;
    return makeDC(tables, std::move(dc));
}

bool deleteDC(HDC dc) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    // Keeps handles of brushes, bitmaps and other objects from being released here; those go
    // through deleteObject.
    if (!detail::findDC(tables, dc)) return false;
    return detail::releaseHandle(tables, dc);
}

std::size_t liveDeviceContextCount() {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    std::size_t count = 0;
    forEachDC(tables, [&](sDeviceContext&) { ++count; });
    return count;
}

int saveDC(HDC handle) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return 0;
    // The whole state is copied and the new depth is the answer. The first save gives 1, which is
    // the number restoreDC takes to return to it; 0 is left free to mean failure.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

bool restoreDC(HDC handle, int saved) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc || saved == 0) return false;
    const int depth = static_cast<int>(dc->saved.size());
    // A positive number names a level, a negative one counts back from the newest. With three
    // saved states, 2 gives index 1, -1 gives index 2, and -4 gives index -1, which is refused
    // below.
    const int index = saved > 0 ? saved - 1 : depth + saved;
    if (index < 0 || index >= depth) return false;
    detail::sDcState state = dc->saved[static_cast<std::size_t>(index)];
    // Restoring drops the chosen level and all later ones: index 1 of three leaves a single saved
    // state. The copy above has to come first, as this destroys the original.
    dc->saved.resize(static_cast<std::size_t>(index));
    // Objects deleted since the state was saved are not brought back; a
    // bitmap taken by another DC meanwhile stays there.
    if (!detail::findObject(tables, state.brush, GdiKind::Brush)) state.brush = tables.stock[WHITE_BRUSH];
    if (!detail::findObject(tables, state.pen, GdiKind::Pen)) state.pen = tables.stock[BLACK_PEN];
    // Fonts are not in the handle tables, so their liveness is asked of fontObject instead of
    // findObject.
    if (!fontObject(static_cast<HFONT>(state.font))) state.font = tables.stockFont;
    // If the bitmap has not changed, this DC already holds it and no check is needed.
    if (dc->memory && state.bitmap != dc->state.bitmap) {
        HGDIOBJ wanted = state.bitmap;
        // The DC lets go of its present bitmap before the search, so a hit means that another DC
        // holds the wanted one. If A saved its state with bitmap X, then took Y, and B has since
        // selected X, A ends up with the stock bitmap.
        dc->state.bitmap = nullptr;
        if (!detail::findObject(tables, wanted, GdiKind::Bitmap) ||
            (wanted != tables.stockBitmap && isSelectedAnywhere(tables, wanted)))
            wanted = tables.stockBitmap;
        state.bitmap = wanted;
    }
    dc->state = std::move(state);
    return true;
}

// Answers the object that was selected before, so the caller can put it back later, or null if
// nothing was changed. Regions are the exception and answer a number.
HGDIOBJ selectObject(HDC handle, HGDIOBJ object) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc || !object) return nullptr;
    // Must come before the switch, since a font handle does not carry our kind bits.
    if (isFont(object)) return std::exchange(dc->state.font, object);
    switch (kindOf(object)) {
        case GdiKind::Brush:
            if (!detail::findObject(tables, object, GdiKind::Brush)) return nullptr;
            return std::exchange(dc->state.brush, object);
        case GdiKind::Pen:
            if (!detail::findObject(tables, object, GdiKind::Pen)) return nullptr;
            return std::exchange(dc->state.pen, object);
        case GdiKind::Bitmap:
            // One DC at a time draws into a bitmap, and only a memory DC.
            if (!dc->memory || !detail::findObject(tables, object, GdiKind::Bitmap)) return nullptr;
            // Without this, selecting the same bitmap again would be refused below, because the
            // search would find this very DC.
            if (dc->state.bitmap == object) return object;
            // The stock bitmap is exempt because every new memory DC starts with it, so many hold
            // it at once.
            if (object != tables.stockBitmap && isSelectedAnywhere(tables, object)) return nullptr;
            return std::exchange(dc->state.bitmap, object);
        case GdiKind::Region: {
            // As SelectClipRgn; answers the region kind, as Windows does.
            const sGdiObject* region = detail::findObject(tables, object, GdiKind::Region);
            if (!region) return nullptr;
            // The DC keeps its own moved copy, so the region object is not tied to it and can be
            // deleted right after.
            cPixelRegion clip = region->region;
            clip.translate(dc->origin.x, dc->origin.y);
            dc->state.clip = clip;
            return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(clipKind(tables, *dc)));
        }
        default: return nullptr;
    }
}

bool deleteObject(HGDIOBJ object) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    if (!object) return false;
    // Stock objects report success although nothing is released. This comes before the test for
    // selection, so it holds even while they are selected.
    if (object == tables.stockFont || isStock(tables, object)) return true;
    if (isFont(object)) {
        if (isSelectedAnywhere(tables, object)) return false;
        return deleteFontObject(static_cast<HFONT>(object));
    }
    const GdiKind kind = kindOf(object);
    // DC handles are turned away here and belong to deleteDC. For the rest, findObject confirms
    // that the handle is still live.
    if (kind == GdiKind::DeviceContext || !detail::findObject(tables, object, kind)) return false;
    // An object in use stays alive; the caller has to select another one in its place first.
    if (isSelectedAnywhere(tables, object)) return false;
    return detail::releaseHandle(tables, object);
}

HGDIOBJ getStockObject(int which) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    // The upper bound is the size of the stock table. A slot with nothing in it answers null as
    // well.
    if (which < 0 || which >= static_cast<int>(tables.stock.size())) return nullptr;
    return tables.stock[static_cast<std::size_t>(which)];
}

std::size_t liveGdiObjectCount() {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    std::size_t count = 0;
    tables.entries.forEach([&](const sGdiEntry& entry) {
        // DCs have no object part, so they are not counted, and neither are stock objects or
        // system brushes. Fonts live outside these tables and are missing from the count too.
        if (entry.object && !entry.object->stock) ++count;
    });
    return count;
}

HBRUSH createSolidBrush(COLORREF color) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Brush;
    object->brush.color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(makeObject(tables, std::move(object)));
}

HPEN createPen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Pen;
    // A negative width is stored as 0 instead of being refused, while an unknown style has already
    // failed above.
    object->pen = {style, std::max(width, 0), color & 0xFFFFFF};
    return static_cast<HPEN>(makeObject(tables, std::move(object)));
}

HBITMAP createCompatibleBitmap(HDC, int width, int height) {
    // Dividing keeps the check itself from overflowing. The pixel count is held to 0x7FFFFFF, so
    // four bytes for each still fit a signed 32-bit number. At a height of 10000 the widest bitmap
    // is 13421 pixels.
    if (width <= 0 || height <= 0 || width > 0x7FFFFFF / height) return nullptr;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Bitmap;
    auto& bitmap = object->bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.stride = width * 4;
    bitmap.storage.assign(static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(height), 0);
    // Sets the fourth byte of each pixel, at offsets 3, 7, 11 and so on, to 255. The colour bytes
    // stay 0, so the bitmap starts out as opaque black.
    for (std::size_t i = 3; i < bitmap.storage.size(); i += 4) bitmap.storage[i] = 255;
    return static_cast<HBITMAP>(makeObject(tables, std::move(object)));
}

HBITMAP createDIBSection(HDC, const BITMAPINFO& info, UINT usage, void** bits) {
    // Cleared before the checks, so the caller finds null here after a refused request.
    if (bits) *bits = nullptr;
    const BITMAPINFOHEADER& header = info.bmiHeader;
    // Only uncompressed 24 and 32 bit images are accepted. The lowest 32-bit height is refused
    // because its positive counterpart does not fit the height field.
    if (usage != DIB_RGB_COLORS || header.biSize != 40 || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN)
        return nullptr;
    const std::int64_t height = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    // Rows are rounded up to whole groups of four bytes. Five pixels of 24 bits are 120 bits; 151
    // / 32 gives 4, so the row takes 16 bytes, one of them padding.
    const std::int64_t stride = (static_cast<std::int64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    if (stride * height > 0x7FFFFFFF) return nullptr;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Bitmap;
    auto& bitmap = object->bitmap;
    bitmap.width = header.biWidth;
    bitmap.height = static_cast<std::int32_t>(height);
    bitmap.bitCount = header.biBitCount;
    bitmap.stride = static_cast<std::int32_t>(stride);
    // A negative height in the header means that the first row in memory is the top one. The
    // stored height is positive, so this flag is what keeps the direction.
    bitmap.topDown = header.biHeight < 0;
    bitmap.dibSection = true;
    bitmap.header = header;
    bitmap.storage.assign(static_cast<std::size_t>(stride * height), 0);
    // The caller gets a pointer into the bitmap's own storage. Moving the owning pointer below
    // leaves that buffer in place, but anything that resizes the storage would break the pointer,
    // and it ends with the bitmap.
    if (bits) *bits = bitmap.storage.data();
    return static_cast<HBITMAP>(makeObject(tables, std::move(object)));
}

namespace {

BITMAP describe(detail::sBitmapObject& bitmap) {
    BITMAP out;
    out.bmWidth = bitmap.width;
    out.bmHeight = bitmap.height;
    out.bmWidthBytes = bitmap.stride;
    out.bmBitsPixel = bitmap.bitCount;
    // Only DIB sections expose their pixels. For other bitmaps the pointer is null and
    // getBitmapBits is the way to read them.
    out.bmBits = bitmap.dibSection ? bitmap.storage.data() : nullptr;
    return out;
}

}  // namespace

bool getObject(HBITMAP handle, BITMAP& out) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sGdiObject* object = detail::findObject(tables, handle, GdiKind::Bitmap);
    if (!object) return false;
    out = describe(object->bitmap);
    return true;
}

bool getObject(HBITMAP handle, DIBSECTION& out) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sGdiObject* object = detail::findObject(tables, handle, GdiKind::Bitmap);
    // An ordinary bitmap fails here although the BITMAP overload accepts it, because it has no
    // header from a caller to give back.
    if (!object || !object->bitmap.dibSection) return false;
    out.dsBm = describe(object->bitmap);
    out.dsBmih = object->bitmap.header;
    return true;
}

bool getObject(HBRUSH handle, LOGBRUSH& out) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    const sGdiObject* object = detail::findObject(tables, handle, GdiKind::Brush);
    if (!object) return false;
    out.lbStyle = object->brush.hollow ? 1 : 0;
    // A brush with an index of 0 or more takes the system colour of this moment; otherwise its own
    // colour counts. The locked variant is used because getSysColor would take the lock a second
    // time.
    out.lbColor = object->brush.sysColor >= 0 ? detail::sysColorLocked(object->brush.sysColor) : object->brush.color;
    return true;
}

bool getObject(HPEN handle, LOGPEN& out) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    const sGdiObject* object = detail::findObject(tables, handle, GdiKind::Pen);
    if (!object) return false;
    out.lopnStyle = static_cast<UINT>(object->pen.style);
    // Only x carries the pen's width; y is always 0.
    out.lopnWidth = {object->pen.width, 0};
    out.lopnColor = object->pen.color;
    return true;
}

bool getObject(HFONT handle, LOGFONTW& out) {
    const auto record = fontObject(handle);
    if (!record) return false;
    out = LOGFONTW{};
    // A negative height stands for the em size rather than the cell height. Adding a half rounds
    // to the nearest whole: 12.6 becomes 13.1, is cut to 13 and answered as -13.
    out.lfHeight = -static_cast<std::int32_t>(record->emSize + 0.5f);
    out.lfWeight = record->weight;
    out.lfItalic = record->italic ? 1 : 0;
    out.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied. The structure was zeroed above, so a name
    // that is cut short still ends with a null.
    const std::size_t count = std::min<std::size_t>(record->face.size(), LF_FACESIZE - 1);
    std::copy_n(record->face.begin(), count, out.lfFaceName);
    return true;
}

std::int32_t getBitmapBits(HBITMAP handle, std::int32_t count, void* bits) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sGdiObject* object = detail::findObject(tables, handle, GdiKind::Bitmap);
    if (!object || !bits || count <= 0) return 0;
    const auto& storage = object->bitmap.storage;
    // Copies raw rows, padding included, in the order they are stored. A 2 by 2 bitmap of 24 bits
    // has rows of 8 bytes, so asking for 100 bytes yields 16.
    const std::size_t copied = std::min(storage.size(), static_cast<std::size_t>(count));
    std::memcpy(bits, storage.data(), copied);
    return static_cast<std::int32_t>(copied);
}

// States and modes.

COLORREF setTextColor(HDC handle, COLORREF color) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    // Masking the colour to 24 bits also keeps a stored value from ever equalling CLR_INVALID, so
    // the previous colour cannot be mistaken for a failure.
    return dc ? std::exchange(dc->state.textColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF getTextColor(HDC handle) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF setBkColor(HDC handle, COLORREF color) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    return dc ? std::exchange(dc->state.bkColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF getBkColor(HDC handle) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

int setBkMode(HDC handle, int mode) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    // An unknown mode leaves the old one in force. Neither valid mode is 0, so 0 always means
    // failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int getBkMode(HDC handle) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    return dc ? dc->state.bkMode : 0;
}

int setStretchBltMode(HDC handle, int mode) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    // The accepted modes form one unbroken range, so two comparisons cover them.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(dc->state.stretchMode, mode);
}

bool setBrushOrgEx(HDC handle, int x, int y, POINT* previous) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    // Written only once the DC is known to be live; on failure the caller's point is left as it
    // was.
    if (previous) *previous = dc->state.brushOrigin;
    dc->state.brushOrigin = {x, y};
    return true;
}

int getDeviceCaps(HDC handle, int index) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return 0;
    switch (index) {
        // Width and height come from the draw target, so they describe what the DC draws on and
        // not a screen.
        case HORZRES: return detail::cDrawTarget(tables, *dc).width();
        case VERTRES: return detail::cDrawTarget(tables, *dc).height();
        // The answer is fixed and stays 32 even when a 24 bit DIB section is selected.
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        default: return 0;
    }
}

// Clips.

int intersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return REGION_ERROR;
    // The rectangle comes in the DC's coordinates, while the stored clip is in device pixels. With
    // the origin at (5, 5), 0, 0, 10, 10 becomes 5, 5, 15, 15.
    cPixelRegion rect(RECT{left, top, right, bottom});
    rect.translate(dc->origin.x, dc->origin.y);
    explicitClip(tables, *dc).intersect(rect);
    return clipKind(tables, *dc);
}

int excludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return REGION_ERROR;
    cPixelRegion rect(RECT{left, top, right, bottom});
    rect.translate(dc->origin.x, dc->origin.y);
    // On the first call explicitClip stores the whole drawable area, which gives the subtraction
    // something to cut the hole from.
    explicitClip(tables, *dc).subtract(rect);
    return clipKind(tables, *dc);
}

int selectClipRgn(HDC handle, HRGN region) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return REGION_ERROR;
    if (!region) {
        // Back to everything the DC may draw on.
        dc->state.clip.reset();
        return clipKind(tables, *dc);
    }
    const sGdiObject* object = detail::findObject(tables, region, GdiKind::Region);
    // A bad region handle leaves the present clip untouched.
    if (!object) return REGION_ERROR;
    // The new region replaces the clip instead of narrowing it as intersectClipRect does. A copy
    // is moved, so the region object keeps its own coordinates.
    cPixelRegion clip = object->region;
    clip.translate(dc->origin.x, dc->origin.y);
    dc->state.clip = clip;
    return clipKind(tables, *dc);
}

int getClipBox(HDC handle, RECT& box) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return REGION_ERROR;
    const cPixelRegion clip = currentClip(tables, *dc);
    // The box is in the DC's coordinates, since currentClip has taken off the origin. It is not
    // written when the DC is unknown.
    box = clip.bounds();
    return clip.kind();
}

// Regions.

HRGN createRectRgn(int left, int top, int right, int bottom) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Region;
    // Corners may come in either order: 10, 10, 0, 0 gives the same region as 0, 0, 10, 10.
    object->region = cPixelRegion(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                       std::max(top, bottom)});
    return static_cast<HRGN>(makeObject(tables, std::move(object)));
}

HRGN createPolygonRgn(std::span<const POINT> points, int fillMode) {
    // The check matters because everything that is not WINDING would count as ALTERNATE below.
    if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    auto object = std::make_unique<sGdiObject>();
    object->kind = GdiKind::Region;
    object->region = cPixelRegion::polygon(points, fillMode == WINDING);
    return static_cast<HRGN>(makeObject(tables, std::move(object)));
}

bool ptInRegion(HRGN region, int x, int y) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    const sGdiObject* object = detail::findObject(tables, region, GdiKind::Region);
    // The point is compared in the region's own coordinates, with no DC origin involved. An
    // unknown handle answers false, just like a point outside.
    return object && object->region.contains(x, y);
}

}  // namespace host
