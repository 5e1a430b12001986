/*
 * Places each child at a rectangle recorded for it, or over the whole content when none is
 * recorded. Layout and both limits look the rectangle up through placement, so they agree on which
 * children fill. Fixed children enter the limits with the bounds they currently have, so those
 * results depend on the last layout.
 */
#include "ui/layout/cCustomLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

#include <algorithm>

namespace zemUI {

using detail::kUnlimitedSize;

namespace {

// Marks a child that fills the content. Recording an all-zero rectangle for a child therefore
// means the same as recording none.
const Rectangle<int> kFill(0, 0, 0, 0);

}  // namespace

cCustomLayoutManager::cCustomLayoutManager() = default;

cCustomLayoutManager::~cCustomLayoutManager() = default;

void cCustomLayoutManager::addComponent(std::shared_ptr<cComponent> child, const Rectangle<int>& bounds,
                                        size_t index) {
    // The insertion comes first, so the layout run by setComponentBounds finds both the child in
    // the container and its rectangle.
    if (auto container = getContainer()) container->insertComponent(child, index);
    setComponentBounds(child, bounds);
}

void cCustomLayoutManager::setComponentBounds(std::shared_ptr<cComponent> child, const Rectangle<int>& bounds) {
    // A rectangle recorded earlier for the same child is replaced.
    mPlacements.insert_or_assign(child, bounds);
    layoutContainer();
}

void cCustomLayoutManager::clearConstraints() { mPlacements.clear(); }

void cCustomLayoutManager::removeConstraint(std::shared_ptr<cComponent> child) { mPlacements.erase(child); }

Rectangle<int> cCustomLayoutManager::placement(const std::shared_ptr<cComponent>& child) const {
    const auto it = mPlacements.find(child);
    return it == mPlacements.end() ? kFill : it->second;
}

void cCustomLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container) return;
    beginLayout();
    const Rectangle<int> content = container->getContentBounds();
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const Rectangle<int> bounds = placement(child);
        // A recorded rectangle is used as it stands, neither moved by the content origin nor cut
        // to the content size.
        child->setBounds(bounds == kFill ? content : bounds);
    }
    endLayout();
}

void cCustomLayoutManager::updateMaximumSize() {
    if (!getContainer()) return;
    // Starting at -1 tells "no child seen" apart from a real extent of 0, so an empty layout ends
    // up unlimited.
    int width = -1;
    int height = -1;
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        if (placement(child) == kFill) {
            width = std::max(width, child->getEffectiveMaximumSize().width);
            height = std::max(height, child->getEffectiveMaximumSize().height);
        } else {
            const Rectangle<int>& bounds = child->getBounds();
            // A fixed child counts with its far edge: x 20 and width 100 give 120. The largest
            // value wins, so a filling child with a smaller maximum does not hold the container
            // below that edge.
            width = std::max(width, saturatingSum(bounds.x, bounds.width));
            height = std::max(height, saturatingSum(bounds.y, bounds.height));
        }
    }
    setMaximumSize({width < 0 ? kUnlimitedSize : width, height < 0 ? kUnlimitedSize : height});
}

void cCustomLayoutManager::updateMinimumSize() {
    if (!getContainer()) return;
    int width = 0;
    int height = 0;
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        if (placement(child) == kFill) {
            width = std::max(width, child->getEffectiveMinimumSize().width);
            height = std::max(height, child->getEffectiveMinimumSize().height);
        } else {
            // Fixed children add the same far edges here as to the maximum. If all children are
            // fixed and the farthest edge is 120, both limits are 120 and the width has no play.
            const Rectangle<int>& bounds = child->getBounds();
            width = std::max(width, saturatingSum(bounds.x, bounds.width));
            height = std::max(height, saturatingSum(bounds.y, bounds.height));
        }
    }
    setMinimumSize({width, height});
}

}  // namespace zemUI
