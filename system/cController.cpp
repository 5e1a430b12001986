#include "system/cController.h"

namespace zemUtilities {

void cController::setEnabled(bool enabled) {
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    enabledEvent.fire(mEnabled);
}

}  // namespace zemUtilities
