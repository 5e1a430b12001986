/*
 * Feeds the component's mouse, wheel and gesture events into the view's own manipulation
 * recogniser, and ties repainting to the displayable state. The constructor joins private handlers
 * to the inherited events through mOwnEvents, and the destructor cuts them before the component
 * part goes. An animated view enters the shared animator when it becomes displayable.
 */
#include "ui/views/cGraphicsView.h"

#include "ui/views/cGraphicsViewAnimator.h"

namespace zemUI {

cGraphicsView::cGraphicsView() : cComponent(false) {
    const auto join = mOwnEvents.joining(this);
    join(displayableWillChange, &cGraphicsView::repaintWhenShown);
    join(displayableChanged, &cGraphicsView::joinAnimatorWhenShown);
    join(mouseEvent, &cGraphicsView::recogniseMouse);
    join(mouseInsideChanged, &cGraphicsView::deactivateWhenLeft);
    join(mouseWheelEvent, &cGraphicsView::recogniseWheel);
    join(gestureEvent, &cGraphicsView::recogniseGesture);
    join(tapBehaviorRequest, &cGraphicsView::answerTapBehavior);
}

cGraphicsView::~cGraphicsView() {
    // The component part outlives this one and still fires (displayable
    // false) as it goes: nothing may reach this part by then.
    mOwnEvents.disconnectAll();
    // Weak references to an object held by std::shared_ptr have already expired when its
    // destructor runs, so a sweep for expired views can include this one.
    cGraphicsViewAnimator::instance().removeExpiredViews();
}

void cGraphicsView::disableEvents() {
    setGestureEnabled(false);
    cComponent::disableEvents();
}

void cGraphicsView::enableEvents() {
    setGestureEnabled(true);
    cComponent::enableEvents();
}

void cGraphicsView::repaintWhenShown(bool& displayable) {
    if (displayable) repaint();
}

void cGraphicsView::joinAnimatorWhenShown(bool displayable) {
    // The flag is read only at this moment, so setting it on a view that is already displayable
    // takes effect when the view is next shown.
    if (!displayable || !mAnimated) return;
    cGraphicsViewAnimator::instance().addView(std::dynamic_pointer_cast<cGraphicsView>(shared_from_this()));
    repaint();
}

void cGraphicsView::recogniseMouse(const cMouseEvent& event) { cManipulationEventProducer::handleMouseEvent(event); }

void cGraphicsView::deactivateWhenLeft(bool inside) {
    if (!inside && isActive()) setActive(false);
}

void cGraphicsView::recogniseWheel(const cMouseEvent& event) {
    cManipulationEventProducer::handleMouseEvent(event);
}

void cGraphicsView::recogniseGesture(const cGestureEvent& event, GestureEventAction&) {
    cManipulationEventProducer::handleGestureEvent(event);
}

void cGraphicsView::answerTapBehavior(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset) {
    cManipulationEventProducer::handleTapBehaviorRequest(event, behavior, inset);
}

}  // namespace zemUI
