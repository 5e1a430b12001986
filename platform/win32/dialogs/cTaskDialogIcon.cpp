/*
 * Holds which icon a task dialog shows and creates the peer that draws it, which needs the icon to
 * be shared already.
 */
#include "platform/win32/dialogs/cTaskDialogIcon.h"

#include "platform/win32/dialogs/cNativeTaskDialogIcon.h"

namespace zemUI {

cTaskDialogIcon::cTaskDialogIcon(TaskDialogIcon icon) : cComponent(false), mIcon(icon) {}

cTaskDialogIcon::~cTaskDialogIcon() = default;

std::shared_ptr<cNativeComponent> cTaskDialogIcon::createPeer() {
    return std::make_shared<cNativeTaskDialogIcon>(std::static_pointer_cast<cTaskDialogIcon>(shared_from_this()));
}

}  // namespace zemUI
