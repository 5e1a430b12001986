#pragma once

#include "ui/input/InputEventTypes.h"

#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <memory>

namespace zemGraphics {
class cRectangle;
class cSeparator;
class cTexture;
class cTransform;
}  // namespace zemGraphics

namespace zemUI {

class cOverlayControl;
class cOverlayController;

// A tree of overlay controls drawn into a texture and shown on a quad in a 3D
// scene, so that a popup can hang in the scene: its own overlay controller
// draws the content at a fixed pixel size, a ray from the scene finds the
// pixel it points at, and a pointer (pixel and button) and typed characters
// drive the controls as a mouse and keyboard would.
//
// The node is a separator with the quad's placement (a rigid transform), the
// texture and the quad, centred on the placement's origin in its z = 0 plane
// and facing +z; the texture's top row lies at +y. Main thread only.
class cOffscreenOverlayControlGraphicsView2D {
public:
    // pixels: the content's size in the controller's logical units (one
    // pixel each); quad: the width and height of the quad in scene units.
    cOffscreenOverlayControlGraphicsView2D(std::shared_ptr<cOverlayControl> content,
                                           const zemMath::Dimension2<int>& pixels, const zemMath::Vector2<float>& quad);
    ~cOffscreenOverlayControlGraphicsView2D();
    cOffscreenOverlayControlGraphicsView2D(const cOffscreenOverlayControlGraphicsView2D&) = delete;
    cOffscreenOverlayControlGraphicsView2D& operator=(const cOffscreenOverlayControlGraphicsView2D&) = delete;

    const std::shared_ptr<zemGraphics::cSeparator>& getNode() const { return mNode; }
    const std::shared_ptr<zemGraphics::cTransform>& getPlacement() const { return mPlacement; }
    const std::shared_ptr<zemGraphics::cTexture>& getTexture() const { return mTexture; }
    const std::shared_ptr<cOverlayController>& getController() const { return mController; }
    const zemMath::Dimension2<int>& getPixelSize() const { return mPixels; }
    // The colour the content is drawn over; opaque light grey at first.
    void setBackgroundColor(const zemMath::Color4<float>& color);

    // Draws what the controls invalidated and hands the picture to the
    // texture; nothing when nothing is dirty.
    void renderContent();
    // The ray o + t d (coordinates of the node's parent) against the quad:
    // true with t >= 0 and the pixel under the hit when it crosses it from
    // either side.
    bool hitTestRay(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction, float& t,
                    zemMath::Point2<int>& pixel) const;
    // The pointer at a pixel of the content, pressed or not: a move (a drag
    // while pressed), and a press or release where the pressed state
    // changes, as the mouse would give them. A pixel outside the content
    // leaves it.
    void setPointer(const zemMath::Point2<int>& pixel, bool pressed);
    bool isPressed() const { return mPressed; }
    // A typed character for the focused control; KeyConsumed or
    // KeyNotConsumed.
    KeyEventAction typeCharacter(char character);

private:
    void copyCanvasToTexture();

    std::shared_ptr<cOverlayControl> mContent;
    zemMath::Dimension2<int> mPixels;
    zemMath::Vector2<float> mQuadSize;
    std::shared_ptr<cOverlayController> mController;
    std::shared_ptr<zemGraphics::cSeparator> mNode;
    std::shared_ptr<zemGraphics::cTransform> mPlacement;
    std::shared_ptr<zemGraphics::cTexture> mTexture;
    std::shared_ptr<zemGraphics::cRectangle> mQuad;
    zemMath::Color4<float> mBackground{0.94f, 0.94f, 0.94f, 1.0f};
    bool mPressed = false;
    bool mInside = false;
};

}  // namespace zemUI
