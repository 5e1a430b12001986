/*
 * Shows one child of the container by index and gives every child the same rectangle. Selection
 * changes, including those caused by adding or removing children, go through setSelectedCard, so a
 * listener can refuse them too; an accepted change is stored, announced and then laid out, and the
 * layout pass is what switches visibility.
 */
#include "ui/layout/cCardLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

namespace zemUI {


cCardLayoutManager::cCardLayoutManager() = default;

cCardLayoutManager::~cCardLayoutManager() = default;

void cCardLayoutManager::setSelectedCard(size_t index) {
    if (index == mSelectedCard) return;
    bool refused = false;
    // The flag is passed by reference and read after the listeners have run. A refusal leaves the
    // index and the layout untouched.
    selectedCardWillChange.fire(mSelectedCard, index, refused);
    if (refused) return;
    mSelectedCard = index;
    selectedCardChanged.fire(index);
    layoutContainer();
}

void cCardLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container) return;
    beginLayout();
    // A copy: hiding a card may make a listener change the children.
    const auto children = container->getComponents();
    // Hiding before showing keeps at most one card visible at any moment.
    for (size_t i = 0; i < children.size(); ++i)
        if (i != mSelectedCard && children[i]->isVisible()) children[i]->setVisible(false);
    const Rectangle<int> content = container->getContentBounds();
    for (const auto& child : children)
        placeComponent(child, content.x, content.y, content.width, content.height, true);
    // The card is shown after it has been placed, so it appears with its final bounds. kNoCard is
    // the largest size_t, so the size test also covers the case without a selection.
    if (mSelectedCard < children.size() && !children[mSelectedCard]->isVisible())
        children[mSelectedCard]->setVisible(true);
    endLayout();
}

void cCardLayoutManager::updatePreferredSize() {
    const auto container = getContainer();
    if (!container || mSelectedCard == kNoCard || mSelectedCard >= container->getComponents().size()) return;
    const Dimension2<int> preferred = container->getComponents()[mSelectedCard]->getPreferredSize();
    const Inset<int>& insets = container->getEffectiveInsets();
    // The insets are added around the card: a card that prefers 200 with insets of 5 on the left
    // and right makes the container prefer 210.
    container->setPreferredSize({saturatingSum(preferred.width, saturatingSum(insets.left, insets.right)),
                                 saturatingSum(preferred.height, saturatingSum(insets.top, insets.bottom))});
}

void cCardLayoutManager::componentAdded(std::shared_ptr<cComponent> child, size_t index) {
    // The first child becomes the selection. If a listener refuses that, the index stays kNoCard
    // and the child is hidden by the next line.
    if (mSelectedCard == kNoCard) setSelectedCard(0);
    if (index != mSelectedCard && child->isVisible()) child->setVisible(false);
    cLayoutManager::componentAdded(child, index);
}

void cCardLayoutManager::componentRemoved(std::shared_ptr<cComponent> child, size_t index) {
    if (const auto container = getContainer()) {
        // If the last of three cards was selected and is removed, two remain, index 2 is out of
        // range and card 1 is selected.
        const size_t remaining = container->getComponents().size();
        // With no child left this is kNoCard: nothing is selected.
        if (mSelectedCard >= remaining) setSelectedCard(remaining - 1);
    }
    cLayoutManager::componentRemoved(child, index);
}

}  // namespace zemUI
