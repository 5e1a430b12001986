/*
 * Draws shapes, images, text and clips through a Cairo context that is kept between frames while
 * its surface and size still fit. A frame runs from beginDraw, which picks or makes the target and
 * saves one Cairo level, to endDraw, which restores it. Drawing calls in between get the context
 * from sState::context, which throws outside a frame and gives null for an unusable scale. Each
 * pushed clip adds a Cairo save level, recorded in a stack that popClip and endDraw unwind.
 * Measuring text and editing geometries touch no target, so they also work outside a frame.
 */
#include "canvas/cD2DGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"
#include "canvas/detail/CairoSupport.h"
#include "canvas/detail/TextEngine.h"
#include "canvas/detail/cLayoutCache.h"
#include "canvas/detail/cAreaGeometry.h"
#include "canvas/detail/cGeometryList.h"
#include "canvas/sDrawingSurface.h"
#include "core/cArray.h"
#include "core/cExceptionBase.h"

#include <cairo.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zemGraphics {

using detail::cAreaGeometry;
using detail::throwHResult;
using zemCore::cString;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

namespace {

constexpr std::uint32_t wrongStateCode = 0x88990001u;       // drawing outside a frame
constexpr std::uint32_t unbalancedClipsCode = 0x88990016u;  // a frame ended with clips pushed

// One function for the whole process, not one per canvas. As a local static it is constructed on
// first use, so it can be set even while other static objects are still being initialised.
std::function<void()>& deviceFlush() {
    static std::function<void()> flush;
    return flush;
}

}  // namespace

// A render target: a Cairo context on either the canvas's own bitmap or the
// surface of a native context, made for one canvas size.
struct sD2DTarget {
    cairo_t* cr = nullptr;
    // The canvas size the target was made for. beginDraw compares it before reusing a target on a
    // native surface.
    Dimension2<int> size;
    bool onBitmap = false;

    // cairo_create takes its own reference to the surface, so the surface lives at least as long
    // as this target, whatever the caller does with its own reference.
    sD2DTarget(cairo_surface_t* surface, const Dimension2<int>& size, bool onBitmap)
        : cr(cairo_create(surface)), size(size), onBitmap(onBitmap) {}
    ~sD2DTarget() { cairo_destroy(cr); }
};

struct cD2DGraphics2D::sState {
    Rectangle<int> drawRect{0, 0, 0, 0};
    // Owned by the canvas and made by the first frame without a native context. It survives frames
    // drawn on a native surface, so a later offscreen frame of the same size finds it again.
    cairo_surface_t* offscreenBitmap = nullptr;
    std::unique_ptr<sD2DTarget> target;
    void* boundContext = nullptr;  // the surface the target draws on; null for the bitmap
    detail::cGeometryList geometries;
    // One entry per open clip, innermost last: -1 for a rectangle, otherwise the index of the
    // geometry. The count equals the number of Cairo save levels above the frame's own.
    zemCore::cArray<int> clipKinds;
    // Only the rectangle clips, each already cut to the one before it, so the last entry alone
    // gives the current bounds.
    std::vector<Rectangle<int>> clipRects;
    bool antialiasing = false;
    // True from the end of beginDraw until endDraw; context() refuses to draw otherwise.
    bool drawing = false;
    int targetsMade = 0;
    detail::cLayoutCache layouts;

    // Drops the context's reference to the bitmap first, then the canvas's own. A native surface
    // is only referenced through the target, so nothing else is released for it.
    ~sState() {
        target.reset();
        if (offscreenBitmap) cairo_surface_destroy(offscreenBitmap);
    }

    // Leaves either a working target or none. cairo_create reports failure through the status of
    // the context and not by a null pointer, hence the check; a failed attempt is not counted.
    void makeTarget(cairo_surface_t* surface, const Dimension2<int>& size, bool onBitmap) {
        target = std::make_unique<sD2DTarget>(surface, size, onBitmap);
        if (cairo_status(target->cr) != CAIRO_STATUS_SUCCESS) {
            target.reset();
            throwHResult(detail::E_FAIL_CODE);
        }
        ++targetsMade;
    }

    // Antialiasing and the scale matrix, applied again after every restore of
    // the Cairo state (a clip pop must not undo a later setScale).
    void applyState(float scale) const {
        cairo_set_antialias(target->cr, antialiasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        // Starting from the identity keeps scales from piling up: setting 2 twice gives 2, not 4.
        // An unusable scale leaves the identity, and context() then hands out null so that nothing
        // is drawn with it.
        cairo_identity_matrix(target->cr);
        if (detail::usableScale(scale)) cairo_scale(target->cr, scale, scale);
    }

    // The context to draw with, or null when everything collapses to nothing
    // (a zero scale).
    cairo_t* context(float scale) const {
        // Both checks come before the scale is looked at, so a call outside a frame throws even
        // when the scale would have made it draw nothing.
        if (!target) throwHResult(detail::E_POINTER_CODE);
        if (!drawing) throwHResult(wrongStateCode);
        return detail::usableScale(scale) ? target->cr : nullptr;
    }

};

std::shared_ptr<cGraphics2D> cD2DGraphics2D::create(const Dimension2<int>& size, bool offscreen) {
    return std::make_shared<cD2DGraphics2D>(size, offscreen);
}

// Makes no Cairo object yet; bitmap and target wait for the first beginDraw, so targetsMade starts
// at 0.
cD2DGraphics2D::cD2DGraphics2D(const Dimension2<int>& size, bool offscreen)
    : cWindowsGraphics2D(size, offscreen), m(std::make_unique<sState>()) {}

// Defined here because the unique_ptr can only delete sState where that type is complete.
cD2DGraphics2D::~cD2DGraphics2D() = default;

int cD2DGraphics2D::targetsMade() const { return m->targetsMade; }

// Before the first frame the value is only stored, and beginDraw applies it. Within a frame it
// affects the drawing that follows; clips already pushed keep their place on the surface, as Cairo
// holds them in device space.
void cD2DGraphics2D::setScale(float newScale) {
    scale = newScale;
    if (m->target) m->applyState(scale);
}

void cD2DGraphics2D::beginDraw(const Rectangle<int>& updateRect) { beginDraw(updateRect, nullptr); }

void cD2DGraphics2D::beginDraw(const Rectangle<int>& updateRect, void* nativeContext) {
    m->drawRect = updateRect;
    if (!nativeContext) {
        if (!offscreen)
            throw zemCore::cExceptionBase(
                cString("cD2DGraphics2D::beginDraw: Context must be specified when offscreen buffer not used."));
        const bool bitmapFits = m->offscreenBitmap &&
                                cairo_image_surface_get_width(m->offscreenBitmap) == size.width &&
                                cairo_image_surface_get_height(m->offscreenBitmap) == size.height;
        if (!bitmapFits) {
            // Without this reset the test below would find a bitmap target and go on drawing into
            // the old bitmap, which the context still references.
            m->target.reset();
            if (m->offscreenBitmap) cairo_surface_destroy(m->offscreenBitmap);
            m->offscreenBitmap = nullptr;
            cairo_surface_t* bitmap =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(size.width, 0), std::max(size.height, 0));
            if (cairo_surface_status(bitmap) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(bitmap);
                throwHResult(detail::E_INVALIDARG_CODE);
            }
            m->offscreenBitmap = bitmap;
        }
        // A canvas that drew its last frame on a context draws into its own
        // bitmap again, never into that context.
        if (!m->target || !m->target->onBitmap) m->makeTarget(m->offscreenBitmap, size, true);
        m->boundContext = nullptr;
    } else {
        const auto* surface = static_cast<const sDrawingSurface*>(nativeContext);
        if (!surface->cairoSurface) throwHResult(detail::E_POINTER_CODE);
        // Comparing addresses is enough: a live target holds a reference to its surface, so no
        // other surface can have taken over that address. A changed canvas size needs a new target
        // even on the same surface.
        const bool reuse = m->target && !m->target->onBitmap && m->boundContext == surface->cairoSurface &&
                           m->target->size == size;
        if (!reuse) {
            m->target.reset();
            m->makeTarget(static_cast<cairo_surface_t*>(surface->cairoSurface), size, false);
        }
        m->boundContext = surface->cairoSurface;
    }

    cairo_t* cr = m->target->cr;
    // A reused context may carry a clip, matrix or path from earlier use, so all three are reset
    // before the frame's level is saved.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_save(cr);  // the frame's own level, restored by endDraw
    // The target covers the canvas size of the surface, nothing beyond.
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    // Both clips are set under the identity matrix, before applyState, so the canvas size and the
    // update rectangle count in unscaled surface units.
    cairo_clip(cr);
    // An update rectangle with no width or no height sets no limit: (0, 0, 0, 0) redraws the whole
    // canvas, while (10, 10, 50, 20) confines the frame to that part.
    if (m->drawRect.width != 0 && m->drawRect.height != 0) {
        cairo_rectangle(cr, m->drawRect.x, m->drawRect.y, m->drawRect.width, m->drawRect.height);
        cairo_clip(cr);
    }
    m->applyState(scale);
    m->drawing = true;
}

// Puts the state in order before it reports anything, so an exception for leftover clips does not
// spoil the next frame. With two clips still pushed it restores three levels, the last being the
// frame's own, and then throws unbalancedClipsCode. A Cairo error takes precedence over that code.
void cD2DGraphics2D::endDraw() {
    if (!m->target) throwHResult(detail::E_POINTER_CODE);
    cairo_t* cr = m->target->cr;
    // Must be read before the stack is cleared below.
    const bool balanced = m->clipKinds.count() == 0;
    for (std::uint64_t i = 0; i < m->clipKinds.count(); ++i) cairo_restore(cr);
    m->clipKinds.clear();
    m->clipRects.clear();
    cairo_restore(cr);
    m->drawing = false;
    cairo_surface_flush(cairo_get_target(cr));
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        // A Cairo context in error stays so; the next frame makes a new one.
        m->target.reset();
        throwHResult(detail::E_FAIL_CODE);
    }
    if (!balanced) throwHResult(unbalancedClipsCode);
}

void cD2DGraphics2D::clear() {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    cairo_save(cr);
    // SOURCE replaces the pixels, alpha included, where the default operator would blend over
    // them; a transparent colour therefore really erases. The paint stays within the current
    // clips, and the restore brings the usual operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (color.alpha == 0)
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
    else
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_restore(cr);
}

void cD2DGraphics2D::setAntialiasing(bool on) {
    if (on == m->antialiasing) return;
    m->antialiasing = on;
    if (m->target) m->applyState(scale);
}

bool cD2DGraphics2D::isAntialiasing() { return m->antialiasing; }

void cD2DGraphics2D::drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                               int sh, float opacity) {
    cairo_t* cr = m->context(scale);
    const zemImaging::cImage& drawn = detail::imageForScale(image, scale);
    // A request for the whole image must stay one for the whole image when a version of another
    // size is drawn. If a 100 x 80 image is replaced by one of 200 x 160, sw and sh change from
    // 100 and 80 to 200 and 160; the destination stays as it was.
    if (&drawn != &image && sw == static_cast<int>(image.width()) && sh == static_cast<int>(image.height())) {
        sw = static_cast<int>(drawn.width());
        sh = static_cast<int>(drawn.height());
    }
    detail::cCairoImage bitmap(drawn);
    if (!cr) return;
    detail::paintImage(cr, bitmap.surface(), dx, dy, dw, dh, sx, sy, sw, sh, opacity);
}

void cD2DGraphics2D::drawImage(const zemImaging::cImage& image, int x, int y, float imageScale, float opacity) {
    cairo_t* cr = m->context(scale);
    detail::cCairoImage bitmap(image);
    if (!cr) return;
    const double w = image.width();
    const double h = image.height();
    // imageScale sets the size in canvas units, on top of the canvas scale: a 64 x 32 image at 0.5
    // covers 32 x 16 units. The image passed in is used as it is, without imageForScale.
    detail::paintImage(cr, bitmap.surface(), x, y, w * imageScale, h * imageScale, 0, 0, w, h, opacity);
}

void cD2DGraphics2D::drawLine(int lineWidth, int x1, int y1, int x2, int y2) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, lineWidth);
    // Butt caps end the line exactly at its two points; the width spreads evenly to both sides of
    // the path, so a line of width 2 at y = 10 covers 9 to 11.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void cD2DGraphics2D::drawLine(int x1, int y1, int x2, int y2) { drawLine(1, x1, y1, x2, y2); }

// The outline is centred on the given rectangle, so half the line width falls outside it, unlike
// in the overload with a single radius. The four radii are passed on unclamped, and the last
// argument has no effect.
void cD2DGraphics2D::drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float r1, float r2,
                                          float r3, float r4, bool) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, lineWidth);
    detail::appendRoundedRectangle(cr, x, y, w, h, r1, r2, r3, r4);
    cairo_stroke(cr);
}

void cD2DGraphics2D::drawRectangle(int x, int y, int w, int h, int lineWidth) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // Moves the path inwards by half the line width, rounded so that whole input gives a whole
    // path. For x = 0 and w = 10, a line of width 2 runs from 1 to 9 and its ink fills 0 to 10; a
    // line of width 1 runs from 1 to 10.
    const double half = lineWidth / 2.0;
    const double left = x + std::ceil(half);
    const double top = y + std::ceil(half);
    const double right = x + w - std::floor(half);
    const double bottom = y + h - std::floor(half);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);
}

void cD2DGraphics2D::fillRectangle(int x, int y, int w, int h) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void cD2DGraphics2D::drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float radius) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // The path is inset by half the line width, so the outline stays inside the rectangle. A 20 x
    // 10 rectangle with line width 2 gives an 18 x 8 path, whose radius is then capped at 4.
    const double left = x + lineWidth / 2.0;
    const double top = y + lineWidth / 2.0;
    const double width = w - lineWidth;
    const double height = h - lineWidth;
    // Direct2D limits the radii to half the rectangle's sides.
    const double r = std::clamp<double>(radius, 0.0, std::max(0.0, std::min(width, height) / 2.0));
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, lineWidth);
    detail::appendRoundedRectangle(cr, left, top, width, height, r, r, r, r);
    cairo_stroke(cr);
}

void cD2DGraphics2D::fillRoundedRectangle(float x, float y, float w, float h, float radius) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // The inner max keeps the upper limit from going below 0 for a negative side, as std::clamp
    // needs its limits in order.
    const double r = std::clamp<double>(radius, 0.0, std::max(0.0f, std::min(w, h) / 2.0f));
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    detail::appendRoundedRectangle(cr, x, y, w, h, r, r, r, r);
    cairo_fill(cr);
}

void cD2DGraphics2D::drawEllipse(float x, float y, float w, float h, float lineWidth) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    // Centre and radii are rounded to whole units, the centre up and the radii down. With x = 0, w
    // = 20 and line width 4, f is 2, the centre 10 and the radius 9; a line of width 1 gives f = 0
    // and does not shrink the ellipse.
    const double f = std::floor(lineWidth / 2.0);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, lineWidth);
    detail::appendEllipse(cr, std::ceil(x + w / 2.0), std::ceil(y + h / 2.0), std::floor((w - f) / 2.0),
                          std::floor((h - f) / 2.0));
    cairo_stroke(cr);
}

void cD2DGraphics2D::fillEllipse(float x, float y, float w, float h) {
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // Same rounding as in drawEllipse: x = 0 and w = 21 give centre 11 and radius 10, so the fill
    // spans 1 to 21.
    detail::appendEllipse(cr, std::ceil(x + w / 2.0), std::ceil(y + h / 2.0), std::floor(w / 2.0),
                          std::floor(h / 2.0));
    cairo_fill(cr);
}

// Leaves the arguments untouched when no rectangle clip is pushed, so callers should set them
// beforehand. Geometry clips are not reflected here.
void cD2DGraphics2D::getClipBounds(int& x, int& y, int& w, int& h) {
    if (m->clipRects.empty()) return;
    const Rectangle<int>& last = m->clipRects.back();
    x = last.x;
    y = last.y;
    w = last.width;
    h = last.height;
}

void cD2DGraphics2D::pushClip(int x, int y, int w, int h) {
    cairo_t* cr = m->context(scale);
    Rectangle<int> clip(x, y, w, h);
    // Cairo intersects clips by itself; this repeats the sum for getClipBounds. Inside (0, 0, 100,
    // 100), pushing (80, 50, 40, 20) records (80, 50, 20, 20). Clips that do not overlap record an
    // empty rectangle.
    if (!m->clipRects.empty()) {
        const Rectangle<int>& last = m->clipRects.back();
        const int left = std::max(x, last.x);
        const int top = std::max(y, last.y);
        const int right = std::min(x + w, last.x + last.width);
        const int bottom = std::min(y + h, last.y + last.height);
        clip = right > left && bottom > top ? Rectangle<int>(left, top, right - left, bottom - top)
                                            : Rectangle<int>(0, 0, 0, 0);
    }
    m->clipRects.push_back(clip);
    m->clipKinds.append(-1);
    cairo_t* target = m->target->cr;
    // Saved even when the scale is unusable and cr is null, so that the matching popClip always
    // has a level to restore.
    cairo_save(target);
    if (!cr) return;
    // Clip edges are smoothed whatever the canvas setting; applyState below puts that setting back
    // for the drawing inside the clip.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    m->applyState(scale);
}

// Undoes the latest push of either kind, so there must be one open in this frame. The kind tells
// whether clipRects has an entry to drop as well.
void cD2DGraphics2D::popClip() {
    const std::uint64_t last = m->clipKinds.count() - 1;
    const int kind = m->clipKinds.at(last);
    m->clipKinds.removeAt(last);
    if (kind == -1) m->clipRects.pop_back();
    if (!m->target) throwHResult(detail::E_POINTER_CODE);
    cairo_restore(m->target->cr);
    // The restore also brought back the matrix and antialiasing from the time of the push, which
    // may be out of date by now.
    m->applyState(scale);
}

int cD2DGraphics2D::addRectangleGeometry(float x, float y, float w, float h, float cornerRadius) {
    return m->geometries.add(cornerRadius == 0 ? cAreaGeometry::rectangle(x, y, w, h)
                                               : cAreaGeometry::roundedRectangle(x, y, w, h, cornerRadius, cornerRadius,
                                                                                 cornerRadius, cornerRadius));
}

int cD2DGraphics2D::duplicateGeometry(int index) { return m->geometries.add(m->geometries.at(index)); }

// Replaces the area in place, so the index held by callers goes on referring to it.
void cD2DGraphics2D::setRectangleGeometry(int index, float x, float y, float w, float h) {
    m->geometries.at(index) = cAreaGeometry::rectangle(x, y, w, h);
}

void cD2DGraphics2D::clearGeometries() { m->geometries.clear(); }

// The result takes the place of the target's area under the same index, as it does for
// intersecting and uniting.
void cD2DGraphics2D::subtractGeometry(int target, int other) {
    m->geometries.at(target).combine(m->geometries.at(other), cAreaGeometry::Operation::Difference);
}

void cD2DGraphics2D::intersectGeometry(int target, int other) {
    m->geometries.at(target).combine(m->geometries.at(other), cAreaGeometry::Operation::Intersection);
}

void cD2DGraphics2D::uniteGeometry(int target, int other) {
    m->geometries.at(target).combine(m->geometries.at(other), cAreaGeometry::Operation::Union);
}

void cD2DGraphics2D::pushGeometryClip(int index) {
    const cAreaGeometry& area = m->geometries.at(index);
    cairo_t* cr = m->context(scale);
    m->clipKinds.append(index);
    cairo_save(m->target->cr);
    if (!cr) return;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // With the even-odd rule a contour lying inside another cuts a hole, whichever way it runs.
    // The rule is set after the save, so popClip undoes it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    detail::appendArea(cr, area);
    cairo_clip(cr);
    m->applyState(scale);
}

void cD2DGraphics2D::fillGeometry(int index) {
    const cAreaGeometry& area = m->geometries.at(index);
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    detail::appendArea(cr, area);
    cairo_fill(cr);
}

// Cuts both edges towards zero and takes the size from the cut edges, not from the width itself.
// An area from 10.6 with width 5.7 ends at 16.3, which gives left 10 and width 6.
Rectangle<int> cD2DGraphics2D::geometryBounds(int index) {
    const Rectangle<float> bounds = m->geometries.at(index).bounds();
    const int left = static_cast<int>(bounds.x);
    const int top = static_cast<int>(bounds.y);
    return {left, top, static_cast<int>(bounds.x + bounds.width) - left, static_cast<int>(bounds.y + bounds.height) - top};
}

void cD2DGraphics2D::copyOffscreenOutputToImage(zemImaging::cImage& image) {
    if (!m->offscreenBitmap) throwHResult(detail::E_POINTER_CODE);
    const int width = cairo_image_surface_get_width(m->offscreenBitmap);
    const int height = cairo_image_surface_get_height(m->offscreenBitmap);
    // The whole canvas must lie inside the bitmap, as a lock of it would ask.
    if (width != size.width || height != size.height) throwHResult(detail::E_INVALIDARG_CODE);
    // Cairo may hold back drawing, so it must be flushed before the pixel memory is read directly.
    cairo_surface_flush(m->offscreenBitmap);
    image.reshape(Dimension2<unsigned>(static_cast<unsigned>(width), static_cast<unsigned>(height)),
                  zemImaging::PixelFormat::BGRA, 0, false);
    if (static_cast<int>(image.rowBytes()) == cairo_image_surface_get_stride(m->offscreenBitmap))
        image.setPixels(cairo_image_surface_get_data(m->offscreenBitmap));
    image.notifyChanged(true);
}

// Text.

namespace {

// Called ahead of the frame check in drawText, so a zero font size is reported first. The region
// must have a font.
void requireFontSize(const cTextRegion& region) {
    if (region.font()->size() == 0) throwHResult(detail::E_INVALIDARG_CODE);
}

// Gives 0 for left, 1 for centre and 2 for right. Left wins when both flags are set, and with
// neither the text is centred.
int horizontalOf(int alignment) { return alignment & Left ? 0 : alignment & Right ? 2 : 1; }

bool ellipsisTrimming(TextTrimming trimming) {
    return trimming == TextTrimming::EllipsisCharacter || trimming == TextTrimming::EllipsisWord;
}

// The layout of the region within (width, height); wrapping and ellipses
// only as the region asks for them, so that without them the box does not
// change the layout.
detail::sLayoutKey d2dLayoutKey(const cTextRegion& region, float width, float height) {
    detail::sLayoutKey key = detail::sLayoutKey::ofFont(*region.font());
    key.alignment = horizontalOf(region.alignment());
    if (region.wordWrap()) key.wrapWidth = width;
    if (ellipsisTrimming(region.trimming())) {
        key.ellipsis =
            region.trimming() == TextTrimming::EllipsisWord ? detail::Ellipsis::EndAtWord : detail::Ellipsis::End;
        key.ellipsisWidth = width;
        key.ellipsisHeight = region.wordWrap() ? height : -1.0f;
    }
    return key;
}

// The region's own width counts only when it wraps and is positive. A wrapping region 200 wide
// gives 200; without wrapping, or with width 0, it gives 10000.
float measuringWidth(const cTextRegion& region) {
    return region.wordWrap() && region.bounds().width > 0 ? static_cast<float>(region.bounds().width) : 10000.0f;
}

float measuringHeight(const cTextRegion& region) {
    return region.bounds().height > 0 ? static_cast<float>(region.bounds().height) : 10000.0f;
}

// Shared by all the measuring methods, so that their results describe the same layout. drawText
// takes the limits from its box argument instead, and matches them only if that box agrees with
// the region's bounds.
detail::sLayoutKey d2dMeasuringKey(const cTextRegion& region) {
    return d2dLayoutKey(region, measuringWidth(region), measuringHeight(region));
}

}  // namespace

void cD2DGraphics2D::drawText(const cTextRegion& region, const Point2<float>& position, const Dimension2<float>& box) {
    requireFontSize(region);
    cairo_t* cr = m->context(scale);
    if (!cr) return;
    const std::shared_ptr<detail::cCachedLayout> layout =
        m->layouts.layout(d2dLayoutKey(region, box.width, box.height), region.text());

    const int alignment = region.alignment();
    float dx = 0;
    // Without a layout width the lines align to each other only; the block
    // is placed in the box here.
    if (!region.wordWrap() && !ellipsisTrimming(region.trimming())) {
        const int horizontal = horizontalOf(alignment);
        // In a box 100 wide, a layout of 60 starts at 20 when centred and at 40 when
        // right-aligned. A wider layout gives a negative offset when centred, and the clip below
        // then cuts both ends.
        if (horizontal == 1) dx = (box.width - layout->width()) / 2.0f;
        if (horizontal == 2) dx = box.width - layout->width();
    }
    float dy = 0;
    // Top wins over Bottom, and neither means centred: a layout 20 high in a box of 30 is moved
    // down by 0, 10 or 5.
    if (!(alignment & Top))
        dy = alignment & Bottom ? box.height - layout->height() : (box.height - layout->height()) / 2.0f;

    const Color4<float>& textColor = region.textColor();
    cairo_save(cr);
    cairo_rectangle(cr, position.x, position.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, textColor.red, textColor.green, textColor.blue, textColor.alpha);
    layout->layout().draw(cr, position.x + dx, position.y + dy);
    cairo_restore(cr);
    m->applyState(scale);
}

Dimension2<int> cD2DGraphics2D::measureText(const cTextRegion& region) {
    requireFontSize(region);
    const std::shared_ptr<detail::cCachedLayout> layout = m->layouts.layout(d2dMeasuringKey(region), region.text());
    // Rounded up so the whole size covers the text: a width of 41.2 becomes 42. Spaces at the end
    // of a line do not add to the width.
    return {static_cast<int>(std::ceil(layout->widthWithoutTrailingWhitespace())),
            static_cast<int>(std::ceil(layout->height()))};
}

std::vector<float> cD2DGraphics2D::caretOffsets(const cTextRegion& region) {
    requireFontSize(region);
    return m->layouts.layout(d2dMeasuringKey(region), region.text())->prefixWidths();
}

// Returns one box per UTF-16 unit, so indices match positions in the text. Characters are measured
// one by one and laid side by side from x = 0 on each line; the alignment of the lines is not
// included.
std::vector<Rectangle<float>> cD2DGraphics2D::characterBounds(const cTextRegion& region) {
    requireFontSize(region);
    const detail::sLayoutKey key = d2dMeasuringKey(region);
    // The width of a space is what it adds between two dots: if ". ." measures 11 and ".."
    // measures 8, it is 3.
    const float spaceWidth = m->layouts.characterWidth(key, u". .") - m->layouts.characterWidth(key, u"..");
    // Holding this pointer keeps the lines, text and map referenced below alive while
    // characterWidth goes on using the cache.
    const std::shared_ptr<detail::cCachedLayout> whole = m->layouts.layout(key, region.text());
    const std::vector<detail::sLineInfo>& lines = whole->lines();

    const std::u16string& units = whole->text();
    const int count = static_cast<int>(units.size());
    const detail::cUtf16Map& map = whole->layout().map();
    std::vector<Rectangle<float>> boxes;
    boxes.reserve(units.size());
    float x = 0;
    float y = 0;
    std::size_t line = 0;
    int lineStart = 0;
    for (int i = 0; i < count; ++i) {
        float advance = 0;
        if (units[static_cast<std::size_t>(i)] == u' ') {
            advance = spaceWidth;
        } else if (!map.isTrailingHalf(i)) {
            // A surrogate pair is measured as one character and its width goes to the first half.
            // The second half keeps advance 0, so it gets an empty box at the pair's right edge.
            const int length = i + 1 < count && map.isTrailingHalf(i + 1) ? 2 : 1;
            advance = m->layouts.characterWidth(
                key, std::u16string_view(units).substr(static_cast<std::size_t>(i), static_cast<std::size_t>(length)));
        }
        // Moves on once a line's units are used up: with lines of 6 and 5 units, unit 6 starts the
        // second line at x = 0, lower by the first line's height. The loop also steps over lines
        // without units, and the last line takes whatever remains.
        while (line < lines.size() && i - lineStart >= lines[line].unitCount && line + 1 < lines.size()) {
            lineStart += lines[line].unitCount;
            y += lines[line].height;
            ++line;
            x = 0;
        }
        const float lineHeight = line < lines.size() ? lines[line].height : 0.0f;
        boxes.emplace_back(x, y, advance, lineHeight);
        x += advance;
    }
    return boxes;
}

void flushDefaultDeviceContext() {
    // Calling an empty std::function would throw, so nothing happens until one is installed.
    if (deviceFlush()) deviceFlush()();
}

// Replaces the previous function; passing an empty one turns flushing off again.
void setDefaultDeviceFlush(std::function<void()> flush) { deviceFlush() = std::move(flush); }

}  // namespace zemGraphics
