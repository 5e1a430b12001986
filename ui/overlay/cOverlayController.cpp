/*
 * Routes pointer, touch and key input to a tree of overlay layers and to the popups stacked above
 * it, and paints both. The constructor connects the inherited input events and the root
 * container's focus, content and popup events to private handlers. A hit test searches the popups
 * from the top and then the root; the control it finds becomes the target, which steers later
 * tap-behaviour requests and manipulations. Layers are held both in a list and as children of the
 * root, so addControl and removeControl change the two together. Popup damage is added to the
 * root's dirty area, the only one render reads.
 */
#include "ui/overlay/cOverlayController.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cMouseEventProducer.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlAnimator.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlKeyboard.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "core/cExceptionBase.h"
#include "system/cTimer.h"

#include <algorithm>

namespace zemUI {

using zemMath::Point2;
using zemMath::Rectangle;

namespace {

// Used both for the fade and for the starting opacity of a layer added while fading is on.
constexpr float kInactiveLayerOpacity = 0.25f;

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14. A rectangle of zero
// width or height contains no point.
bool isInsideBounds(Point2<int> point, const Rectangle<int>& bounds) {
    return point.x >= bounds.x && point.y >= bounds.y && point.x < bounds.x + bounds.width &&
           point.y < bounds.y + bounds.height;
}

}  // namespace

cOverlayController::cOverlayController()
    : mRoot(std::make_shared<cControllerContainer>()) {
    mRoot->focusedControlChangedEvent.addListener(
        listenerId(), [this](std::shared_ptr<cOverlayControl>) { setKeyboardFocus(mRoot->getFocusedControl(true)); });
    mRoot->contentChangedEvent.addListener(listenerId(), [this] {
        // Content can change under a resting pointer, so the last hit test is repeated to find the
        // new target without waiting for a move. Before the first hit test there is nothing to
        // repeat.
        if (!mLastHitTest) return;
        // A copy is needed: onHitTest replaces mLastHitTest at its start, which would destroy the
        // very event it was given.
        const HitTestEventArg again = *mLastHitTest;
        onHitTest(again);
    });
    mRoot->popupRequestedEvent.addListener(
        listenerId(), [this](std::shared_ptr<cOverlayControlContainer> owner, std::shared_ptr<cOverlayControl> popup,
                             OverlayControlPopupBehavior behavior) { showPopup(owner, popup, behavior); });
    mRoot->popupDismissRequestedEvent.addListener(
        listenerId(), [this](std::shared_ptr<cOverlayControl> popup) { dismissPopupsDownTo(popup); });

    mHoverTimer = std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, kHoverDelay, false,
                                                         zemCore::cString());
    mHoverTimer->tickEvent.addListener(listenerId(), [this](zemUtilities::cTimer&) { onHoverTimer(); });
    mHoverText = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top));
    // The colours are taken from the theme current at this moment, so one should be chosen before
    // a controller is built; without one the fallback magenta is used.
    mHoverText->setBackgroundColor(getCurrentThemeColor(51));
    mHoverText->setBorderColor(getCurrentThemeColor(52));
    mHoverText->setTextColor(getCurrentThemeColor(1));
    mHoverText->setVisible(false);
    mAnimator = std::make_shared<cOverlayControlAnimator>();

    // These events belong to this object and end with it, which is why the destructor does not
    // remove their listeners.
    hitTestEvent.addListener(listenerId(), [this](const HitTestEventArg& event) { onHitTest(event); });
    touchEvent.addListener(listenerId(), [this](const TouchEventArg& event) { onTouch(event); });
    tapBehaviorRequestEvent.addListener(listenerId(),
                                        [this](TapBehaviorRequestArg& request) { onTapBehaviorRequest(request); });
    dragNotificationEvent.addListener(listenerId(),
                                      [this](DragNotificationEventArg& event) { onDragNotification(event); });
    fingerCountChangedEvent.addListener(listenerId(),
                                        [this](FingerCountChangedEventArg& event) { onFingerCountChanged(event); });
    manipulationEvent.addListener(listenerId(), [this](const ManipulationEventArg& event) { onManipulation(event); });
}

cOverlayController::~cOverlayController() {
    // The timer, the layers, the popups and the root are shared and may outlive the controller,
    // while their listeners hold a raw this. Each listener is therefore removed here.
    mHoverTimer->stop();
    mHoverTimer->tickEvent.removeListener(listenerId());
    if (mTargetControl) mTargetControl->showingChangedEvent.removeListener(listenerId());
    for (const auto& layer : mLayers) layer->trackingChangedEvent.removeListener(listenerId());
    for (const auto& entry : mPopupStack) entry.popup->redrawNeededEvent.removeListener(listenerId());
    mRoot->focusedControlChangedEvent.removeListener(listenerId());
    mRoot->contentChangedEvent.removeListener(listenerId());
    mRoot->popupRequestedEvent.removeListener(listenerId());
    mRoot->popupDismissRequestedEvent.removeListener(listenerId());
}

GestureEventAction cOverlayController::handleGestureEvent(const cGestureEvent& event) {
    // Stored before the base class handles the gesture, because showPopup hit-tests at this
    // location and a popup may open during the handling. The fractions are cut off.
    mPointerLocation = {static_cast<int>(event.location().x), static_cast<int>(event.location().y)};
    const GestureEventAction result = cManipulationEventProducer::handleGestureEvent(event);
    event.setHandled(true);
    return result;
}

void cOverlayController::handleTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior,
                                                  Inset<float>& inset) {
    cManipulationEventProducer::handleTapBehaviorRequest(event, behavior, inset);
}

bool cOverlayController::claimsGesture() { return mRoot->capturesGesture(); }

void cOverlayController::handleMouseEvent(const cMouseEvent& event) {
    cManipulationEventProducer::handleMouseEvent(event);
    switch (event.action()) {
    case MouseEventAction::Dragged:
    case MouseEventAction::Entered:
    case MouseEventAction::Exited:
    case MouseEventAction::Moved:
        mPointerLocation = event.point();
        // Mouse capture follows the tracking state, which the base class may just have changed
        // while handling this event.
        updateExclusiveMouse();
        if (event.action() == MouseEventAction::Exited && mFadeLayers)
            for (const auto& layer : mLayers)
                if (layer->fadesWhenInactive()) fadeLayer(layer, kInactiveLayerOpacity);
        break;
    case MouseEventAction::Clicked:
    case MouseEventAction::DoubleClicked:
    case MouseEventAction::Pressed:
    case MouseEventAction::PressedAndHeld:
    case MouseEventAction::Released:
        // While a layer is tracking, button events count as used by the overlay. The hover text
        // goes away on a button event in either case.
        if (mAnyLayerTracking) event.setHandled(true);
        hideHoverText();
        break;
    default:
        break;
    }
}

void cOverlayController::updateExclusiveMouse() {
    const auto producer = getMouseEventProducer();
    if (!producer) return;
    if (mAnyLayerTracking) {
        // Capture and release are called only when the present state differs, so repeated moves do
        // not ask again.
        if (!producer->hasMouseCapture()) captureMouse();
    } else if (producer->hasMouseCapture()) {
        releaseMouse();
    }
}

void cOverlayController::setContentControl(std::shared_ptr<cOverlayControl> control, bool autoHide) {
    // Passing the present content again changes nothing, its auto-hide setting included.
    if (control == mContentControl) return;
    // The flag still describes the outgoing control here, so it is read before the new one is
    // stored. The new control is neither shown nor added as a layer by this method;
    // cOverlayControlWindow calls addControl for that.
    if (mContentControl && mContentAutoHide) mContentControl->setVisible(false);
    mContentControl = std::move(control);
    mContentAutoHide = autoHide;
    mRoot->invalidate();
}

void cOverlayController::setKeyboardFocus(const std::shared_ptr<cOverlayControl>& control) {
    // Listeners hear of the focus before the on-screen keyboard follows it.
    keyboardFocusChangedEvent.fire(control);
    // Focus that moves into the on-screen keyboard itself is ignored, or using the keyboard would
    // close it or take it from its target. A null control leaves the keyboard as it is.
    if (mOnScreenKeyboardEnabled && mKeyboardControl && control && !mKeyboardControl->containsControl(control)) {
        if (control->isKeyboardTarget())
            showKeyboardFor(control);
        else
            hideKeyboard();
    }
}

void cOverlayController::setKeyboardControl(std::shared_ptr<cOverlayControlKeyboard> keyboard) {
    if (mKeyboardControl == keyboard) return;
    // hideKeyboard works on the member, so it has to run before the new keyboard replaces the old
    // one.
    if (mKeyboardControl) hideKeyboard();
    mKeyboardControl = std::move(keyboard);
}

void cOverlayController::showKeyboardFor(const std::shared_ptr<cOverlayControl>& control) {
    auto target = std::dynamic_pointer_cast<cOverlayControlKeyboardTarget>(control);
    if (mKeyboardControl->getTarget() == target) {
        mKeyboardControl->setTarget(target);
        return;
    }
    if (mKeyboardControl->getTarget()) hideKeyboard();
    mKeyboardControl->setTarget(target);

    std::shared_ptr<cOverlayControl> dock = control->getDock();
    // The keyboard is placed within the control's dock, measured in the root's coordinates, or
    // within the whole root when there is no dock.
    const Rectangle<int> area = dock ? dock->getBoundsInAncestor(mRoot) : mRoot->getBounds();
    const std::shared_ptr<sKeyLayout>& layout = mKeyboardControl->getCurrentLayout();
    const int layoutWidth = layout ? layout->width : 0;
    const int layoutHeight = layout ? layout->height : 0;
    const float ratio = static_cast<float>(layoutWidth) /
                        static_cast<float>(layoutHeight + (mKeyboardControl->usesPreview() ? 38 : 0));
    int width = 0;
    int height = 0;
    // A wide layout fills the width of the area, a tall one its height. Example: a layout of 600
    // by 162 with preview has the ratio 600 / 200 = 3, so in an area 916 wide the height is 305.
    if (ratio >= 1.0f) {
        width = area.width;
        height = static_cast<int>(static_cast<float>(area.width) / ratio);
    } else {
        height = area.height;
        width = static_cast<int>(static_cast<float>(area.height) * ratio);
    }
    // Taken off after the height is set, so the height does not shrink with it. In the example the
    // width becomes 900, which leaves 8 on either side, matching the 8 kept free below.
    width -= 16;
    mKeyboardControl->setBounds(
        {area.x + (area.width - width) / 2, area.y + area.height - height - 8, width, height});
    addControl(mKeyboardControl, cOverlayControlContainer::kAppend);
}

void cOverlayController::hideKeyboard() {
    removeControl(mKeyboardControl);
    mKeyboardControl->setTarget(nullptr);
}

void cOverlayController::addControl(std::shared_ptr<cOverlayControl> control, std::size_t index) {
    if (!control) return;
    // Checked before anything changes, so a refused control leaves no layer
    // or listener behind.
    if (mRoot->indexOfControl(control) < mRoot->getChildren().size())
        throw zemCore::cExceptionBase(zemCore::cString("OverlayControl added to container twice"));
    // The index is cut to the number of layers, so a huge one such as kAppend puts the layer at
    // the end.
    mLayers.insert(mLayers.begin() + static_cast<std::ptrdiff_t>(std::min(index, mLayers.size())), control);
    // The listener is stored in the control's own event; a shared pointer inside it would keep the
    // control alive for good.
    const std::weak_ptr<cOverlayControl> weakLayer = control;
    control->trackingChangedEvent.addListener(listenerId(), [this, weakLayer](bool tracking) {
        if (const auto layer = weakLayer.lock()) onLayerTrackingChanged(layer, tracking);
    });
    control->setAnimator(mAnimator);
    mRoot->insertControl(control, index);
    // A fading layer added now starts dimmed, as if it had already faded, and does not stand at
    // full opacity until tracking first changes.
    if (mFadeLayers && control->fadesWhenInactive() && control->getOpacity() != kInactiveLayerOpacity)
        control->setOpacity(kInactiveLayerOpacity);
}

void cOverlayController::removeControl(const std::shared_ptr<cOverlayControl>& control) {
    const auto found = std::find(mLayers.begin(), mLayers.end(), control);
    // A control that is no layer is ignored, so hideKeyboard may be called when the keyboard is
    // not on screen.
    if (found == mLayers.end()) return;
    control->trackingChangedEvent.removeListener(listenerId());
    control->setAnimator(nullptr);
    mRoot->removeControl(control);
    // Searched again instead of reusing found: removal from the root can run listeners, and one
    // that adds or removes a layer would make the old iterator invalid.
    mLayers.erase(std::find(mLayers.begin(), mLayers.end(), control));
}

KeyEventAction cOverlayController::typeCharacter(char character) {
    // Going through unsigned char keeps codes above 127 positive where char is signed: the byte
    // 0xE9 gives 233, not -23.
    const std::int32_t code = static_cast<unsigned char>(character);
    const cKeyEvent event(KeyEventKind::Typed, code, virtualKeyToKeyType(code), 0, false, nullptr);
    return mRoot->handleKeyEvent(event);
}

void cOverlayController::fadeLayer(const std::shared_ptr<cOverlayControl>& layer, float opacity) {
    // A fade still running is ended first, so that two animations do not pull the same opacity in
    // different directions.
    mAnimator->cancelAnimation(layer);
    mAnimator->animateOpacity(layer, opacity, nullptr);
}

void cOverlayController::onLayerTrackingChanged(const std::shared_ptr<cOverlayControl>& layer, bool tracking) {
    if (mFadeLayers && layer->fadesWhenInactive()) fadeLayer(layer, tracking ? 1.0f : kInactiveLayerOpacity);
    // Asked of every layer, because another one may still be tracking. With two layers tracking,
    // the end of one leaves the result true and no event is fired.
    const bool any = std::any_of(mLayers.begin(), mLayers.end(),
                                 [](const std::shared_ptr<cOverlayControl>& each) { return each->isTracking(); });
    if (any == mAnyLayerTracking) return;
    mAnyLayerTracking = any;
    layerTrackingChangedEvent.fire(any);
}

// A popup's bounds are relative to its owner. This gives the offset that turns root coordinates
// into the owner's and back.
Point2<int> cOverlayController::ownerPosition(const sPopupEntry& entry) const {
    const Rectangle<int> owner = entry.owner->getBoundsInAncestor(mRoot);
    return {owner.x, owner.y};
}

void cOverlayController::onHitTest(const HitTestEventArg& event) {
    mLastHitTest = std::make_shared<HitTestEventArg>(event);
    std::shared_ptr<cOverlayControl> candidate;
    bool taken = false;
    for (auto it = mPopupStack.rbegin(); it != mPopupStack.rend() && !taken; ++it) {
        const sPopupEntry entry = *it;
        const Point2<int> owner = ownerPosition(entry);
        // Example: an event at (120, 90) with the owner at (100, 50) gives (20, 40); for a popup
        // whose bounds start at (10, 30), the popup itself receives (10, 10).
        const Point2<int> local(event.location.x - owner.x, event.location.y - owner.y);
        const Rectangle<int>& bounds = entry.popup->getBounds();
        if (isInsideBounds(local, bounds)) {
            HitTestEventArg inPopup = event;
            inPopup.location = {local.x - bounds.x, local.y - bounds.y};
            inPopup.inside = true;
            entry.popup->handleHitTest(inPopup);
            const auto container = std::dynamic_pointer_cast<cOverlayControlContainer>(entry.popup);
            // A container names the control touched inside it; a popup that is a single control is
            // the candidate itself.
            candidate = container ? container->getTouchedControl() : entry.popup;
            taken = true;
        } else if (!(entry.behavior & PopupPassesInputOn)) {
            // Modal: nothing below is reached and the target stays, though
            // the pointer has left it.
            if (mTargetControl && !entry.popup->containsControl(mTargetControl)) {
                mTargetControl->setTracking(false);
                if (const auto parent = mTargetControl->getParent()) parent->setTouchedChild(nullptr);
            }
            return;
        }
    }
    if (!taken) {
        mRoot->handleHitTest(event);
        candidate = mRoot->getTouchedControl();
    }
    setTargetControl(candidate, event.location, event.sourceEventType);
}

void cOverlayController::setTargetControl(const std::shared_ptr<cOverlayControl>& control, Point2<int> location,
                                          EventSource source) {
    // Moves within one control end here, so they neither restart the hover delay nor hide a hover
    // text already shown.
    if (control == mTargetControl) return;
    hideHoverText();
    if (mTargetControl) mTargetControl->showingChangedEvent.removeListener(listenerId());
    mTargetControl = control;
    mHoverLocation = location;
    if (!control) return;
    // The text is set now and shown when the timer fires. Touch and other sources start no timer,
    // since a hover text belongs to a resting mouse.
    if (!control->tooltip.isEmpty() && source == EventSource::Mouse) {
        mHoverText->setText(control->tooltip);
        mHoverTimer->restart();
    }
    control->showingChangedEvent.addListener(listenerId(), [this](bool showing) {
        if (!showing) hideHoverText();
    });
}

void cOverlayController::hideHoverText() {
    // Stopped before the visibility test, because a text still waiting for its delay is not
    // visible yet and has to be cancelled too.
    mHoverTimer->stop();
    if (!mHoverText->isVisible()) return;
    mHoverText->setVisible(false);
    mRoot->invalidate();
}

void cOverlayController::onHoverTimer() {
    // The target may have been cleared or hidden during the delay.
    if (!mTargetControl || !mTargetControl->isShowing()) return;
    const Rectangle<int> rectangle = rectangleInLayer(mTargetControl);
    const int bottom = rectangle.y + rectangle.height;
    // A provisional box: at the pointer's x, just below the control, with 300 by 300 as room to
    // measure the text. Measuring needs the renderer, so the final place is left to the next
    // render, which the flag asks for.
    mHoverText->setBounds(zemMath::Rectangle<float>(static_cast<float>(mPointerLocation.x),
                                                    static_cast<float>(bottom), 300.0f, 300.0f),
                          false);
    mHoverText->setVisible(true);
    mHoverTextNeedsPlacement = true;
    mRoot->invalidate();
}

void cOverlayController::onTouch(const TouchEventArg& event) {
    for (auto it = mPopupStack.rbegin(); it != mPopupStack.rend(); ++it) {
        // Copied, because the calls below can dismiss popups and take the entry off the stack
        // while it is still in use.
        const sPopupEntry entry = *it;
        const Point2<int> owner = ownerPosition(entry);
        const Point2<int> local(event.location.x - owner.x, event.location.y - owner.y);
        const Rectangle<int>& bounds = entry.popup->getBounds();
        if (isInsideBounds(local, bounds)) {
            TouchEventArg inPopup = event;
            inPopup.location = {local.x - bounds.x, local.y - bounds.y};
            entry.popup->handleTouch(inPopup);
            return;
        }
        // The tap is used up by the dismissal and does not also act on what lies below. A popup
        // that does not accept focus stays open while its owner has the keyboard focus.
        if (event.action == TouchAction::Tapped && (entry.behavior & PopupDismissesOnOutsideTap) &&
            (entry.popup->acceptsFocus() || !entry.owner->hasKeyboardFocus())) {
            dismissPopupsDownTo(mPopupStack.back().popup);
            return;
        }
    }
    mRoot->handleTouch(event);
}

void cOverlayController::onTapBehaviorRequest(TapBehaviorRequestArg& request) {
    if (!mTargetControl) return;
    for (auto it = mPopupStack.rbegin(); it != mPopupStack.rend(); ++it) {
        const sPopupEntry entry = *it;
        // The popup is chosen by the target and not by the location, so the request goes to the
        // layer that the hit test settled on.
        if (entry.popup->containsControl(mTargetControl)) {
            const Point2<int> owner = ownerPosition(entry);
            const Rectangle<int>& bounds = entry.popup->getBounds();
            TapBehaviorRequestArg inPopup = request;
            inPopup.location = {request.location.x - owner.x - bounds.x, request.location.y - owner.y - bounds.y};
            entry.popup->handleTapBehaviorRequest(inPopup);
            // The popup answers in its own copy, whose location was moved; only the answer is
            // carried back, and the caller's location stays in root coordinates.
            request.tapBehavior = inPopup.tapBehavior;
            request.inset = inPopup.inset;
            return;
        }
        // The target lies below a popup that keeps input to itself, so the request goes back
        // unanswered.
        if (!(entry.behavior & PopupPassesInputOn)) return;
    }
    mRoot->handleTapBehaviorRequest(request);
}

void cOverlayController::onManipulation(const ManipulationEventArg& event) {
    if (!mTargetControl) return;
    for (auto it = mPopupStack.rbegin(); it != mPopupStack.rend(); ++it) {
        const sPopupEntry entry = *it;
        // Also chosen by the target: a drag that has left the popup's bounds still reaches the
        // popup while the target is inside it.
        if (entry.popup->containsControl(mTargetControl)) {
            const Point2<int> owner = ownerPosition(entry);
            const Rectangle<int>& bounds = entry.popup->getBounds();
            ManipulationEventArg inPopup = event;
            inPopup.location = {event.location.x - owner.x - bounds.x, event.location.y - owner.y - bounds.y};
            entry.popup->handleManipulation(inPopup);
            return;
        }
        if (!(entry.behavior & PopupPassesInputOn)) return;
    }
    mRoot->handleManipulation(event);
}

void cOverlayController::onDragNotification(DragNotificationEventArg& event) { mRoot->handleDragNotification(event); }

void cOverlayController::onFingerCountChanged(FingerCountChangedEventArg& event) {
    mRoot->handleFingerCountChanged(event);
}

void cOverlayController::setRenderer(std::shared_ptr<cOverlayControlRenderer> renderer) {
    mRenderer = std::move(renderer);
}

void cOverlayController::setViewport(const Rectangle<int>& viewport) {
    // A renderer given through setRenderer is used as it is; without one, the first viewport
    // creates it.
    if (!mRenderer)
        mRenderer = cOverlayControlRenderer::create(
            zemGraphics::cD2DGraphics2D::create({viewport.width, viewport.height}, true));
    // The surface is sized in scaled pixels and the root in unscaled units: a viewport of 800 by
    // 600 at scale 1.5 gives a surface of 1200 by 900 and a root of 800 by 600.
    const float scale = mRenderer->getScale();
    mRenderer->getGraphics()->setSize({static_cast<int>(static_cast<float>(viewport.width) * scale),
                                       static_cast<int>(static_cast<float>(viewport.height) * scale)});
    const Rectangle<int>& root = mRoot->getBounds();
    // Only the viewport's size is taken; the root keeps its own origin.
    mRoot->setBounds({root.x, root.y, viewport.width, viewport.height});
    viewportChangedEvent.fire(viewport);
}

Rectangle<int> cOverlayController::rectangleInLayer(const std::shared_ptr<cOverlayControl>& control) {
    const Rectangle<int> none(0, 0, 0, 0);
    for (auto it = mPopupStack.rbegin(); it != mPopupStack.rend(); ++it) {
        if (it->popup == control) return control->getBounds();
        if (const auto holder = std::dynamic_pointer_cast<cOverlayControlContainable>(it->popup)) {
            const Rectangle<int> bounds = holder->getBoundsOfControl(control);
            // An all-zero rectangle is taken as not found here, and the search goes on with the
            // next popup down.
            if (bounds != none) return bounds;
        }
    }
    return mRoot->getBoundsOfControl(control);
}

void cOverlayController::render(const zemMath::Color4<float>& background) {
    if (!mRenderer || mLayers.empty()) return;
    cOverlayControlRenderer& renderer = *mRenderer;
    // Popups are laid out only along with the root. The root comes first, because their positions
    // depend on where its layout puts their owners.
    if (mRoot->getNeedsLayout()) {
        mRoot->layout(renderer);
        mRoot->layoutChangedEvent.fire();
        for (const auto& entry : mPopupStack) {
            entry.popup->layout(renderer);
            entry.popup->layoutChangedEvent.fire();
        }
    }
    // Kept as a copy, so that the popups below are measured against the same area whatever drawing
    // the root does to the root's own record.
    const sOverlayDirtyArea dirty = mRoot->getDirtyArea();
    // An empty area has no rectangle to clip to: nothing is drawn.
    if (dirty.isEmpty()) return;
    renderer.dirtyBounds = dirty;
    // The area's edges are inclusive, hence the 1: left 10 and right 19 make a clip 10 wide.
    renderer.pushClip(dirty.left, dirty.top, dirty.right - dirty.left + 1, dirty.bottom - dirty.top + 1, 0.0f,
                      false);
    renderer.color = background;
    renderer.clear();
    mRoot->drawInto(renderer, true, 1.0f, {0, 0});

    // From the bottom of the stack up, so that the newest popup is painted last and ends on top,
    // the reverse of the order in which input is offered.
    for (const auto& entry : mPopupStack) {
        const Rectangle<int> inLayer = rectangleInLayer(entry.owner);
        // The dirty area is moved into the owner's frame, in which the popup's bounds are given: a
        // left edge of 120 with the owner at 100 becomes 20.
        renderer.dirtyBounds = {dirty.left - inLayer.x, dirty.top - inLayer.y, dirty.right - inLayer.x,
                                dirty.bottom - inLayer.y};
        entry.popup->drawInto(renderer, true, 1.0f, ownerPosition(entry));
    }
    if (mHoverTextNeedsPlacement) placeHoverText();
    renderer.drawText(*mHoverText);
    renderer.popClip();
}

void cOverlayController::placeHoverText() {
    mHoverTextNeedsPlacement = false;
    const zemMath::Dimension2<int> size = mRenderer->getTextSize(*mHoverText);
    const Rectangle<int>& root = mRoot->getBounds();
    int x = 0;
    int y = 0;
    // A text as large as the root in either direction cannot be fitted by moving it, so it starts
    // at 0, 0.
    if (size.width < root.width && size.height < root.height) {
        x = std::max(mHoverText->bounds().x, root.x);
        // Pushed back inside the right edge: at x 750, a text 120 wide would end at 870 in a root
        // 800 wide and so moves to 680. The bottom edge works the same way.
        if (x + size.width > root.x + root.width) x = root.x + root.width - size.width;
        y = std::max(mHoverText->bounds().y, root.y);
        if (y + size.height > root.y + root.height) y = root.y + root.height - size.height;
    }
    mHoverText->setBounds(Rectangle<float>(static_cast<float>(x), static_cast<float>(y),
                                           static_cast<float>(size.width), static_cast<float>(size.height)),
                          false);
}

void cOverlayController::addPopupDirtyArea(const sPopupEntry& entry) {
    const sOverlayDirtyArea& area = entry.popup->getDirtyArea();
    if (area.isEmpty()) return;
    const Point2<int> owner = ownerPosition(entry);
    // The popup's dirty area is in its owner's frame and moves by the owner's position: with the
    // owner at x 100, the columns 0 to 9 become 100 to 109.
    mRoot->growDirtyArea({area.left + owner.x, area.top + owner.y, area.right + owner.x, area.bottom + owner.y});
    mRoot->redrawNeededEvent.fire(*mRoot);
}

void cOverlayController::showPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                                   const std::shared_ptr<cOverlayControl>& popup,
                                   OverlayControlPopupBehavior behavior) {
    // Keeps the stack a chain in which a popup stays open only if the new owner is inside it.
    // Example: B was opened from popup A; showing C, also owned by A, closes B and keeps A. An
    // owner outside all popups closes the whole stack.
    while (!mPopupStack.empty()) {
        const std::shared_ptr<cOverlayControl> top = mPopupStack.back().popup;
        bool inOwnerChain = false;
        for (std::shared_ptr<cOverlayControl> link = owner; link && !inOwnerChain; link = link->getParent())
            inOwnerChain = link == top;
        if (inOwnerChain) break;
        dismissPopupsDownTo(top);
    }
    const sPopupEntry entry{owner, popup, behavior};
    mPopupStack.push_back(entry);
    // The popup is held weakly because the listener lives in the popup's own event. The owner is
    // held until dismissEntry removes the listener. The behaviour passed is 0 because
    // addPopupDirtyArea reads only the owner and the popup.
    popup->redrawNeededEvent.addListener(listenerId(), [this, owner, weakPopup = std::weak_ptr<cOverlayControl>(popup)](
                                                           cOverlayControl&) {
        if (const auto shown = weakPopup.lock()) addPopupDirtyArea({owner, shown, 0});
    });
    // The root becomes the popup's parent without the popup joining its children, so the
    // controller itself has to draw it and offer it input.
    popup->setParent(mRoot);
    owner->presentedPopup = popup;
    popup->setVisible(true);
    HitTestEventArg hitTest;
    hitTest.location = mPointerLocation;
    hitTest.inside = true;
    // The popup may open under a resting pointer; a hit test at the last known location updates
    // the target without waiting for a move.
    onHitTest(hitTest);
    addPopupDirtyArea(entry);
}

void cOverlayController::dismissPopupsDownTo(const std::shared_ptr<cOverlayControl>& popup) {
    const auto onStack = std::find_if(mPopupStack.begin(), mPopupStack.end(),
                                      [&](const sPopupEntry& entry) { return entry.popup == popup; });
    // Only a stacked popup has anything to dismiss.
    if (onStack == mPopupStack.end()) return;
    while (!mPopupStack.empty()) {
        const sPopupEntry top = mPopupStack.back();
        // Taken off before it is dismissed, so that handlers run by dismissEntry find a stack
        // without it.
        mPopupStack.pop_back();
        dismissEntry(top);
        if (top.popup == popup) break;
    }
}

void cOverlayController::dismissEntry(const sPopupEntry& entry) {
    const std::shared_ptr<cOverlayControl>& popup = entry.popup;
    // A target inside the closing popup would be stale; clearing it also stops its hover text.
    if (mRoot->getTouchedChild() == popup) setTargetControl(nullptr, {}, EventSource::Mouse);
    popup->setVisible(false);
    // The popup's bounds are in its owner's frame: the area it leaves is
    // moved by the owner's position, or an owner away from the origin would
    // leave the popup's pixels on screen.
    const Rectangle<int>& bounds = popup->getBounds();
    const Point2<int> owner = ownerPosition(entry);
    // One pixel more than the popup on each side, as the edges are inclusive. With the owner at
    // (100, 50) and bounds (10, 30, 50, 20), the popup covers columns 110 to 159 and the area runs
    // from 109 to 160.
    mRoot->growDirtyArea({owner.x + bounds.x - 1, owner.y + bounds.y - 1, owner.x + bounds.x + bounds.width,
                          owner.y + bounds.y + bounds.height});
    mRoot->redrawNeededEvent.fire(*mRoot);
    popup->redrawNeededEvent.removeListener(listenerId());
    // This has to precede the focus test below: once the popup has no parent, it is the root
    // ancestor of the controls inside it, and that is how they are recognised.
    popup->setParent(nullptr);
    entry.owner->presentedPopup.reset();
    const auto focused = mRoot->getFocusedControl(true);
    if (focused && focused->getRootAncestor() == popup) {
        // Focus must not stay on a control that is no longer shown. When the focus lies elsewhere,
        // the focused child is only repainted.
        mRoot->setFocusedChild(nullptr);
    } else if (const auto child = mRoot->getFocusedControl(false)) {
        if (child->getRootAncestor() != popup) child->invalidate();
    }
}

}  // namespace zemUI
