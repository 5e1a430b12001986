#pragma once

#include "core/EventBase.h"
#include "host/window/handles.h"

#include <memory>

namespace zemUI {

class cComponent;
class cMenu;
class cToolbarButtonSegment;

// What a toolbar item asks of its native item: the handle and component of
// the control it built, and a popup menu under it. The native item sets the
// item's size from its component. Held by its item; main thread only.
class cNativeToolbarItem {
public:
    virtual ~cNativeToolbarItem() = default;
    // Null without a native window.
    [[nodiscard]] virtual host::HWND getNativeHandle() const = 0;
    // The component the native item built; empty for items that make none.
    [[nodiscard]] virtual std::shared_ptr<cComponent> getComponent() const = 0;
    // At the horizontal centre of the bottom edge of the item's component.
    virtual void showPopupMenu(std::shared_ptr<cMenu> menu) = 0;
};

// The native item of a segmented button reports the user's toggles of a
// segment: first the proposed value, which a listener may turn back, then the
// value the control took. The item part is a virtual base, so that a window
// system's item can share its own item base.
class cNativeToolbarSegmentedButton : public virtual cNativeToolbarItem {
public:
    zemCore::EventBase<std::shared_ptr<cToolbarButtonSegment>, bool&> segmentWillToggle;
    zemCore::EventBase<std::shared_ptr<cToolbarButtonSegment>, bool> segmentToggled;
};

}  // namespace zemUI
