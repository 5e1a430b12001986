#pragma once

#include "canvas/cGraphics2D.h"

#include <memory>

namespace zemGraphics::detail {
class cCachedLayout;
}

namespace zemGraphics {

// The small Cairo canvas, named after the GDI+ canvas whose conduct it
// keeps: only native text fields draw with it, for their rounded frame.
// Unlike cD2DGraphics2D (views, overlays, buttons), a whole coordinate is the
// centre of a pixel, so a 1-wide outline on whole coordinates covers exactly
// one row of pixels, and failures other than the messages below are not
// raised. It draws straight into the surface of the native context given at
// beginDraw, or, offscreen, into a bitmap of its own that endDraw copies into
// the context. Main thread only.
class cGDIPlusGraphics2D : public cWindowsGraphics2D {
public:
    cGDIPlusGraphics2D(const zemMath::Dimension2<int>& size, bool offscreen);
    ~cGDIPlusGraphics2D() override;

    void setScale(float scale) override;
    void setOffscreen(bool offscreen) override;
    void beginDraw(const zemMath::Rectangle<int>& updateRect) override;
    void beginDraw(const zemMath::Rectangle<int>& updateRect, void* nativeContext) override;
    void endDraw() override;
    void clear() override;
    void setAntialiasing(bool on) override;
    bool isAntialiasing() override;

    using cGraphics2D::drawImage;
    void drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                   float opacity) override;
    void drawImage(const zemImaging::cImage& image, const sImagePlacement& placement) override;
    void drawImage(const zemImaging::cImage& image, int x, int y, float scale, float opacity) override;

    using cGraphics2D::drawLine;
    void drawLine(int lineWidth, int x1, int y1, int x2, int y2) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    // Used by native text fields for their frame.
    void drawLine(float lineWidth, float x1, float y1, float x2, float y2);
    using cGraphics2D::drawRoundedRectangle;
    using cGraphics2D::fillRoundedRectangle;
    void drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float r1, float r2, float r3,
                              float r4, bool radiiRelative) override;
    void drawRectangle(int x, int y, int w, int h, int lineWidth) override;
    void fillRectangle(int x, int y, int w, int h) override;
    void drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float radius) override;
    void fillRoundedRectangle(float x, float y, float w, float h, float radius) override;
    void drawEllipse(float x, float y, float w, float h, float lineWidth) override;
    void fillEllipse(float x, float y, float w, float h) override;

    void drawTextRegion(const cTextRegion& region) override;
    // Draws nothing on this canvas: its text regions are drawn whole by drawTextRegion.
    void drawText(const cTextRegion& region, const zemMath::Point2<float>& position,
                  const zemMath::Dimension2<float>& size) override;
    zemMath::Dimension2<int> measureText(const cTextRegion& region) override;
    std::vector<float> caretOffsets(const cTextRegion& region) override;
    std::vector<zemMath::Rectangle<float>> characterBounds(const cTextRegion& region) override;

    void getClipBounds(int& x, int& y, int& w, int& h) override;
    void pushClip(int x, int y, int w, int h) override;
    void popClip() override;

    int addRectangleGeometry(float x, float y, float w, float h, float cornerRadius) override;
    int duplicateGeometry(int index) override;
    void setRectangleGeometry(int index, float x, float y, float w, float h) override;
    void clearGeometries() override;
    void subtractGeometry(int target, int other) override;
    void intersectGeometry(int target, int other) override;
    void uniteGeometry(int target, int other) override;
    void pushGeometryClip(int index) override;
    void fillGeometry(int index) override;
    zemMath::Rectangle<int> geometryBounds(int index) override;

    void copyOffscreenOutputToImage(zemImaging::cImage& image) override;

    // How many offscreen bitmaps the canvas has made so far; frames that
    // reuse the bitmap add nothing.
    int bitmapsMade() const;

private:
    // The region laid out in the measuring rectangle, shared by every measure of it.
    std::shared_ptr<detail::cCachedLayout> measuringLayout(const cTextRegion& region);

    struct sState;
    std::unique_ptr<sState> m;
};

}  // namespace zemGraphics
