/*
 * Builds the widgets for one toolbar button and keeps them in step with a model it holds weakly.
 * The base class asks for a component for each new panel and announces when the old one is
 * dropped; the event handlers work on the widgets that exist in between and do nothing without
 * them. Model changes arrive through mButtonEvents, joined for the item's whole life, while clicks
 * come back through the image button's actionPerformed, joined only as long as that widget is
 * held.
 */
#include "platform/win32/toolbar/cNativeToolbarButton.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/toolbar/cToolbarButton.h"
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"

#include "canvas/imageset/cImageSet.h"
#include "canvas/cTextRegion.h"

namespace zemUI {

namespace {

constexpr unsigned kSmallPicturesMode = 1;
constexpr unsigned kPicturesOnlyMode = 3;
constexpr int kTitleGap = 2;

}  // namespace

cNativeToolbarButton::cNativeToolbarButton(std::shared_ptr<cToolbarButton> button)
    : cWIN32ToolbarItem(button), mButton(button) {
    // Without a model nothing is joined, and createComponent later returns null because the weak
    // pointer is empty.
    if (!button) return;
    const auto join = mButtonEvents.joining(button, this);
    join(button->titleChanged, &cNativeToolbarButton::onTitleChanged);
    join(button->toolTipChanged, &cNativeToolbarButton::onToolTipChanged);
    join(button->imageSetChanged, &cNativeToolbarButton::onImageSetChanged);
    join(button->selectedChanged, &cNativeToolbarButton::onSelectedChanged);
    join(button->enabledChanged, &cNativeToolbarButton::onEnabledChanged);
}

cNativeToolbarButton::~cNativeToolbarButton() {
    // Must run here: once the base destructor is reached, the virtual call to componentReleased no
    // longer gets to this class, and the image button would keep its connection to this object.
    releaseComponent();
    mButtonEvents.disconnectAll();
}

std::shared_ptr<cToolbarButton> cNativeToolbarButton::getButton() const {
    return mButton.lock();
}

std::shared_ptr<cComponent> cNativeToolbarButton::createComponent() {
    auto button = getButton();
    if (!button) return nullptr;
    mPanel = std::make_shared<cBackgroundPanel>();
    mPanel->setBackgroundMode(cComponent::kTransparentBackground);
    auto layout = std::make_shared<cBorderLayoutManager>(kTitleGap);
    layout->setStretchToFill(false);
    mPanel->setLayoutManager(layout);

    // The toggle starts with the model's selection, so a panel built anew shows the current state
    // without a click.
    if (button->getKind() == cToolbarButton::kindToggle)
        mImageButton = std::make_shared<cImageToggleButton>(cString(), button->isSelected());
    else
        mImageButton = std::make_shared<cImageButton>(cString());
    mImageButton->setTextLocation(TextLocation::ImageOnly);
    mImageButton->setSizeToImage(true);
    mImageButton->setMinimumSize({20, 20});
    mImageButton->setBackgroundMode(cComponent::kTransparentBackground);
    mImageButton->setShowsFocusRect(button->showsFocusRect());
    mImageButton->setImageSet(imageSetForDisplayMode());
    mImageButton->setEnabled(button->isEnabled());
    mImageButton->setToolTipText(button->getToolTipText());
    mImageButton->actionPerformed.connect(this, &cNativeToolbarButton::onButtonAction);

    // In mode 3 mTitleLabel stays empty, which is why onTitleChanged tests it; a later build in
    // another mode reads the current title from the model.
    if (getDisplayMode() != kPicturesOnlyMode) {
        mTitleLabel = makeTransparentLabel(
            button->getTitle(), static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::Bottom),
            nullptr);
        layout->addComponent(mTitleLabel, cBorderLayoutManager::kBottom, static_cast<std::size_t>(-1));
    }
    layout->addComponent(mImageButton, cBorderLayoutManager::kCentre, static_cast<std::size_t>(-1));
    return mPanel;
}

void cNativeToolbarButton::componentReleased() {
    if (mImageButton) mImageButton->actionPerformed.disconnect(this, &cNativeToolbarButton::onButtonAction);
    mImageButton.reset();
    mTitleLabel.reset();
    mPanel.reset();
}

// Goes by the mode of the last buildComponent. Mode 1 makes a new set object on each call; other
// modes hand out the model's own set, which may be null.
std::shared_ptr<cImageSet> cNativeToolbarButton::imageSetForDisplayMode() const {
    auto button = getButton();
    auto set = button ? button->getImageSet() : nullptr;
    if (!set || getDisplayMode() != kSmallPicturesMode) return set;
    return std::make_shared<cImageButtonImageSet>(*set, cString("Small"));
}

void cNativeToolbarButton::showSelection() {
    auto button = getButton();
    // The cast yields null for a plain image button, so for other kinds this has no effect.
    if (auto toggle = std::dynamic_pointer_cast<cImageToggleButton>(mImageButton); toggle && button)
        toggle->setSelected(button->isSelected());
}

void cNativeToolbarButton::onButtonAction() {
    auto button = getButton();
    if (!button) return;
    // Listeners run before the flip: when a click selects an unselected toggle button, they still
    // find the model unselected. The enabled state is read afterwards, so a listener that disables
    // the button also stops the flip.
    button->actionPerformed.fire();
    if (button->getKind() != cToolbarButton::kindToggle) return;
    if (button->isEnabled()) button->setSelected(!button->isSelected());
    // The toggle button changed itself with the click: where the button
    // refused the flip (or was disabled) it shows the button's state again.
    showSelection();
}

void cNativeToolbarButton::onTitleChanged(const cString& title, std::shared_ptr<cToolbarButton>) {
    if (mTitleLabel) mTitleLabel->setText(title);
}

void cNativeToolbarButton::onToolTipChanged(const cString& text) {
    if (mImageButton) mImageButton->setToolTipText(text);
}

void cNativeToolbarButton::onImageSetChanged(std::shared_ptr<cImageButtonImageSet>) {
    auto button = getButton();
    if (!mImageButton || !button) return;
    // The pictures are read from the model again, not taken from the event, so that mode 1 still
    // gets its "Small" variant.
    mImageButton->setShowsFocusRect(button->showsFocusRect());
    mImageButton->setImageSet(imageSetForDisplayMode());
}

void cNativeToolbarButton::onSelectedChanged(bool) {
    showSelection();
}

void cNativeToolbarButton::onEnabledChanged(bool enabled, std::shared_ptr<cToolbarItem>) {
    if (mImageButton) mImageButton->setEnabled(enabled);
}

}  // namespace zemUI
