#pragma once

#include "core/math/Point2.h"

#include "host/window/handles.h"

#include <functional>
#include <memory>

namespace zemUI {
class cComponent;
class cMenu;
}  // namespace zemUI

namespace zemUI::detail {

// Makes the menu's native menu, tracks it at the screen point (pixels) over
// the window for the display's answer, lets the loop run once more, calls
// closed, then performs the chosen command with the focus owner of the
// component's top-level (none when the component is gone). A menu without
// a native menu is not shown; closed is called all the same.
void trackAndPerformMenu(cMenu& menu, const zemMath::Point2<int>& screen, host::HWND window,
                         const std::shared_ptr<cComponent>& component, const std::function<void()>& closed);

// trackAndPerformMenu for a component's context menu: sets the component's
// context-menu flag from before the menu is made until the tracking ends;
// a listener that refuses the flag keeps the menu from showing.
void trackContextMenu(cMenu& menu, const zemMath::Point2<int>& screen, host::HWND window,
                      const std::shared_ptr<cComponent>& component);

}  // namespace zemUI::detail
