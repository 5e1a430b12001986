#include "ui/layout/cRowLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

#include <algorithm>
#include <vector>

namespace zemUI {

using detail::roundHalfAwayFromZero;

cRowLayoutManager::cRowLayoutManager(int gap)
    : cLinearLayoutManager(Axis::Horizontal, gap, ConstraintLayout::AtOnce) {}

cRowLayoutManager::~cRowLayoutManager() = default;

void cRowLayoutManager::setUsePreferredWidths(bool use) {
    if (use == mUsePreferredWidths) return;
    mUsePreferredWidths = use;
    usePreferredWidthsChanged.fire(use);
}

void cRowLayoutManager::layoutContent(const Rectangle<int>& content) {
    if (mUsePreferredWidths)
        layoutPreferredLengths(content);
    else
        layoutWeighted(content);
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
    const float avail = static_cast<float>(content.width - static_cast<int>(count - 1) * getGap());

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
            pos = pos + taken + getGap();
        }
    }
}

int cRowLayoutManager::preferredWidthSum() const {
    const size_t count = getLayoutComponentCount();
    int width = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) width = saturatingSum(width, getGap());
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
        width += static_cast<int>(count - 1) * getGap();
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
