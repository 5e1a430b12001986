#include "platform/win32/detail/PopupMenuTracking.h"

#include "platform/win32/menus/cNativeMenu.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/cFocusOwnerHolder.h"
#include "ui/menus/cMenu.h"

#include "host/window/menus.h"
#include "host/window/messages.h"

namespace zemUI::detail {

void trackAndPerformMenu(cMenu& menu, const zemMath::Point2<int>& screen, host::HWND window,
                         const std::shared_ptr<cComponent>& component, const std::function<void()>& closed) {
    menu.ensurePeer();
    menu.setDisplayable(true);
    auto* native = dynamic_cast<cNativeMenu*>(menu.getPeer().get());
    const int command =
        native ? host::trackPopupMenu(native->getNativeMenu(), host::TPM_RETURNCMD | host::TPM_NONOTIFY, screen.x,
                                      screen.y, window)
               : 0;
    closed();
    if (!native) return;
    // Lets the loop run once more, as Windows asks after a tracked menu.
    if (window) host::postMessage(window, host::WM_NULL, 0, 0);
    if (command == 0 || !component) return;
    auto topLevel = component->getTopLevelContainer();
    auto* holder = dynamic_cast<cFocusOwnerHolder*>(topLevel.get());
    native->dispatchCommand(static_cast<host::UINT>(command), holder ? holder->getFocusOwner() : nullptr);
}

void trackContextMenu(cMenu& menu, const zemMath::Point2<int>& screen, host::HWND window,
                      const std::shared_ptr<cComponent>& component) {
    if (component) {
        component->setContextMenuShowing(true);
        // A listener may refuse the menu.
        if (!component->isContextMenuShowing()) return;
    }
    trackAndPerformMenu(menu, screen, window, component, [&] {
        if (component) component->setContextMenuShowing(false);
    });
}

}  // namespace zemUI::detail
