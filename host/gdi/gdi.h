#pragma once

#include "host/gdi/fonts.h"
#include "host/window/handles.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// GDI: device contexts and the objects drawn with them (brushes, pens, fonts,
// bitmaps, DIB sections, regions), drawn with Cairo and Pango.
//
// Coordinates are whole pixels; rectangles exclude their right and bottom
// edges. Every pixel surface is 32-bit blue, green, red, alpha with the
// colour multiplied by alpha (what the window system's back buffers hold);
// GDI's own fills and text leave the pixels they touch opaque. 24-bit DIB
// sections are drawn through a 32-bit copy written back after each call.
//
// Handles carry a generation: a deleted object's handle is refused from then
// on, also after its slot is used again. Fonts are the records of fonts.h;
// a DC takes them by their HFONT. Calls may come from any thread but are
// meant for one (the main thread); one lock keeps the tables whole.
namespace host {

using COLORREF = std::uint32_t;

constexpr COLORREF rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr std::uint8_t getRValue(COLORREF color) { return static_cast<std::uint8_t>(color & 0xFF); }
constexpr std::uint8_t getGValue(COLORREF color) { return static_cast<std::uint8_t>((color >> 8) & 0xFF); }
constexpr std::uint8_t getBValue(COLORREF color) { return static_cast<std::uint8_t>((color >> 16) & 0xFF); }
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Any GDI object; the typed handles below convert to it, and
// static_cast turns it back.
using HGDIOBJ = void*;
struct sOpaqueBrush;
using HBRUSH = sOpaqueBrush*;
struct sOpaquePen;
using HPEN = sOpaquePen*;
struct sOpaqueBitmap;
using HBITMAP = sOpaqueBitmap*;
struct sOpaqueRegion;
using HRGN = sOpaqueRegion*;

// System colour indices.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int DEFAULT_GUI_FONT = 17;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Raster operations: only the copy is drawn.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020u;

inline constexpr int BLACKONWHITE = 1;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Region kinds, also what the clip calls answer.
inline constexpr int REGION_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// GetDeviceCaps.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr UINT DT_MODIFYSTRING = 0x10000;
inline constexpr UINT DT_HIDEPREFIX = 0x100000;

inline constexpr std::uint8_t AC_SRC_OVER = 0;
inline constexpr std::uint8_t AC_SRC_ALPHA = 1;

struct BLENDFUNCTION {
    std::uint8_t BlendOp = AC_SRC_OVER;
    std::uint8_t BlendFlags = 0;
    std::uint8_t SourceConstantAlpha = 255;
    std::uint8_t AlphaFormat = 0;  // AC_SRC_ALPHA: the source carries premultiplied alpha
};

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  // negative: the top row comes first
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

// Only the colour depths without a colour table (24 and 32 bits) exist
// here, so the header is all there is.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
};

struct BITMAP {
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::int32_t bmWidthBytes = 0;
    std::uint16_t bmPlanes = 1;
    std::uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;  // DIB sections only
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
};

struct LOGBRUSH {
    UINT lbStyle = 0;  // 0 solid, 1 hollow
    COLORREF lbColor = 0;
};

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};

struct TEXTMETRICW {
    std::int32_t tmHeight = 0;
    std::int32_t tmAscent = 0;
    std::int32_t tmDescent = 0;
    std::int32_t tmInternalLeading = 0;
    std::int32_t tmExternalLeading = 0;
    std::int32_t tmAveCharWidth = 0;
    std::int32_t tmMaxCharWidth = 0;
    std::int32_t tmWeight = 0;
    std::uint8_t tmItalic = 0;
};

// A caller's pixel surface: rows top-down, stride bytes apart (a multiple
// of 4, at least width × 4), each pixel blue, green, red, alpha
// premultiplied. The caller keeps it alive while a DC draws on it.
struct sPixelSurface {
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
};

// System colours: settings of the desktop, Windows' defaults at first.
// 0 for an index without a colour.
[[nodiscard]] COLORREF getSysColor(int index);
// False for an index without a colour.
bool setSysColor(int index, COLORREF color);
// A brush that always paints the system colour's current value; never
// deleted. Null for an index without a colour.
[[nodiscard]] HBRUSH getSysColorBrush(int index);

// Device contexts. A memory DC draws into the bitmap selected into it (a
// 1 × 1 stock bitmap at first); null when dc is given but not live. A surface DC draws on a caller's surface:
// its (0, 0) lies at origin on the surface and it draws only inside clip
// (in its own coordinates, cut to the surface), as a paint DC of a child
// window on its top-level's back buffer. Null when the surface is not one.
[[nodiscard]] HDC createCompatibleDC(HDC dc);
[[nodiscard]] HDC createSurfaceDC(const sPixelSurface& surface, POINT origin, const RECT& clip);
// Objects still selected stay alive; a memory DC's bitmap is free again.
bool deleteDC(HDC dc);
[[nodiscard]] std::size_t liveDeviceContextCount();

// The new depth of the saved states (1 for the first), 0 for a bad DC.
int saveDC(HDC dc);
// saved > 0: back to that depth; saved < 0: that many states back. The
// states above it are dropped. False when there is no such state.
bool restoreDC(HDC dc, int saved);

// The object of the same kind selected before; null when the DC or the
// object is not live, or a bitmap is selected into another DC already.
HGDIOBJ selectObject(HDC dc, HGDIOBJ object);
// False for a stale handle and for an object selected into a DC; stock
// objects stay (and answer true).
bool deleteObject(HGDIOBJ object);
[[nodiscard]] HGDIOBJ getStockObject(int which);
// Brushes, pens, bitmaps and regions that exist, stock objects not counted.
[[nodiscard]] std::size_t liveGdiObjectCount();

[[nodiscard]] HBRUSH createSolidBrush(COLORREF color);
// Width 0 draws one pixel wide.
[[nodiscard]] HPEN createPen(int style, int width, COLORREF color);
// A font object made from a LOGFONTW: a negative height is the em size, a
// positive one the cell height (ascent plus descent), 0 the message font's.
[[nodiscard]] HFONT createFontIndirect(const LOGFONTW& font);
// 32 bits a pixel, cleared to black; null for sizes that are not positive.
[[nodiscard]] HBITMAP createCompatibleBitmap(HDC dc, int width, int height);
// 24- or 32-bit uncompressed DIB sections with a 40-byte header; bits gets
// the pixel memory, valid until the bitmap is deleted (rows 4-byte aligned,
// bottom row first unless the height is negative). Null otherwise.
[[nodiscard]] HBITMAP createDIBSection(HDC dc, const BITMAPINFO& info, UINT usage, void** bits);

bool getObject(HBITMAP bitmap, BITMAP& out);
// False for bitmaps that are not DIB sections.
bool getObject(HBITMAP bitmap, DIBSECTION& out);
bool getObject(HBRUSH brush, LOGBRUSH& out);
bool getObject(HPEN pen, LOGPEN& out);
bool getObject(HFONT font, LOGFONTW& out);
// The bitmap's rows as stored, at most count bytes; the bytes copied.
std::int32_t getBitmapBits(HBITMAP bitmap, std::int32_t count, void* bits);

// Colours and modes; each setter answers the previous value (CLR_INVALID or
// 0 for a bad DC).
COLORREF setTextColor(HDC dc, COLORREF color);
[[nodiscard]] COLORREF getTextColor(HDC dc);
COLORREF setBkColor(HDC dc, COLORREF color);
[[nodiscard]] COLORREF getBkColor(HDC dc);
int setBkMode(HDC dc, int mode);
[[nodiscard]] int getBkMode(HDC dc);
int setStretchBltMode(HDC dc, int mode);
bool setBrushOrgEx(HDC dc, int x, int y, POINT* previous);
[[nodiscard]] int getDeviceCaps(HDC dc, int index);

// Clipping, in the DC's coordinates; each answers the region kind left.
int intersectClipRect(HDC dc, int left, int top, int right, int bottom);
int excludeClipRect(HDC dc, int left, int top, int right, int bottom);
// A copy of the region becomes the clip; null removes it. A surface DC never
// draws outside the clip it was made with, whatever its own clip says.
int selectClipRgn(HDC dc, HRGN region);
int getClipBox(HDC dc, RECT& box);

// Regions.
[[nodiscard]] HRGN createRectRgn(int left, int top, int right, int bottom);
// The pixels whose centres lie inside the polygon by the fill mode.
[[nodiscard]] HRGN createPolygonRgn(std::span<const POINT> points, int fillMode);
[[nodiscard]] bool ptInRegion(HRGN region, int x, int y);

// Filling. FillRect takes a system colour index + 1 in place of a brush, as
// the class background brushes are given.
bool fillRect(HDC dc, const RECT& rect, HBRUSH brush);
bool frameRect(HDC dc, const RECT& rect, HBRUSH brush);
bool fillRgn(HDC dc, HRGN region, HBRUSH brush);
bool invertRect(HDC dc, const RECT& rect);
// Every other pixel of the rectangle's edge inverted: a second call removes it.
bool drawFocusRect(HDC dc, const RECT& rect);
// The outline with the selected pen, the inside with the selected brush.
bool rectangle(HDC dc, int left, int top, int right, int bottom);
bool moveToEx(HDC dc, int x, int y, POINT* previous);
// With the selected pen, the end point itself not drawn.
bool lineTo(HDC dc, int x, int y);

// Pixel transfers; the source pixels are read before any is written.
bool bitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, std::uint32_t rop);
bool stretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, std::uint32_t rop);
// False when a size is negative or the source rectangle leaves the source.
bool alphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);
// The scan lines drawn, 0 on failure. bits holds rows as the header says.
int stretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO& info, UINT usage, std::uint32_t rop);
// Rows of the bitmap in the header's depth (24 or 32) and order; with bits
// null only the header is filled in. The rows copied, 0 on failure.
int getDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO& info, UINT usage);
[[nodiscard]] COLORREF getPixel(HDC dc, int x, int y);

// Text, in the selected font, text colour, and with OPAQUE the background
// colour behind it.
bool textOut(HDC dc, int x, int y, std::u16string_view text);
// The text's height (with DT_VCENTER or DT_BOTTOM, the distance from the
// rectangle's top to the text's bottom); DT_CALCRECT only measures, moving
// the rectangle's right and bottom. DT_MODIFYSTRING is accepted, the
// caller's text is never changed. 0 on failure.
int drawText(HDC dc, std::u16string_view text, RECT& rect, UINT format);
bool getTextExtentPoint32(HDC dc, std::u16string_view text, SIZE& size);
bool getTextMetrics(HDC dc, TEXTMETRICW& metrics);

}  // namespace host
