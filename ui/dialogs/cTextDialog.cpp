/*
 * Prompts for a line of text on top of the OK/Cancel frame, with one validator serving two
 * moments. A text change runs through onTextChanged to validate, which sets OK's enabled flag; an
 * OK press or Enter ends in accept, which asks again before closing. The content is placed by
 * addButtonPanel when the frame is first shown, since the layout it goes into exists only after
 * the buttons are built. Without a validator OK's flag is left alone and each accept goes through.
 */
#include "ui/dialogs/cTextDialog.h"

#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/input/cKeyEvent.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cTextField.h"
#include "ui/input/cKeyType.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"

#include <climits>

namespace zemUI {

cTextDialog::cTextDialog(const cString& title, std::shared_ptr<cWindow> owner)
    : cOKCancelModalFrame(title, std::move(owner)),
      mMessageLabel(std::make_shared<cLabel>()),
      mTextField(std::make_shared<cTextField>()) {
    // Text set before the first showing already arrives here, but validate returns early while
    // there is no OK button; addButtonPanel validates the current text later to make up for it.
    mTextField->textChanged.connect(this, &cTextDialog::onTextChanged);
}

cTextDialog::~cTextDialog() {
    // getTextField hands the field out, so it can outlive the dialog while the connection names
    // the dialog by plain pointer.
    mTextField->textChanged.disconnect(this, &cTextDialog::onTextChanged);
}

std::shared_ptr<cTextDialog> cTextDialog::self() {
    return std::static_pointer_cast<cTextDialog>(shared_from_this());
}

void cTextDialog::onTextChanged(const cString& text) {
    validate(text);
}

cString cTextDialog::getText() const {
    return mTextField->getText();
}

void cTextDialog::setText(const cString& text) {
    static_cast<void>(mTextField->setText(text));  // a kept text changes nothing
}

void cTextDialog::validate(const cString& text) {
    const auto& okButton = getOKButton();
    if (!mValidator || !okButton) return;
    okButton->setEnabled(mValidator(self(), text, false));
}

void cTextDialog::keyPressed(const cKeyEvent& event, KeyEventAction& action) {
    if (event.action() == KeyEventKind::Typed) {
        if (event.keyType() == kEnterKey) {
            if (const auto button = getDefaultButton()) {
                // A disabled default button still takes the key, so that no
                // other handler acts on it.
                if (button->isEnabled()) button->actionPerformed.fire();
                action = KeyConsumed;
            }
            // Without a default button, Enter ends here unconsumed and does not reach the base's
            // handling either.
            return;
        }
        if (event.keyType() == kEscapeKey) {
            cancel();
            action = KeyConsumed;
            return;
        }
    }
    cOKCancelModalFrame::keyPressed(event, action);
}

void cTextDialog::accept() {
    // Checked in accept and not in the button's handler, so a direct call of accept is held to the
    // same rule.
    if (mValidator && !mValidator(self(), getText(), true)) return;
    cOKCancelModalFrame::accept();
}

void cTextDialog::addButtonPanel() {
    // Must come first: it inserts the panel, whose peer builds the buttons and installs the layout
    // fetched below.
    cOKCancelModalFrame::addButtonPanel();
    setInsets(Inset<int>(6, 6, 6, 6));

    const auto layout = getButtonPanelLayout();
    mTitleLabel = makeTransparentLabel(getTitle(), static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::Top),
                                       nullptr);
    layout->addComponent(mTitleLabel, cBorderLayoutManager::kTop, kAppend);

    auto [content, contentLayout] = makePanelWithLayout(std::make_shared<cBorderLayoutManager>(0));
    // The message label starts hidden, so it takes no room beside the text field until it is made
    // visible.
    contentLayout->setIncludeInvisible(false);
    mMessageLabel->setTransparent(true);
    auto font = zemGraphics::cFont::create();
    font->setSize(18);
    mMessageLabel->setFont(font);
    mMessageLabel->setVisible(false);
    contentLayout->addComponent(mMessageLabel, cBorderLayoutManager::kLeft, kAppend);
    contentLayout->addComponent(mTextField, cBorderLayoutManager::kCentre, kAppend);
    // The base has already appended Cancel and OK, so the tab order becomes Cancel, OK, text
    // field.
    addToTabOrder(mTextField, kAppend);
    layout->addComponent(content, cBorderLayoutManager::kCentre, kAppend);

    // Sized once the content is in: before, the layout's limit of the button
    // row alone would cut the height.
    const Rectangle<int>& bounds = getBounds();
    setMaximumSize(Dimension2<int>(500, INT_MAX));
    // Keeps the position and changes the size alone. The width of 400 stays under the maximum of
    // 500 set just before.
    setBounds(Rectangle<int>(bounds.x, bounds.y, 400, 500));
    setResizable(false);

    // Lets the starting text decide whether OK is enabled before the user has typed anything.
    validate(getText());
    // A plain modal frame starts with result 1, the code accept gives. Starting from 3 makes a
    // close that sets no result read as cancelled.
    setResult(3);
}

void cTextDialog::focusDefaultButton() {
    cOKCancelModalFrame::focusDefaultButton();
    // The later request wins, so typing goes to the field. In the other order an enabled OK would
    // end up with the focus.
    mTextField->requestFocus();
}

std::shared_ptr<cTextDialog> createTextDialog(const cString& title, std::shared_ptr<cWindow> owner) {
    auto dialog = std::make_shared<cTextDialog>(title, std::move(owner));
    dialog->setDisplayOptions(1);
    // The peer has to exist before the dialog is shown: inserting the panel then builds the
    // buttons, and addButtonPanel finds a layout to fill.
    dialog->ensurePeer();
    return dialog;
}

}  // namespace zemUI
