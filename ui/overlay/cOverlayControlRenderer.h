#pragma once

#include "ui/overlay/sOverlayDirtyArea.h"

#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <memory>
#include <vector>

namespace zemGraphics {
class cGraphics2D;
class cTextRegion;
}  // namespace zemGraphics

namespace zemImaging {
class cImage;
}

namespace zemUI {

// The drawing adapter every overlay control draws through. It wraps one 2D
// canvas and adds an integer origin (a control's top-left corner on the
// canvas, added to every x and y it is given, never to sizes or radii), a
// current colour and an opacity that multiplies the alpha of every shape,
// line and image. The control tree sets origin and opacity around each
// control's draw and restores them, so a control draws in its own
// coordinates with its opacity folded in. The dirty bounds are the area of
// the current pass in root coordinates, which containers read to skip
// children outside it.
//
// Float forms add the origin in float and truncate toward zero where they
// end in an integer canvas call. A radius of 0 or below draws a plain
// rectangle through the canvas's integer rectangle calls; a relative radius
// is the height times the radius. Clip rectangles are canvas coordinates:
// the origin does not apply to them.
//
// One renderer serves one overlay controller; the canvas is shared with
// whoever made it. Main thread only.
class cOverlayControlRenderer {
public:
    static std::unique_ptr<cOverlayControlRenderer> create(std::shared_ptr<zemGraphics::cGraphics2D> graphics);

    explicit cOverlayControlRenderer(std::shared_ptr<zemGraphics::cGraphics2D> graphics);
    cOverlayControlRenderer(const cOverlayControlRenderer&) = delete;
    cOverlayControlRenderer& operator=(const cOverlayControlRenderer&) = delete;
    virtual ~cOverlayControlRenderer();

    // Device pixels per canvas unit.
    virtual float getScale();
    virtual const std::shared_ptr<zemGraphics::cGraphics2D>& getGraphics();
    // The whole area inside the current clip, in the current colour (times
    // the opacity); transparent when that alpha is 0.
    virtual void clear();

    // The canvas's current clip; the outputs stay as they are when no clip
    // is pushed.
    virtual void getClipRect(int& x, int& y, int& width, int& height);
    // Radius exactly 0: a rectangular clip, intersected with the current
    // one. Any other radius (negative ones included): a rounded geometry
    // clip whose radius, relative or not, is truncated to a whole number.
    virtual void pushClip(const zemMath::Rectangle<int>& rectangle, float radius, bool relative);
    virtual void pushClip(int x, int y, int width, int height, float radius, bool relative);
    // Pops the last clip of either kind.
    virtual void popClip();

    virtual void drawLine(float width, float x1, float y1, float x2, float y2);
    // Truncates first, then draws one unit wide.
    virtual void drawLine(float x1, float y1, float x2, float y2);
    virtual void drawLine(int width, int x1, int y1, int x2, int y2);
    virtual void drawLine(int x1, int y1, int x2, int y2);

    virtual void drawRoundedRectangle(const zemMath::Rectangle<float>& rectangle, float stroke, float radius,
                                      bool relative);
    // Radii top-left, top-right, bottom-right, bottom-left; relative radii
    // (not the stroke) are multiplied by the height.
    virtual void drawRoundedRectangleCorners(float x, float y, float width, float height, float stroke, float r1,
                                             float r2, float r3, float r4, bool relative);
    virtual void drawRoundedRectangle(float x, float y, float width, float height, float stroke, float radius,
                                      bool relative);
    virtual void drawRoundedRectangle(const zemMath::Rectangle<int>& rectangle, int stroke, float radius,
                                      bool relative);
    virtual void drawRoundedRectangle(int x, int y, int width, int height, int stroke, float radius, bool relative);
    virtual void fillRoundedRectangle(const zemMath::Rectangle<float>& rectangle, float radius, bool relative);
    virtual void fillRoundedRectangle(float x, float y, float width, float height, float radius, bool relative);
    virtual void fillRoundedRectangle(const zemMath::Rectangle<int>& rectangle, float radius, bool relative);
    virtual void fillRoundedRectangle(int x, int y, int width, int height, float radius, bool relative);

    // The ellipse inscribed in the rectangle.
    virtual void drawEllipse(const zemMath::Rectangle<float>& rectangle, float stroke);
    virtual void drawEllipse(float x, float y, float width, float height, float stroke);
    virtual void drawEllipse(const zemMath::Rectangle<int>& rectangle, int stroke);
    virtual void drawEllipse(int x, int y, int width, int height, int stroke);
    // The ellipse of (width - 1, height - 1): one unit narrower and lower
    // than the outlined one.
    virtual void fillEllipse(const zemMath::Rectangle<float>& rectangle);
    virtual void fillEllipse(float x, float y, float width, float height);
    virtual void fillEllipse(const zemMath::Rectangle<int>& rectangle);
    virtual void fillEllipse(int x, int y, int width, int height);

    // The source rectangle of the image scaled into the destination.
    virtual void drawImage(const zemImaging::cImage& image, const zemMath::Rectangle<int>& destination,
                           const zemMath::Rectangle<int>& source);
    virtual void drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                           int sh);
    // The image at its natural size with its top-left corner at (x, y); the
    // size and the last three values are not used.
    virtual void drawImageAt(const zemImaging::cImage& image, const zemMath::Rectangle<int>& rectangle, float,
                             int, int);
    virtual void drawImageAt(const zemImaging::cImage& image, int x, int y, int width, int height, float, int, int);
    // The whole image scaled into the rectangle.
    virtual void drawImage(const zemImaging::cImage& image, const zemMath::Rectangle<int>& rectangle);
    virtual void drawImage(const zemImaging::cImage& image, int x, int y, int width, int height);
    // At the image's own size.
    virtual void drawImage(const zemImaging::cImage& image, int x, int y);

    // The size of the frame the canvas lays the region out in, measured.
    virtual zemMath::Dimension2<int> getTextSize(const zemGraphics::cTextRegion& region);
    virtual zemMath::Dimension2<float> measureText(const zemGraphics::cTextRegion& region);
    // One x offset per caret position, 0 to the text's length.
    virtual std::vector<float>& getCaretOffsets(std::vector<float>& offsets, const zemGraphics::cTextRegion& region);
    // One box per UTF-16 unit of the text, on its laid-out line.
    virtual std::vector<zemMath::Rectangle<float>>& getLineRects(std::vector<zemMath::Rectangle<float>>& rectangles,
                                                                const zemGraphics::cTextRegion& region);
    // Draws a copy moved by the origin with its text alpha times the
    // opacity; the region given is never changed.
    virtual void drawText(const zemGraphics::cTextRegion& region);

    // Geometries are canvas areas named by index, valid until
    // releaseGeometries.
    virtual unsigned createRectGeometry(const zemMath::Rectangle<float>& rectangle);
    virtual unsigned createRectGeometry(float x, float y, float width, float height);
    virtual unsigned copyGeometry(unsigned id);
    virtual void setGeometryRect(unsigned id, float x, float y, float width, float height);
    virtual void releaseGeometries();
    virtual void subtractGeometry(unsigned target, unsigned other);
    virtual void intersectGeometry(unsigned target, unsigned other);
    virtual void unionGeometry(unsigned target, unsigned other);
    virtual void pushGeometryClip(unsigned id);
    // In the drawing control's coordinates (the origin taken off).
    virtual zemMath::Rectangle<int> getGeometryBounds(unsigned id);

    // The canvas colour for shapes and lines: the colour with its alpha
    // times the opacity.
    void applyColor();

    // State that the tree writes and restores around each control.
    zemMath::Point2<int> origin;
    float opacity = 1.0f;
    sOverlayDirtyArea dirtyBounds;
    zemMath::Color4<float> color{1, 1, 1, 1};

private:
    // The opacity images are drawn with.
    float effectiveAlpha() const { return color.alpha * opacity; }

    std::shared_ptr<zemGraphics::cGraphics2D> mGraphics;
};

}  // namespace zemUI
