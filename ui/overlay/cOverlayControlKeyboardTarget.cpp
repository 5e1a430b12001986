#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include "ui/overlay/cOverlayControl.h"

namespace zemUI {

cOverlayControlKeyboardTarget::~cOverlayControlKeyboardTarget() = default;

void cOverlayControlKeyboardTarget::focus() {
    if (auto* control = dynamic_cast<cOverlayControl*>(this)) control->setFocused(true);
}

}  // namespace zemUI
