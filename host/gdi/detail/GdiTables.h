#pragma once

#include "host/gdi/detail/cPixelRegion.h"
#include "host/gdi/gdi.h"
#include "host/window/cHandleTable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The objects behind the GDI handles and the one lock that guards them. The
// public calls take the lock once; everything here expects it held.
namespace host::detail {

enum class GdiKind : std::uint8_t { DeviceContext = 1, Brush, Pen, Bitmap, Region };

struct sBrushObject {
    COLORREF color = 0;
    int sysColor = -1;  // >= 0: paints that system colour's current value
    bool hollow = false;
};

struct sPenObject {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
};

// Pixels of a bitmap: 32-bit ones premultiplied blue, green, red, alpha;
// 24-bit ones blue, green, red. Rows are stride bytes apart in storage,
// the bottom row first unless topDown.
struct sBitmapObject {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 32;
    std::int32_t stride = 0;
    bool topDown = true;
    bool dibSection = false;
    BITMAPINFOHEADER header;  // as given, DIB sections only
    std::vector<std::uint8_t> storage;

    std::uint8_t* row(int y) {
        const int stored = topDown ? y : height - 1 - y;
        return storage.data() + static_cast<std::size_t>(stored) * static_cast<std::size_t>(stride);
    }
};

struct sGdiObject {
    GdiKind kind;
    bool stock = false;
    sBrushObject brush;
    sPenObject pen;
    sBitmapObject bitmap;
    cPixelRegion region;
};

// What SaveDC keeps.
struct sDcState {
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory DCs only
    COLORREF textColor = rgb(0, 0, 0);
    COLORREF bkColor = rgb(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT brushOrigin;
    POINT penPosition;
    // In device pixels; none: the whole target.
    std::optional<cPixelRegion> clip;
};

struct sDeviceContext {
    bool memory = true;
    sPixelSurface surface;  // surface DCs only
    POINT origin;           // where (0, 0) lies in device pixels
    // Surface DCs: the pixels the DC's owner may draw, in device pixels. No
    // clip of the DC's own reaches beyond it.
    std::optional<cPixelRegion> systemClip;
    sDcState state;
    std::vector<sDcState> saved;
};

// What a handle names: an object, or a device context.
struct sGdiEntry {
    GdiKind kind = GdiKind::Brush;
    std::unique_ptr<sGdiObject> object;
    std::unique_ptr<sDeviceContext> dc;
};

struct sGdiTables {
    sGdiTables();

    std::mutex lock;
    host::cHandleTable<sGdiEntry> entries;
    std::vector<HGDIOBJ> stock;       // by stock index, null where there is none
    std::vector<HGDIOBJ> sysBrushes;  // by system colour index
    HGDIOBJ stockBitmap = nullptr;
    HFONT stockFont = nullptr;
};

// The tables, with the stock objects made on first use.
sGdiTables& gdiTables();

void* makeHandle(sGdiTables& tables, GdiKind kind, std::unique_ptr<sGdiObject> object,
                 std::unique_ptr<sDeviceContext> dc);
// Frees the slot; the handle and its copies are stale from then on.
bool releaseHandle(sGdiTables& tables, const void* handle);
// Null for a handle of another kind, stale or unknown.
sGdiObject* findObject(sGdiTables& tables, const void* handle, GdiKind kind);
sDeviceContext* findDC(sGdiTables& tables, HDC dc);
bool isOurHandle(const void* handle);

// The system colour's current value (0 for an index without one).
COLORREF sysColorLocked(int index);

// What a brush paints now: empty for a hollow brush or a bad handle. A
// system colour index + 1 in place of a handle counts when sysIndexAllowed.
std::optional<COLORREF> brushColor(sGdiTables& tables, HBRUSH brush, bool sysIndexAllowed);

// The font a DC draws with: the selected record, or the stock font's.
sFontRecord selectedFont(sGdiTables& tables, const sDeviceContext& dc);

// The pixels a DC draws on during one call. 32-bit targets are drawn in
// place; a 24-bit bitmap is drawn in a 32-bit copy written back when the
// target ends. The surface is a cairo_surface_t (never null; 0 × 0 when the
// DC has nothing to draw on).
class cDrawTarget {
public:
    cDrawTarget(sGdiTables& tables, sDeviceContext& dc);
    cDrawTarget(const cDrawTarget&) = delete;
    cDrawTarget& operator=(const cDrawTarget&) = delete;
    ~cDrawTarget();

    void* surface() const { return mSurface; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Pixel (x, y) of the target in device pixels, flushed for reading and writing.
    std::uint8_t* pixel(int x, int y);
    // The DC's clip in device pixels, cut to the target and the system clip.
    const cPixelRegion& clip() const { return mClip; }
    // A cairo_t on the target, clipped, with the DC's origin as (0, 0).
    // Destroyed with the target.
    void* context();
    // After pixel() writes: tells Cairo the pixels changed.
    void markDirty();

private:
    sDeviceContext& mDc;
    sBitmapObject* mNarrowBitmap = nullptr;  // the 24-bit bitmap written back at the end
    void* mSurface = nullptr;
    void* mContext = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    cPixelRegion mClip;
};

// Sets the source of the context (a cairo_t) to the colour, opaque.
void setOpaqueSource(void* cairoContext, COLORREF color);

}  // namespace host::detail
