#pragma once

#include "ui/overlay/cOverlayController.h"

#include "core/cConnectionSet.h"
#include "core/math/Rectangle.h"

#include <memory>
#include <vector>

namespace zemUI {

class cComponent;
class cKeyEvent;
class cOverlayControlLayout;

// The overlay controller of one component, normally the overlay-control
// view: it takes the component's mouse, keys and gestures, lays the tree
// and its anchored controls out whenever the component (or, inside a
// window, the window's content area) changes size, asks the component for
// the native keyboard focus when a control takes it, lets the component's
// cursor follow the control under the pointer and hides a dismissable
// content control on a click or tap outside it.
//
// Bound once with setComponent; it leaves the component's events when
// destroyed. Main thread only.
class cWindowedOverlayController : public cOverlayController {
public:
    cWindowedOverlayController();
    ~cWindowedOverlayController() override;

    void setComponent(const std::shared_ptr<cComponent>& component);
    std::shared_ptr<cComponent> getComponent() const { return mComponent.lock(); }

    // Anchors the control in the area the controller lays out; the layout
    // is applied after every relayout and kept as long as the controller.
    cOverlayControlLayout& addLayout(std::shared_ptr<cOverlayControl> control, int anchors);

    GestureEventAction handleGestureEvent(const cGestureEvent& event) override;
    void handleMouseEvent(const cMouseEvent& event) override;
    void setKeyboardFocus(const std::shared_ptr<cOverlayControl>& control) override;

private:
    void dismissContentIfOutside();
    void relayout(const zemMath::Rectangle<int>& area, const zemMath::Rectangle<int>& oldArea);
    void onRootRedrawNeeded(cOverlayControl& control);
    void onComponentFocusChanged(bool focused);
    void onComponentKeyEvent(const cKeyEvent& event, KeyEventAction& action);
    void onComponentVisibleChanged(bool visible);
    void onKeyboardFocusChanged(std::shared_ptr<cOverlayControl> control);

    std::weak_ptr<cComponent> mComponent;
    zemMath::Rectangle<int> mArea;
    std::vector<std::unique_ptr<cOverlayControlLayout>> mLayouts;
    zemCore::cConnectionSet mComponentEvents;
};

}  // namespace zemUI
