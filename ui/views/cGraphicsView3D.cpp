/*
 * Draws a 3D scene into a window's swap chain on each paint, with optional stereo, a text overlay
 * and a temporary marker at the centre of rotation. paint prepares the onscreen context, render
 * sends the scene through the renderer, and present ends the frame. renderImage draws the same
 * scene offscreen with the same renderer, so it has to hand the renderer back to the onscreen
 * context. Manipulation events go to the camera handlers by finger count and button. A double tap
 * can move the pivot, which shows the marker until a one-shot timer hides it.
 */
#include "ui/views/cGraphicsView3D.h"

#include "ui/cNativePeerFactory.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cGraphics2D.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "render/cRenderer.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cTransform.h"
#include "system/cTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using zemGraphics::cContext3D;
using zemGraphics::cMaterial;
using zemGraphics::cNode;
using zemGraphics::cTextRegion;
using zemGraphics::cTransform;
using zemGraphics::DragMode;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;
using zemMath::Vector3;

namespace zemUI {

namespace {

// How long the centre-of-rotation marker stays after the last change.
constexpr std::uint64_t markerMilliseconds = 1000;
// The marker's width on screen, in logical units, whatever the zoom.
constexpr float markerLogicalSize = 20.0f;
// The offscreen target's pixel format: 8-bit RGBA, as the images read back.
constexpr int offscreenPixelFormat = 5;

// An empty text counts as blank too, since the loop then finds nothing to reject. drawOverlayText
// therefore tests for empty separately.
bool isBlank(const zemCore::cString& text) {
    const char16_t* units = text.wideChars();
    for (std::int32_t i = 0; i < text.length(); ++i)
        if (units[i] != u' ' && units[i] != u'\t' && units[i] != u'\r' && units[i] != u'\n') return false;
    return true;
}

// The canvas's premultiplied BGRA rows as the straight RGBA that the
// renderer's textured quad blends.
std::vector<std::uint8_t> straightRgba(const zemImaging::cImage& image) {
    const unsigned width = image.width();
    const unsigned height = image.height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        // Source rows lie rowBytes apart and may be padded, while the result is packed at width *
        // 4 bytes a row.
        const std::uint8_t* from = image.data() + static_cast<std::size_t>(y) * image.rowBytes();
        std::uint8_t* to = pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (unsigned x = 0; x < width; ++x, from += 4, to += 4) {
            const unsigned alpha = from[3];
            const auto unpremultiply = [alpha](unsigned value) {
                // Adding half of alpha rounds to nearest: value 64 at alpha 128 gives (16320 + 64)
                // / 128 = 128. The cap holds a value larger than its alpha at 255, and alpha 0
                // gives 0 rather than a division by zero.
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, (value * 255 + alpha / 2) / alpha));
            };
            to[0] = unpremultiply(from[2]);
            to[1] = unpremultiply(from[1]);
            to[2] = unpremultiply(from[0]);
            to[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return pixels;
}

}  // namespace

cGraphicsView3D::cGraphicsView3D(int multisampleCount) : cGraphicsView3D(multisampleCount, nullptr) {}

cGraphicsView3D::cGraphicsView3D(int multisampleCount, const std::shared_ptr<cContext3D>& sharedContext)
    : mRenderContext(zemGraphics::cNativeOnscreenContext3DDX::makeOnscreenContext(multisampleCount, sharedContext)),
      mSceneRoot(zemGraphics::cSeparator::create()) {
    mRenderContext->setSRGB(true);

    // This set is separate from the base part's private one of the same name, so each destructor
    // has to cut its own.
    const auto join = mOwnEvents.joining(this);
    join(hitTestEvent, &cGraphicsView3D::onHitTest);
    join(touchEvent, &cGraphicsView3D::onTouch);
    join(tapBehaviorRequestEvent, &cGraphicsView3D::onTapBehaviorRequest);
    join(dragNotificationEvent, &cGraphicsView3D::onDragNotification);
    join(fingerCountChangedEvent, &cGraphicsView3D::onFingerCountChanged);
    join(manipulationEvent, &cGraphicsView3D::onManipulation);
    join(displayableChanged, &cGraphicsView3D::onDisplayableChanged);
    join(boundsChanged, &cGraphicsView3D::onBoundsChanged);
    join(viewRotated, &cGraphicsView3D::onViewRotated);

    mOverlayText.setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::Right | zemGraphics::Top));
    mOverlayText.setVisible(false);

    mSepCenterOfRotation = zemGraphics::cSeparator::create("mSepCenterOfRotation");
    mXfCenterOfRotation = std::make_shared<cTransform>("mXfCenterOfRotation");
    // The marker stays disabled until setCenterOfRotation places it. The transform goes in first
    // so that it acts on the material and shape added after it.
    mSepCenterOfRotation->setEnabled(false);
    mXfCenterOfRotation->setScaleFactor({3.0f, 3.0f, 3.0f});
    mSepCenterOfRotation->addNode(mXfCenterOfRotation);
}

cGraphicsView3D::~cGraphicsView3D() {
    // The graphics-view part outlives this one and fires displayable false
    // as it goes: nothing may reach this part by then.
    mOwnEvents.disconnectAll();
}

std::shared_ptr<cNativeComponent> cGraphicsView3D::createPeer() {
    auto self = std::dynamic_pointer_cast<cGraphicsView3D>(shared_from_this());
    return getNativePeerFactory().createGraphicsView3DPeer(std::move(self));
}

// An equal colour fires nothing, so a listener that sets the same colour again cannot loop. The
// new colour is picked up by the next paint; none is requested here.
void cGraphicsView3D::setBackgroundColor(const Color4<float>& color) {
    if (color == mBackgroundColor) return;
    mBackgroundColor = color;
    backgroundColorChanged.fire(mBackgroundColor);
}

void cGraphicsView3D::setStereoEnabled(bool enabled) {
    if (enabled == mStereoEnabled) return;
    mStereoEnabled = enabled;
    stereoEnabledChanged.fire(enabled);
}

void cGraphicsView3D::paint() {
    if (!isEffectivelyVisible()) return;
    // Fires before any view state is read, so a listener can still change the background, camera
    // or scene for this very frame.
    willRender.fire();
    mRenderContext->clearColor = mBackgroundColor;
    // Without a viewport the frame is dropped before anything is cleared or presented, though
    // willRender has already fired.
    if (!mRenderContext->setViewport()) return;

    // Stereo needs both the context's support and the view's switch. This branch calls neither
    // render nor the overlay drawing below.
    if (mRenderContext->isStereoSupported() && mStereoEnabled) {
        mRenderContext->setEye(zemGraphics::cOnscreenContext3D::LeftEye);
        mRenderContext->clear(1.0f);
        renderLeftEye();
        mRenderContext->setEye(zemGraphics::cOnscreenContext3D::RightEye);
        mRenderContext->clear(1.0f);
        renderRightEye();
    } else {
        mRenderContext->setEye(zemGraphics::cOnscreenContext3D::BothEyes);
        mRenderContext->clear(1.0f);
        // Emptied before each render, so a text found afterwards was set during this frame. Text
        // set between paints, or by a willRender listener, is lost here.
        mOverlayText.setText(zemCore::cString());
        render();
        if (mOverlayText.isVisible() && mRenderer) {
            // Replaces the scene's camera, so that the overlay is placed in pixels from the top
            // left corner.
            mRenderer->setupPixelCamera(zemGraphics::cRenderer::TopLeft);
            if (mOverlayText.text().isEmpty()) {
                // The stage time is scaled by 1000 for display: 0.0042 shows as "Render time:
                // 4.2".
                const double milliseconds = mRenderer->stageTime(zemGraphics::cRenderer::WholeFrame) * 1000.0;
                mOverlayText.setText(zemCore::cString::format("Render time: %.1f", milliseconds));
            }
            drawOverlayText(mOverlayText);
        }
    }
    // Also reached without a renderer, in which case the window shows the plain background.
    mRenderContext->present();
}

void cGraphicsView3D::render() {
    if (!mRenderer) return;
    // Set again for each frame, so the frame does not depend on where the renderer last drew.
    mRenderer->setContext(mRenderContext);
    mRenderer->setViewportSize(mRenderContext->viewportSize());
    // A view without a camera skips beginView but still renders its scene.
    if (const auto viewCamera = camera()) mRenderer->beginView(*viewCamera);
    mRenderer->render(mSceneRoot);
    const Rectangle<int>& bounds = getBounds();
    // The text area follows the view's bounds in logical units; drawOverlayText turns them into
    // pixels.
    mOverlayText.setBounds({static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                            static_cast<float>(bounds.width), static_cast<float>(bounds.height)},
                           false);
}

void cGraphicsView3D::renderLeftEye() {}

void cGraphicsView3D::renderRightEye() {}

void cGraphicsView3D::drawOverlayText(const cTextRegion& region) {
    if (!region.isVisible() || !mRenderer) return;
    // A text of spaces alone draws nothing, and because it is not empty, paint does not replace it
    // with the render time. It is the way to keep a visible overlay blank for a frame.
    if (!region.text().isEmpty() && isBlank(region.text())) return;
    // Made on first use and kept for later frames. It can start at size 0 x 0 because the text is
    // measured before the canvas is sized.
    if (!mOverlayCanvas) mOverlayCanvas = zemGraphics::cD2DGraphics2D::create({0, 0}, true);

    const float scale = getScaleFactor();
    const Rectangle<int> rect = mOverlayCanvas->textRect(region, {0, 0});
    // The position is cut down and the size rounded up, so the edge of the text is not lost: at
    // scale 1.5, x 11 becomes 16 and width 33 becomes 50.
    const int x = static_cast<int>(static_cast<float>(rect.x) * scale);
    const int y = static_cast<int>(static_cast<float>(rect.y) * scale);
    const int width = static_cast<int>(std::ceil(static_cast<float>(rect.width) * scale));
    const int height = static_cast<int>(std::ceil(static_cast<float>(rect.height) * scale));
    // Nothing to measure (an empty text) leaves no pixels to draw.
    if (width <= 0 || height <= 0) return;

    mOverlayCanvas->setSize({width, height});
    mOverlayCanvas->setScale(scale);
    mOverlayCanvas->beginDraw({0, 0, width, height});
    // Fully transparent, so that only the text covers the scene when the picture is blended over
    // it.
    mOverlayCanvas->setColor({0.0f, 0.0f, 0.0f, 0.0f});
    mOverlayCanvas->clear();
    cTextRegion placed(region);
    // The copy moves the text to the canvas's own origin and leaves the caller's region alone. Its
    // bounds go back to logical units because the canvas applies the scale itself: 50 pixels at
    // 1.5 give 34.
    placed.setBounds({0.0f, 0.0f, std::ceil(static_cast<float>(width) / scale),
                      std::ceil(static_cast<float>(height) / scale)},
                     region.fixedSize());
    mOverlayCanvas->drawTextRegion(placed);
    mOverlayCanvas->endDraw();

    // The initial 1 x 1 is a placeholder; the size passed to drawImage is read from the picture
    // after the copy.
    zemImaging::cImage picture({1, 1}, zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit, nullptr);
    mOverlayCanvas->copyOffscreenOutputToImage(picture);
    const std::vector<std::uint8_t> pixels = straightRgba(picture);
    mRenderer->drawImage({static_cast<int>(picture.width()), static_cast<int>(picture.height())}, pixels.data(), x,
                         y);
}

std::unique_ptr<zemImaging::cImage> cGraphicsView3D::renderImage(const Dimension2<int>& size,
                                                                 const Color4<float>* background) {
    // Unlike render, this needs a camera and gives null without one.
    if (!mOffscreenRenderingEnabled || !mRenderer || !camera()) return nullptr;
    // Only 0 x 0 stands for the view's own viewport size. A single zero, as in 0 x 600, is kept
    // and ends in null below.
    const Dimension2<int> targetSize =
        size.width == 0 && size.height == 0 ? mRenderContext->viewportSize() : size;
    // A target without pixels has no texture to read back.
    if (targetSize.width <= 0 || targetSize.height <= 0) return nullptr;
    // Resolved into a single-sample output when multisampled, so it reads back.
    zemGraphics::cDXTextureRenderTarget target(targetSize, offscreenPixelFormat, mRenderContext->multisampleCount,
                                               true, mRenderContext->isSRGB());
    // A given background applies to this picture alone; the view's own colour is not changed.
    const Color4<float>& clear = background ? *background : mBackgroundColor;
    target.clearColor[0] = clear.red;
    target.clearColor[1] = clear.green;
    target.clearColor[2] = clear.blue;
    target.clearColor[3] = clear.alpha;

    target.beginRender();
    mRenderer->setContext(target.context());
    mRenderer->setViewportSize(targetSize);
    mRenderer->beginView(*camera());
    target.render(*mRenderer, mSceneRoot);
    // The target is local and ends with this call, so the renderer must not stay pointed at its
    // context. The viewport size needs no such step, as render sets it for each frame.
    mRenderer->setContext(mRenderContext);
    target.endRender();
    return std::make_unique<zemImaging::cImage>(target.resultImage());
}

// The context is made in the constructor, so in practice the swap chain decides the answer.
bool cGraphicsView3D::hasRenderContext() const { return mRenderContext && mRenderContext->swapChain; }

void cGraphicsView3D::releaseResources() {
    if (mRenderer) mRenderer->releaseResources();
}

void cGraphicsView3D::onDisplayableChanged(bool displayable) {
    if (displayable && mRenderer) mRenderer->setContext(mRenderContext);
}

void cGraphicsView3D::onBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    // Takes the size from the render context, not from the new bounds, which are in logical units.
    if (mRenderer) mRenderer->setViewportSize(mRenderContext->viewportSize());
}

void cGraphicsView3D::onHitTest(const HitTestEventArg&) {}

void cGraphicsView3D::onTouch(const TouchEventArg& event) {
    if (!mInteractiveCenterOfRotationEnabled || event.action != TouchAction::DoubleTapped) return;
    // An empty result leaves the pivot where it is and shows no marker.
    if (const auto point = calculateInteractiveCenterOfRotation()) setCenterOfRotation(*point);
}

void cGraphicsView3D::onTapBehaviorRequest(TapBehaviorRequestArg& request) {
    // Or-ed in, so behaviours that are already requested stay.
    if (mInteractiveCenterOfRotationEnabled) request.tapBehavior |= WaitForDoubleTap;
}

void cGraphicsView3D::onDragNotification(DragNotificationEventArg&) {}

void cGraphicsView3D::onFingerCountChanged(FingerCountChangedEventArg&) {}

// The order of the tests decides: two fingers win over any button, and no finger with no button
// means the wheel. One finger or the left button rotates, or pans with Shift, while the right
// button pans either way. Three fingers without a button match nothing and are ignored.
void cGraphicsView3D::onManipulation(const ManipulationEventArg& event) {
    const Dimension2<int> size = boundsSize();
    if (event.fingerCount == 2) {
        handleManipulation(event, size);
    } else if (event.button == MouseButton::None && event.fingerCount == 0) {
        handleWheel(event, size);
    } else if (event.fingerCount == 1 || event.button == MouseButton::Left) {
        handleDrag(event, (event.modifiers & ShiftModifier) ? DragMode::Pan : DragMode::Rotate, size);
    } else if (event.button == MouseButton::Right) {
        handleDrag(event, DragMode::Pan, size);
    }
}

// onTouch gets here only with the interactive centre enabled, so a class that enables it has to
// supply its own version. The empty result is for the disabled state.
std::optional<Vector3<float>> cGraphicsView3D::calculateInteractiveCenterOfRotation() {
    if (mInteractiveCenterOfRotationEnabled)
        throw zemCore::cExceptionBase(
            "cGraphicsView3D: calculateInteractiveCenterOfRotation must be implemented in derived class.");
    return std::nullopt;
}

// Puts the marker under the given parent, still disabled. A null material or shape is replaced by
// a default, a red sphere.
void cGraphicsView3D::attachCenterOfRotationMarker(std::shared_ptr<zemGraphics::cSeparator> parent,
                                                   std::shared_ptr<cNode> shape, std::shared_ptr<cMaterial> material) {
    if (!material) {
        material = cMaterial::create();
        material->setDiffuseColor({0.2f, 0.0f, 0.0f});
        material->setAmbientColor({1.0f, 0.0f, 0.0f});
        material->setSpecularColor({1.0f, 1.0f, 1.0f});
        material->setShininess(0.2f);
    }
    if (!shape) {
        auto sphere = zemGraphics::cSphere::create(zemCore::cString());
        // Radius 0.5 makes the sphere one unit wide, so the factor set in setCenterOfRotation is
        // its width in the scene. A caller's own shape needs the same unit width to come out at
        // markerLogicalSize.
        sphere->radius = 0.5f;
        shape = std::move(sphere);
    }
    // The material must come before the shape, since it applies to the nodes that follow it in the
    // separator.
    mSepCenterOfRotation->addNode(std::move(material));
    mSepCenterOfRotation->addNode(std::move(shape));
    parent->addNode(mSepCenterOfRotation);
}

void cGraphicsView3D::setCenterOfRotation(const Vector3<float>& point) {
    // The pivot moves even when the interactive centre is off; only the marker depends on that
    // switch.
    setPivotPoint(point, true);
    if (!mInteractiveCenterOfRotationEnabled) return;

    const Dimension2<int> size = boundsSize();
    const float viewHeight = camera()->viewSize(size).y;
    // Turns a fixed width on screen into scene units at the current zoom: a view 500 units high
    // that shows 50 scene units gives 50 * 20 / 500 = 2.
    const float scale = viewHeight * markerLogicalSize / static_cast<float>(size.height);
    mXfCenterOfRotation->setScaleFactor({scale, scale, scale});
    mXfCenterOfRotation->setTranslation(pivotPoint());
    mSepCenterOfRotation->setEnabled(true);

    // One timer is made on first use and kept, so the tick handler is connected just once.
    if (!mMarkerTimer) {
        mMarkerTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, markerMilliseconds,
                                                              false, zemCore::cString());
        mMarkerTimer->tickEvent.connect(this, &cGraphicsView3D::onMarkerTimerTick);
    }
    // Restarting begins the wait again, so several changes in quick succession keep the marker up
    // until 1000 ms after the last.
    mMarkerTimer->restart();
    repaint();
}

void cGraphicsView3D::onMarkerTimerTick(zemUtilities::cTimer&) {
    mSepCenterOfRotation->setEnabled(false);
    // Disabling the node changes nothing on screen by itself; the marker disappears with the next
    // paint.
    repaint();
}

void cGraphicsView3D::onViewRotated() { repaint(); }

// The size in logical units, which the manipulation handlers and the marker's scale use. Pixel
// sizes come from the render context's viewport instead.
Dimension2<int> cGraphicsView3D::boundsSize() const {
    const Rectangle<int>& bounds = getBounds();
    return {bounds.width, bounds.height};
}

}  // namespace zemUI
