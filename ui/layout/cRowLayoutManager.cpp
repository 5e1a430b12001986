#include "ui/layout/cRowLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

#include <algorithm>
#include <vector>

namespace zemUI {

using detail::roundHalfAwayFromZero;

cRowLayoutManager::cRowLayoutManager(int gap) : mGap(gap) {}

cRowLayoutManager::~cRowLayoutManager() = default;

void cRowLayoutManager::addComponent(std::shared_ptr<cComponent> child, float weight, size_t index) {
    mWeights[child] = weight;
    // The container's componentAdded lays out, with the weight in place.
    if (auto container = getContainer()) container->insertComponent(child, index);
}

float cRowLayoutManager::getWeight(const std::shared_ptr<cComponent>& child) const {
    const auto it = mWeights.find(child);
    return it == mWeights.end() ? 0.0f : it->second;
}

void cRowLayoutManager::setUsePreferredWidths(bool use) {
    if (use == mUsePreferredWidths) return;
    mUsePreferredWidths = use;
    usePreferredWidthsChanged.fire(use);
}

void cRowLayoutManager::clearConstraints() {
    mWeights.clear();
    layoutContainer();
}

void cRowLayoutManager::removeConstraint(std::shared_ptr<cComponent> child) {
    mWeights.erase(child);
    layoutContainer();
}

void cRowLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container || getLayoutComponentCount() == 0) return;
    const Rectangle<int> content = container->getContentBounds();
    beginLayout();
    if (mUsePreferredWidths)
        layoutPreferredWidths(content);
    else
        layoutWeighted(content);
    endLayout();
}

void cRowLayoutManager::layoutPreferredWidths(const Rectangle<int>& content) {
    int pos = content.x;
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const int width = child->getPreferredSize().width;
        placeComponent(child, pos, content.y, width, content.height, true);
        pos = pos + width + mGap;
    }
}

void cRowLayoutManager::layoutWeighted(const Rectangle<int>& content) {
    const size_t count = getLayoutComponentCount();
    std::vector<std::shared_ptr<cComponent>> children(count);
    std::vector<float> weights(count);
    float sumWeights = 0.0f;
    int unweighted = 0;
    for (size_t i = 0; i < count; ++i) {
        children[i] = getLayoutComponent(i);
        weights[i] = getWeight(children[i]);
        if (weights[i] > 0.0f)
            sumWeights += weights[i];
        else
            ++unweighted;
    }
    const float defaultWeight = unweighted > 0 ? (1.0f - sumWeights) / static_cast<float>(unweighted) : 0.0f;
    const float avail = static_cast<float>(content.width - static_cast<int>(count - 1) * mGap);

    std::vector<bool> fixed(count, false);
    size_t fixedCount = 0;
    int fixedWidth = 0;
    float fixedWeight = 0.0f;
    bool changed = true;
    // Each pass that changes anything fixes at least one more child, so this
    // ends after at most count + 1 passes.
    while (changed && fixedCount < count) {
        changed = false;
        int pos = content.x;
        for (size_t i = 0; i < count; ++i) {
            const auto& child = children[i];
            const float weight = weights[i] > 0.0f ? weights[i] : defaultWeight;
            // Once the fixed children hold every weight the pool is empty:
            // dividing by what is left of it would give no number or an
            // unbounded one.
            const float pool = 1.0f - fixedWeight;
            const int size = pool > 0.0f
                                 ? roundHalfAwayFromZero((weight / pool) * (avail - static_cast<float>(fixedWidth)))
                                 : 0;

            const Dimension2<int> maximum = child->getEffectiveMaximumSize();
            Rectangle<int> cell(pos, content.y, size, content.height);
            if (content.height > maximum.height) {
                cell.y = content.y + content.height / 2 - maximum.height / 2;
                cell.height = maximum.height;
            }
            // A child held by its maximum keeps to the start of its share:
            // it is fixed at that width and the next child follows it at
            // once, so centring it in the share would run it into the next.
            if (maximum.width < size) cell.width = maximum.width;
            child->setBounds(cell);

            const int taken = child->getBounds().width;
            if (!fixed[i] && taken != size) {
                fixedWidth += taken;
                fixedWeight += weight;
                fixed[i] = true;
                ++fixedCount;
                changed = true;
            }
            pos = pos + taken + mGap;
        }
    }
}

int cRowLayoutManager::preferredWidthSum() const {
    const size_t count = getLayoutComponentCount();
    int width = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) width = saturatingSum(width, mGap);
        width = saturatingSum(width, getLayoutComponent(i)->getPreferredSize().width);
    }
    return width;
}

void cRowLayoutManager::updateMaximumSize() {
    const size_t count = getLayoutComponentCount();
    if (count == 0) return;
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < count; ++i) {
        const Dimension2<int> maximum = getLayoutComponent(i)->getEffectiveMaximumSize();
        width = saturatingSum(width, maximum.width);
        height = std::max(height, maximum.height);
    }
    if (mUsePreferredWidths) width = preferredWidthSum();
    setMaximumSize({width, height});
}

void cRowLayoutManager::updateMinimumSize() {
    const size_t count = getLayoutComponentCount();
    if (count == 0) return;
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < count; ++i) {
        const Dimension2<int> minimum = getLayoutComponent(i)->getEffectiveMinimumSize();
        width = saturatingSum(width, minimum.width);
        height = std::max(height, minimum.height);
    }
    if (mUsePreferredWidths)
        width = preferredWidthSum();
    else
        width += static_cast<int>(count - 1) * mGap;
    setMinimumSize({width, height});
}

void cRowLayoutManager::updatePreferredSize() {
    const auto container = getContainer();
    const size_t count = getLayoutComponentCount();
    if (!container || count == 0) return;
    int height = 0;
    for (size_t i = 0; i < count; ++i) height = std::max(height, getLayoutComponent(i)->getPreferredSize().height);
    container->setPreferredSize({preferredWidthSum(), height});
}

void cRowLayoutManager::componentMaximumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) {
    cLayoutManager::componentMaximumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cRowLayoutManager::componentMinimumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) {
    cLayoutManager::componentMinimumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cRowLayoutManager::componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) {
    if (mUsePreferredWidths) {
        if (oldSize.width < newSize.width) {
            updateMinimumSize();
            updateMaximumSize();
        } else {
            updateMaximumSize();
            updateMinimumSize();
        }
        updatePreferredSize();
        layoutContainer();
        return;
    }
    updatePreferredSize();
    layoutContainer();
}

}  // namespace zemUI
