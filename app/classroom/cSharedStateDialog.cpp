/*
 * Builds and drives the window in which a link is shared or loaded, leaving the choice of texts
 * and buttons to the mode logic of its base. The contents are made in addButtonPanel when the peer
 * comes up; until then the item setters do nothing, and a mode stored earlier is applied at the
 * end of the build. Button presses go from accept, cancel or the extra button to handleButton,
 * which changes the mode or comes back through endDialog to close the frame. runModal then returns
 * how it closed.
 */
#include "app/classroom/cSharedStateDialog.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/views/cImageViewer.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "canvas/cFont.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "core/text/LocalizedString.h"

namespace Lumivor {
namespace {

using zemCore::cString;
using zemUI::Rectangle;

constexpr std::int32_t kShareCheckForUpdatesString = 369;
constexpr int kShareDialogWidth = 480;
constexpr int kShareDialogHeight = 173;
// Equals the right edge of the two labels: they start at 70 and are 370 wide, and 70 + 370 = 440.
constexpr int kShareDialogContentWidth = 440;

}  // namespace

// The dialog has to live in a shared_ptr before ensurePeer, since the build takes
// shared_from_this. The state is set first because the build applies the stored mode only when
// there is a state.
std::shared_ptr<cSharedStateDialog> cSharedStateDialog::create(std::shared_ptr<cState> state,
                                                               SharedStateDialogMode mode) {
    auto dialog = std::make_shared<cSharedStateDialog>();
    dialog->setState(std::move(state));
    dialog->ensurePeer();
    if (mode != SharedStateDialogMode::None) dialog->setMode(mode, cString());
    return dialog;
}

cSharedStateDialog::cSharedStateDialog() : zemUI::cOKCancelModalFrame(cString(), nullptr) {}

cSharedStateDialog::~cSharedStateDialog() = default;

// Only asks the mode logic; the frame's own accept is reached through endDialog, so that a Retry
// can keep the dialog open.
void cSharedStateDialog::accept() {
    handleButton(SharedStateDialogButton::OK);
}

void cSharedStateDialog::cancel() {
    handleButton(SharedStateDialogButton::Cancel);
}

void cSharedStateDialog::addButtonPanel() {
    zemUI::cOKCancelModalFrame::addButtonPanel();
    // Hidden buttons keep their place, so that a mode change does not move
    // the others under the pointer.
    if (const auto layout = getLayoutManager()) layout->setIncludeInvisible(true);
    if (const auto row = getOKButton() ? getOKButton()->getParent() : nullptr)
        if (const auto rowLayout = row->getLayoutManager()) rowLayout->setIncludeInvisible(true);
    const Rectangle<int>& bounds = getBounds();
    setBounds(Rectangle<int>(bounds.x, bounds.y, kShareDialogWidth, kShareDialogHeight));
    setMinimumSize(zemUI::Dimension2<int>(kShareDialogWidth, kShareDialogHeight));
    setInsets(zemUI::Inset<int>(20, 20, 20, 6));

    // As wide as the labels reach: with the frame's insets the frame keeps
    // its width.
    auto content = std::make_shared<zemUI::cPanel>();
    content->setMinimumSize(zemUI::Dimension2<int>(kShareDialogContentWidth, 0));
    auto contentLayout = std::make_shared<zemUI::cCustomLayoutManager>();
    content->setLayoutManager(contentLayout);

    mIcon = std::make_shared<zemUI::cImageViewer>();
    // Tells which image was found. A double-size image is drawn at half scale, so one 128 pixels
    // wide fills the same 64 as a plain one of 64 pixels.
    bool is2x = false;
    std::shared_ptr<zemImaging::cImage> icon = zemImaging::loadResourceImagePreferring2x(cString(u"ShareIcon"), is2x);
    mIcon->setImage(icon);
    mIcon->setScale(is2x ? 0.5f : 1.0f);
    mIcon->setBackgroundMode(zemUI::cComponent::kTransparentBackground);
    contentLayout->addComponent(mIcon, Rectangle<int>(0, 0, 64, 64), zemUI::cContainer::kAppend);

    mTitleLabel = std::make_shared<zemUI::cLabel>();
    mTitleLabel->setFont(zemGraphics::cFont::systemFont(nullptr));
    mTitleLabel->setTransparent(true);
    contentLayout->addComponent(mTitleLabel, Rectangle<int>(70, 0, 370, 20), zemUI::cContainer::kAppend);

    mMessageLabel = std::make_shared<zemUI::cLabel>();
    mMessageLabel->setTransparent(true);
    // Wrapped at words into the lines of its box; the line break mode alone
    // would keep a long message on one line, cut at the box's right edge.
    mMessageLabel->setWordWrap(true);
    contentLayout->addComponent(mMessageLabel, Rectangle<int>(70, 30, 370, 80), zemUI::cContainer::kAppend);

    getButtonPanelLayout()->addComponent(content, zemUI::cBorderLayoutManager::kCentre, zemUI::cContainer::kAppend);

    mExtraButton = std::make_shared<zemUI::cButton>(zemCore::getLocalizedString(kShareCheckForUpdatesString));
    // The button belongs to the dialog and holds this listener, so a strong pointer here would
    // form a cycle and the dialog would not be freed.
    const std::weak_ptr<cSharedStateDialog> weak =
        std::static_pointer_cast<cSharedStateDialog>(zemUI::cComponent::shared_from_this());
    mExtraButton->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [weak] {
        if (const auto self = weak.lock()) self->handleButton(SharedStateDialogButton::Extra);
    });
    getOKCancelPanel()->getButtonRowLayout()->addComponent(mExtraButton, zemUI::cBorderLayoutManager::kLeft,
                                                           zemUI::cContainer::kAppend);

    // A mode set before the items existed was stored but could not show; setting it again fills
    // the new items. Without a state the items stay as built until the next setMode.
    if (getState()) setMode(getMode(), getMessage());
}

bool cSharedStateDialog::isDisplayable() const {
    return zemUI::cComponent::isDisplayable();
}

void cSharedStateDialog::display() {
    // A close that no button ends (the close box while the link is shown)
    // reads as a cancel, never as the result of the dialog's last use.
    setResult(static_cast<zemCore::ExitStatus>(SharedStateDialogResult::Cancelled));
    setDisplayable(true);
}

// Calls the frame's versions by name: the overrides in this class lead back to handleButton, which
// would call endDialog again without end.
void cSharedStateDialog::endDialog(bool accepted) {
    if (accepted)
        zemUI::cOKCancelModalFrame::accept();
    else
        zemUI::cOKCancelModalFrame::cancel();
}

SharedStateDialogResult cSharedStateDialog::runModal() {
    // The cast relies on the enum having the same numbers as the frame's exit statuses, as does
    // display when it sets Cancelled.
    return static_cast<SharedStateDialogResult>(zemUI::cModalFrame::runModal());
}

std::shared_ptr<zemUI::cComponent> cSharedStateDialog::itemComponent(SharedStateDialogItem item) const {
    switch (item) {
    case SharedStateDialogItem::OKButton: return getOKButton();
    case SharedStateDialogItem::CancelButton: return getCancelButton();
    case SharedStateDialogItem::ExtraButton: return mExtraButton;
    case SharedStateDialogItem::Title: return mTitleLabel;
    case SharedStateDialogItem::Message: return mMessageLabel;
    }
    return nullptr;
}

void cSharedStateDialog::setItemText(SharedStateDialogItem item, const cString& text) {
    // The OK button stands for the whole contents: without it there is nothing to set.
    if (!getOKButton()) return;
    const auto component = itemComponent(item);
    // A null component fails both casts, so an item that is still missing is skipped.
    if (const auto button = std::dynamic_pointer_cast<zemUI::cButton>(component))
        button->setText(text);
    else if (const auto label = std::dynamic_pointer_cast<zemUI::cLabel>(component))
        label->setText(text);
}

void cSharedStateDialog::setItemEnabled(SharedStateDialogItem item, bool enabled) {
    if (!getOKButton()) return;
    if (const auto component = itemComponent(item)) component->setEnabled(enabled);
}

void cSharedStateDialog::setItemShown(SharedStateDialogItem item, bool shown) {
    if (!getOKButton()) return;
    if (const auto component = itemComponent(item)) component->setVisible(shown);
}

}  // namespace Lumivor
