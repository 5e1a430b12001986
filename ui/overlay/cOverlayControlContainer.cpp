/*
 * Routes input, focus, layout, drawing and popup requests through a tree of controls. A hit test
 * picks the topmost visible child under the pointer and remembers it; touches, tap-behaviour
 * requests and manipulations then go to that child without looking at the point again, so a hit
 * test has to come first. Keys descend along the focused children, while a focus change starts at
 * one container and is carried up towards the root. Inserting and removing change the child list
 * first and then fire events, whose handlers here set the parent and the redraw listener. One
 * focus scope shared by all containers limits where focus may go.
 */
#include "ui/overlay/cOverlayControlContainer.h"

#include "ui/overlay/cOverlayControlRenderer.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstdint>

namespace zemUI {

using zemMath::Point2;
using zemMath::Rectangle;

namespace {

// The program-wide exclusive focus scope: while set, keyboard focus moves
// only inside it. Main thread.
std::shared_ptr<cOverlayControlContainer>& exclusiveFocusScope() {
    // Holds a strong reference, so the scope container stays alive until the scope is cleared or
    // replaced.
    static std::shared_ptr<cOverlayControlContainer> scope;
    return scope;
}

// The owner identifier of a container's listeners on its children.
std::uint64_t childListenerId(const cOverlayControlContainer* container) {
    // The address can be worked out again when the listener has to go, so no id needs storing.
    return reinterpret_cast<std::uintptr_t>(container);
}

// A copy of an input record moved into a child's coordinates.
template <typename Record>
Record translatedForChild(const Record& record, const cOverlayControl& child) {
    Record copy = record;
    // A child at (30, 10) sees an event at (35, 12) as (5, 2). The caller's record stays as it
    // was, so handleHitTest can translate the same event for two children.
    copy.location.x -= child.getBounds().x;
    copy.location.y -= child.getBounds().y;
    return copy;
}

// Tests for the mixin and not the container class, so table panes count as holders too.
bool holdsOtherControls(const std::shared_ptr<cOverlayControl>& control) {
    return dynamic_cast<cOverlayControlContainable*>(control.get()) != nullptr;
}

}  // namespace

cOverlayControlContainer::cOverlayControlContainer(const Rectangle<int>& bounds) : cOverlayControl(bounds) {
    childAddedEvent.connect(this, &cOverlayControlContainer::childAdded);
    childRemovedEvent.connect(this, &cOverlayControlContainer::childRemoved);
}

cOverlayControlContainer::~cOverlayControlContainer() {
    // The listener from childAdded captures this container as a raw pointer, and a child may
    // outlive it through another reference. Left in place, the listener would then run on a
    // destroyed container.
    for (const auto& child : mChildren) child->redrawNeededEvent.removeListener(childListenerId(this));
}

Rectangle<int> cOverlayControlContainer::convertBoundsToAncestor(
    const std::shared_ptr<cOverlayControl>& control, const std::shared_ptr<cOverlayControlContainer>& ancestor) {
    // Adds up positions on the way to the ancestor: a control at (5, 5) in a panel at (10, 20)
    // directly below the ancestor gives (15, 25). The size is not changed. An ancestor that is not
    // on the parent chain acts like an empty one, as the walk then ends at the root.
    const auto parent = control->getParent();
    const Rectangle<int>& bounds = control->getBounds();
    if (!parent || parent == ancestor) return bounds;
    const Rectangle<int> p = convertBoundsToAncestor(parent, ancestor);
    return {p.x + bounds.x, p.y + bounds.y, bounds.width, bounds.height};
}

void cOverlayControlContainer::presentPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                                            const std::shared_ptr<cOverlayControl>& popup,
                                            OverlayControlPopupBehavior behavior) {
    if (const auto parent = getParent()) parent->presentPopup(owner, popup, behavior);
}

void cOverlayControlContainer::requestDismissPopup(const std::shared_ptr<cOverlayControl>& popup) {
    if (const auto parent = getParent()) parent->requestDismissPopup(popup);
}

void cOverlayControlContainer::layoutChildren(cOverlayControlRenderer& renderer, bool force) {
    // A copy: a layout may add or remove children.
    const std::vector<std::shared_ptr<cOverlayControl>> children = mChildren;
    for (const auto& child : children) {
        if (force) {
            // Under force a child container goes straight into its own children, so its layout
            // override and its layoutChangedEvent are both passed over.
            if (auto container = std::dynamic_pointer_cast<cOverlayControlContainer>(child)) {
                container->layoutChildren(renderer, true);
                continue;
            }
        } else if (!child->getNeedsLayout()) {
            continue;
        }
        child->layout(renderer);
        child->layoutChangedEvent.fire();
    }
    // The base version is named on purpose: a virtual call would come back here through layout and
    // never end.
    cOverlayControl::layout(renderer);
}

bool cOverlayControlContainer::isHitTargetWhenEmpty() { return false; }

void cOverlayControlContainer::childAdded(std::shared_ptr<cOverlayControl> child, std::size_t) {
    // Passes the child's dirty area on into this container's, which is how a change deep in the
    // tree gets to the root.
    child->redrawNeededEvent.addListener(childListenerId(this), [this](cOverlayControl& grown) {
        const sOverlayDirtyArea& area = grown.getDirtyArea();
        invalidateRect(area.left, area.top, area.right, area.bottom, 0);
    });
    child->setParent(std::static_pointer_cast<cOverlayControlContainer>(shared_from_this()));
    // Whatever the child marked before the listener was attached sent no event here, so it is
    // taken over now.
    const sOverlayDirtyArea& pending = child->getDirtyArea();
    if (!pending.isEmpty()) invalidateRect(pending.left, pending.top, pending.right, pending.bottom, 0);
    didAddChild();
}

void cOverlayControlContainer::childRemoved(std::shared_ptr<cOverlayControl> child, std::size_t) {
    child->redrawNeededEvent.removeListener(childListenerId(this));
    child->setParent(nullptr);
    // The whole container is marked, since the place the child covered must be painted again.
    invalidate();
}

void cOverlayControlContainer::didAddChild() {}

// Subject to the checks in setFocusedChild, so the focus can stay where it is when the scope
// refuses.
void cOverlayControlContainer::clearKeyboardFocus() { setFocusedChild(nullptr); }

bool cOverlayControlContainer::containsControl(const std::shared_ptr<cOverlayControl>& control) {
    if (!control) return false;
    // The parent chain is tried first. The children are asked as well for a control whose chain
    // does not pass through here but which a child claims. A container does not find itself on its
    // own chain.
    for (auto ancestor = control->getParent(); ancestor; ancestor = ancestor->getParent())
        if (ancestor.get() == this) return true;
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [&](const std::shared_ptr<cOverlayControl>& child) { return child->containsControl(control); });
}

std::shared_ptr<cOverlayControlContainer> cOverlayControlContainer::getRootAncestor() {
    if (getParent()) return cOverlayControl::getRootAncestor();
    return std::static_pointer_cast<cOverlayControlContainer>(shared_from_this());
}

void cOverlayControlContainer::layout(cOverlayControlRenderer& renderer) { layoutChildren(renderer, false); }

void cOverlayControlContainer::draw(cOverlayControlRenderer& renderer) {
    const sOverlayDirtyArea& dirty = renderer.dirtyBounds;
    const std::vector<std::shared_ptr<cOverlayControl>> children = mChildren;
    for (const auto& child : children) {
        const Rectangle<int> r = child->getBoundsInAncestor(nullptr);
        // Touching edges count as meeting: a child from x 60 to 100 and a dirty area starting at
        // 100 compare 100 <= 100, so the child is drawn.
        const bool meetsDirtyBounds = std::max(dirty.left, r.x) <= std::min(dirty.right, r.x + r.width) &&
                                      std::max(dirty.top, r.y) <= std::min(dirty.bottom, r.y + r.height);
        // A child with a pending redraw goes on even when hidden or off the dirty bounds, because
        // drawChild also clears the dirty area of children it culls.
        if ((child->isVisible() && meetsDirtyBounds) || child->needsRedraw())
            drawChild(renderer, child, renderer.opacity, renderer.origin);
    }
}

int cOverlayControlContainer::getMouseCursor() {
    return mTouchedChild ? mTouchedChild->getMouseCursor() : mouseCursor;
}

void cOverlayControlContainer::showingChanged() { notifyShowing(); }

void cOverlayControlContainer::notifyShowing() {
    const std::vector<std::shared_ptr<cOverlayControl>> children = mChildren;
    for (const auto& child : children) child->notifyShowing();
}

void cOverlayControlContainer::focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) {
    // The inner focus goes with the container's own, or getFocusedControl would go on naming a
    // control in an unfocused branch.
    if (!focused && mFocusedChild) setFocusedChild(nullptr);
    cOverlayControl::focusChanged(focused, other);
}

KeyEventAction cOverlayControlContainer::handleKeyEvent(const cKeyEvent& event) {
    // Asks for one level only, so the key passes each container on the path and an override there
    // can act before the focused control does.
    const auto focused = getFocusedControl(false);
    return focused ? focused->handleKeyEvent(event) : KeyNotConsumed;
}

void cOverlayControlContainer::manipulationEnded() {}

bool cOverlayControlContainer::capturesGesture() { return mTouchedChild && mTouchedChild->capturesGesture(); }

void cOverlayControlContainer::handleHitTest(const HitTestEventArg& event) {
    // The old child hears of the point even when the pointer has left it, so a nested container
    // can let go of its own touched child. Its local coordinates may then be negative or beyond
    // its size. If the same child is found again, it has had the event already and the method
    // stops below.
    if (const auto touched = mTouchedChild) touched->handleHitTest(translatedForChild(event, *touched));
    const auto found = getControlAtPoint(event.location, true, false);
    if (found == mTouchedChild) return;
    if (const auto old = mTouchedChild) old->setTracking(false);
    mTouchedChild = found;
    if (found) {
        found->setTracking(true);
        found->handleHitTest(translatedForChild(event, *found));
    }
}

void cOverlayControlContainer::handleTouch(const TouchEventArg& event) {
    // The local pointer keeps the child alive if its handler removes it from this container.
    const auto touched = mTouchedChild;
    const bool tapped = event.action == TouchAction::Tapped;
    if (!touched) {
        if (tapped) clearKeyboardFocus();
        return;
    }
    if (!touched->isVisible()) return;
    // Holders are left out because their own handleTouch goes on to choose the control inside that
    // gets the focus.
    if (tapped && touched->acceptsFocus() && !holdsOtherControls(touched)) touched->setFocused(true);
    // A tap on a child that does not handle taps counts like a tap beside the children.
    if (tapped && !touched->handlesTap()) {
        clearKeyboardFocus();
        return;
    }
    if (touched->isEnabled()) touched->handleTouch(translatedForChild(event, *touched));
}

void cOverlayControlContainer::handleTapBehaviorRequest(TapBehaviorRequestArg& request) {
    const auto touched = mTouchedChild;
    if (!touched) return;
    // The child answers in a copy with translated coordinates, and only the answers go back, so
    // the caller's location is kept. For a disabled child the copied values are the request's own
    // and nothing changes.
    TapBehaviorRequestArg copy = translatedForChild(request, *touched);
    if (touched->isEnabled()) touched->handleTapBehaviorRequest(copy);
    request.tapBehavior = copy.tapBehavior;
    request.inset = copy.inset;
}

void cOverlayControlContainer::handleManipulation(const ManipulationEventArg& event) {
    const auto touched = mTouchedChild;
    if (!touched) return;
    if (touched->isEnabled()) touched->handleManipulation(translatedForChild(event, *touched));
    // Sent after the last event and to a disabled child as well, so one disabled in mid-gesture
    // still learns that it ended.
    if (event.phase == ScrollPhase::Ended) touched->manipulationEnded();
}

bool cOverlayControlContainer::handlesTap() {
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [](const std::shared_ptr<cOverlayControl>& child) { return child->handlesTap(); });
}

std::shared_ptr<cOverlayControl> cOverlayControlContainer::getFocusedControl(bool deep) {
    if (mFocusedChild && deep)
        if (auto* holder = dynamic_cast<cOverlayControlContainable*>(mFocusedChild.get()))
            return holder->getFocusedControl(true);
    return mFocusedChild;
}

std::shared_ptr<cOverlayControl> cOverlayControlContainer::getControlAtPoint(Point2<int> point, bool visibleOnly,
                                                                             bool deep) {
    // Goes backwards because the last child is drawn on top.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        const std::shared_ptr<cOverlayControl>& child = *it;
        const Rectangle<int>& b = child->getBounds();
        // The right and bottom edges are outside: a child at x 10 with width 20 takes 10 to 29, so
        // neighbours side by side never both match.
        const bool inside = point.x >= b.x && point.y >= b.y && point.x < b.x + b.width && point.y < b.y + b.height;
        if (!inside || (visibleOnly && !child->isVisible())) continue;
        // A holder with nothing under the point inside it is itself the answer.
        if (deep)
            if (auto* holder = dynamic_cast<cOverlayControlContainable*>(child.get()))
                if (auto below = holder->getControlAtPoint(Point2<int>(point.x - b.x, point.y - b.y), visibleOnly, true))
                    return below;
        return child;
    }
    return nullptr;
}

Rectangle<int> cOverlayControlContainer::getBoundsOfControl(const std::shared_ptr<cOverlayControl>& control) {
    if (control == shared_from_this()) return getBounds();
    const Rectangle<int> none(0, 0, 0, 0);
    for (const auto& child : mChildren) {
        Rectangle<int> found = none;
        if (child == control)
            found = child->getBounds();
        else if (auto* holder = dynamic_cast<cOverlayControlContainable*>(child.get()))
            found = holder->getBoundsOfControl(control);
        if (found == none) continue;
        // Each level adds its own position once. A child at (5, 5) in a container at (10, 20)
        // gives (15, 25), which is what the next holder up expects from its child.
        return {found.x + getBounds().x, found.y + getBounds().y, found.width, found.height};
    }
    return none;
}

void cOverlayControlContainer::insertControl(std::shared_ptr<cOverlayControl> child, std::size_t index) {
    if (!child) return;
    if (indexOfControl(child) < mChildren.size())
        throw zemCore::cExceptionBase(zemCore::cString("OverlayControl added to container twice"));
    // A control is in one container at a time: it leaves the old one first,
    // with that container's events.
    if (const auto previous = child->getParent())
        if (previous->indexOfControl(child) < previous->mChildren.size()) previous->removeControl(child);
    if (index < mChildren.size()) {
        mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), child);
    } else {
        mChildren.push_back(child);
        // The event reports the real position: index 7 with three children appends and is reported
        // as 3.
        index = mChildren.size() - 1;
    }
    childAddedEvent.fire(child, index);
}

void cOverlayControlContainer::removeControl(const std::shared_ptr<cOverlayControl>& child) {
    const std::size_t index = indexOfControl(child);
    if (!child || index >= mChildren.size()) return;
    // The argument may refer to the very element of mChildren that is erased next, so the pointer
    // is copied first.
    const std::shared_ptr<cOverlayControl> removed = child;
    mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(index));
    // A removed control must get no more keys or touches and must not be kept
    // alive here: its focus goes as a cleared focus goes, scope or not.
    if (mTouchedChild == removed) mTouchedChild.reset();
    if (mFocusedChild == removed) changeFocusedChild(nullptr);
    // Comes after the focus loss because childRemoved empties the parent, and a drop-down that
    // loses focus still needs its parent to dismiss its menu.
    childRemovedEvent.fire(removed, index);
}

std::size_t cOverlayControlContainer::indexOfControl(const std::shared_ptr<cOverlayControl>& child) const {
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    return static_cast<std::size_t>(found - mChildren.begin());
}

bool cOverlayControlContainer::isFocusChangeAllowed(const std::shared_ptr<cOverlayControl>& child) {
    const auto& scope = exclusiveFocusScope();
    if (!scope) return true;
    const auto self = shared_from_this();
    // Clearing is granted only to containers below the scope.
    if (!child) return scope->containsControl(self);
    // The last test allows the containers above the scope, without which the focus chain from the
    // scope up to the root could not form.
    return child == self || scope->containsControl(child) || child->containsControl(scope);
}

void cOverlayControlContainer::setFocusedChild(const std::shared_ptr<cOverlayControl>& child) {
    if (child != mFocusedChild) {
        if (!acceptsFocus() || !isFocusChangeAllowed(child)) return;
        changeFocusedChild(child);
        return;
    }
    // Nothing changes at this level, but a container further up may have its focus elsewhere, so
    // the request climbs. The root ends it by reporting the deep focused control.
    if (!acceptsFocus()) return;
    if (const auto parent = getParent())
        parent->setFocusedChild(shared_from_this());
    else
        focusedControlChangedEvent.fire(getFocusedControl(true));
}

void cOverlayControlContainer::changeFocusedChild(const std::shared_ptr<cOverlayControl>& child) {
    const std::shared_ptr<cOverlayControl> old = mFocusedChild;
    // The old child is told while mFocusedChild still names it, and the local pointer keeps it
    // alive until the end. The event comes last, when this container's own focus state has been
    // updated too.
    if (old) old->focusChanged(false, child);
    mFocusedChild = child;
    if (mFocusedChild) mFocusedChild->focusChanged(true, nullptr);
    setFocused(mFocusedChild != nullptr);
    focusedControlChangedEvent.fire(getFocusedControl(true));
}

void cOverlayControlContainer::setExclusiveFocusScope() {
    auto& scope = exclusiveFocusScope();
    if (scope.get() == this) return;
    scope.reset();
    // Sets only the limit: a focus that is already outside stays until something changes it.
    scope = std::static_pointer_cast<cOverlayControlContainer>(shared_from_this());
}

void cOverlayControlContainer::clearExclusiveFocusScope() { exclusiveFocusScope().reset(); }

std::shared_ptr<cOverlayControlContainer> cOverlayControlContainer::getExclusiveFocusScope() {
    return exclusiveFocusScope();
}

void cOverlayControlContainer::presentPopupFromHere(const std::shared_ptr<cOverlayControl>& popup,
                                                    OverlayControlPopupBehavior behavior) {
    presentPopup(std::static_pointer_cast<cOverlayControlContainer>(shared_from_this()), popup, behavior);
}

// The container must be marked too, because layoutChildren skips a child whose flag is off and
// would not get down to the one that asked.
void cOverlayControlContainer::childNeedsLayout(const std::shared_ptr<cOverlayControl>&) { setNeedsLayout(); }

std::shared_ptr<cOverlayControl> cOverlayControlContainer::getTouchedControl() {
    if (mTouchedChild) {
        // A touched container's answer is final, even when it is none.
        if (auto container = std::dynamic_pointer_cast<cOverlayControlContainer>(mTouchedChild))
            return container->getTouchedControl();
        return mTouchedChild;
    }
    return isHitTargetWhenEmpty() ? shared_from_this() : nullptr;
}

void cOverlayControlContainer::setTouchedChild(std::shared_ptr<cOverlayControl> child) {
    mTouchedChild = std::move(child);
}

void cOverlayControlContainer::drawChild(cOverlayControlRenderer& renderer,
                                         const std::shared_ptr<cOverlayControl>& child, float opacity,
                                         Point2<int> origin) {
    const Rectangle<int>& c = child->getBounds();
    const Rectangle<int>& own = getBounds();
    // Only a gap culls: with a container width of 100, a child at x 100 is still drawn and one at
    // 101 is not.
    const bool outside = c.x + c.width < 0 || c.y + c.height < 0 || c.x > own.width || c.y > own.height;
    if (getParent() && outside) {
        // The skipped child's area is cleared as if drawn, so it does not stay pending.
        child->clearDirtyArea();
        return;
    }
    // Opacities multiply down the tree: 0.8 handed in and 0.5 here give the child 0.4.
    child->drawInto(renderer, isVisible(), opacity * getOpacity(), origin);
}

}  // namespace zemUI
