/*
 * Draws shapes, images and text with Cairo under the pixel conventions of GDI+. A frame runs from
 * beginDraw to endDraw, either straight onto the caller's surface or into a bitmap of the canvas's
 * own that endDraw copies out. The drawing methods share the Cairo context, clip stack, geometries
 * and layout cache in sState, and take their colour and scale from the canvas. Pushed clips must
 * be popped before endDraw, which also discards the geometries. Text is measured through the same
 * cached layouts that draw it.
 */
#include "canvas/cGDIPlusGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/cWIN32Gdiplus.h"
#include "canvas/detail/CairoSupport.h"
#include "canvas/detail/TextEngine.h"
#include "canvas/detail/cLayoutCache.h"
#include "canvas/detail/cAreaGeometry.h"
#include "canvas/detail/cGeometryList.h"
#include "canvas/image/makeGdiplusBitmap.h"
#include "canvas/sDrawingSurface.h"
#include "core/cExceptionBase.h"
#include "host/gdi/fonts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zemGraphics {

using detail::cAreaGeometry;
using zemCore::cString;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

namespace {

// What an unlimited clip reports as its bounds.
const Rectangle<float> infiniteClip(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f);

// Rectangles that merely touch, or lie apart, give an empty one at the origin: 0 to 10 against 10
// to 20 leaves right equal to left.
Rectangle<float> intersection(const Rectangle<float>& a, const Rectangle<float>& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

void setSource(cairo_t* cr, const Color4<float>& color) {
    // The colour as this canvas's 8-bit ARGB: each component times 255, truncated.
    auto byte = [](float component) { return std::clamp(static_cast<int>(component * 255.0f), 0, 255) / 255.0; };
    // For example, 0.5 becomes 127.5, is cut to 127 and reaches Cairo as about 0.498; 1.2 is
    // clamped to 255 and reaches it as 1.
    cairo_set_source_rgba(cr, byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha));
}

}  // namespace

// What must survive between calls. The Cairo objects held here are owned and released by the
// destructor; in offscreen mode the bitmap and its context also survive from frame to frame.
struct cGDIPlusGraphics2D::sState {
    cairo_t* contextGraphics = nullptr;  // offscreen: where endDraw copies the frame
    Rectangle<int> drawRect{0, 0, 0, 0};
    cairo_t* graphics = nullptr;  // the surface being drawn
    cairo_surface_t* offscreenBitmap = nullptr;
    Dimension2<int> bitmapSize{0, 0};
    // Cleared to transparent white: the bitmap cannot keep a colour under
    // alpha 0, so the copy out restores it.
    bool bitmapClearedWhite = false;
    std::vector<Rectangle<float>> clipStack;  // bounds of the clips saved by the pushes
    detail::cGeometryList geometries;
    // What getClipBounds reports; written by the pushes and by popClip, not by beginDraw.
    Rectangle<float> clipBounds{0, 0, 0, 0};
    // In canvas units, before scaling, and tracked beside Cairo's own clip, which is held in
    // device pixels.
    Rectangle<float> currentClip = infiniteClip;
    detail::cLayoutCache layouts;
    bool smoothing = false;  // the graphics' smoothing mode is high quality
    int bitmapsMade = 0;
    // Keeps GDI+ started from the first frame for as long as the canvas lives.
    std::unique_ptr<zemImaging::cWIN32Gdiplus> gdiplusInstance;

    ~sState() {
        if (contextGraphics) cairo_destroy(contextGraphics);
        if (graphics) cairo_destroy(graphics);
        if (offscreenBitmap) cairo_surface_destroy(offscreenBitmap);
    }

    // Whole coordinates are pixel centres here, half a pixel off Cairo's grid.
    void applyState(float scale) const {
        cairo_set_antialias(graphics, smoothing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        // Starts from identity so that repeated calls do not add up. Translating before scaling
        // keeps the offset at half a device pixel: at scale 2, x = 10 lands on 20.5.
        cairo_identity_matrix(graphics);
        cairo_translate(graphics, 0.5, 0.5);
        if (detail::usableScale(scale)) cairo_scale(graphics, scale, scale);
    }

    // Null outside a frame that can be drawn: the shape, image and text methods return quietly on
    // it, so an unusable scale draws nothing.
    cairo_t* context(float scale) const { return graphics && detail::usableScale(scale) ? graphics : nullptr; }

    void dropGraphics() {
        if (graphics) cairo_destroy(graphics);
        graphics = nullptr;
    }
};

cGDIPlusGraphics2D::cGDIPlusGraphics2D(const Dimension2<int>& size, bool offscreen)
    : cWindowsGraphics2D(size, offscreen), m(std::make_unique<sState>()) {}

cGDIPlusGraphics2D::~cGDIPlusGraphics2D() = default;

int cGDIPlusGraphics2D::bitmapsMade() const { return m->bitmapsMade; }

// Takes effect within a running frame too. Clips Cairo already holds stay on the same device
// pixels, because it transforms a path when clipping, not later.
void cGDIPlusGraphics2D::setScale(float newScale) {
    scale = newScale;
    if (m->graphics) m->applyState(scale);
}

void cGDIPlusGraphics2D::setOffscreen(bool on) {
    offscreen = on;
    if (!on && m->offscreenBitmap) {
        // A context that draws into the bitmap goes with it; one on the caller's surface stays.
        // Switching on just sets the flag, and the next beginDraw makes the bitmap.
        if (m->graphics && cairo_get_target(m->graphics) == m->offscreenBitmap) m->dropGraphics();
        cairo_surface_destroy(m->offscreenBitmap);
        m->offscreenBitmap = nullptr;
        m->bitmapSize = {0, 0};
    }
}

void cGDIPlusGraphics2D::beginDraw(const Rectangle<int>& updateRect) { beginDraw(updateRect, nullptr); }

void cGDIPlusGraphics2D::beginDraw(const Rectangle<int>& updateRect, void* nativeContext) {
    // Started before any other work of the frame and kept, so later frames do not start it again.
    if (!m->gdiplusInstance) m->gdiplusInstance = std::make_unique<zemImaging::cWIN32Gdiplus>();
    m->drawRect = updateRect;
    const auto* surface = static_cast<const sDrawingSurface*>(nativeContext);
    // A descriptor without a Cairo surface counts as no surface: allowed offscreen, where the
    // frame then stays in the bitmap, and an error in direct mode.
    if (surface && !surface->cairoSurface) surface = nullptr;
    if (offscreen) {
        // Releases the target of a frame that was begun but not ended.
        if (m->contextGraphics) cairo_destroy(m->contextGraphics);
        m->contextGraphics = surface ? cairo_create(static_cast<cairo_surface_t*>(surface->cairoSurface)) : nullptr;
        // The bitmap is reused while the size stays the same, and its pixels are not cleared here.
        // A frame with a small update rectangle thus keeps what earlier frames drew around it.
        if (!m->offscreenBitmap || !(m->bitmapSize == size)) {
            m->dropGraphics();
            if (m->offscreenBitmap) cairo_surface_destroy(m->offscreenBitmap);
            // Negative sizes are raised to 0, while bitmapSize records the size as it was asked
            // for, so the comparison above still matches next time.
            m->offscreenBitmap =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(size.width, 0), std::max(size.height, 0));
            m->graphics = cairo_create(m->offscreenBitmap);
            m->bitmapSize = size;
            m->bitmapClearedWhite = false;
            // A new bitmap starts unsmoothed, and setAntialiasing then lasts across frames until
            // the bitmap is replaced. Direct frames start smoothed each time.
            m->smoothing = false;
            ++m->bitmapsMade;
        }
    } else {
        if (!surface)
            throw zemCore::cExceptionBase(
                cString("cGDIPlusGraphics2D::beginDraw: Context must be specified when offscreen buffer not used."));
        // Direct drawing makes a new context for each frame, since the caller may pass another
        // surface.
        m->dropGraphics();
        m->graphics = cairo_create(static_cast<cairo_surface_t*>(surface->cairoSurface));
        m->smoothing = true;
    }

    cairo_t* cr = m->graphics;
    // The offscreen context is reused, so the clip, path and matrix of the last frame have to go
    // before the update rectangle is set in device pixels.
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    m->currentClip = infiniteClip;
    // A width or height of 0 means no limit: no clip is set and the bounds stay infinite.
    if (m->drawRect.width != 0 && m->drawRect.height != 0) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, m->drawRect.x, m->drawRect.y, m->drawRect.width, m->drawRect.height);
        cairo_clip(cr);
        // The clip itself is in device pixels, its recorded bounds in canvas units: a rectangle
        // 200 by 100 at scale 2 is recorded as 100 by 50.
        if (detail::usableScale(scale))
            m->currentClip = Rectangle<float>(m->drawRect.x / scale, m->drawRect.y / scale,
                                              m->drawRect.width / scale, m->drawRect.height / scale);
    }
    m->applyState(scale);
}

// The stack is checked first, so when this throws, nothing has been copied or released. Geometry
// indexes from this frame are void afterwards.
void cGDIPlusGraphics2D::endDraw() {
    if (!m->clipStack.empty()) throw zemCore::cExceptionBase(cString("Clipping region stack not empty."));
    clearGeometries();
    if (offscreen) {
        if (m->contextGraphics) {
            cairo_t* target = m->contextGraphics;
            // With a transparent canvas colour the target is emptied first, so that the frame's
            // transparent parts do not show older content. This needs the source operator:
            // painting transparency with the default one would change nothing.
            if (color.alpha == 0) {
                cairo_save(target);
                cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
                cairo_set_source_rgba(target, 0, 0, 0, 0);
                cairo_paint(target);
                cairo_restore(target);
            }
            if (m->offscreenBitmap && m->drawRect.width > 0 && m->drawRect.height > 0) {
                cairo_surface_flush(m->offscreenBitmap);
                // The target context has no scale set here, so bitmap pixels map one to one.
                // Cairo's default operator blends them by their alpha.
                cairo_set_source_surface(target, m->offscreenBitmap, 0, 0);
                cairo_rectangle(target, m->drawRect.x, m->drawRect.y, m->drawRect.width, m->drawRect.height);
                cairo_fill(target);
            }
            cairo_surface_flush(cairo_get_target(target));
            // Dropped after the copy, so a second endDraw without a beginDraw copies nothing.
            cairo_destroy(target);
            m->contextGraphics = nullptr;
        }
        if (m->offscreenBitmap) cairo_surface_flush(m->offscreenBitmap);
    } else if (m->graphics) {
        cairo_surface_flush(cairo_get_target(m->graphics));
        // Without a context, drawing calls after a direct frame do nothing until the next
        // beginDraw. The offscreen context stays, so there they still reach the bitmap.
        m->dropGraphics();
    }
}

void cGDIPlusGraphics2D::clear() {
    cairo_t* cr = m->graphics;
    if (!cr) return;
    cairo_save(cr);
    // Replaces pixels instead of blending, so a half-transparent colour also overwrites what was
    // there. The current clip still limits the area.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (color.alpha == 0) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        // Stays set until a new bitmap is made; it matters just for pixels whose alpha is 0 when
        // they are copied out.
        if (cairo_get_target(cr) == m->offscreenBitmap) m->bitmapClearedWhite = true;
    } else {
        setSource(cr, color);
    }
    cairo_paint(cr);
    cairo_restore(cr);
}

// Needs a context, so it has no effect before the first beginDraw.
void cGDIPlusGraphics2D::setAntialiasing(bool on) {
    if (!m->graphics) return;
    m->smoothing = on;
    m->applyState(scale);
}

bool cGDIPlusGraphics2D::isAntialiasing() { return m->graphics && m->smoothing; }

// Shapes.

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The rounded outline of this canvas: corner arcs in boxes shifted by half a
// pixel for thicker pens, single-pixel stubs where a radius is 0.
void appendRoundedPath(cairo_t* cr, double x, double y, double w, double h, double r1, double r2, double r3, double r4,
                       double lineWidth) {
    // Widths from 1 up to just under 2 count as thin. For x = 0 and w = 100 the thin outline runs
    // from 0 to 99, through pixel centres. A thicker one runs from -0.5 to 99.5, which the
    // half-pixel offset of applyState puts on the pixel edges 0 and 100 at scale 1.
    const bool thin = static_cast<int>(lineWidth) == 1;
    const double shift = thin ? 0.0 : 0.5;
    const double correction = thin ? -1.0 : 0.0;
    const double ox = x - shift;
    const double oy = y - shift;
    // Takes the corner's bounding box and angles in degrees, running clockwise on screen. Cairo
    // joins the arc's start to the current point with a line, which is how the straight sides come
    // about.
    auto arc = [cr](double bx, double by, double diameter, double start, double sweep) {
        const double radius = diameter / 2.0;
        cairo_arc(cr, bx + radius, by + radius, radius, radians(start), radians(start + sweep));
    };
    auto line = [cr](double x1, double y1, double x2, double y2) {
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    };
    // Corners go clockwise from the top left: r1 top left, r2 top right, r3 bottom right, r4
    // bottom left.
    const double d1 = 2 * r1, d2 = 2 * r2, d3 = 2 * r3, d4 = 2 * r4;
    // Without a new sub-path the first arc would be joined to whatever point was current before.
    cairo_new_sub_path(cr);
    if (d1 > 0) arc(ox, oy, d1, 180, 90); else line(x, y, x + 1, y);
    if (d2 > 0) arc(ox + w - d2 + correction, oy, d2, 270, 90); else line(x + w - 1, y, x + w, y);
    if (d3 > 0) arc(ox + w - d3 + correction, oy + h - d3 + correction, d3, -0.1, 90); else line(x + w, y + h - 2, x + w, y + h - 1);
    if (d4 > 0) arc(ox, oy + h - d4 + correction, d4, 90, 90); else line(x + 1, y + h - 1, x, y + h - 1);
    cairo_close_path(cr);
}

// A pen aligned inside the outline: twice as wide, clipped to the figure.
// Pens of one pixel or less are centred, as the original draws them.
void strokeInset(cairo_t* cr, double lineWidth) {
    if (lineWidth <= 1.0) {
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
        return;
    }
    cairo_save(cr);
    // The clip keeps the path, because the stroke below still needs it. For a width of 3 the pen
    // is 6 wide, its outer 3 are clipped away and the inner 3 remain. Restoring removes both the
    // clip and the doubled width.
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 2.0 * lineWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

// The integer overloads all end in the float one, so there is one place that sets pen and colour.
void cGDIPlusGraphics2D::drawLine(int lineWidth, int x1, int y1, int x2, int y2) {
    drawLine(static_cast<float>(lineWidth), static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
             static_cast<float>(y2));
}

void cGDIPlusGraphics2D::drawLine(int x1, int y1, int x2, int y2) { drawLine(1, x1, y1, x2, y2); }

void cGDIPlusGraphics2D::drawLine(float lineWidth, float x1, float y1, float x2, float y2) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    setSource(cr, color);
    cairo_set_line_width(cr, lineWidth);
    // Flat caps end the line exactly at its end points. The width is in canvas units and grows
    // with the scale.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void cGDIPlusGraphics2D::drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float r1, float r2,
                                              float r3, float r4, bool radiiRelative) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // Relative radii are fractions of the height, even along the width: 0.5 with a height of 40
    // gives 20.
    if (radiiRelative) {
        r1 *= h;
        r2 *= h;
        r3 *= h;
        r4 *= h;
    }
    setSource(cr, color);
    appendRoundedPath(cr, x, y, w, h, r1, r2, r3, r4, lineWidth);
    strokeInset(cr, lineWidth);
}

void cGDIPlusGraphics2D::drawRectangle(int x, int y, int w, int h, int lineWidth) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    setSource(cr, color);
    cairo_set_line_width(cr, lineWidth);
    // Shortened by the pen so that the stroke stays within w by h: with w = 10 and a pen of 1 the
    // path runs from 0 to 9, and its pixel centres cover ten pixels at scale 1.
    cairo_rectangle(cr, x, y, w - lineWidth, h - lineWidth);
    cairo_stroke(cr);
}

void cGDIPlusGraphics2D::fillRectangle(int x, int y, int w, int h) {
    cairo_t* cr = m->context(scale);
    // Cairo would fill a rectangle of negative size on the other side of its origin, so such sizes
    // are turned away here.
    if (!cr || w <= 0 || h <= 0) return;
    setSource(cr, color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void cGDIPlusGraphics2D::drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float radius) {
    drawRoundedRectangle(x, y, w, h, lineWidth, radius, radius, radius, radius, false);
}

void cGDIPlusGraphics2D::fillRoundedRectangle(float x, float y, float w, float h, float radius) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    setSource(cr, color);
    // A fill has no pen; 2.0 just selects the outline for thicker pens, whose half-pixel shift
    // cancels the offset of applyState at scale 1. Background and border of a text region thus
    // share their outer edge.
    appendRoundedPath(cr, x, y, w, h, radius, radius, radius, radius, 2.0);
    cairo_fill(cr);
}

void cGDIPlusGraphics2D::drawEllipse(float x, float y, float w, float h, float lineWidth) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    setSource(cr, color);
    cairo_set_line_width(cr, lineWidth);
    // The pen is centred on the ellipse, so half of its width falls outside the given box, unlike
    // the inset pen of rounded rectangles.
    detail::appendEllipse(cr, x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0);
    cairo_stroke(cr);
}

void cGDIPlusGraphics2D::fillEllipse(float x, float y, float w, float h) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    setSource(cr, color);
    // A box of 10 by 6 at the origin gives the centre (5, 3) and radii 5 and 3.
    detail::appendEllipse(cr, x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0);
    cairo_fill(cr);
}

// Images. They are placed on the pixel grid itself, without the half-pixel
// offset of the shapes, so that an image drawn at its own size lands on
// whole pixels unblurred.

namespace {

void paintOnGrid(cairo_t* cr, float scale, const detail::cCairoImage& bitmap, double dx, double dy, double dw,
                 double dh, double sx, double sy, double sw, double sh, double opacity) {
    cairo_save(cr);
    // Undoes the half device pixel of applyState. The shift is itself scaled: at scale 2 it is
    // -0.25 units, or -0.5 pixels. The scale cannot be 0 here, because callers get their context
    // from context().
    cairo_translate(cr, -0.5 / scale, -0.5 / scale);
    detail::paintImage(cr, bitmap.surface(), dx, dy, dw, dh, sx, sy, sw, sh, opacity);
    cairo_restore(cr);
}

// The image as this canvas's original wraps it: a GDI+ bitmap. Unknown
// layouts are refused as every canvas refuses them.
std::unique_ptr<host::cGdiplusBitmap> wrapped(const zemImaging::cImage& image) {
    const int format = static_cast<int>(image.pixelFormat());
    // The values 0 to 5 are accepted. The throw leaves through drawImage, before it has changed
    // any Cairo state.
    if (format < 0 || format > 5)
        throw zemCore::cExceptionBase(cString::format("Image format not supported: %d", format));
    return zemImaging::makeGdiplusBitmap(image);
}

}  // namespace

void cGDIPlusGraphics2D::drawImage(const zemImaging::cImage& image, const sImagePlacement& placement) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // Spacing gives the size of an image pixel, so axes can be stretched differently. The source
    // is cropped at the canvas's right and bottom edge: 100 pixels at spacing 0.5 and scale 1 have
    // factor 2, and on a canvas 150 wide at x = 10 there is room for 140 / 2 = 70 of them, drawn
    // 140 wide.
    const Point2<float> spacing = image.pixelSpacing();
    const float factorX = placement.scale / spacing.x;
    const float factorY = placement.scale / spacing.y;
    const int sourceWidth = std::min(static_cast<int>(image.width()),
                                     static_cast<int>(static_cast<float>(size.width - placement.x) / factorX));
    const int sourceHeight = std::min(static_cast<int>(image.height()),
                                      static_cast<int>(static_cast<float>(size.height - placement.y) / factorY));
    const int destinationWidth = static_cast<int>(static_cast<float>(sourceWidth) * factorX);
    const int destinationHeight = static_cast<int>(static_cast<float>(sourceHeight) * factorY);
    paintOnGrid(cr, scale, detail::cCairoImage(image), placement.x, placement.y, destinationWidth, destinationHeight, 0,
                0, sourceWidth, sourceHeight, placement.opacity);
}

void cGDIPlusGraphics2D::drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy,
                                   int sw, int sh, float opacity) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // May hand back another image for this scale. A source rectangle that covered the whole image
    // is then widened to the whole of the new one: 32 by 32 becomes 64 by 64 if that is its size,
    // while the destination stays the same.
    const zemImaging::cImage& drawn = detail::imageForScale(image, scale);
    if (&drawn != &image && sw == static_cast<int>(image.width()) && sh == static_cast<int>(image.height())) {
        sw = static_cast<int>(drawn.width());
        sh = static_cast<int>(drawn.height());
    }
    // Wrapped as a GDI+ bitmap, as this canvas's original draws it.
    const auto bitmap = wrapped(drawn);
    if (!bitmap) return;
    paintOnGrid(cr, scale, detail::cCairoImage(*bitmap), dx, dy, dw, dh, sx, sy, sw, sh, opacity);
}

void cGDIPlusGraphics2D::drawImage(const zemImaging::cImage& image, int x, int y, float imageScale, float opacity) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // The size is in image pixels times imageScale, without regard to pixel spacing: 100 by 50 at
    // 0.5 is drawn 50 by 25.
    const double w = image.width();
    const double h = image.height();
    const auto bitmap = wrapped(image);
    if (!bitmap) return;
    paintOnGrid(cr, scale, detail::cCairoImage(*bitmap), x, y, w * imageScale, h * imageScale, 0, 0, w, h, opacity);
}

// Clips.

void cGDIPlusGraphics2D::getClipBounds(int& x, int& y, int& w, int& h) {
    // Truncated toward zero, so a clip from 1.5 with width 10.7 is reported as 1 and 10.
    x = static_cast<int>(m->clipBounds.x);
    y = static_cast<int>(m->clipBounds.y);
    w = static_cast<int>(m->clipBounds.width);
    h = static_cast<int>(m->clipBounds.height);
}

void cGDIPlusGraphics2D::pushClip(int x, int y, int w, int h) {
    cairo_t* cr = m->graphics;
    if (!cr) return;
    // The stack entry and cairo_save belong together, since popClip undoes one of each. Both come
    // before the scale test, so an unusable scale does not upset the balance.
    m->clipStack.push_back(m->currentClip);
    cairo_save(cr);
    // A push can only narrow the clip: 0 to 100 with 50 to 150 leaves 50 to 100.
    m->currentClip = intersection(m->currentClip, Rectangle<float>(x, y, w, h));
    m->clipBounds = m->currentClip;
    if (!detail::usableScale(scale)) return;
    // Clip regions cover whole pixels, whatever the smoothing.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Brings back the smoothing that was turned off for the clip.
    m->applyState(scale);
}

void cGDIPlusGraphics2D::pushGeometryClip(int index) {
    cairo_t* cr = m->graphics;
    if (!cr) return;
    m->clipStack.push_back(m->currentClip);
    cairo_save(cr);
    const cAreaGeometry* area = m->geometries.find(index);
    if (!area) return;  // the saved entry keeps pushes and pops balanced
    // Not intersected with the old bounds, to match the clip set below. popClip brings the old
    // ones back.
    m->currentClip = area->bounds();
    m->clipBounds = m->currentClip;
    if (!detail::usableScale(scale)) return;
    // Replaces the clip: the geometry does not intersect the previous one.
    cairo_reset_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The same rule as in fillGeometry, so a hole in an area is a hole in both its fill and its
    // clip.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    detail::appendArea(cr, *area);
    cairo_clip(cr);
    m->applyState(scale);
}

void cGDIPlusGraphics2D::popClip() {
    if (m->clipStack.empty()) throw zemCore::cExceptionBase(cString("Clipping region stack empty."));
    m->currentClip = m->clipStack.back();
    m->clipStack.pop_back();
    m->clipBounds = m->currentClip;
    if (!m->graphics) return;
    cairo_restore(m->graphics);
    // Restoring brings back the matrix and smoothing from the time of the push. Either may have
    // been changed since, so the current ones are applied again.
    m->applyState(scale);
}

// Geometries.

int cGDIPlusGraphics2D::addRectangleGeometry(float x, float y, float w, float h, float) {
    return m->geometries.add(cAreaGeometry::rectangle(x, y, w, h));
}

int cGDIPlusGraphics2D::duplicateGeometry(int index) {
    const cAreaGeometry* original = m->geometries.find(index);
    // An unknown index gives -1 and adds nothing.
    return original ? m->geometries.add(*original) : -1;
}

void cGDIPlusGraphics2D::setRectangleGeometry(int index, float x, float y, float w, float h) {
    // Replaces the geometry in place, so its index stays good; an unknown index is ignored.
    if (cAreaGeometry* geometry = m->geometries.find(index)) *geometry = cAreaGeometry::rectangle(x, y, w, h);
}

void cGDIPlusGraphics2D::clearGeometries() { m->geometries.clear(); }

void cGDIPlusGraphics2D::subtractGeometry(int target, int other) {
    m->geometries.combine(target, other, cAreaGeometry::Operation::Difference);
}

void cGDIPlusGraphics2D::intersectGeometry(int target, int other) {
    m->geometries.combine(target, other, cAreaGeometry::Operation::Intersection);
}

void cGDIPlusGraphics2D::uniteGeometry(int target, int other) {
    m->geometries.combine(target, other, cAreaGeometry::Operation::Union);
}

void cGDIPlusGraphics2D::fillGeometry(int index) {
    cairo_t* cr = m->context(scale);
    // Unlike geometryBounds, which goes through at(), an index that is not found simply fills
    // nothing.
    const cAreaGeometry* area = m->geometries.find(index);
    if (!cr || !area) return;
    setSource(cr, color);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    detail::appendArea(cr, *area);
    cairo_fill(cr);
}

Rectangle<int> cGDIPlusGraphics2D::geometryBounds(int index) {
    const Rectangle<float> bounds = m->geometries.at(index).bounds();
    // Position and size are cut separately: x = 1.6 with width 3.6 gives 1 and 3, which can be
    // smaller than the area itself.
    return {static_cast<int>(bounds.x), static_cast<int>(bounds.y), static_cast<int>(bounds.width),
            static_cast<int>(bounds.height)};
}

void cGDIPlusGraphics2D::copyOffscreenOutputToImage(zemImaging::cImage& image) {
    // Needs offscreen mode, at least one beginDraw and an unchanged size. All three are checked
    // before the image is touched, so a refusal leaves it as it was.
    if (!offscreen)
        throw zemCore::cExceptionBase(cString(
            "copyOffscreenOutputToImage can be called only when cGDIPlusGraphics2D is constructed for offscreen output."));
    if (!m->offscreenBitmap)
        throw zemCore::cExceptionBase(cString("copyOffscreenOutputToImage: no frame has been drawn yet."));
    if (!(m->bitmapSize == size))
        throw zemCore::cExceptionBase(
            cString("copyOffscreenOutputToImage: the canvas size changed since the last frame."));
    // The pixels are read directly from memory below, so Cairo has to finish its drawing first.
    cairo_surface_flush(m->offscreenBitmap);
    const int width = size.width;
    const int height = size.height;
    image.reshape(Dimension2<unsigned>(static_cast<unsigned>(width), static_cast<unsigned>(height)),
                  zemImaging::PixelFormat::BGRA, 0, false);
    // Blue, green, red, alpha with the colours not multiplied by alpha.
    const unsigned char* pixels = cairo_image_surface_get_data(m->offscreenBitmap);
    // Cairo's rows are a stride apart, the image's rowBytes apart; the two are kept separate
    // because they need not agree.
    const int stride = cairo_image_surface_get_stride(m->offscreenBitmap);
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(image.rowBytes()) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Read as whole 32-bit values, with alpha in the top byte, as Cairo defines the format.
        // The shifts below therefore do not depend on byte order.
        const auto* in = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(row) * stride);
        std::uint8_t* out = straight.data() + static_cast<std::size_t>(row) * image.rowBytes();
        for (int column = 0; column < width; ++column, out += 4) {
            const std::uint32_t pixel = in[column];
            const std::uint32_t a = pixel >> 24;
            // A pixel with alpha 0 holds no colour to recover, and the division below would be by
            // zero.
            if (a == 0) {
                const std::uint8_t fill = m->bitmapClearedWhite ? 255 : 0;
                out[0] = out[1] = out[2] = fill;
                out[3] = 0;
                continue;
            }
            // Adding half of alpha rounds to the nearest value: 64 under alpha 128 gives (16320 +
            // 64) / 128 = 128. The limit of 255 guards against a colour larger than its alpha.
            auto unmultiply = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
            out[0] = unmultiply(pixel & 0xFF);
            out[1] = unmultiply((pixel >> 8) & 0xFF);
            out[2] = unmultiply((pixel >> 16) & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    image.setPixels(straight.data());
    image.notifyChanged(true);
}

// Text.

namespace {

// GDI+ refuses a font of size 0.
bool refusedFont(const cTextRegion& region) { return region.font()->size() == 0; }

cString messageFace() {
    host::LOGFONTW font = host::messageFont();
    // Ends the name by force, as a name filling the array has no terminator.
    font.lfFaceName[host::LF_FACESIZE - 1] = 0;
    return cString(font.lfFaceName);
}

detail::Ellipsis ellipsisOf(TextTrimming trimming) {
    switch (trimming) {
        case TextTrimming::EllipsisCharacter: return detail::Ellipsis::End;
        case TextTrimming::EllipsisWord: return detail::Ellipsis::EndAtWord;
        case TextTrimming::EllipsisPath: return detail::Ellipsis::Middle;
        // Trimming without an ellipsis is not passed on to the layout.
        default: return detail::Ellipsis::None;
    }
}

// The string format of this canvas: without wrapping, one unclipped line
// aligned near; with wrapping, lines broken at the layout width and aligned
// by the region's horizontal bit.
detail::sLayoutKey gdiplusLayoutKey(const cTextRegion& region, float width, float height) {
    detail::sLayoutKey key = detail::sLayoutKey::ofFont(*region.font(), messageFace());
    const int alignment = region.alignment();
    if (region.wordWrap()) {
        key.wrapWidth = width;
        // Left wins over centre, and centre over right, the same order drawTextRegion uses to
        // place the frame. A region with Left set keeps the key's own default.
        if (!(alignment & Left)) key.alignment = alignment & HCenter ? 1 : alignment & Right ? 2 : 0;
    }
    key.ellipsis = ellipsisOf(region.trimming());
    // The size enters the key just when an ellipsis needs it. Without trimming or wrapping, the
    // key is then the same for every width. A single line gets -1 in place of a height.
    if (key.ellipsis != detail::Ellipsis::None) {
        key.ellipsisWidth = width;
        key.ellipsisHeight = region.wordWrap() ? height : -1.0f;
    }
    return key;
}

// A width of 0 or less means no limit, for which 10000 stands in, so that the layout gets a
// positive number. layoutHeight does the same.
float layoutWidth(const cTextRegion& region) {
    return region.bounds().width > 0 ? static_cast<float>(region.bounds().width) : 10000.0f;
}

float layoutHeight(const cTextRegion& region) {
    return region.bounds().height > 0 ? static_cast<float>(region.bounds().height) : 10000.0f;
}

// Empty boxes count too: a box of no width at x = 0 still pulls the left edge to 0.
Rectangle<float> unite(const Rectangle<float>& a, const Rectangle<float>& b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Measuring throws for such a font, whereas drawTextRegion tests it beforehand and draws nothing.
void requireGdiplusFont(const cTextRegion& region) {
    if (refusedFont(region))
        throw zemCore::cExceptionBase(
            cString::format("Text cannot be measured with a font of size 0: \"%s\"", region.text().utf8()));
}

// The bounds of every prefix of the text: entry i unites the boxes of the
// first i units, as a measured character range (0, i) does.
std::vector<Dimension2<int>> prefixExtents(detail::cCachedLayout& layout) {
    const std::vector<Rectangle<float>>& boxes = layout.unitBoxes();
    const detail::cUtf16Map& map = layout.layout().map();
    std::vector<Dimension2<int>> extents;
    extents.reserve(boxes.size() + 1);
    // Entry 0 is the empty prefix, so there is one entry more than there are units. Boxes from 0
    // to 5 and 5 to 10.4 give the widths 0, 5 and 11.
    extents.emplace_back(0, 0);
    Rectangle<float> united;
    for (std::size_t unit = 0; unit < boxes.size(); ++unit) {
        // The first box is taken as it is; uniting it with an empty rectangle would draw the
        // origin into the bounds.
        united = unit > 0 ? unite(united, boxes[unit]) : boxes[unit];
        // A range that ends between the halves of a surrogate pair measures as
        // the range before the pair.
        if (map.isTrailingHalf(static_cast<int>(unit) + 1))
            extents.push_back(extents.back());
        else
            extents.emplace_back(static_cast<int>(std::ceil(united.width)), static_cast<int>(std::ceil(united.height)));
    }
    return extents;
}

}  // namespace

// Used by measureText and caretOffsets, so both see the same line breaks. The key depends on the
// region's size, with 10000 where it has none.
std::shared_ptr<detail::cCachedLayout> cGDIPlusGraphics2D::measuringLayout(const cTextRegion& region) {
    requireGdiplusFont(region);
    return m->layouts.layout(gdiplusLayoutKey(region, layoutWidth(region), layoutHeight(region)), region.text());
}

Dimension2<int> cGDIPlusGraphics2D::measureText(const cTextRegion& region) {
    // Only the whole range is measured: the union of every unit's box.
    const std::shared_ptr<detail::cCachedLayout> layout = measuringLayout(region);
    const std::vector<Rectangle<float>>& boxes = layout->unitBoxes();
    if (boxes.empty()) return {0, 0};
    Rectangle<float> united = boxes.front();
    for (const Rectangle<float>& box : boxes) united = unite(united, box);
    // Rounded up, so that a width of 10.2 is given 11 pixels and the text fits.
    return {static_cast<int>(std::ceil(united.width)), static_cast<int>(std::ceil(united.height))};
}

// Entry i is the caret position before unit i, in whole pixels, and the last one follows the text.
// Offsets do not decrease, because each prefix contains the one before.
std::vector<float> cGDIPlusGraphics2D::caretOffsets(const cTextRegion& region) {
    std::vector<float> offsets;
    for (const auto& extent : prefixExtents(*measuringLayout(region)))
        offsets.push_back(static_cast<float>(extent.width));
    return offsets;
}

std::vector<Rectangle<float>> cGDIPlusGraphics2D::characterBounds(const cTextRegion& region) {
    requireGdiplusFont(region);
    const Rectangle<int>& bounds = region.bounds();
    // The region's width limits the layout just when both of its sides are positive; its height is
    // not used as a limit at all.
    const bool boxed = bounds.width > 0 && bounds.height > 0;
    std::vector<Rectangle<float>> boxes =
        m->layouts
            .layout(gdiplusLayoutKey(region, boxed ? static_cast<float>(bounds.width) : 10000.0f, 10000.0f),
                    region.text())
            ->unitBoxes();

    const cString& text = region.text();
    const char16_t* units = text.wideChars();
    // The first space with a width sets the measure for those the layout reports as 0 or 1 wide.
    float spaceWidth = 0;
    for (std::size_t j = 0; j < boxes.size(); ++j) {
        if (units[j] == u' ' && boxes[j].width > 0) {
            spaceWidth = boxes[j].width;
            break;
        }
    }
    // Starts at 1 because each correction needs the box before it.
    for (std::size_t j = 1; j < boxes.size(); ++j) {
        Rectangle<float>& box = boxes[j];
        const Rectangle<float>& previous = boxes[j - 1];
        if (units[j] == u' ' && (box.width == 0 || box.width == 1)) {
            const float reported = box.width;
            // The missing width is taken from the unit before. With spaces 4 wide and one reported
            // as 0, a previous box at 20 of width 10 shrinks to 6. This must come first: previous
            // refers to that same box, so a space without a position of its own is then placed at
            // 26.
            boxes[j - 1].width -= spaceWidth - reported;
            if (box.x != 0)
                box = Rectangle<float>(box.x, box.y, spaceWidth, box.height);
            else
                box = Rectangle<float>(previous.x + previous.width, previous.y, spaceWidth, previous.height);
        } else if (units[j] == u'\r' && j + 1 < boxes.size() && units[j + 1] == u'\n' && units[j - 1] != u'\n') {
            // A line break's first half goes to the end of the unit before it and takes its line
            // from the \n that follows. After another \n it is left alone, as the unit before then
            // ends an earlier line.
            box.x = previous.x + previous.width;
            box.y = boxes[j + 1].y;
            box.height = boxes[j + 1].height;
        }
    }
    return boxes;
}

void cGDIPlusGraphics2D::drawText(const cTextRegion&, const Point2<float>&, const Dimension2<float>&) {}

void cGDIPlusGraphics2D::drawTextRegion(const cTextRegion& region) {
    // Empty text returns before anything is drawn, so its background and border are left out too.
    if (!region.isVisible() || region.text().isEmpty()) return;
    if (refusedFont(region)) return;  // the original's font refuses size 0 and draws nothing
    const Dimension2<int> textSize = measureText(region);
    const Dimension2<int> insets = textInsets(region, textSize);
    const int ix = insets.width;
    const int iy = insets.height;
    const Rectangle<int>& bounds = region.bounds();

    // The text box is relative to the frame, which adds the insets on both sides: text of 80 by 16
    // with insets 4 and 2 makes a frame of 88 by 20.
    Rectangle<int> text(ix, iy, textSize.width, textSize.height);
    Rectangle<int> frame(0, 0, textSize.width + 2 * ix, textSize.height + 2 * iy);
    // A negative size means no limit. Otherwise the frame shrinks to the bounds and the text gives
    // up the difference: a limit of 60 with insets of 4 leaves 52.
    if (bounds.width >= 0 && frame.width > bounds.width) {
        frame.width = bounds.width;
        text.width = bounds.width - 2 * ix;
    }
    if (bounds.height >= 0 && frame.height > bounds.height) {
        frame.height = bounds.height;
        text.height = bounds.height - 2 * iy;
    }
    const int alignment = region.alignment();
    // Without a limit the frame's own size is used, so centring and right alignment move it by 0
    // and it stays at the region's position.
    const int bw = bounds.width < 0 ? frame.width : bounds.width;
    const int bh = bounds.height < 0 ? frame.height : bounds.height;
    // Left wins if several bits are set, and a region with no horizontal bit counts as left.
    if ((alignment & Left) || !(alignment & (HCenter | Right))) {
        frame.x = bounds.x;
    } else if (alignment & HCenter) {
        frame.x = bounds.x + (bw - frame.width) / 2;
        // Wrapped lines are aligned inside the layout by its key, so their box starts at the
        // frame's edge. A single line is laid out from the left and has to be moved here.
        text.x = region.wordWrap() ? 0 : (frame.width - text.width) / 2;
    } else {
        frame.x = bounds.x + bw - frame.width;
        text.x = region.wordWrap() ? 0 : frame.width - ix - text.width;
    }
    if (alignment & Bottom)
        frame.y = bounds.y + bh - frame.height;
    else if (alignment & VCenter)
        frame.y = bounds.y + (bh - frame.height) / 2;
    else
        frame.y = bounds.y;

    // 17 percent of the height, at least 5: a frame 40 high gets 7, one 20 high gets 5.
    const int radius = std::max(static_cast<int>(std::lround(frame.height * 0.17)), 5);
    if (!isTransparent(region.backgroundColor())) {
        // The shape methods draw with the canvas's colour, so it is set before each of them and
        // not put back afterwards. The text colour goes directly to Cairo.
        setColor(region.backgroundColor());
        fillRoundedRectangle(frame.x, frame.y, frame.width, frame.height, radius);
    }
    if (!isTransparent(region.borderColor())) {
        setColor(region.borderColor());
        // At least 2, so the border takes the inset path of strokeInset and stays inside the
        // frame.
        const int lineWidth = std::max(static_cast<int>(std::lround(frame.height * 0.07)), 2);
        drawRoundedRectangle(frame.x, frame.y, frame.width, frame.height, lineWidth, radius);
    }

    cairo_t* cr = m->context(scale);
    if (!cr) return;
    const float lx = static_cast<float>(frame.x + text.x);
    const float ly = static_cast<float>(frame.y + text.y);
    // Laid out again for the final text box, which the bounds may have made narrower than the
    // layout that was measured. Line breaks and ellipses follow this width.
    const std::shared_ptr<detail::cCachedLayout> layout = m->layouts.layout(
        gdiplusLayoutKey(region, static_cast<float>(text.width), static_cast<float>(text.height)), region.text());
    const Color4<float>& textColor = region.textColor();
    cairo_save(cr);
    if (region.wordWrap()) {
        // Wrapped text is clipped to its layout rectangle; a single line is not.
        cairo_rectangle(cr, lx, ly, text.width, text.height);
        cairo_clip(cr);
    }
    setSource(cr, textColor);
    layout->layout().draw(cr, lx, ly);
    // Lifts the clip of wrapped text, so that it does not limit what is drawn next.
    cairo_restore(cr);
    m->applyState(scale);
}

}  // namespace zemGraphics
