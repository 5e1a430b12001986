#pragma once

#include "ui/input/InputEventTypes.h"
#include "ui/input/ManipulationEventArgs.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/sOverlayDirtyArea.h"

#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemUI {

class cComponent;
class cKeyEvent;
class cMenu;
class cOverlayControlAnimator;
class cOverlayControlContainer;
class cOverlayControlDock;
class cOverlayControlRenderer;

// The base of every self-drawn control: buttons, labels, images, text
// fields, tables and the containers that hold them. Not a native window but a
// node of a tree that an overlay controller owns through its root container
// and draws into a graphics view through a renderer.
//
// Bounds are integers relative to the parent's top-left corner; every input
// event arrives in the control's own coordinates. A change grows the
// control's dirty area (inclusive, in root coordinates) and fires
// redrawNeededEvent, which containers pass up to the root, only when the
// area really grew, so that repeated invalidations of one area stop at the
// first control. Layout is deferred: requests set needsLayout up to the root
// and the next rendering pass lays out. Keyboard focus requests go to the
// parent container, which decides.
//
// Always made with std::make_shared: the operations that need the control's
// own shared pointer (setFocused(false) and hasKeyboardFocus with a parent,
// setNeedsLayout with a parent, setParent with a pending layout,
// notifyContentChanged, focusChanged with a handler, isKeyboardTarget,
// invalidate with a parent) throw std::bad_weak_ptr otherwise. The parent
// link is weak: a subtree dies with its last owner, normally the parent's
// child list, and a control whose parent died behaves as a root. Main
// thread only; no lock.
class cOverlayControl : public std::enable_shared_from_this<cOverlayControl> {
public:
    using FocusChangedHandler = std::function<void(std::shared_ptr<cOverlayControl>, bool)>;

    // (new bounds, old bounds), after the change.
    zemCore::EventBase<const zemMath::Rectangle<int>&, const zemMath::Rectangle<int>&> boundsChangedEvent;
    zemCore::EventBase<bool> autoSizeChangedEvent;
    zemCore::EventBase<bool> enabledChangedEvent;
    zemCore::EventBase<bool> visibleChangedEvent;
    // isShowing, fired by notifyShowing when what is shown may have changed.
    zemCore::EventBase<bool> showingChangedEvent;
    zemCore::EventBase<float> opacityChangedEvent;
    zemCore::EventBase<bool> trackingChangedEvent;
    // The control itself, when its dirty area grew.
    zemCore::EventBase<cOverlayControl&> redrawNeededEvent;
    // Fired by whoever ran the control's layout, right after it.
    zemCore::EventBase<> layoutChangedEvent;
    // A menu the control wants shown at a point of the view that shows the
    // tree; the view shows it.
    zemCore::EventBase<std::shared_ptr<cMenu>, zemMath::Point2<int>> contextMenuRequestedEvent;

    // Nothing is invalidated and no event fires.
    explicit cOverlayControl(const zemMath::Rectangle<int>& bounds);
    cOverlayControl(const cOverlayControl&) = delete;
    cOverlayControl& operator=(const cOverlayControl&) = delete;
    virtual ~cOverlayControl();

    // Stores the flag and fires trackingChangedEvent when it changes. The
    // containers set it on each hit test: the current pointer or contact is
    // on the control.
    virtual void setTracking(bool tracking);
    // False here; containers look through their subtree.
    virtual bool containsControl(const std::shared_ptr<cOverlayControl>& control);
    // The top of the parent chain; empty for a control without parent.
    virtual std::shared_ptr<cOverlayControlContainer> getRootAncestor();
    // The nearest ancestor that is a dock; empty without one.
    virtual std::shared_ptr<cOverlayControlDock> getDock();
    // Whether a tap may give the control the keyboard focus.
    virtual bool acceptsFocus();
    // Asks the parent for the focus (a disabled control's request is
    // dropped) or to give it up when this control holds it; without a parent
    // the control is told at once.
    virtual void setFocused(bool focus);
    // Passes the request up with the point moved into the parent's
    // coordinates; false at the root: nothing here accepts a drag.
    virtual bool beginDrag(std::shared_ptr<cOverlayControl> dragged, zemMath::Point2<int> point);
    // The component that shows the tree, as its root knows it.
    virtual std::shared_ptr<cComponent> getHostComponent();
    // Clears needsLayout; overrides place their contents first.
    virtual void layout(cOverlayControlRenderer& renderer);
    // Grows the dirty area by the rectangle (inclusive, root coordinates)
    // and fires redrawNeededEvent when that changed it: tolerance 0 on any
    // change, a positive tolerance only when an edge moved further than it,
    // a negative one never. Growing an empty area is always a change. An
    // invisible control ignores the call.
    virtual void invalidateRect(int left, int top, int right, int bottom, int tolerance);
    // The bounds in root coordinates grown by one pixel on every side.
    virtual void invalidate();
    // In the control's own coordinates: the renderer's origin is its
    // top-left corner.
    virtual void draw(cOverlayControlRenderer& renderer);
    // Whether the controller may fade the control while it is inactive.
    virtual bool fadesWhenInactive();
    // Runs once, when the control first gets a parent: subclasses build
    // their children here.
    virtual void createContents();
    virtual bool needsRedraw();
    // A rectangular clip of the drawn rectangle (canvas coordinates).
    virtual void clipToBounds(cOverlayControlRenderer& renderer, const zemMath::Rectangle<int>& drawn);
    virtual int getMouseCursor();
    virtual void enabledChanged();
    virtual void showingChanged();
    virtual void parentChanged(const std::shared_ptr<cOverlayControlContainer>& newParent,
                               const std::shared_ptr<cOverlayControlContainer>& oldParent);
    virtual void notifyShowing();
    // Other: the control that takes the focus over when it is lost; empty
    // when it is gained.
    virtual void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other);
    virtual void boundsChanged(const zemMath::Rectangle<int>& newBounds, const zemMath::Rectangle<int>& oldBounds);
    // KeyConsumed (0) or KeyNotConsumed (1).
    virtual KeyEventAction handleKeyEvent(const cKeyEvent& event);
    virtual void manipulationEnded();
    // Whether the current gesture belongs to the overlay tree rather than to
    // the view underneath.
    virtual bool capturesGesture();
    virtual void handleHitTest(const HitTestEventArg& event);
    virtual void handleTouch(const TouchEventArg& event);
    virtual void handleTapBehaviorRequest(TapBehaviorRequestArg& request);
    virtual void handleDragNotification(DragNotificationEventArg& event);
    virtual void handleFingerCountChanged(FingerCountChangedEventArg& event);
    virtual void handleManipulation(const ManipulationEventArg& event);
    // Only controls that answer true get Tapped touches; a tap on another
    // one clears its container's keyboard focus.
    virtual bool handlesTap();
    // Tells the root that the content under a resting pointer changed.
    virtual void notifyContentChanged();

    const zemMath::Rectangle<int>& getBounds() const { return mBounds; }
    // Nothing for equal bounds; otherwise invalidate, store, event, layout
    // request, invalidate.
    void setBounds(const zemMath::Rectangle<int>& bounds);
    void setPosition(zemMath::Point2<int> position);
    bool isAutoSize() const { return mAutoSize; }
    void setAutoSize(bool autoSize);
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    bool isVisible() const { return mVisible; }
    // Grows the dirty area by the area the control covers (without the
    // extra pixel) and fires redrawNeededEvent, hiding included.
    void setVisible(bool visible);
    float getOpacity() const { return mOpacity; }
    void setOpacity(float opacity);
    bool isTracking() const { return mTracking; }

    const std::shared_ptr<cOverlayControlTheme>& getCustomTheme() const { return mCustomTheme; }
    void setCustomTheme(std::shared_ptr<cOverlayControlTheme> theme);
    // Make an empty custom theme on first use.
    void setCustomColor(OverlayThemeColorId id, const zemMath::Color4<float>& color);
    void setCustomMetric(OverlayThemeMetricId id, int value);
    // Hides the control's scroll indicator through its own width metric
    // (20) set to 0, or lets the themes decide it again.
    void setShowsScrollIndicator(bool shows);
    // The nearest own theme up the parent chain that holds the id, else the
    // current theme (magenta or 0 for an id nobody holds).
    zemMath::Color4<float> getThemeColor(OverlayThemeColorId id);
    int getThemeMetric(OverlayThemeMetricId id);

    const std::shared_ptr<cOverlayControlAnimator>& getAnimator() const { return mAnimator; }
    void setAnimator(std::shared_ptr<cOverlayControlAnimator> animator);

    // Called only by containers: empty to detach.
    void setParent(const std::shared_ptr<cOverlayControlContainer>& parent);
    std::shared_ptr<cOverlayControlContainer> getParent() const { return mParent.lock(); }
    // In the ancestor's coordinates; an empty ancestor means the root's
    // parent, so the root's own position is included.
    zemMath::Rectangle<int> getBoundsInAncestor(const std::shared_ptr<cOverlayControlContainer>& ancestor);
    bool isShowing();
    // Whether the parent's focused child is this control.
    bool hasKeyboardFocus();
    void setFocusChangedHandler(FocusChangedHandler handler);
    bool isKeyboardTarget();
    bool getNeedsLayout() const { return mNeedsLayout; }
    void setNeedsLayout();

    const sOverlayDirtyArea& getDirtyArea() const { return mDirtyArea; }
    // Grows the area without the visibility test and without an event.
    void growDirtyArea(const sOverlayDirtyArea& area);
    void clearDirtyArea() { mDirtyArea.clear(); }

    // Draws the control at origin + its position: clip, a default dirty
    // area, the renderer's opacity (opacity times the control's) and origin,
    // draw, restore, pop. The dirty area is emptied whether drawn or not.
    void drawInto(cOverlayControlRenderer& renderer, bool draw, float opacity, zemMath::Point2<int> origin);

    // Shown while the pointer rests on the control; set by the application.
    zemCore::cString tooltip;
    // A MouseCursor id; subclasses change it directly.
    int mouseCursor = 1;

private:
    bool mCreatedContents = false;
    zemMath::Rectangle<int> mBounds;
    bool mAutoSize = true;
    bool mEnabled = true;
    bool mVisible = true;
    float mOpacity = 1.0f;
    std::shared_ptr<cOverlayControlTheme> mCustomTheme;
    bool mTracking = false;
    FocusChangedHandler mFocusChangedHandler;
    sOverlayDirtyArea mDirtyArea;
    bool mNeedsLayout = true;
    std::shared_ptr<cOverlayControlAnimator> mAnimator;
    std::weak_ptr<cOverlayControlContainer> mParent;
};

}  // namespace zemUI
