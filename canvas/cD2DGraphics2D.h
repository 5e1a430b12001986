#pragma once

#include "canvas/cGraphics2D.h"

#include <functional>
#include <memory>

namespace zemGraphics {

// The main Cairo canvas, named after the Direct2D canvas whose conduct it
// keeps: 2D views, 3D view overlays, owner-drawn buttons and 3D text labels
// draw with it. Unlike cGDIPlusGraphics2D (native text-field frames only),
// whole coordinates lie on pixel edges, failures throw, and it keeps its
// targets and geometries between frames. It draws into the surface of the
// native context given at beginDraw (an sDrawingSurface), or, offscreen
// without a context, into a bitmap of its own that copyOffscreenOutputToImage
// reads. Render targets and the bitmap are kept while the context and size
// stay the same; geometries live until clearGeometries. Failures are thrown
// as "HRESULT = %08X" (0x80004003 for a missing target or bitmap). Main
// thread only.
class cD2DGraphics2D : public cWindowsGraphics2D {
public:
    static std::shared_ptr<cGraphics2D> create(const zemMath::Dimension2<int>& size, bool offscreen);

    cD2DGraphics2D(const zemMath::Dimension2<int>& size, bool offscreen);
    ~cD2DGraphics2D() override;

    void setScale(float scale) override;
    void beginDraw(const zemMath::Rectangle<int>& updateRect) override;
    void beginDraw(const zemMath::Rectangle<int>& updateRect, void* nativeContext) override;
    void endDraw() override;
    void clear() override;
    void setAntialiasing(bool on) override;
    bool isAntialiasing() override;

    using cGraphics2D::drawImage;
    void drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                   float opacity) override;
    void drawImage(const zemImaging::cImage& image, int x, int y, float scale, float opacity) override;

    using cGraphics2D::drawLine;
    void drawLine(int lineWidth, int x1, int y1, int x2, int y2) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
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

    // How many render targets the canvas has made so far; frames that reuse
    // a target add nothing.
    int targetsMade() const;

private:
    struct sState;
    std::unique_ptr<sState> m;
};

// Finishes the 3D device's pending work before a dataset switch. The 3D
// renderer, above this layer, installs what that means once its device
// exists; until then flushing does nothing.
void flushDefaultDeviceContext();
void setDefaultDeviceFlush(std::function<void()> flush);

}  // namespace zemGraphics
