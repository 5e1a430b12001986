/*
 * Builds a sign-in form on top of the OK/Cancel modal frame. The constructor makes the widgets and
 * connects both fields' change signals; addButtonPanel lays the widgets out and sets the predicate
 * that decides about OK. Each change of text leads to updateOKEnabled, which brings the button in
 * line with that predicate. Typed Enter and Escape are dealt with before the base class sees them.
 */
#include "platform/win32/dialogs/cAuthenticationDialog.h"

#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cTableLayoutManager.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cTextField.h"
#include "ui/cNativeHandleAccessor.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"

#include "core/text/LocalizedString.h"

#include <utility>

namespace zemUI {

namespace {

constexpr int kUserNameLabelString = 930;
constexpr int kPasswordLabelString = 934;
constexpr int kLabelColumnWidth = 56;
constexpr auto kFieldLabelAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::VCenter);

}  // namespace

// The peer is made on the finished, shared object, not in the constructor: there virtual calls
// would not reach an override of a further derived class, and shared_from_this would have no owner
// yet.
std::shared_ptr<cAuthenticationDialog> cAuthenticationDialog::create(std::shared_ptr<cNativeHandleAccessor> owner) {
    auto dialog = std::make_shared<cAuthenticationDialog>(std::move(owner));
    dialog->ensurePeer();
    return dialog;
}

cAuthenticationDialog::cAuthenticationDialog(std::shared_ptr<cNativeHandleAccessor> owner)
    : cOKCancelModalFrame(u"", std::move(owner)),
      mHeadingLabel(std::make_shared<cLabel>()),
      mMessageLabel(std::make_shared<cLabel>()),
      mUserNameField(std::make_shared<cTextField>()),
      mPasswordField(std::make_shared<cTextField>()) {
    mUserNameField->textChanged.connect(this, &cAuthenticationDialog::onFieldTextChanged);
    mPasswordField->textChanged.connect(this, &cAuthenticationDialog::onFieldTextChanged);
}

cAuthenticationDialog::~cAuthenticationDialog() {
    // The getters hand out the shared fields, so a field can outlive the dialog; a connection left
    // behind would still point to the destroyed object.
    mUserNameField->textChanged.disconnect(this, &cAuthenticationDialog::onFieldTextChanged);
    mPasswordField->textChanged.disconnect(this, &cAuthenticationDialog::onFieldTextChanged);
}

// The new text is not needed, as the predicate reads both fields itself.
void cAuthenticationDialog::onFieldTextChanged(const cString&) {
    updateOKEnabled();
}

void cAuthenticationDialog::keyPressed(const cKeyEvent& event, KeyEventAction& action) {
    if (event.action() == KeyEventKind::Typed) {
        if (event.keyType() == kEnterKey) {
            if (const auto button = getDefaultButton()) {
                // A disabled default button still takes the key, so that no
                // other handler acts on it.
                if (button->isEnabled()) button->actionPerformed.fire();
                action = KeyConsumed;
            }
            // Without a default button Enter is left unconsumed, and the base frame does not get
            // it either.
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

void cAuthenticationDialog::addButtonPanel() {
    cOKCancelModalFrame::addButtonPanel();
    setDisplayOptions(1);
    setInsets(Inset<int>(4, 4, 4, 4));
    setMinimumSize(Dimension2<int>(400, 0));
    setResizable(false);

    auto [column, columnLayout] = makePanelWithLayout(std::make_shared<cColumnLayoutManager>(8));
    columnLayout->setDistribution(cColumnLayoutManager::kPreferredHeights);
    mHeadingLabel->setFont(zemGraphics::cFont::systemFont({}));
    columnLayout->addComponent(mHeadingLabel, 0.0f, kAppend);
    columnLayout->addComponent(mMessageLabel, 0.0f, kAppend);

    auto [grid, gridLayout] = makePanelWithLayout(std::make_shared<cTableLayoutManager>(4));
    // One column for the labels, one for the fields. The locators below name the column first,
    // then the row: the user-name field at (1, 0) stands beside its label at (0, 0), and the
    // password pair takes row 1.
    gridLayout->addColumn(kLabelColumnWidth);
    gridLayout->addColumns(1);
    const auto fieldLabel = [](int stringId) {
        return makeLabel(zemCore::getLocalizedString(stringId), kFieldLabelAlignment, nullptr);
    };
    gridLayout->addComponent(fieldLabel(kUserNameLabelString), cTableLayoutComponentLocator(0, 0, 1), kAppend);
    gridLayout->addComponent(mUserNameField, cTableLayoutComponentLocator(1, 0, 1), kAppend);
    gridLayout->addComponent(fieldLabel(kPasswordLabelString), cTableLayoutComponentLocator(0, 1, 1), kAppend);
    mPasswordField->setPassword(true);
    gridLayout->addComponent(mPasswordField, cTableLayoutComponentLocator(1, 1, 1), kAppend);
    columnLayout->addComponent(grid, 0.0f, kAppend);

    addToTabOrder(mUserNameField, 0);
    addToTabOrder(mPasswordField, 1);
    getButtonPanelLayout()->addComponent(column, cBorderLayoutManager::kCentre, kAppend);

    // Captures the plain this: a shared pointer here would make the dialog keep itself alive
    // through its own predicate.
    setOKEnabledPredicate([this](const std::shared_ptr<cOKCancelPanel>&) {
        return !mUserNameField->getText().isEmpty() && !mPasswordField->getText().isEmpty();
    });
    setResult(3);
}

void cAuthenticationDialog::focusDefaultButton() {
    cOKCancelModalFrame::focusDefaultButton();
    mUserNameField->requestFocus();
}

}  // namespace zemUI
