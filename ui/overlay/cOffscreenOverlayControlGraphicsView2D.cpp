/*
 * Draws a tree of overlay controls on an offscreen canvas and shows the result as the texture of a
 * flat rectangle in the scene. renderContent does this only while the root has a dirty area, so
 * whatever alters the look has to invalidate the root. Input takes the opposite way: hitTestRay
 * turns a ray into a canvas pixel, and setPointer turns a pixel and a button state into mouse
 * events for the controller. setPointer remembers its last call to tell which events are due.
 */
#include "ui/overlay/cOffscreenOverlayControlGraphicsView2D.h"

#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/input/cMouseEvent.h"

#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zemUI {

namespace {

// Rows of the texture that change with every drawing pass are uploaded
// again before the next frame.
constexpr std::int32_t kOffscreenPopupTextureUpdateMode = 2;

// The far edges are outside: with a width of 200, x = 199 is in and x = 200 is not.
bool offscreenPopupContains(const zemMath::Dimension2<int>& size, const zemMath::Point2<int>& pixel) {
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.width && pixel.y < size.height;
}

}  // namespace

cOffscreenOverlayControlGraphicsView2D::cOffscreenOverlayControlGraphicsView2D(
    std::shared_ptr<cOverlayControl> content, const zemMath::Dimension2<int>& pixels,
    const zemMath::Vector2<float>& quad)
    : mContent(std::move(content)),
      mPixels(pixels),
      mQuadSize(quad),
      mController(std::make_shared<cOverlayController>()),
      mNode(zemGraphics::cSeparator::create(zemCore::cString(u"Offscreen Overlay View"))),
      mPlacement(zemGraphics::cTransform::create()),
      mQuad(zemGraphics::cRectangle::create(zemCore::cString())) {
    mController->setFadeLayers(false);
    mController->setViewport({0, 0, mPixels.width, mPixels.height});
    if (mContent) mController->addControl(mContent, static_cast<std::size_t>(-1));

    // At least 1 x 1 even when the view has no size, while the viewport keeps the size as given.
    auto image = std::make_shared<zemImaging::cImage>(
        zemImaging::RowOrder::TopDown,
        zemMath::Dimension2<unsigned>(static_cast<unsigned>(std::max(1, mPixels.width)),
                                      static_cast<unsigned>(std::max(1, mPixels.height))),
        zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
    mTexture = std::make_shared<zemGraphics::cTexture>(std::move(image), zemCore::cString());
    mTexture->updateMode = kOffscreenPopupTextureUpdateMode;
    mTexture->wrapS = zemGraphics::TextureWrap::Clamp;
    mTexture->wrapT = zemGraphics::TextureWrap::Clamp;
    // The rectangle takes half sizes, so a quad 0.4 wide reaches 0.2 to each side of its centre.
    // hitTestRay tests against the same halves.
    mQuad->halfExtents = {mQuadSize.x / 2.0f, mQuadSize.y / 2.0f};
    // The scene's pick passes it by: hitTestRay answers for it, with the
    // pixel.
    mQuad->hitTestingEnabled = false;
    mNode->addNode(mPlacement);
    mNode->addNode(mTexture);
    mNode->addNode(mQuad);
    // Makes the first renderContent draw, even if there is no content and only the background
    // shows.
    mController->getRoot()->invalidate();
}

cOffscreenOverlayControlGraphicsView2D::~cOffscreenOverlayControlGraphicsView2D() = default;

void cOffscreenOverlayControlGraphicsView2D::setBackgroundColor(const zemMath::Color4<float>& color) {
    if (color == mBackground) return;
    mBackground = color;
    // The background is used only while rendering, so without this a new colour would wait until
    // some control changed.
    mController->getRoot()->invalidate();
}

void cOffscreenOverlayControlGraphicsView2D::renderContent() {
    if (mController->getRoot()->getDirtyArea().isEmpty()) return;
    const std::shared_ptr<zemGraphics::cGraphics2D>& canvas = mController->getRenderer()->getGraphics();
    canvas->beginDraw({0, 0, mPixels.width, mPixels.height});
    mController->render(mBackground);
    canvas->endDraw();
    copyCanvasToTexture();
}

void cOffscreenOverlayControlGraphicsView2D::copyCanvasToTexture() {
    // Starts at 1 x 1; the real size is read after the copy, and the smaller of picture and
    // texture limits the loops below.
    zemImaging::cImage picture({1, 1}, zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit, nullptr);
    mController->getRenderer()->getGraphics()->copyOffscreenOutputToImage(picture);
    zemImaging::cImage& texture = *mTexture->image();
    const unsigned width = std::min(picture.width(), texture.width());
    const unsigned height = std::min(picture.height(), texture.height());
    // The quad's texture rows run from its bottom edge up: the canvas's top
    // row goes last. The canvas is premultiplied BGRA, the quad blends
    // straight RGBA.
    for (unsigned y = 0; y < height; ++y) {
        const std::uint8_t* from = picture.data() + static_cast<std::size_t>(y) * picture.rowBytes();
        // With a texture 100 rows high, canvas row 0 goes to row 99.
        std::uint8_t* to = texture.data() + static_cast<std::size_t>(texture.height() - 1 - y) * texture.rowBytes();
        for (unsigned x = 0; x < width; ++x, from += 4, to += 4) {
            const unsigned alpha = from[3];
            const auto straight = [alpha](unsigned value) {
                // Divides the alpha out again, rounding to nearest: value 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 is handled apart to avoid dividing by zero,
                // and the limit of 255 catches a value greater than its alpha, which would not fit
                // a byte.
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, (value * 255 + alpha / 2) / alpha));
            };
            to[0] = straight(from[2]);
            to[1] = straight(from[1]);
            to[2] = straight(from[0]);
            to[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    texture.notifyChanged(true);
}

// Writes t and pixel only on a hit. The direction need not have length 1, as t counts in lengths
// of it. The quad can be hit from both sides.
bool cOffscreenOverlayControlGraphicsView2D::hitTestRay(const zemMath::Vector3<float>& origin,
                                                        const zemMath::Vector3<float>& direction, float& t,
                                                        zemMath::Point2<int>& pixel) const {
    // The ray in the quad's own frame; a rigid placement keeps t.
    zemMath::Quaternion inverse = mPlacement->getRotation();
    inverse.invert();
    // The origin is a point, so it is moved and then turned; the direction is only turned. The
    // quad then lies in the plane z = 0 around the origin.
    const zemMath::Vector3<float> o = inverse.rotate(origin - mPlacement->getTranslation());
    const zemMath::Vector3<float> d = inverse.rotate(direction);
    // A ray parallel to the quad never crosses its plane, and the division below would fail.
    if (d.z == 0.0f) return false;
    const float along = -o.z / d.z;
    if (along < 0.0f) return false;
    const float x = o.x + along * d.x;
    const float y = o.y + along * d.y;
    if (std::abs(x) > mQuadSize.x / 2.0f || std::abs(y) > mQuadSize.y / 2.0f) return false;
    t = along;
    // For a quad 0.4 wide and 200 pixels across, x = 0.1 gives u = 0.75 and pixel 150. Since y
    // grows upwards and pixel rows grow downwards, v is turned over.
    const float u = x / mQuadSize.x + 0.5f;
    const float v = 0.5f - y / mQuadSize.y;
    // The edges count as hits, so u can be exactly 1, which would give pixel 200 of 200; the limit
    // keeps it at 199.
    pixel = {std::min(mPixels.width - 1, static_cast<int>(std::floor(u * static_cast<float>(mPixels.width)))),
             std::min(mPixels.height - 1, static_cast<int>(std::floor(v * static_cast<float>(mPixels.height))))};
    return true;
}

void cOffscreenOverlayControlGraphicsView2D::setPointer(const zemMath::Point2<int>& pixel, bool pressed) {
    const bool inside = offscreenPopupContains(mPixels, pixel);
    const auto send = [this, &pixel](MouseEventAction action, MouseButton button) {
        mController->handleMouseEvent(cMouseEvent(action, button, pixel, {}, false, ScrollPhase::None, 0));
    };
    // Entered goes out before the move or press and Exited after it. A drag that leaves the view
    // sends Dragged and then Exited, and letting go outside later still sends Released.
    if (inside && !mInside) send(MouseEventAction::Entered, MouseButton::None);
    if (pressed == mPressed)
        send(pressed ? MouseEventAction::Dragged : MouseEventAction::Moved,
             pressed ? MouseButton::Left : MouseButton::None);
    else
        send(pressed ? MouseEventAction::Pressed : MouseEventAction::Released, MouseButton::Left);
    if (!inside && mInside) send(MouseEventAction::Exited, MouseButton::None);
    // Stored last, because the tests above compare this call with the one before.
    mPressed = pressed;
    mInside = inside;
}

KeyEventAction cOffscreenOverlayControlGraphicsView2D::typeCharacter(char character) {
    return mController->typeCharacter(character);
}

}  // namespace zemUI
