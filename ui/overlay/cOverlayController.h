#pragma once

#include "ui/input/cGestureController.h"
#include "ui/input/cManipulationEventProducer.h"
#include "ui/input/cMouseController.h"
#include "ui/overlay/OverlayControlPopupBehavior.h"

#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cControllerContainer;
class cOverlayControl;
class cOverlayControlAnimator;
class cOverlayControlContainer;
class cOverlayControlKeyboard;
class cOverlayControlRenderer;

// Drives one tree of overlay controls inside one graphics view. As the
// view's gesture and mouse controller it feeds both kinds of input through
// its own recogniser and delivers the recogniser's hit tests, touches,
// tap-behaviour requests, drags, finger counts and manipulations to the
// control tree: to the topmost popup under the point, else to the root. It
// keeps the popup stack, the control the pointer rests on (the target) with
// its hover text, fades its top-level controls (layers) while the pointer is
// elsewhere, takes the view's mouse for itself while the pointer is on a
// layer, reports keyboard focus changes and draws the tree's dirty area.
//
// A popup is drawn and hit at its owner's position plus its own; while shown
// its parent is the root, though it is not one of the root's children. Main
// thread only.
class cOverlayController : public cGestureController,
                           public cMouseController,
                           public cManipulationEventProducer {
public:
    struct sPopupEntry {
        std::shared_ptr<cOverlayControlContainer> owner;
        std::shared_ptr<cOverlayControl> popup;
        OverlayControlPopupBehavior behavior = 0;
    };

    static constexpr std::uint64_t kHoverDelay = 900;  // milliseconds

    // The newly focused control, empty for none.
    zemCore::EventBase<std::shared_ptr<cOverlayControl>> keyboardFocusChangedEvent;
    zemCore::EventBase<bool> layerTrackingChangedEvent;
    zemCore::EventBase<const zemMath::Rectangle<int>&> viewportChangedEvent;

    cOverlayController();
    cOverlayController(const cOverlayController&) = delete;
    cOverlayController& operator=(const cOverlayController&) = delete;
    ~cOverlayController() override;

    // Keeps the location, runs the recogniser and marks the event handled.
    GestureEventAction handleGestureEvent(const cGestureEvent& event) override;
    // The target control answers through the recogniser's request.
    void handleTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset) override;
    // Whether the control the pointer rests on captures the current gesture.
    bool claimsGesture() override;
    void handleMouseEvent(const cMouseEvent& event) override;

    // Hides the old content control when it was to be hidden on
    // replacement. The caller adds the control as a layer.
    virtual void setContentControl(std::shared_ptr<cOverlayControl> control, bool autoHide);
    // One drawing pass over the root's dirty area; nothing without a
    // renderer or a layer.
    virtual void render(const zemMath::Color4<float>& background);
    // Reports the focus that the containers hold. With the on-screen
    // keyboard switched on and a keyboard installed, a text input gaining the
    // focus shows the keyboard for it and any other control outside the
    // keyboard hides it.
    virtual void setKeyboardFocus(const std::shared_ptr<cOverlayControl>& control);
    // Dismisses the stacked popups outside the owner's chain first.
    virtual void showPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                           const std::shared_ptr<cOverlayControl>& popup, OverlayControlPopupBehavior behavior);
    // Top first, down to and including the popup; nothing for a popup that
    // is not on the stack.
    virtual void dismissPopupsDownTo(const std::shared_ptr<cOverlayControl>& popup);

    // Adds a top-level control at the index (appended past the end). Throws
    // cExceptionBase "OverlayControl added to container twice", changing
    // nothing, for a control already in the root. An empty pointer does
    // nothing.
    void addControl(std::shared_ptr<cOverlayControl> control, std::size_t index);
    // A control that is not a layer does nothing.
    void removeControl(const std::shared_ptr<cOverlayControl>& control);
    // A typed character for the focused control, for text that does not
    // come from a keyboard; KeyConsumed or KeyNotConsumed.
    KeyEventAction typeCharacter(char character);

    void setRenderer(std::shared_ptr<cOverlayControlRenderer> renderer);
    const std::shared_ptr<cOverlayControlRenderer>& getRenderer() const { return mRenderer; }
    // Without a renderer makes an offscreen canvas of the viewport's size.
    // The canvas gets the viewport's size times the renderer's scale; the
    // root keeps its position and takes the viewport's size.
    void setViewport(const zemMath::Rectangle<int>& viewport);
    // The control's rectangle in the layer or popup that holds it.
    zemMath::Rectangle<int> rectangleInLayer(const std::shared_ptr<cOverlayControl>& control);

    const std::shared_ptr<cControllerContainer>& getRoot() const { return mRoot; }
    const std::vector<std::shared_ptr<cOverlayControl>>& getLayers() const { return mLayers; }
    const std::vector<sPopupEntry>& getPopupStack() const { return mPopupStack; }
    const std::shared_ptr<cOverlayControl>& getTargetControl() const { return mTargetControl; }
    const std::shared_ptr<cOverlayControl>& getContentControl() const { return mContentControl; }
    bool isContentAutoHide() const { return mContentAutoHide; }
    const std::shared_ptr<zemGraphics::cTextRegion>& getHoverText() const { return mHoverText; }
    const std::shared_ptr<cOverlayControlAnimator>& getAnimator() const { return mAnimator; }
    bool isAnyLayerTracking() const { return mAnyLayerTracking; }
    bool getFadeLayers() const { return mFadeLayers; }
    void setFadeLayers(bool fade) { mFadeLayers = fade; }

    // The on-screen keyboard hook, off in this program: text inputs offer
    // the system's touch keyboard instead.
    bool isOnScreenKeyboardEnabled() const { return mOnScreenKeyboardEnabled; }
    void setOnScreenKeyboardEnabled(bool enabled) { mOnScreenKeyboardEnabled = enabled; }
    const std::shared_ptr<cOverlayControlKeyboard>& getKeyboardControl() const { return mKeyboardControl; }
    void setKeyboardControl(std::shared_ptr<cOverlayControlKeyboard> keyboard);

private:
    void onHitTest(const HitTestEventArg& event);
    void onTouch(const TouchEventArg& event);
    void onTapBehaviorRequest(TapBehaviorRequestArg& request);
    void onDragNotification(DragNotificationEventArg& event);
    void onFingerCountChanged(FingerCountChangedEventArg& event);
    void onManipulation(const ManipulationEventArg& event);
    void onLayerTrackingChanged(const std::shared_ptr<cOverlayControl>& layer, bool tracking);
    void onHoverTimer();

    void setTargetControl(const std::shared_ptr<cOverlayControl>& control, zemMath::Point2<int> location,
                          EventSource source);
    void hideHoverText();
    void fadeLayer(const std::shared_ptr<cOverlayControl>& layer, float opacity);
    void updateExclusiveMouse();
    void dismissEntry(const sPopupEntry& entry);
    // The owner's position in root coordinates.
    zemMath::Point2<int> ownerPosition(const sPopupEntry& entry) const;
    void addPopupDirtyArea(const sPopupEntry& entry);
    void placeHoverText();
    // The keyboard as the last layer, across the bottom of the control's
    // dock (the root without one), as wide as the dock allows less 16.
    void showKeyboardFor(const std::shared_ptr<cOverlayControl>& control);
    void hideKeyboard();
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cControllerContainer> mRoot;
    std::shared_ptr<cOverlayControl> mContentControl;
    bool mContentAutoHide = false;
    std::shared_ptr<cOverlayControlRenderer> mRenderer;
    std::vector<std::shared_ptr<cOverlayControl>> mLayers;
    bool mFadeLayers = true;
    std::shared_ptr<cOverlayControlAnimator> mAnimator;
    bool mAnyLayerTracking = false;
    std::shared_ptr<HitTestEventArg> mLastHitTest;
    std::shared_ptr<cOverlayControl> mTargetControl;
    std::shared_ptr<zemUtilities::cTimer> mHoverTimer;
    std::shared_ptr<zemGraphics::cTextRegion> mHoverText;
    zemMath::Point2<int> mHoverLocation;
    zemMath::Point2<int> mPointerLocation;
    bool mHoverTextNeedsPlacement = false;
    std::vector<sPopupEntry> mPopupStack;
    bool mOnScreenKeyboardEnabled = false;
    std::shared_ptr<cOverlayControlKeyboard> mKeyboardControl;
};

}  // namespace zemUI
