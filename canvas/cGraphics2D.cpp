/*
 * Reduces the many forms of a draw call to the few a canvas must supply, and works out where a
 * text and its frame go. The forwards are virtual calls, so a canvas that replaces one form also
 * changes the forms that pass through it. A text region is measured, given insets that depend on
 * its colours, placed in its bounds, then painted as background, border and text, in that order.
 */
#include "canvas/cGraphics2D.h"

#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"

#include <algorithm>
#include <cmath>

namespace zemGraphics {

using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

namespace {

// Halves rounding toward negative infinity, so that a negative free space
// centres the frame over the bounds instead of giving a wild position.
int halfRoundedDown(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

cGraphics2D::cGraphics2D(const Dimension2<int>& size, bool offscreen) : offscreen(offscreen), size(size) {}

cGraphics2D::~cGraphics2D() = default;

void cGraphics2D::setSize(const Dimension2<int>& newSize) { size = newSize; }

void cGraphics2D::setScale(float newScale) { scale = newScale; }

// Width and height are cut to whole units: an image 15 wide at scale 0.5 is drawn 7 wide. An
// override must not hand over to the scale form unless it replaces that too, since that form calls
// back here.
void cGraphics2D::drawImage(const zemImaging::cImage& image, const sImagePlacement& placement) {
    drawImage(image, placement.x, placement.y, static_cast<int>(static_cast<float>(image.width()) * placement.scale),
              static_cast<int>(static_cast<float>(image.height()) * placement.scale), placement.opacity);
}

void cGraphics2D::drawImage(const zemImaging::cImage& image, int x, int y, int w, int h, float opacity) {
    drawImage(image, x, y, w, h, 0, 0, static_cast<int>(image.width()), static_cast<int>(image.height()), opacity);
}

void cGraphics2D::drawImage(const zemImaging::cImage& image, int x, int y, float imageScale, float opacity) {
    drawImage(image, sImagePlacement{x, y, imageScale, opacity});
}

void cGraphics2D::drawImage(const zemImaging::cImage& image, int x, int y) {
    const int w = static_cast<int>(image.width());
    const int h = static_cast<int>(image.height());
    drawImage(image, x, y, w, h, 0, 0, w, h, 1.0f);
}

void cGraphics2D::drawLine(int, int x1, int y1, int x2, int y2) { drawLine(x1, y1, x2, y2); }

// The casts choose the float overload; with plain integers the call would pick this function again
// and never end.
void cGraphics2D::drawRoundedRectangle(int x, int y, int w, int h, int lineWidth, int radius) {
    drawRoundedRectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                         static_cast<float>(lineWidth), static_cast<float>(radius));
}

void cGraphics2D::fillRoundedRectangle(int x, int y, int w, int h, int radius) {
    fillRoundedRectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                         static_cast<float>(radius));
}

// Both insets come from the text height, so long texts get no wider margins: a height of 20 gives
// 7 at each side and 5 above and below.
Dimension2<int> cGraphics2D::textInsets(const cTextRegion& region, const Dimension2<int>& textSize) {
    if (isTransparent(region.backgroundColor()) && isTransparent(region.borderColor())) return {0, 0};
    return {static_cast<int>(std::round(textSize.height * 0.36)), static_cast<int>(std::round(textSize.height * 0.26))};
}

Rectangle<int> cGraphics2D::textRect(const cTextRegion& region, const Dimension2<int>& givenSize) {
    const Dimension2<int> textSize =
        givenSize.width == 0 && givenSize.height == 0 ? measureText(region) : givenSize;
    const Dimension2<int> insets = textInsets(region, textSize);
    const Rectangle<int>& bounds = region.bounds();

    // The box the text gets along one axis, and the bounds extent that is
    // left for placing the frame.
    auto fit = [](int boundsExtent, int textExtent, int inset, int& placedExtent) {
        placedExtent = boundsExtent;
        if (boundsExtent < 2 * inset) return textExtent;
        if (boundsExtent - 2 * inset > textExtent) return textExtent;
        // Text that does not fit is cut to the room between the insets. A zero extent gets past
        // this line only with a zero inset; the text's own extent then leaves no free space, so
        // alignment moves nothing.
        if (boundsExtent != 0) return boundsExtent - 2 * inset;
        placedExtent = textExtent;
        return textExtent;
    };
    int bw = 0;
    int bh = 0;
    const int tw = fit(bounds.width, textSize.width, insets.width, bw);
    const int th = fit(bounds.height, textSize.height, insets.height, bh);
    // Negative only when the bounds are smaller than both insets together: bounds 10, inset 7 and
    // text 40 give 10 - 40 - 14 = -44, and centring starts the frame 22 before the bounds.
    const int fx = bw - tw - 2 * insets.width;
    const int fy = bh - th - 2 * insets.height;

    const int alignment = region.alignment();
    int x = bounds.x;
    // Right wins when both bits are set; with neither, the frame stays at the left edge.
    if (alignment & Right)
        x = bounds.x + fx;
    else if (alignment & HCenter)
        x = bounds.x + halfRoundedDown(fx);
    int y = bounds.y;
    if (alignment & Bottom)
        y = bounds.y + fy;
    else if (alignment & VCenter)
        y = bounds.y + halfRoundedDown(fy);
    return {x, y, tw + 2 * insets.width, th + 2 * insets.height};
}

void cGraphics2D::drawTextRegion(const cTextRegion& region) {
    if (!region.isVisible()) return;
    const Dimension2<int> measured = measureText(region);
    const Rectangle<int>& bounds = region.bounds();
    // All-zero bounds count as not set, so even a fixed-size region then gets its frame from the
    // text.
    const bool boundsGiven = bounds.x != 0 || bounds.y != 0 || bounds.width != 0 || bounds.height != 0;
    const Rectangle<int> frame = boundsGiven && region.fixedSize() ? bounds : textRect(region, measured);
    const float fx = static_cast<float>(frame.x);
    const float fy = static_cast<float>(frame.y);
    const float fw = static_cast<float>(frame.width);
    const float fh = static_cast<float>(frame.height);
    const Dimension2<int> insets = textInsets(region, measured);

    const float radius = std::max(std::round(fh * 0.17f), 5.0f);
    if (!isTransparent(region.backgroundColor())) {
        setColor(region.backgroundColor());
        fillRoundedRectangle(fx, fy, fw, fh, radius);
    }
    if (!isTransparent(region.borderColor())) {
        setColor(region.borderColor());
        // A frame 60 high has radius 10 and line width 4, so the outline gets radius 6. The two
        // minimums, 5 and 2, keep that difference positive for low frames.
        const float lineWidth = std::max(std::round(fh * 0.07f), 2.0f);
        drawRoundedRectangle(fx, fy, fw, fh, lineWidth, radius - lineWidth);
    }
    drawText(region, Point2<float>(fx + insets.width, fy + insets.height),
             Dimension2<float>(fw - 2.0f * insets.width, fh - 2.0f * insets.height));
}

void cGraphics2D::setColor(const Color4<float>& newColor) { color = newColor; }

void cGraphics2D::getClipBounds(int& x, int& y, int& w, int& h) {
    x = 0;
    y = 0;
    w = 0;
    h = 0;
}

void cGraphics2D::setOffscreen(bool on) { offscreen = on; }

cWindowsGraphics2D::cWindowsGraphics2D(const Dimension2<int>& size, bool offscreen) : cGraphics2D(size, offscreen) {}

}  // namespace zemGraphics
