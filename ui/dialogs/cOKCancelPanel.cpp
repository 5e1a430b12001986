/*
 * Builds a dialog's button row when the panel gets its peer and turns button actions into the
 * panel's own events. ensurePeer leads to buildButtons, which connects both buttons; a press of OK
 * then passes the validator before okPressed fires, while Cancel fires cancelPressed directly. The
 * predicate is separate from the validator: it sets OK's enabled flag whenever updateOKEnabled
 * runs. Before the buttons exist, focusing and updating OK do nothing.
 */
#include "ui/dialogs/cOKCancelPanel.h"

#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/makeStandardButton.h"

#include <tuple>

namespace zemUI {

namespace {

const Dimension2<int> kButtonSize(75, 23);

}  // namespace

cOKCancelPanel::cOKCancelPanel(bool showCancel, bool showOK) : mShowOK(showOK), mShowCancel(showCancel) {}

cOKCancelPanel::~cOKCancelPanel() {
    // The connections hold this panel by plain pointer, and the shared buttons can outlive it in
    // other hands. Both are null if the panel never got a peer.
    if (mOKButton) mOKButton->actionPerformed.disconnect(this, &cOKCancelPanel::onOKAction);
    if (mCancelButton) mCancelButton->actionPerformed.disconnect(this, &cOKCancelPanel::onCancelAction);
}

std::shared_ptr<cOKCancelPanel> cOKCancelPanel::self() {
    // Needs a shared_ptr that already owns the panel, so it must not be reached from the
    // constructor or destructor.
    return std::static_pointer_cast<cOKCancelPanel>(shared_from_this());
}

void cOKCancelPanel::ensurePeer() {
    cPanel::ensurePeer();
    buildButtons();
}

void cOKCancelPanel::buildButtons() {
    // A second run would stack a second row of buttons over the first while
    // the frame's tab order and default button still name the first ones.
    if (mOKButton) return;
    auto layout = std::make_shared<cBorderLayoutManager>(4);
    // cOKCancelModalFrame::getButtonPanelLayout casts this layout back to cBorderLayoutManager;
    // another type here would make it answer null.
    setLayoutManager(layout);

    std::tie(mButtonRow, mButtonRowLayout) = makePanelWithLayout(std::make_shared<cBorderLayoutManager>(0));
    auto [buttons, buttonsLayout] = makePanelWithLayout(std::make_shared<cRowLayoutManager>(4));
    buttonsLayout->setIncludeInvisible(false);

    mCancelButton = std::make_shared<cButton>(u"Cancel");
    mCancelButton->setMinimumSize(kButtonSize);
    mCancelButton->setMaximumSize(kButtonSize);
    mOKButton = makeStandardButton(StandardButton::OK);
    mCancelButton->actionPerformed.connect(this, &cOKCancelPanel::onCancelAction);
    mOKButton->actionPerformed.connect(this, &cOKCancelPanel::onOKAction);
    // Applies a predicate that was set before OK existed. Both buttons exist when it is asked, but
    // neither is in the row yet.
    updateOKEnabled();

    // Both buttons are made in any case; one that is not wanted stays without a parent, which is
    // how cOKCancelModalFrame::addButtonPanel knows to leave it out of the tab order.
    if (mShowOK) buttonsLayout->addComponent(mOKButton, 0.0f, kAppend);
    if (mShowCancel) buttonsLayout->addComponent(mCancelButton, 0.0f, kAppend);
    mButtonRowLayout->addComponent(buttons, cBorderLayoutManager::kRight, kAppend);
    mButtonRowLayout->addComponent(std::make_shared<cPanel>(), cBorderLayoutManager::kCentre, kAppend);
    layout->addComponent(mButtonRow, cBorderLayoutManager::kBottom, kAppend);
}

void cOKCancelPanel::onDisplayableChanged(bool displayable) {
    cPanel::onDisplayableChanged(displayable);
    if (displayable) focusDefaultButton();
}

void cOKCancelPanel::focusDefaultButton() {
    if (mOKButton && mOKButton->isEnabled()) mOKButton->requestFocus();
}

void cOKCancelPanel::setOKEnabledPredicate(tOKRule predicate) {
    mOKEnabledPredicate = std::move(predicate);
    updateOKEnabled();
}

void cOKCancelPanel::updateOKEnabled() {
    // An empty predicate leaves OK's flag at its last value. The predicate must not call
    // updateOKEnabled itself, or the two would recurse.
    if (mOKEnabledPredicate && mOKButton) mOKButton->setEnabled(mOKEnabledPredicate(self()));
}

void cOKCancelPanel::setOKValidator(tOKRule validator) {
    mOKValidator = std::move(validator);
}

void cOKCancelPanel::onOKAction() {
    // A refusal stops here, so the frame's accept never runs. Calling the frame's accept directly
    // does not ask this validator.
    if (mOKValidator && !mOKValidator(self())) return;
    okPressed.fire();
}

void cOKCancelPanel::onCancelAction() {
    cancelPressed.fire();
}

}  // namespace zemUI
