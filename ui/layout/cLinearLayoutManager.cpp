#include "ui/layout/cLinearLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"

namespace zemUI {

cLinearLayoutManager::cLinearLayoutManager(Axis axis, int gap, ConstraintLayout constraintLayout)
    : mAxis(axis), mGap(gap), mConstraintLayout(constraintLayout) {}

cLinearLayoutManager::~cLinearLayoutManager() = default;

void cLinearLayoutManager::addComponent(std::shared_ptr<cComponent> child, float weight, size_t index) {
    mWeights[child] = weight;
    // The container's componentAdded lays out, with the weight in place.
    if (auto container = getContainer()) container->insertComponent(child, index);
}

float cLinearLayoutManager::getWeight(const std::shared_ptr<cComponent>& child) const {
    const auto it = mWeights.find(child);
    return it == mWeights.end() ? 0.0f : it->second;
}

void cLinearLayoutManager::clearConstraints() {
    mWeights.clear();
    if (mConstraintLayout == ConstraintLayout::AtOnce) layoutContainer();
}

void cLinearLayoutManager::removeConstraint(std::shared_ptr<cComponent> child) {
    mWeights.erase(child);
    if (mConstraintLayout == ConstraintLayout::AtOnce) layoutContainer();
}

void cLinearLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container || getLayoutComponentCount() == 0) return;
    const Rectangle<int> content = container->getContentBounds();
    beginLayout();
    layoutContent(content);
    endLayout();
}

void cLinearLayoutManager::layoutPreferredLengths(const Rectangle<int>& content) {
    const bool horizontal = mAxis == Axis::Horizontal;
    int pos = horizontal ? content.x : content.y;
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const Dimension2<int> preferred = child->getPreferredSize();
        const int length = horizontal ? preferred.width : preferred.height;
        if (horizontal)
            placeComponent(child, pos, content.y, length, content.height, true);
        else
            placeComponent(child, content.x, pos, content.width, length, true);
        pos = pos + length + mGap;
    }
}

void cLinearLayoutManager::componentMaximumSizeChanged(const Dimension2<int>& newSize,
                                                       const Dimension2<int>& oldSize) {
    cLayoutManager::componentMaximumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cLinearLayoutManager::componentMinimumSizeChanged(const Dimension2<int>& newSize,
                                                       const Dimension2<int>& oldSize) {
    cLayoutManager::componentMinimumSizeChanged(newSize, oldSize);
    layoutContainer();
}

}  // namespace zemUI
