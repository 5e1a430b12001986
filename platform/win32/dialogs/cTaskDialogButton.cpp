/*
 * Turns a button's click into an event carrying its id, so that one handler can serve a whole row
 * of buttons.
 */
#include "platform/win32/dialogs/cTaskDialogButton.h"

#include "platform/win32/dialogs/cNativeTaskDialogButton.h"

namespace zemUI {

cTaskDialogButton::cTaskDialogButton(const cString& text, int buttonId, bool shield)
    : cButton(text), mButtonId(buttonId), mShield(shield) {
    actionPerformed.connect(this, &cTaskDialogButton::onActionPerformed);
}

cTaskDialogButton::~cTaskDialogButton() {
    actionPerformed.disconnect(this, &cTaskDialogButton::onActionPerformed);
}

std::shared_ptr<cNativeComponent> cTaskDialogButton::createPeer() {
    // Needs a std::shared_ptr that already owns the button, so it can't run during construction.
    return std::make_shared<cNativeTaskDialogButton>(std::static_pointer_cast<cTaskDialogButton>(shared_from_this()));
}

void cTaskDialogButton::setShield(bool shield) {
    if (shield == mShield) return;
    mShield = shield;
    // Repaints only; whoever sets the shield lays out the wider button.
    repaint();
}

void cTaskDialogButton::onActionPerformed() {
    pressed.fire(mButtonId);
}

}  // namespace zemUI
