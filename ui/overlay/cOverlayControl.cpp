/*
 * Holds one node's bounds, flags, theme and dirty area, and turns changes to them into events,
 * redraw requests and layout requests. Setters such as setBounds and setVisible return early on an
 * equal value and otherwise store before they fire, so listeners read the new state. Invalidation
 * runs from invalidate through invalidateRect to redrawNeededEvent; drawInto later paints and
 * empties the dirty area, which lets the next invalidation fire again. Focus, drags, theme values
 * and root coordinates are resolved by climbing the weak parent link until a node without a parent
 * ends the climb.
 */
#include "ui/overlay/cOverlayControl.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "ui/cComponent.h"

#include <cstdint>
#include <cstdlib>

namespace zemUI {

using zemMath::Rectangle;

namespace {

// Whether growing the area from before to after matters at the tolerance.
bool dirtyGrowthMatters(const sOverlayDirtyArea& before, const sOverlayDirtyArea& after, int tolerance) {
    // Tested before the empty case, so a negative tolerance stays silent even for the first
    // growth.
    if (tolerance < 0) return false;
    if (before.isEmpty()) return true;
    auto moved = [tolerance](int from, int to) {
        // The comparison is strict: at tolerance 3 an edge going from 10 to 7 does not count, one
        // going to 6 does. Subtracting as long long keeps far apart int edges from overflowing.
        return std::llabs(static_cast<long long>(to) - static_cast<long long>(from)) > tolerance;
    };
    return moved(before.left, after.left) || moved(before.top, after.top) || moved(before.right, after.right) ||
           moved(before.bottom, after.bottom);
}

}  // namespace

// The pointer to the virtual boundsChanged dispatches to a subclass's override, so subclasses
// react to new bounds by overriding it, without connecting again.
cOverlayControl::cOverlayControl(const Rectangle<int>& bounds) : mBounds(bounds) {
    boundsChangedEvent.connect(this, &cOverlayControl::boundsChanged);
}

cOverlayControl::~cOverlayControl() = default;

void cOverlayControl::setTracking(bool tracking) {
    if (tracking == mTracking) return;
    mTracking = tracking;
    trackingChangedEvent.fire(tracking);
}

bool cOverlayControl::containsControl(const std::shared_ptr<cOverlayControl>&) { return false; }

// A parent that returns empty has no parent itself and is therefore the root, which is why the
// recursion falls back to it.
std::shared_ptr<cOverlayControlContainer> cOverlayControl::getRootAncestor() {
    const auto parent = mParent.lock();
    if (!parent) return nullptr;
    auto root = parent->getRootAncestor();
    return root ? root : parent;
}

std::shared_ptr<cOverlayControlDock> cOverlayControl::getDock() {
    const auto parent = mParent.lock();
    if (!parent) return nullptr;
    if (auto dock = std::dynamic_pointer_cast<cOverlayControlDock>(parent)) return dock;
    return parent->getDock();
}

bool cOverlayControl::acceptsFocus() { return true; }

void cOverlayControl::setFocused(bool focus) {
    const auto parent = mParent.lock();
    if (!parent) {
        focusChanged(focus && mEnabled, nullptr);
        return;
    }
    if (focus) {
        if (mEnabled) parent->setFocusedChild(shared_from_this());
    } else if (parent->getFocusedControl(true) == shared_from_this()) {
        parent->setFocusedChild(nullptr);
    }
}

bool cOverlayControl::beginDrag(std::shared_ptr<cOverlayControl> dragged, zemMath::Point2<int> point) {
    const auto parent = mParent.lock();
    if (!parent) return false;
    // For a control at (10, 20) the point (3, 4) becomes (13, 24) in the parent, and further
    // ancestors add their own offsets in the same way.
    return parent->beginDrag(std::move(dragged), zemMath::Point2<int>(point.x + mBounds.x, point.y + mBounds.y));
}

std::shared_ptr<cComponent> cOverlayControl::getHostComponent() {
    const auto parent = mParent.lock();
    return parent ? parent->getHostComponent() : nullptr;
}

void cOverlayControl::layout(cOverlayControlRenderer&) { mNeedsLayout = false; }

void cOverlayControl::invalidateRect(int left, int top, int right, int bottom, int tolerance) {
    if (!mVisible) return;
    const sOverlayDirtyArea before = mDirtyArea;
    // The area grows even when the event is held back by the tolerance, and the next call measures
    // its growth from this larger area.
    mDirtyArea.include({left, top, right, bottom});
    if (dirtyGrowthMatters(before, mDirtyArea, tolerance)) redrawNeededEvent.fire(*this);
}

void cOverlayControl::invalidate() {
    if (!mVisible) return;
    const Rectangle<int> r = getBoundsInAncestor(nullptr);
    // Edges are inclusive: bounds (10, 10) sized 20 x 5 cover 10..29 and 10..14, so the call
    // passes 9, 9, 30, 15, one pixel more on every side.
    invalidateRect(r.x - 1, r.y - 1, r.x + r.width, r.y + r.height, 0);
}

void cOverlayControl::draw(cOverlayControlRenderer&) {}

bool cOverlayControl::fadesWhenInactive() { return true; }

void cOverlayControl::createContents() {}

bool cOverlayControl::needsRedraw() { return !mDirtyArea.isEmpty(); }

void cOverlayControl::clipToBounds(cOverlayControlRenderer& renderer, const Rectangle<int>& drawn) {
    renderer.pushClip(drawn, 0.0f, true);
}

int cOverlayControl::getMouseCursor() { return mouseCursor; }

void cOverlayControl::enabledChanged() { invalidate(); }

void cOverlayControl::showingChanged() { invalidate(); }

// Looks at the visible flags of the control and its direct parents only. Moving between two
// visible parents calls nothing; attaching to or detaching from a visible one calls
// showingChanged.
void cOverlayControl::parentChanged(const std::shared_ptr<cOverlayControlContainer>& newParent,
                                    const std::shared_ptr<cOverlayControlContainer>& oldParent) {
    const bool shownBefore = mVisible && oldParent && oldParent->isVisible();
    const bool shownNow = mVisible && newParent && newParent->isVisible();
    if (shownBefore != shownNow) showingChanged();
}

void cOverlayControl::notifyShowing() {
    // Without listeners the walk up the tree in isShowing is skipped.
    if (showingChangedEvent.hasListeners()) showingChangedEvent.fire(isShowing());
}

void cOverlayControl::focusChanged(bool focused, const std::shared_ptr<cOverlayControl>&) {
    if (mFocusChangedHandler) mFocusChangedHandler(shared_from_this(), focused);
    invalidate();
}

void cOverlayControl::boundsChanged(const Rectangle<int>&, const Rectangle<int>&) { invalidate(); }

KeyEventAction cOverlayControl::handleKeyEvent(const cKeyEvent&) { return KeyNotConsumed; }

void cOverlayControl::manipulationEnded() {}

bool cOverlayControl::capturesGesture() { return false; }

void cOverlayControl::handleHitTest(const HitTestEventArg&) {}

void cOverlayControl::handleTouch(const TouchEventArg&) {}

void cOverlayControl::handleTapBehaviorRequest(TapBehaviorRequestArg&) {}

void cOverlayControl::handleDragNotification(DragNotificationEventArg&) {}

void cOverlayControl::handleFingerCountChanged(FingerCountChangedEventArg&) {}

void cOverlayControl::handleManipulation(const ManipulationEventArg&) {}

bool cOverlayControl::handlesTap() { return false; }

// Goes straight to the root instead of from parent to parent. At the root getRootAncestor is
// empty, so this version stops there.
void cOverlayControl::notifyContentChanged() {
    const auto self = shared_from_this();
    const auto root = getRootAncestor();
    if (root && root != self) root->notifyContentChanged();
}

void cOverlayControl::setBounds(const Rectangle<int>& bounds) {
    if (bounds == mBounds) return;
    // Invalidating before the change puts the old position into the dirty area, and the calls
    // after it add the new one. Without this one, a moved control would leave its old picture
    // behind.
    invalidate();
    const Rectangle<int> old = mBounds;
    mBounds = bounds;
    boundsChangedEvent.fire(mBounds, old);
    setNeedsLayout();
    invalidate();
}

void cOverlayControl::setPosition(zemMath::Point2<int> position) {
    setBounds(Rectangle<int>(position.x, position.y, mBounds.width, mBounds.height));
}

void cOverlayControl::setAutoSize(bool autoSize) {
    if (autoSize == mAutoSize) return;
    mAutoSize = autoSize;
    autoSizeChangedEvent.fire(autoSize);
}

void cOverlayControl::setEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    enabledChangedEvent.fire(enabled);
    setNeedsLayout();
    invalidate();
    enabledChanged();
}

// The focus is given up after the flag is stored and the event fired, so visibility listeners
// still find the control focused. This happens on any change of visibility, not only on hiding.
void cOverlayControl::setVisible(bool visible) {
    if (visible == mVisible) return;
    mVisible = visible;
    visibleChangedEvent.fire(visible);
    if (hasKeyboardFocus()) setFocused(false);
    setNeedsLayout();
    // Directly, past the visibility test: hiding repaints what it uncovers.
    const Rectangle<int> r = getBoundsInAncestor(nullptr);
    growDirtyArea({r.x, r.y, r.x + r.width - 1, r.y + r.height - 1});
    redrawNeededEvent.fire(*this);
    showingChanged();
}

void cOverlayControl::setOpacity(float opacity) {
    if (opacity == mOpacity) return;
    mOpacity = opacity;
    opacityChangedEvent.fire(opacity);
    invalidate();
}

void cOverlayControl::setCustomTheme(std::shared_ptr<cOverlayControlTheme> theme) {
    mCustomTheme = std::move(theme);
    invalidate();
}

// Writes into the theme object itself, not a copy, so a theme handed to several controls changes
// for them all while only this control is invalidated.
void cOverlayControl::setCustomColor(OverlayThemeColorId id, const zemMath::Color4<float>& color) {
    if (!mCustomTheme) setCustomTheme(std::make_shared<cOverlayControlCustomTheme>());
    mCustomTheme->setColor(id, color);
    invalidate();
}

void cOverlayControl::setCustomMetric(OverlayThemeMetricId id, int value) {
    if (!mCustomTheme) setCustomTheme(std::make_shared<cOverlayControlCustomTheme>());
    mCustomTheme->setMetric(id, value);
    invalidate();
}

void cOverlayControl::setShowsScrollIndicator(bool shows) {
    // A stored 0 counts as held, so getThemeMetric stops here and never asks the parents. Removing
    // the entry reopens the climb and leaves the other custom values alone.
    if (!shows)
        setCustomMetric(20, 0);
    else if (mCustomTheme)
        mCustomTheme->removeMetric(20);
    invalidate();
}

// The order is own theme, then the parents' own themes, then the current theme, which only a
// control without a parent consults.
zemMath::Color4<float> cOverlayControl::getThemeColor(OverlayThemeColorId id) {
    if (mCustomTheme && mCustomTheme->hasColor(id)) return mCustomTheme->getColor(id);
    if (const auto parent = mParent.lock()) return parent->getThemeColor(id);
    return getCurrentThemeColor(id);
}

int cOverlayControl::getThemeMetric(OverlayThemeMetricId id) {
    if (mCustomTheme && mCustomTheme->hasMetric(id)) return mCustomTheme->getMetric(id);
    if (const auto parent = mParent.lock()) return parent->getThemeMetric(id);
    return getCurrentThemeMetric(id);
}

void cOverlayControl::setAnimator(std::shared_ptr<cOverlayControlAnimator> animator) {
    mAnimator = std::move(animator);
}

// The link is stored first so that createContents can already reach the parent, and the flag is
// set before the call so that a nested setParent does not build the contents twice.
void cOverlayControl::setParent(const std::shared_ptr<cOverlayControlContainer>& parent) {
    const auto old = mParent.lock();
    mParent = parent;
    if (parent) {
        if (!mCreatedContents) {
            mCreatedContents = true;
            createContents();
        }
        // A layout request made while there was no parent reached nobody, so it is passed on now.
        // Controls start with the flag set, so a new one reports here too.
        if (mNeedsLayout) parent->childNeedsLayout(shared_from_this());
    }
    parentChanged(parent, old);
}

Rectangle<int> cOverlayControl::getBoundsInAncestor(const std::shared_ptr<cOverlayControlContainer>& ancestor) {
    const auto parent = mParent.lock();
    return parent ? parent->convertBoundsToAncestor(shared_from_this(), ancestor) : mBounds;
}

bool cOverlayControl::isShowing() {
    if (!mVisible) return false;
    const auto parent = mParent.lock();
    return parent ? parent->isShowing() : true;
}

bool cOverlayControl::hasKeyboardFocus() {
    const auto parent = mParent.lock();
    return parent && parent->getFocusedControl(false) == shared_from_this();
}

void cOverlayControl::setFocusChangedHandler(FocusChangedHandler handler) {
    mFocusChangedHandler = std::move(handler);
}

bool cOverlayControl::isKeyboardTarget() {
    return dynamic_cast<cOverlayControlKeyboardTarget*>(shared_from_this().get()) != nullptr;
}

// Tells the parent even when the flag was already set.
void cOverlayControl::setNeedsLayout() {
    mNeedsLayout = true;
    if (const auto parent = mParent.lock()) parent->childNeedsLayout(shared_from_this());
}

void cOverlayControl::growDirtyArea(const sOverlayDirtyArea& area) { mDirtyArea.include(area); }

void cOverlayControl::drawInto(cOverlayControlRenderer& renderer, bool draw, float opacity,
                               zemMath::Point2<int> origin) {
    if (draw && mVisible) {
        const Rectangle<int> drawn(mBounds.x + origin.x, mBounds.y + origin.y, mBounds.width, mBounds.height);
        clipToBounds(renderer, drawn);
        // Gives draw a non-empty dirty area even when nothing was invalidated: the whole drawn
        // rectangle with inclusive edges, for example 10..29 across for x 10 and width 20.
        if (mDirtyArea.isEmpty())
            mDirtyArea = {drawn.x, drawn.y, drawn.x + drawn.width - 1, drawn.y + drawn.height - 1};
        const float savedOpacity = renderer.opacity;
        const zemMath::Color4<float> savedColor = renderer.color;
        const zemMath::Point2<int> savedOrigin = renderer.origin;
        // Opacities multiply down the tree: 0.5 passed in and 0.8 of its own draw at 0.4. Opacity,
        // colour and origin are put back afterwards so that this control's values don't leak into
        // whatever is drawn next.
        renderer.opacity = opacity * mOpacity;
        renderer.origin = {drawn.x, drawn.y};
        this->draw(renderer);
        renderer.opacity = savedOpacity;
        renderer.color = savedColor;
        renderer.origin = savedOrigin;
        renderer.popClip();
    }
    // Outside the test, so hidden controls are emptied too. An area left over would make a later
    // invalidation inside it look like no growth, and no redraw would be requested.
    mDirtyArea.clear();
}

}  // namespace zemUI
