#pragma once

#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <memory>

namespace zemUI {

class cOverlayControl;

// What the tree asks of any control that holds others (containers, and
// table panes, which hold their row items without being containers): the
// focused control, the control under a point and where a descendant lies.
// Mixed in beside cOverlayControl; main thread.
class cOverlayControlContainable {
public:
    // The deep focused control, after the focus inside the holder changed.
    zemCore::EventBase<std::shared_ptr<cOverlayControl>> focusedControlChangedEvent;

    virtual ~cOverlayControlContainable();

    // With deep, through held holders down to the control that has it (which
    // may be none).
    virtual std::shared_ptr<cOverlayControl> getFocusedControl(bool deep) = 0;
    // The point is in the holder's coordinates; the topmost match wins.
    virtual std::shared_ptr<cOverlayControl> getControlAtPoint(zemMath::Point2<int> point, bool visibleOnly,
                                                               bool deep) = 0;
    // In the coordinates of the holder's parent; (0, 0, 0, 0) when the
    // control is not held below it.
    virtual zemMath::Rectangle<int> getBoundsOfControl(const std::shared_ptr<cOverlayControl>& control) = 0;
};

}  // namespace zemUI
