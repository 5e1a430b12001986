#pragma once

#include "ui/views/cGraphicsView.h"

#include "canvas/cTextRegion.h"
#include "core/cConnectionSet.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Rectangle.h"
#include "core/math/Vector3.h"
#include "scene/manipulation/cSceneManipulator3D.h"

#include <memory>
#include <optional>

namespace zemGraphics {
class cContext3D;
class cGraphics2D;
class cMaterial;
class cNativeOnscreenContext3DDX;
class cNode;
class cRenderer;
class cSeparator;
class cTransform;
}  // namespace zemGraphics

namespace zemImaging {
class cImage;
}

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

// The component that shows a 3D scene graph. It owns the onscreen Direct3D
// context of its window, holds the renderer and the root of the scene, turns
// the recogniser's drags, wheel steps and touch manipulations into camera
// moves through its manipulator base, shows a short-lived marker where a new
// centre of rotation was chosen, renders offscreen into images and draws one
// line of overlay text (by default the last frame's render time) over the
// scene.
//
// It draws one frame per paint of its peer and nothing in between: there is
// no frame loop. Camera moves do not repaint it; whoever shows a camera
// listens to the camera and asks for the repaint. Subclasses set the renderer
// in their constructor, before the view joins a window, and fill the scene;
// until a renderer is set the view draws nothing but its background.
//
// Held by std::shared_ptr only; main thread only.
class cGraphicsView3D : public zemGraphics::cSceneManipulator3D, public virtual cGraphicsView {
public:
    // Samples per pixel of the window's colour buffer (the views pass 1 or 4);
    // an empty shared context takes the default adapter.
    explicit cGraphicsView3D(int multisampleCount);
    cGraphicsView3D(int multisampleCount, const std::shared_ptr<zemGraphics::cContext3D>& sharedContext);
    ~cGraphicsView3D() override;

    // Hides the component's event of the same name: this one is the colour
    // the 3D frame is cleared with.
    zemCore::EventBase<const zemMath::Color4<float>&> backgroundColorChanged;
    zemCore::EventBase<bool> stereoEnabledChanged;
    // At the start of every frame that paint draws.
    zemCore::EventBase<> willRender;

    // Draws the scene root; without a renderer nothing.
    virtual void render();
    // The eyes of stereo output; nothing here.
    virtual void renderLeftEye();
    virtual void renderRightEye();
    // The scene offscreen at size pixels ((0, 0): the window's size), cleared
    // with background or else the view's background colour; null while
    // offscreen rendering is off, without a renderer and a camera, or for a
    // size without pixels. A new target is made for every call.
    virtual std::unique_ptr<zemImaging::cImage> renderImage(const zemMath::Dimension2<int>& size,
                                                            const zemMath::Color4<float>* background);
    // The renderer's own GPU objects.
    virtual void releaseResources();

    // The recogniser's records, and the component's displayability and
    // bounds; subclasses override them.
    virtual void onDisplayableChanged(bool displayable);
    virtual void onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old);
    virtual void onHitTest(const HitTestEventArg& event);
    // With the interactive centre of rotation on, a double tap moves the
    // centre to what calculateInteractiveCenterOfRotation finds.
    virtual void onTouch(const TouchEventArg& event);
    // With the interactive centre of rotation on, asks for double taps.
    virtual void onTapBehaviorRequest(TapBehaviorRequestArg& request);
    virtual void onDragNotification(DragNotificationEventArg& event);
    virtual void onFingerCountChanged(FingerCountChangedEventArg& event);
    // Two fingers twist, pinch and pan; the wheel dollies; one finger or the
    // left button orbits (pans with Shift); the right button pans. The middle
    // button and three or more fingers do nothing.
    virtual void onManipulation(const ManipulationEventArg& event);
    // The point a double tap picked, in world coordinates; nothing when none
    // was found. Throws cExceptionBase while the interactive centre of
    // rotation is on: a subclass that turns it on finds the point itself.
    [[nodiscard]] virtual std::optional<zemMath::Vector3<float>> calculateInteractiveCenterOfRotation();

    // Makes the peer of this class through the installed peer factory.
    std::shared_ptr<cNativeComponent> createPeer() override;

    const std::shared_ptr<zemGraphics::cRenderer>& getRenderer() const { return mRenderer; }
    void setRenderer(std::shared_ptr<zemGraphics::cRenderer> renderer) { mRenderer = std::move(renderer); }
    const std::shared_ptr<zemGraphics::cNativeOnscreenContext3DDX>& getRenderContext() const {
        return mRenderContext;
    }
    // The window context with its window's buffers: made once the view is
    // shown, released when it is hidden. Only then does the view know a size
    // to render at, onscreen or offscreen.
    bool hasRenderContext() const;
    const std::shared_ptr<zemGraphics::cSeparator>& getSceneRoot() const { return mSceneRoot; }
    void setSceneRoot(std::shared_ptr<zemGraphics::cSeparator> root) { mSceneRoot = std::move(root); }
    const zemMath::Color4<float>& getBackgroundColor() const { return mBackgroundColor; }
    // Exact float comparison: an equal colour changes nothing and fires
    // nothing. None of the setters repaints.
    void setBackgroundColor(const zemMath::Color4<float>& color);
    bool isStereoEnabled() const { return mStereoEnabled; }
    void setStereoEnabled(bool enabled);
    bool isOffscreenRenderingEnabled() const { return mOffscreenRenderingEnabled; }
    void setOffscreenRenderingEnabled(bool enabled) { mOffscreenRenderingEnabled = enabled; }
    bool isInteractiveCenterOfRotationEnabled() const { return mInteractiveCenterOfRotationEnabled; }
    void setInteractiveCenterOfRotationEnabled(bool enabled) { mInteractiveCenterOfRotationEnabled = enabled; }
    // The line drawn over the scene; hidden at first, Right + Top.
    zemGraphics::cTextRegion& getOverlayText() { return mOverlayText; }

    // Appends the marker's material and shape (a red material and a sphere of
    // radius 0.5 for empty ones) to the marker group and the group to parent.
    void attachCenterOfRotationMarker(std::shared_ptr<zemGraphics::cSeparator> parent,
                                      std::shared_ptr<zemGraphics::cNode> shape,
                                      std::shared_ptr<zemGraphics::cMaterial> material);
    // Moves the pivot there (and the focal distance with it). With the
    // interactive centre of rotation on, shows the marker there, 20 logical
    // units across at any zoom, for 1000 ms after the last call, and repaints.
    void setCenterOfRotation(const zemMath::Vector3<float>& point);
    // The marker group ("mSepCenterOfRotation") and its transform.
    const std::shared_ptr<zemGraphics::cSeparator>& centerOfRotationMarker() const { return mSepCenterOfRotation; }
    const std::shared_ptr<zemGraphics::cTransform>& centerOfRotationTransform() const {
        return mXfCenterOfRotation;
    }

    // One frame, called by the peer inside WM_PAINT: nothing while the view
    // is not effectively visible or the context cannot draw; otherwise the
    // scene (or both eyes in stereo), the overlay text and the present.
    void paint();
    // The region's text over the scene at the region's place, in the pixel
    // camera that paint sets up. Nothing for a hidden region or one whose
    // text is only blanks.
    void drawOverlayText(const zemGraphics::cTextRegion& region);

private:
    void onMarkerTimerTick(zemUtilities::cTimer& timer);
    void onViewRotated();
    // The bounds' width and height: the manipulator's view size, in the
    // logical units of the recogniser's locations.
    zemMath::Dimension2<int> boundsSize() const;

    zemGraphics::cTextRegion mOverlayText;
    std::shared_ptr<zemGraphics::cNativeOnscreenContext3DDX> mRenderContext;
    // Offscreen, made on first use and kept.
    std::shared_ptr<zemGraphics::cGraphics2D> mOverlayCanvas;
    std::shared_ptr<zemGraphics::cRenderer> mRenderer;
    std::shared_ptr<zemGraphics::cSeparator> mSceneRoot;
    zemMath::Color4<float> mBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool mStereoEnabled = false;
    bool mOffscreenRenderingEnabled = true;
    bool mInteractiveCenterOfRotationEnabled = false;
    std::shared_ptr<zemGraphics::cSeparator> mSepCenterOfRotation;
    std::shared_ptr<zemGraphics::cTransform> mXfCenterOfRotation;
    // Single-shot, main thread; hides the marker.
    std::unique_ptr<zemUtilities::cTimer> mMarkerTimer;

    zemCore::cConnectionSet mOwnEvents;
};

}  // namespace zemUI
