#pragma once

#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <vector>

namespace zemImaging {
class cImage;
}

namespace zemGraphics {

class cTextRegion;

// Where and how the placement form of drawImage puts an image.
struct sImagePlacement {
    int x = 0;
    int y = 0;
    float scale = 1.0f;
    float opacity = 1.0f;  // 0..1
};

// The 2D drawing surface every self-drawn control, 2D view and text label
// draws through. Drawing coordinates are canvas units, multiplied by `scale`
// on their way to the target; the update rectangle of beginDraw is in target
// pixels. Drawing happens between beginDraw and endDraw; measuring may happen
// at any time. One thread at a time (the main thread), no lock; held through
// std::shared_ptr<cGraphics2D>.
//
// The bodies given here forward between the forms of one operation (images
// to the source-rectangle form, the width form of drawLine to the 1-wide
// form, integer shapes to float shapes) and hold the shared text placement;
// a canvas replaces what it does otherwise.
class cGraphics2D {
public:
    cGraphics2D(const zemMath::Dimension2<int>& size, bool offscreen);
    cGraphics2D(const cGraphics2D&) = delete;
    cGraphics2D& operator=(const cGraphics2D&) = delete;
    virtual ~cGraphics2D();

    // Takes effect at the next beginDraw.
    virtual void setSize(const zemMath::Dimension2<int>& size);
    virtual void setScale(float scale);
    // Offscreen canvases only: a frame without a native context.
    virtual void beginDraw(const zemMath::Rectangle<int>& updateRect) = 0;
    virtual void endDraw() = 0;
    virtual void clear() = 0;
    virtual void setAntialiasing(bool on) = 0;
    virtual bool isAntialiasing() = 0;

    virtual void drawImage(const zemImaging::cImage& image, const sImagePlacement& placement);
    virtual void drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                           int sh, float opacity) = 0;
    virtual void drawImage(const zemImaging::cImage& image, int x, int y, int w, int h, float opacity);
    virtual void drawImage(const zemImaging::cImage& image, int x, int y, float scale, float opacity);
    virtual void drawImage(const zemImaging::cImage& image, int x, int y);

    virtual void drawLine(int lineWidth, int x1, int y1, int x2, int y2);
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // r1 top-left, r2 top-right, r3 bottom-right, r4 bottom-left.
    virtual void drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float r1, float r2, float r3,
                                      float r4, bool radiiRelative) = 0;
    virtual void drawRectangle(int x, int y, int w, int h, int lineWidth) = 0;
    virtual void fillRectangle(int x, int y, int w, int h) = 0;
    virtual void drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float radius) = 0;
    virtual void drawRoundedRectangle(int x, int y, int w, int h, int lineWidth, int radius);
    virtual void fillRoundedRectangle(float x, float y, float w, float h, float radius) = 0;
    virtual void fillRoundedRectangle(int x, int y, int w, int h, int radius);
    virtual void drawEllipse(float x, float y, float w, float h, float lineWidth) = 0;
    virtual void fillEllipse(float x, float y, float w, float h) = 0;

    virtual void drawTextRegion(const cTextRegion& region);
    // The region's text laid out in the rectangle and clipped to it.
    virtual void drawText(const cTextRegion& region, const zemMath::Point2<float>& position,
                          const zemMath::Dimension2<float>& size) = 0;
    virtual zemMath::Dimension2<int> measureText(const cTextRegion& region) = 0;
    // The frame rectangle that holds the text; a (0, 0) size is measured first.
    virtual zemMath::Rectangle<int> textRect(const cTextRegion& region, const zemMath::Dimension2<int>& textSize);
    virtual zemMath::Dimension2<int> textInsets(const cTextRegion& region, const zemMath::Dimension2<int>& textSize);
    // n + 1 entries for a text of n UTF-16 units: the advance of every prefix.
    virtual std::vector<float> caretOffsets(const cTextRegion& region) = 0;
    // One box per UTF-16 unit, relative to the layout's top-left corner.
    virtual std::vector<zemMath::Rectangle<float>> characterBounds(const cTextRegion& region) = 0;

    virtual void setColor(const zemMath::Color4<float>& color);
    virtual void getClipBounds(int& x, int& y, int& w, int& h);
    virtual void pushClip(int x, int y, int w, int h) = 0;
    // Pops the last clip of either kind.
    virtual void popClip() = 0;

    // Area geometries live until clearGeometries; the n-th one added since
    // then has index n - 1. Combinations change target and leave other alone.
    virtual int addRectangleGeometry(float x, float y, float w, float h, float cornerRadius) = 0;
    virtual int duplicateGeometry(int index) = 0;
    virtual void setRectangleGeometry(int index, float x, float y, float w, float h) = 0;
    virtual void clearGeometries() = 0;
    virtual void subtractGeometry(int target, int other) = 0;
    virtual void intersectGeometry(int target, int other) = 0;
    virtual void uniteGeometry(int target, int other) = 0;
    virtual void pushGeometryClip(int index) = 0;
    virtual void fillGeometry(int index) = 0;
    virtual zemMath::Rectangle<int> geometryBounds(int index) = 0;

    virtual void setOffscreen(bool offscreen);
    // Resizes the image to the canvas size, PixelFormat 5 (blue, green, red, alpha).
    virtual void copyOffscreenOutputToImage(zemImaging::cImage& image) = 0;

    bool isOffscreen() const { return offscreen; }
    const zemMath::Dimension2<int>& getSize() const { return size; }
    float getScale() const { return scale; }
    const zemMath::Color4<float>& getColor() const { return color; }

protected:
    bool offscreen;
    zemMath::Dimension2<int> size;
    float scale = 1.0f;
    zemMath::Color4<float> color{1, 1, 1, 1};
};

// A canvas that can also draw on a native drawing context: here a pointer to
// an sDrawingSurface (or null for the canvas's own offscreen surface).
class cWindowsGraphics2D : public cGraphics2D {
public:
    cWindowsGraphics2D(const zemMath::Dimension2<int>& size, bool offscreen);

    using cGraphics2D::beginDraw;
    // Drawing is clipped to updateRect when its width and height are both non-zero.
    virtual void beginDraw(const zemMath::Rectangle<int>& updateRect, void* nativeContext) = 0;
};

}  // namespace zemGraphics
