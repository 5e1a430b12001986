#pragma once

#include "canvas/detail/cAreaGeometry.h"

#include <cstdint>

namespace host {
class cGdiplusBitmap;
}

namespace zemImaging {
class cImage;
}

// What both canvases share of their Cairo drawing. Cairo objects travel as
// void* (cairo_t*, cairo_surface_t*) so that this header names no Cairo type.
namespace zemGraphics::detail {

// An image's pixels as a Cairo surface (32-bit, premultiplied, blue first in
// memory), whatever its pixel format: grey and grey-with-alpha as grey, the
// three-channel formats opaque, four-channel ones multiplied by alpha unless
// the image says it already is; 16-bit components by their high byte. A
// premultiplied blue-first 8-bit image is used in place, without a copy.
// Throws "Image format not supported: %d" for any other format.
class cCairoImage {
public:
    explicit cCairoImage(const zemImaging::cImage& image);
    // A GDI+ bitmap's rows: premultiplied ones whose stride Cairo shares are
    // used in place, the others converted.
    explicit cCairoImage(const host::cGdiplusBitmap& bitmap);
    cCairoImage(const cCairoImage&) = delete;
    cCairoImage& operator=(const cCairoImage&) = delete;
    ~cCairoImage();

    void* surface() const { return mSurface; }

private:
    void* mSurface = nullptr;
};

// The image a canvas draws at scale above 1: the double-resolution variant
// of a multiple-resolution image, else the image itself.
const zemImaging::cImage& imageForScale(const zemImaging::cImage& image, float scale);

// Paints the source rectangle of the surface into the destination rectangle
// (both in the context's user space) with bilinear filtering; edges take the
// source rectangle's own edge pixels, never their neighbours. Zero or
// negative rectangles draw nothing.
void paintImage(void* cairoContext, void* surface, double dx, double dy, double dw, double dh, double sx, double sy,
                double sw, double sh, double opacity);

// Whether a canvas scale can be applied to a context: finite and not 0.
bool usableScale(float scale);

// Adds the area's polygons to the context's path (canvas units).
void appendArea(void* cairoContext, const cAreaGeometry& area);

// Adds an ellipse around (cx, cy) to the path as a closed sub-path; radii of
// 0 or less add nothing, so no zero scale matrix reaches the context.
void appendEllipse(void* cairoContext, double cx, double cy, double rx, double ry);

// Adds the rounded outline (r1 top-left, clockwise) to the path; radii of 0
// or less give sharp corners.
void appendRoundedRectangle(void* cairoContext, double x, double y, double w, double h, double r1, double r2,
                            double r3, double r4);

// Throws cExceptionBase "HRESULT = %08X" with the code.
[[noreturn]] void throwHResult(std::uint32_t code);

inline constexpr std::uint32_t E_POINTER_CODE = 0x80004003u;
inline constexpr std::uint32_t E_FAIL_CODE = 0x80004005u;
inline constexpr std::uint32_t E_INVALIDARG_CODE = 0x80070057u;

}  // namespace zemGraphics::detail
