/*
 * Adapts drawing calls for a shared canvas: positions gain the origin, and alpha is multiplied by
 * the opacity. Rectangle overloads only unpack into the coordinate overloads, so behaviour is
 * changed in the latter. Shape and line calls set the canvas colour just before drawing, images
 * pass their alpha as an argument, and text carries it in a copied region, so a new origin, colour
 * or opacity counts from the next call on. Clip rectangles skip the origin, while geometry
 * rectangles have it added on the way in and taken off when their bounds are read.
 */
#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"

namespace zemUI {

using zemMath::Dimension2;
using zemMath::Rectangle;

namespace {

// Toward zero, as the integer canvas calls of the float forms need.
int truncatedCoordinate(float value) { return static_cast<int>(value); }

// Width plays no part and nothing is clamped here: height 40 with a relative radius of 0.25 gives
// 10, and the same radius taken as absolute stays 0.25.
float scaledCornerRadius(float height, float radius, bool relative) { return relative ? height * radius : radius; }

}  // namespace

std::unique_ptr<cOverlayControlRenderer> cOverlayControlRenderer::create(
    std::shared_ptr<zemGraphics::cGraphics2D> graphics) {
    return std::make_unique<cOverlayControlRenderer>(std::move(graphics));
}

// The pointer is set here and never replaced, and the methods use it without a check, so the
// canvas must not be null.
cOverlayControlRenderer::cOverlayControlRenderer(std::shared_ptr<zemGraphics::cGraphics2D> graphics)
    : mGraphics(std::move(graphics)) {}

cOverlayControlRenderer::~cOverlayControlRenderer() = default;

float cOverlayControlRenderer::getScale() { return mGraphics->getScale(); }

// Hands out a reference to the member, so a caller that may outlive the renderer has to copy the
// pointer.
const std::shared_ptr<zemGraphics::cGraphics2D>& cOverlayControlRenderer::getGraphics() { return mGraphics; }

// Only alpha is scaled: a colour alpha of 0.5 at opacity 0.5 reaches the canvas as 0.25. Nothing
// is cached, so each shape method calls this again to pick up changes to the public color and
// opacity fields.
void cOverlayControlRenderer::applyColor() {
    mGraphics->setColor(zemMath::Color4<float>(color.red, color.green, color.blue, color.alpha * opacity));
}

void cOverlayControlRenderer::clear() {
    // The canvas's clear takes no colour, so it has to be set beforehand.
    applyColor();
    mGraphics->clear();
}

// The result is in canvas coordinates; the origin is not taken off, unlike in getGeometryBounds.
void cOverlayControlRenderer::getClipRect(int& x, int& y, int& width, int& height) {
    mGraphics->getClipBounds(x, y, width, height);
}

void cOverlayControlRenderer::pushClip(const Rectangle<int>& rectangle, float radius, bool relative) {
    pushClip(rectangle.x, rectangle.y, rectangle.width, rectangle.height, radius, relative);
}

void cOverlayControlRenderer::pushClip(int x, int y, int width, int height, float radius, bool relative) {
    // An exact test, where the shape methods ask for a radius above 0; a negative radius therefore
    // goes on to the geometry clip below.
    if (radius == 0.0f) {
        mGraphics->pushClip(x, y, width, height);
        return;
    }
    // Truncated after scaling: height 30 with a relative radius of 0.25 gives 7.5, then 7. A small
    // radius can end as 0 and still takes the geometry path.
    const float r = static_cast<float>(truncatedCoordinate(scaledCornerRadius(static_cast<float>(height), radius, relative)));
    // Each rounded clip adds a geometry whose index is not kept here, so it can only be dropped
    // together with the others by releaseGeometries. The position is used as given, unlike in
    // createRectGeometry.
    const int geometry = mGraphics->addRectangleGeometry(static_cast<float>(x), static_cast<float>(y),
                                                         static_cast<float>(width), static_cast<float>(height), r);
    mGraphics->pushGeometryClip(geometry);
}

// Needed once for each pushClip or pushGeometryClip, in reverse order, since the pushes return
// nothing to match a pop with.
void cOverlayControlRenderer::popClip() { mGraphics->popClip(); }

void cOverlayControlRenderer::drawLine(float width, float x1, float y1, float x2, float y2) {
    applyColor();
    const float ox = static_cast<float>(origin.x);
    const float oy = static_cast<float>(origin.y);
    // The origin is added before truncation, which matters left of or above it: x -0.5 with origin
    // 10 gives 9.5, then 9. A width below 1 is truncated to 0.
    mGraphics->drawLine(truncatedCoordinate(width), truncatedCoordinate(x1 + ox), truncatedCoordinate(y1 + oy), truncatedCoordinate(x2 + ox),
                        truncatedCoordinate(y2 + oy));
}

// The integer arguments select the integer overload, so here truncation comes before the origin: x
// -0.5 with origin 10 ends at 10, not at 9 as in the form with a width.
void cOverlayControlRenderer::drawLine(float x1, float y1, float x2, float y2) {
    drawLine(truncatedCoordinate(x1), truncatedCoordinate(y1), truncatedCoordinate(x2), truncatedCoordinate(y2));
}

void cOverlayControlRenderer::drawLine(int width, int x1, int y1, int x2, int y2) {
    applyColor();
    mGraphics->drawLine(width, x1 + origin.x, y1 + origin.y, x2 + origin.x, y2 + origin.y);
}

void cOverlayControlRenderer::drawLine(int x1, int y1, int x2, int y2) { drawLine(1, x1, y1, x2, y2); }

void cOverlayControlRenderer::drawRoundedRectangle(const Rectangle<float>& rectangle, float stroke, float radius,
                                                   bool relative) {
    drawRoundedRectangle(rectangle.x, rectangle.y, rectangle.width, rectangle.height, stroke, radius, relative);
}

// Uses the rounded canvas call even when all four radii are 0, where the single-radius forms
// switch to a plain rectangle. Each radius is scaled by the height on its own: at height 20, a
// relative 0.5 becomes 10.
void cOverlayControlRenderer::drawRoundedRectangleCorners(float x, float y, float width, float height, float stroke,
                                                          float r1, float r2, float r3, float r4, bool relative) {
    applyColor();
    mGraphics->drawRoundedRectangle(x + static_cast<float>(origin.x), y + static_cast<float>(origin.y), width, height,
                                    stroke, scaledCornerRadius(height, r1, relative), scaledCornerRadius(height, r2, relative),
                                    scaledCornerRadius(height, r3, relative), scaledCornerRadius(height, r4, relative), false);
}

void cOverlayControlRenderer::drawRoundedRectangle(float x, float y, float width, float height, float stroke,
                                                   float radius, bool relative) {
    applyColor();
    const float left = x + static_cast<float>(origin.x);
    const float top = y + static_cast<float>(origin.y);
    // The radius is tested before scaling. On the plain path position, size and stroke are
    // truncated separately, so a left of 1.6 and a width of 3.7 become 1 and 3, with the right
    // edge at 4 instead of 5.3, and a stroke of 0.5 becomes 0.
    if (radius > 0.0f)
        mGraphics->drawRoundedRectangle(left, top, width, height, stroke, scaledCornerRadius(height, radius, relative));
    else
        mGraphics->drawRectangle(truncatedCoordinate(left), truncatedCoordinate(top), truncatedCoordinate(width), truncatedCoordinate(height),
                                 truncatedCoordinate(stroke));
}

void cOverlayControlRenderer::drawRoundedRectangle(const Rectangle<int>& rectangle, int stroke, float radius,
                                                   bool relative) {
    drawRoundedRectangle(rectangle.x, rectangle.y, rectangle.width, rectangle.height, stroke, radius, relative);
}

void cOverlayControlRenderer::drawRoundedRectangle(int x, int y, int width, int height, int stroke, float radius,
                                                   bool relative) {
    applyColor();
    // The choice rests on the radius as given, not on the truncated one: height 10 with a relative
    // 0.05 gives 0.5, which still takes the rounded call, with radius 0.
    if (radius > 0.0f)
        mGraphics->drawRoundedRectangle(x + origin.x, y + origin.y, width, height, stroke,
                                        truncatedCoordinate(scaledCornerRadius(static_cast<float>(height), radius, relative)));
    else
        mGraphics->drawRectangle(x + origin.x, y + origin.y, width, height, stroke);
}

void cOverlayControlRenderer::fillRoundedRectangle(const Rectangle<float>& rectangle, float radius, bool relative) {
    fillRoundedRectangle(rectangle.x, rectangle.y, rectangle.width, rectangle.height, radius, relative);
}

void cOverlayControlRenderer::fillRoundedRectangle(float x, float y, float width, float height, float radius,
                                                   bool relative) {
    applyColor();
    const float left = x + static_cast<float>(origin.x);
    const float top = y + static_cast<float>(origin.y);
    // The same test as in the outline form; keep the two in step, or the fill and the outline of
    // one rectangle would round their edges differently.
    if (radius > 0.0f)
        mGraphics->fillRoundedRectangle(left, top, width, height, scaledCornerRadius(height, radius, relative));
    else
        mGraphics->fillRectangle(truncatedCoordinate(left), truncatedCoordinate(top), truncatedCoordinate(width), truncatedCoordinate(height));
}

void cOverlayControlRenderer::fillRoundedRectangle(const Rectangle<int>& rectangle, float radius, bool relative) {
    fillRoundedRectangle(rectangle.x, rectangle.y, rectangle.width, rectangle.height, radius, relative);
}

void cOverlayControlRenderer::fillRoundedRectangle(int x, int y, int width, int height, float radius,
                                                   bool relative) {
    applyColor();
    // Position and size stay whole on both paths; only the scaled radius needs truncating.
    if (radius > 0.0f)
        mGraphics->fillRoundedRectangle(x + origin.x, y + origin.y, width, height,
                                        truncatedCoordinate(scaledCornerRadius(static_cast<float>(height), radius, relative)));
    else
        mGraphics->fillRectangle(x + origin.x, y + origin.y, width, height);
}

void cOverlayControlRenderer::drawEllipse(const Rectangle<float>& rectangle, float stroke) {
    drawEllipse(rectangle.x, rectangle.y, rectangle.width, rectangle.height, stroke);
}

// Stays in float up to the canvas, so fractions of position, size and stroke are kept, unlike with
// plain rectangles.
void cOverlayControlRenderer::drawEllipse(float x, float y, float width, float height, float stroke) {
    applyColor();
    mGraphics->drawEllipse(x + static_cast<float>(origin.x), y + static_cast<float>(origin.y), width, height, stroke);
}

void cOverlayControlRenderer::drawEllipse(const Rectangle<int>& rectangle, int stroke) {
    drawEllipse(rectangle.x, rectangle.y, rectangle.width, rectangle.height, stroke);
}

// Leaves the origin to the float form; adding it here as well would shift the ellipse twice.
void cOverlayControlRenderer::drawEllipse(int x, int y, int width, int height, int stroke) {
    drawEllipse(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height),
                static_cast<float>(stroke));
}

void cOverlayControlRenderer::fillEllipse(const Rectangle<float>& rectangle) {
    fillEllipse(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
}

void cOverlayControlRenderer::fillEllipse(float x, float y, float width, float height) {
    applyColor();
    // Only the size shrinks, the top-left corner stays: a 10 by 10 request is filled as 9 by 9,
    // and a width of 1 becomes 0.
    mGraphics->fillEllipse(x + static_cast<float>(origin.x), y + static_cast<float>(origin.y), width - 1.0f,
                           height - 1.0f);
}

void cOverlayControlRenderer::fillEllipse(const Rectangle<int>& rectangle) {
    fillEllipse(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
}

void cOverlayControlRenderer::fillEllipse(int x, int y, int width, int height) {
    fillEllipse(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

void cOverlayControlRenderer::drawImage(const zemImaging::cImage& image, const Rectangle<int>& destination,
                                        const Rectangle<int>& source) {
    drawImage(image, destination.x, destination.y, destination.width, destination.height, source.x, source.y,
              source.width, source.height);
}

void cOverlayControlRenderer::drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx,
                                        int sy, int sw, int sh) {
    // The origin moves the destination only, as the source rectangle is in the image's own
    // coordinates. No applyColor is needed: the alpha goes along as an argument, and the red,
    // green and blue of the current colour have no effect.
    mGraphics->drawImage(image, dx + origin.x, dy + origin.y, dw, dh, sx, sy, sw, sh, effectiveAlpha());
}

void cOverlayControlRenderer::drawImageAt(const zemImaging::cImage& image, const Rectangle<int>& rectangle,
                                          float scale, int first, int second) {
    drawImageAt(image, rectangle.x, rectangle.y, rectangle.width, rectangle.height, scale, first, second);
}

// The placement gets a constant 1.0f, so a caller passing a scale of 2 sees no change; use a
// drawImage form with a size to stretch an image.
void cOverlayControlRenderer::drawImageAt(const zemImaging::cImage& image, int x, int y, int, int, float, int, int) {
    mGraphics->drawImage(image, zemGraphics::sImagePlacement{x + origin.x, y + origin.y, 1.0f, effectiveAlpha()});
}

void cOverlayControlRenderer::drawImage(const zemImaging::cImage& image, const Rectangle<int>& rectangle) {
    drawImage(image, rectangle.x, rectangle.y, rectangle.width, rectangle.height);
}

void cOverlayControlRenderer::drawImage(const zemImaging::cImage& image, int x, int y, int width, int height) {
    mGraphics->drawImage(image, x + origin.x, y + origin.y, width, height, effectiveAlpha());
}

// The origin is added by the sized form this calls, so it must not be added here.
void cOverlayControlRenderer::drawImage(const zemImaging::cImage& image, int x, int y) {
    drawImage(image, x, y, static_cast<int>(image.width()), static_cast<int>(image.height()));
}

// Only the size of the frame is returned; its position is dropped and the origin is not involved.
Dimension2<int> cOverlayControlRenderer::getTextSize(const zemGraphics::cTextRegion& region) {
    const Rectangle<int> frame = mGraphics->textRect(region, Dimension2<int>(0, 0));
    return {frame.width, frame.height};
}

Dimension2<float> cOverlayControlRenderer::measureText(const zemGraphics::cTextRegion& region) {
    // The size is held in whole units before it is widened, so the float result never has a
    // fraction.
    const Dimension2<int> size = mGraphics->measureText(region);
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

// Replaces whatever the caller's vector held and returns that same vector, so the result lives as
// long as the caller keeps it. The origin is not added to the offsets.
std::vector<float>& cOverlayControlRenderer::getCaretOffsets(std::vector<float>& offsets,
                                                             const zemGraphics::cTextRegion& region) {
    offsets = mGraphics->caretOffsets(region);
    return offsets;
}

// Overwrites and returns the caller's vector, as getCaretOffsets does. The boxes are passed on as
// the canvas gives them, with the origin neither added nor taken off.
std::vector<Rectangle<float>>& cOverlayControlRenderer::getLineRects(std::vector<Rectangle<float>>& rectangles,
                                                                     const zemGraphics::cTextRegion& region) {
    rectangles = mGraphics->characterBounds(region);
    return rectangles;
}

void cOverlayControlRenderer::drawText(const zemGraphics::cTextRegion& region) {
    // Shift and fade are written into a copy; done on the caller's region, they would add up with
    // each repaint.
    zemGraphics::cTextRegion moved(region);
    const Rectangle<int>& bounds = region.bounds();
    moved.setBounds(Rectangle<float>(static_cast<float>(bounds.x + origin.x), static_cast<float>(bounds.y + origin.y),
                                     static_cast<float>(bounds.width), static_cast<float>(bounds.height)),
                    false);
    // Text uses the region's own colour, so the renderer's current colour and its alpha do not
    // count, only the opacity: a text alpha of 0.8 at opacity 0.5 is drawn at 0.4.
    const zemMath::Color4<float>& text = region.textColor();
    moved.setTextColor(zemMath::Color4<float>(text.red, text.green, text.blue, text.alpha * opacity));
    mGraphics->drawTextRegion(moved);
}

unsigned cOverlayControlRenderer::createRectGeometry(const Rectangle<float>& rectangle) {
    return createRectGeometry(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
}

// The origin is added once, at creation, so a geometry stays where it is on the canvas when the
// origin later changes.
unsigned cOverlayControlRenderer::createRectGeometry(float x, float y, float width, float height) {
    return static_cast<unsigned>(mGraphics->addRectangleGeometry(x + static_cast<float>(origin.x),
                                                                 y + static_cast<float>(origin.y), width, height, 0));
}

// No origin is added, because the geometry being copied already has its canvas position.
unsigned cOverlayControlRenderer::copyGeometry(unsigned id) {
    return static_cast<unsigned>(mGraphics->duplicateGeometry(static_cast<int>(id)));
}

// Uses the origin of this moment, which need not be the one the geometry was created under: x 5
// with origin 20 puts it at 25.
void cOverlayControlRenderer::setGeometryRect(unsigned id, float x, float y, float width, float height) {
    mGraphics->setRectangleGeometry(static_cast<int>(id), x + static_cast<float>(origin.x),
                                    y + static_cast<float>(origin.y), width, height);
}

// Takes no id and acts on the whole canvas, so ids handed out before this call must not be used
// again, whoever asked for them.
void cOverlayControlRenderer::releaseGeometries() { mGraphics->clearGeometries(); }

// Like the two methods below, combines geometries made earlier and returns no new id; copy the
// target first if its old area is still needed. The order of the ids matters here.
void cOverlayControlRenderer::subtractGeometry(unsigned target, unsigned other) {
    mGraphics->subtractGeometry(static_cast<int>(target), static_cast<int>(other));
}

void cOverlayControlRenderer::intersectGeometry(unsigned target, unsigned other) {
    mGraphics->intersectGeometry(static_cast<int>(target), static_cast<int>(other));
}

void cOverlayControlRenderer::unionGeometry(unsigned target, unsigned other) {
    mGraphics->uniteGeometry(static_cast<int>(target), static_cast<int>(other));
}

// The geometry is already in canvas coordinates, so the origin is not applied again. Undo it with
// popClip.
void cOverlayControlRenderer::pushGeometryClip(unsigned id) { mGraphics->pushGeometryClip(static_cast<int>(id)); }

// Gives back the creation coordinates only under the same origin: x 5 made at origin 20 lies at 25
// and reads as 5, but reads as 15 once the origin is 10.
Rectangle<int> cOverlayControlRenderer::getGeometryBounds(unsigned id) {
    Rectangle<int> bounds = mGraphics->geometryBounds(static_cast<int>(id));
    bounds.x -= origin.x;
    bounds.y -= origin.y;
    return bounds;
}

}  // namespace zemUI
