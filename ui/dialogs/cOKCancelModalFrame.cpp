#include "ui/dialogs/cOKCancelModalFrame.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/input/cKeyEvent.h"
#include "ui/widgets/cButton.h"

namespace zemUI {

cOKCancelModalFrame::cOKCancelModalFrame(const cString& title, std::shared_ptr<cWindow> owner)
    : cOKCancelModalFrame(title, std::move(owner), true, true) {}

cOKCancelModalFrame::cOKCancelModalFrame(const cString& title, std::shared_ptr<cWindow> owner, bool showCancel,
                                         bool showOK)
    : cModalFrame(title, std::move(owner)), mPanel(std::make_shared<cOKCancelPanel>(showCancel, showOK)) {
    connectPanel();
}

cOKCancelModalFrame::cOKCancelModalFrame(const cString& title, bool showCancel, bool showOK)
    : cOKCancelModalFrame(title, nullptr, showCancel, showOK) {}

cOKCancelModalFrame::cOKCancelModalFrame(const cString& title, std::shared_ptr<cNativeHandleAccessor> parent)
    : cModalFrame(title, std::move(parent)), mPanel(std::make_shared<cOKCancelPanel>(true, true)) {
    connectPanel();
}

void cOKCancelModalFrame::connectPanel() {
    const auto join = mOwnEvents.joining(this);
    join(mPanel->okPressed, &cOKCancelModalFrame::onOKPressed);
    join(mPanel->cancelPressed, &cOKCancelModalFrame::onCancelPressed);
    join(closeRequestedChanged, &cOKCancelModalFrame::onCloseRequestedChanged);
    join(displayableWillChange, &cOKCancelModalFrame::onDisplayableWillChange);
}

cOKCancelModalFrame::~cOKCancelModalFrame() {
    mOwnEvents.disconnectAll();
}

void cOKCancelModalFrame::onDisplayableChanged(bool displayable) {
    cModalFrame::onDisplayableChanged(displayable);
    if (displayable) focusDefaultButton();
}

void cOKCancelModalFrame::accept() {
    mClosingByButton = true;
    cModalFrame::accept();
}

void cOKCancelModalFrame::cancel() {
    mClosingByButton = true;
    cModalFrame::cancel();
}

void cOKCancelModalFrame::decline() {
    mClosingByButton = true;
    cModalFrame::decline();
}

std::shared_ptr<cBorderLayoutManager> cOKCancelModalFrame::getButtonPanelLayout() const {
    return std::dynamic_pointer_cast<cBorderLayoutManager>(mPanel->getLayoutManager());
}

void cOKCancelModalFrame::addButtonPanel() {
    // Inserting makes the frame's peer and then the panel's, which builds
    // the buttons.
    if (indexOf(mPanel) < 0) insertComponent(mPanel, kAppend);
    const auto& cancelButton = mPanel->getCancelButton();
    const auto& okButton = mPanel->getOKButton();
    if (cancelButton && cancelButton->getParent()) addToTabOrder(cancelButton, kAppend);
    if (okButton && okButton->getParent()) {
        addToTabOrder(okButton, kAppend);
        setDefaultButton(okButton);
    }
    if (!mEscapeJoined) {
        mOwnEvents.connect(keyEvent, this, &cOKCancelModalFrame::onEscapeKey);
        mEscapeJoined = true;
    }
    mPanelAdded = true;
}

void cOKCancelModalFrame::focusDefaultButton() {
    mPanel->focusDefaultButton();
}

// The close is marked by accept and cancel themselves: a subclass whose
// override keeps the frame open (a refused text, a button that only copies)
// leaves its close box a cancel.
void cOKCancelModalFrame::onOKPressed() {
    accept();
}

void cOKCancelModalFrame::onCancelPressed() {
    cancel();
}

void cOKCancelModalFrame::onCloseRequestedChanged(bool closing) {
    // The close box, Alt+F4 and any close no button started cancel.
    if (!closing || mClosingByButton) return;
    mClosingByButton = true;
    cancel();
}

void cOKCancelModalFrame::onDisplayableWillChange(bool& displayable) {
    if (!displayable) {
        mPanelAdded = false;
        return;
    }
    // A frame shown again (a dialog kept for reuse) starts without the
    // button of its last close, so that its close box cancels again.
    mClosingByButton = false;
    if (!mPanel->getOKButton())
        addButtonPanel();
    else
        mPanelAdded = true;
}

void cOKCancelModalFrame::onEscapeKey(const cKeyEvent& event, KeyEventAction& action) {
    // A Cancel the frame does not show is not pressed: the frame's own
    // Escape handling still cancels.
    const auto& cancelButton = mPanel->getCancelButton();
    if (event.keyType() != kEscapeKey || !cancelButton || !cancelButton->getParent() || !cancelButton->isEnabled())
        return;
    action = KeyConsumed;
    cancelButton->actionPerformed.fire();
}

}  // namespace zemUI
