#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include "ui/overlay/cOverlayControl.h"

namespace zemUI {

cOverlayControlKeyboardTarget::~cOverlayControlKeyboardTarget() = default;

void cOverlayControlKeyboardTarget::focus() {
    if (auto* control = dynamic_cast<cOverlayControl*>(this)) control->setFocused(true);
}

zemCore::cString cOverlayControlKeyboardTarget::getKeyLayoutId() { return zemCore::cString(); }

int cOverlayControlKeyboardTarget::getLineMode() { return 0; }

bool cOverlayControlKeyboardTarget::wantsPreview() { return false; }

bool cOverlayControlKeyboardTarget::isLiveEdit() { return false; }

}  // namespace zemUI
