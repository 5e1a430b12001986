#include "ui/views/cGraphicsView.h"

namespace zemUI {

cGraphicsView::cGraphicsView() : cComponent(false) {
    displayableWillChange.connect(this, &cGraphicsView::repaintWhenShown);
    mouseEvent.connect(this, &cGraphicsView::recogniseMouse);
    mouseInsideChanged.connect(this, &cGraphicsView::deactivateWhenLeft);
    mouseWheelEvent.connect(this, &cGraphicsView::recogniseWheel);
    gestureEvent.connect(this, &cGraphicsView::recogniseGesture);
    tapBehaviorRequest.connect(this, &cGraphicsView::answerTapBehavior);
}

cGraphicsView::~cGraphicsView() {
    // The component part outlives this one and still fires (displayable
    // false) as it goes: nothing may reach this part by then.
    displayableWillChange.disconnect(this, &cGraphicsView::repaintWhenShown);
    mouseEvent.disconnect(this, &cGraphicsView::recogniseMouse);
    mouseInsideChanged.disconnect(this, &cGraphicsView::deactivateWhenLeft);
    mouseWheelEvent.disconnect(this, &cGraphicsView::recogniseWheel);
    gestureEvent.disconnect(this, &cGraphicsView::recogniseGesture);
    tapBehaviorRequest.disconnect(this, &cGraphicsView::answerTapBehavior);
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
