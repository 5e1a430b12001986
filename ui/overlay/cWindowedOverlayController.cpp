#include "ui/overlay/cWindowedOverlayController.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/input/cGestureEvent.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cMouseEvent.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlLayout.h"

namespace zemUI {

using zemMath::Rectangle;

cWindowedOverlayController::cWindowedOverlayController() {
    getRoot()->redrawNeededEvent.connect(this, &cWindowedOverlayController::onRootRedrawNeeded);
    keyboardFocusChangedEvent.connect(this, &cWindowedOverlayController::onKeyboardFocusChanged);
}

cWindowedOverlayController::~cWindowedOverlayController() {
    mComponentEvents.disconnectAll();
    keyboardFocusChangedEvent.disconnect(this, &cWindowedOverlayController::onKeyboardFocusChanged);
    getRoot()->redrawNeededEvent.disconnect(this, &cWindowedOverlayController::onRootRedrawNeeded);
}

void cWindowedOverlayController::setComponent(const std::shared_ptr<cComponent>& component) {
    mComponent = component;
    if (!component) return;
    const auto join = mComponentEvents.joining(component, this);
    if (component->getParent()) {
        const std::shared_ptr<cContainer> top = component->getTopLevelContainer();
        mComponentEvents.connect(top, top->contentBoundsChanged, this, &cWindowedOverlayController::relayout);
    } else {
        join(component->boundsChanged, &cWindowedOverlayController::relayout);
    }
    join(component->focusChanged, &cWindowedOverlayController::onComponentFocusChanged);
    // Appended: what the component's own listeners leave unconsumed reaches
    // the overlay controls.
    join(component->keyEvent, &cWindowedOverlayController::onComponentKeyEvent);
    if (const auto producer = std::dynamic_pointer_cast<cGestureEventProducer>(component))
        setGestureEventProducer(producer, true);
    setMouseEventProducer(component, true);
    join(component->effectiveVisibleChanged, &cWindowedOverlayController::onComponentVisibleChanged);
    getRoot()->setHostComponent(component);
    component->repaint();
}

cOverlayControlLayout& cWindowedOverlayController::addLayout(std::shared_ptr<cOverlayControl> control, int anchors) {
    mLayouts.push_back(std::make_unique<cOverlayControlLayout>(std::move(control), mArea, anchors));
    return *mLayouts.back();
}

void cWindowedOverlayController::relayout(const Rectangle<int>& area, const Rectangle<int>&) {
    mArea = area;
    setViewport(area);
    for (const auto& layout : mLayouts) layout->apply();
}

void cWindowedOverlayController::dismissContentIfOutside() {
    const std::shared_ptr<cOverlayControl> content = getContentControl();
    if (!content || !isContentAutoHide() || content == getRoot()->getTouchedChild()) return;
    content->setVisible(false);
    setContentControl(nullptr, false);
}

GestureEventAction cWindowedOverlayController::handleGestureEvent(const cGestureEvent& event) {
    if (event.kind() == GestureKind::Tap) dismissContentIfOutside();
    return cOverlayController::handleGestureEvent(event);
}

void cWindowedOverlayController::handleMouseEvent(const cMouseEvent& event) {
    switch (event.action()) {
    case MouseEventAction::Clicked:
    case MouseEventAction::DoubleClicked:
    case MouseEventAction::Dragged:
    case MouseEventAction::Pressed:
    case MouseEventAction::PressedAndHeld:
    case MouseEventAction::Released:
        dismissContentIfOutside();
        break;
    default:
        break;
    }
    cOverlayController::handleMouseEvent(event);
    switch (event.action()) {
    case MouseEventAction::Dragged:
    case MouseEventAction::Entered:
    case MouseEventAction::Exited:
    case MouseEventAction::Moved:
        if (const auto component = mComponent.lock()) component->setMouseCursor(getRoot()->getMouseCursor());
        break;
    default:
        break;
    }
}

void cWindowedOverlayController::setKeyboardFocus(const std::shared_ptr<cOverlayControl>& control) {
    cOverlayController::setKeyboardFocus(control);
    if (!control) return;
    if (const auto component = mComponent.lock()) component->requestFocus();
}

void cWindowedOverlayController::onRootRedrawNeeded(cOverlayControl&) {
    const auto component = mComponent.lock();
    if (!component) return;
    const sOverlayDirtyArea& dirty = getRoot()->getDirtyArea();
    if (dirty.isEmpty()) return;
    component->repaint(sRepaintBox{dirty.left, dirty.top, dirty.right, dirty.bottom});
}

void cWindowedOverlayController::onComponentFocusChanged(bool focused) {
    if (focused) return;
    if (const auto control = getRoot()->getFocusedControl(true)) control->setFocused(false);
}

void cWindowedOverlayController::onComponentKeyEvent(const cKeyEvent& event, KeyEventAction& action) {
    action = getRoot()->handleKeyEvent(event);
}

void cWindowedOverlayController::onComponentVisibleChanged(bool visible) {
    if (visible) getRoot()->invalidate();
}

void cWindowedOverlayController::onKeyboardFocusChanged(std::shared_ptr<cOverlayControl> control) {
    if (!control) return;
    if (const auto component = mComponent.lock()) component->requestFocus();
}

}  // namespace zemUI
