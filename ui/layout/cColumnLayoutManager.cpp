/*
 * Stacks children from top to bottom and divides the height in one of three ways. The distribution
 * picks the placing pass and also the formulas for the minimum and maximum size, so a new mode
 * needs a branch in each of those places. Weights are kept in a map by child and matter in the
 * weighted mode alone. Every pass walks the children in the order of the base class's list of
 * participating components and advances one running position by cell height plus gap.
 */
#include "ui/layout/cColumnLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

#include <algorithm>
#include <vector>

namespace zemUI {

using detail::kUnlimitedSize;
using detail::roundHalfAwayFromZero;
using detail::truncateSaturating;

cColumnLayoutManager::cColumnLayoutManager(int gap) : mGap(gap) {}

cColumnLayoutManager::~cColumnLayoutManager() = default;

// Without a linked container just the weight is recorded and the child is inserted nowhere.
void cColumnLayoutManager::addComponent(std::shared_ptr<cComponent> child, float weight, size_t index) {
    mWeights[child] = weight;
    // The container's componentAdded lays out, with the weight in place.
    if (auto container = getContainer()) container->insertComponent(child, index);
}

// A child without an entry has weight 0, which the weighted mode treats as unweighted: it shares
// what the weights leave.
float cColumnLayoutManager::getWeight(const std::shared_ptr<cComponent>& child) const {
    const auto it = mWeights.find(child);
    return it == mWeights.end() ? 0.0f : it->second;
}

void cColumnLayoutManager::setDistribution(int distribution) {
    if (distribution == mDistribution) return;
    mDistribution = distribution;
    distributionChanged.fire(distribution);
}

void cColumnLayoutManager::clearConstraints() { mWeights.clear(); }

void cColumnLayoutManager::removeConstraint(std::shared_ptr<cComponent> child) { mWeights.erase(child); }

void cColumnLayoutManager::layoutContainer() {
    const auto container = getContainer();
    // This return comes before beginLayout, so the begin and end calls stay paired.
    if (!container || getLayoutComponentCount() == 0) return;
    const Rectangle<int> content = container->getContentBounds();
    beginLayout();
    switch (mDistribution) {
    case kWeighted:
        layoutWeighted(content);
        break;
    case kEqualShares:
        layoutEqualShares(content);
        break;
    case kPreferredHeights:
        layoutPreferredHeights(content);
        break;
    default:
        break;
    }
    endLayout();
}

// Weights are fractions of the free height, not ratios to each other. With a content height of
// 320, three children, a gap of 10 and weights 0.5, 0 and 0, avail is 300: the first child gets
// 150 and the others share the remaining 150 as 75 each.
void cColumnLayoutManager::layoutWeighted(const Rectangle<int>& content) {
    const size_t count = getLayoutComponentCount();
    const float avail = static_cast<float>(content.height - static_cast<int>(count - 1) * mGap);
    float sumWeights = 0.0f;
    size_t weighted = 0;
    for (size_t i = 0; i < count; ++i) {
        const float weight = getWeight(getLayoutComponent(i));
        // Zero and negative weights both count as unweighted, here as well as in the placing loop
        // below; the two tests have to agree or the shares no longer match the count.
        if (weight > 0.0f) {
            sumWeights += weight;
            ++weighted;
        }
    }
    // When every child has a weight there is nobody to share the rest, and the test keeps the
    // divisor from being zero.
    const float defaultSize =
        weighted == count ? 0.0f : ((1.0f - sumWeights) * avail) / static_cast<float>(count - weighted);

    int pos = content.y;
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const float weight = getWeight(child);
        // Each cell is rounded by itself, so the cells can miss the free height by a few pixels:
        // three unweighted children in 100 get 33 each, 99 together.
        const int size = roundHalfAwayFromZero(weight > 0.0f ? weight * avail : defaultSize);
        placeComponent(child, content.x, pos, content.width, size, true);
        // The cell, not the height the child took: the column keeps its rhythm.
        pos = pos + size + mGap;
    }
}

void cColumnLayoutManager::layoutEqualShares(const Rectangle<int>& content) {
    const size_t count = getLayoutComponentCount();
    // The children are collected once, so the heights computed below and the bounds set at the end
    // belong to the same children, whatever setBounds sets off.
    std::vector<std::shared_ptr<cComponent>> children(count);
    for (size_t i = 0; i < count; ++i) children[i] = getLayoutComponent(i);

    // A child whose limits keep it from the current share is fixed at that
    // limit and the share is taken again among the others, from the first
    // child on, until no child is fixed any more.
    std::vector<int> fixedHeight(count, 0);
    std::vector<bool> fixed(count, false);
    int remaining = content.height - static_cast<int>(count - 1) * mGap;
    int open = static_cast<int>(count);
    // Each round fixes one child or ends the loop, so there are at most as many rounds as
    // children. With 300 free for three children, the first with a maximum of 40 and the others
    // unrestricted, the share is 100, the first is fixed at 40, and the other two then share 260
    // as 130 each.
    while (remaining > 0 && open > 0) {
        const int share = remaining / open;
        bool fixedOne = false;
        for (size_t i = 0; i < count && !fixedOne; ++i) {
            if (fixed[i]) continue;
            const int maximumHeight = children[i]->getEffectiveMaximumSize().height;
            const int minimumHeight = children[i]->getEffectiveMinimumSize().height;
            // The maximum is tested first, so it wins when both limits would fix the child. A
            // limit equal to the share also fixes it, which gives it the same height as the share
            // would.
            if (maximumHeight <= share)
                fixedHeight[i] = maximumHeight;
            else if (minimumHeight >= share)
                fixedHeight[i] = minimumHeight;
            else
                continue;
            fixed[i] = true;
            fixedOne = true;
            remaining -= fixedHeight[i];
            --open;
        }
        if (!fixedOne) break;
    }
    // No share is needed once every child is fixed, and the test avoids dividing by zero. The
    // division drops the remainder, so a few pixels can stay free below the last child.
    const int share = open > 0 ? remaining / open : 0;

    int pos = content.y;
    for (size_t i = 0; i < count; ++i) {
        const int height = fixed[i] ? fixedHeight[i] : share;
        // The cell goes straight to setBounds, with the full content width, unlike in the other
        // two passes, which hand it to placeComponent.
        children[i]->setBounds(Rectangle<int>(content.x, pos, content.width, height));
        pos = pos + height + mGap;
    }
}

// The content height is not consulted: children that prefer 100 and 50 with a gap of 10 take up
// 160, however high the container is.
void cColumnLayoutManager::layoutPreferredHeights(const Rectangle<int>& content) {
    int pos = content.y;
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const int height = child->getPreferredSize().height;
        placeComponent(child, content.x, pos, content.width, height, true);
        pos = pos + height + mGap;
    }
}

void cColumnLayoutManager::updateMaximumSize() {
    const size_t count = getLayoutComponentCount();
    // An empty column keeps the maximum it had, whereas updateMinimumSize resets the minimum to 0.
    if (count == 0) return;
    if (mDistribution == kWeighted) {
        // In this mode the child with the smallest maximum width limits the column; in the other
        // modes it is the one with the largest.
        int width = kUnlimitedSize;
        int weightedHeight = 0;
        int allHeight = 0;
        for (size_t i = 0; i < count; ++i) {
            const auto child = getLayoutComponent(i);
            const Dimension2<int> maximum = child->getEffectiveMaximumSize();
            width = std::min(width, maximum.width);
            // Unweighted children count just when the weighted ones add up to 0. A weighted child
            // with a maximum of 200 beside an unweighted one with 50 gives 200 plus one gap, not
            // 250.
            if (getWeight(child) > 0.0f) weightedHeight = saturatingSum(weightedHeight, maximum.height);
            allHeight = saturatingSum(allHeight, maximum.height);
        }
        const int height = weightedHeight != 0 ? weightedHeight : allHeight;
        setMaximumSize({width, saturatingSum(height, static_cast<int>(count - 1) * mGap)});
        return;
    }
    if (mDistribution != kEqualShares && mDistribution != kPreferredHeights) return;

    int width = 0;
    int height = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const Dimension2<int> maximum = child->getEffectiveMaximumSize();
        if (i > 0) height = saturatingSum(height, mGap);
        // With preferred heights, the minimum and the maximum are built from the same sum, so a
        // sum above 0 leaves the column exactly one permitted height.
        height = saturatingSum(height,
                               mDistribution == kEqualShares ? maximum.height : child->getPreferredSize().height);
        width = std::max(width, maximum.width);
    }
    // A total of 0 is read as no limit, not as a column that must have no size.
    setMaximumSize({width == 0 ? kUnlimitedSize : width, height == 0 ? kUnlimitedSize : height});
}

void cColumnLayoutManager::updateMinimumSize() {
    const size_t count = getLayoutComponentCount();
    if (count == 0) {
        setMinimumSize({0, 0});
        return;
    }
    if (mDistribution == kWeighted) {
        // The smallest column height at which every child's share reaches its
        // minimum: a weighted child needs its minimum over its weight, the
        // unweighted ones share what the weights leave.
        int width = 0;
        float sumWeights = 0.0f;
        float maxNeed = 0.0f;
        int unweighted = 0;
        int unweightedMinimum = 0;
        for (size_t i = 0; i < count; ++i) {
            const auto child = getLayoutComponent(i);
            const Dimension2<int> minimum = child->getEffectiveMinimumSize();
            width = std::max(width, minimum.width);
            const float weight = getWeight(child);
            if (weight > 0.0f) {
                sumWeights += weight;
                // A child gets its weight times the free height, so the height it needs is its
                // minimum divided by the weight: a minimum of 50 at weight 0.25 needs 200.
                maxNeed = std::max(maxNeed, static_cast<float>(minimum.height) * (1.0f / weight));
            } else {
                ++unweighted;
                unweightedMinimum = std::max(unweightedMinimum, minimum.height);
            }
        }
        // Unweighted children all get equal cells, so the largest minimum among them counts once
        // for each of them.
        const float unweightedNeed = static_cast<float>(unweightedMinimum) * static_cast<float>(unweighted);
        // Two unweighted children with minimums 30 and 20 need 60; if the weights take 0.5, the
        // free height must be 120. Weights adding up to 1 or more leave no part to scale by, and
        // the test keeps the divisor positive.
        if (unweightedNeed > 0.0f && sumWeights < 1.0f)
            maxNeed = std::max(maxNeed, (1.0f / (1.0f - sumWeights)) * unweightedNeed);
        // The gaps are added after the scaling, because layoutWeighted takes them off before it
        // applies the weights.
        const float height = static_cast<float>(mGap) * static_cast<float>(count - 1) + maxNeed;
        setMinimumSize({width, truncateSaturating(height)});
        return;
    }
    if (mDistribution != kEqualShares && mDistribution != kPreferredHeights) return;

    int width = 0;
    int height = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const Dimension2<int> minimum = child->getEffectiveMinimumSize();
        if (i > 0) height = saturatingSum(height, mGap);
        height = saturatingSum(height,
                               mDistribution == kEqualShares ? minimum.height : child->getPreferredSize().height);
        width = std::max(width, minimum.width);
    }
    setMinimumSize({width, height});
}

void cColumnLayoutManager::updatePreferredSize() {
    const auto container = getContainer();
    if (!container) return;
    const size_t count = getLayoutComponentCount();
    if (count == 0) {
        container->setPreferredSize({0, 0});
        return;
    }
    // The width is never above the container's minimum width, so a column
    // container prefers its minimum width and its children set how wide it is.
    const Inset<int>& insets = container->getInsets();
    int width = saturatingSum(insets.left, insets.right);
    int height = saturatingSum(insets.top, insets.bottom);
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        if (i > 0) height = saturatingSum(height, mGap);
        // Preferred heights are summed in every mode, even where the distribution places children
        // by weight or share.
        height = saturatingSum(height, child->getPreferredSize().height);
        width = std::min(width, child->getEffectiveMaximumSize().width);
    }
    container->setPreferredSize({width, height});
}

void cColumnLayoutManager::componentMaximumSizeChanged(const Dimension2<int>& newSize,
                                                       const Dimension2<int>& oldSize) {
    // The base handler runs first, then the children are placed again, because their limits decide
    // the cells of the equal shares.
    cLayoutManager::componentMaximumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cColumnLayoutManager::componentMinimumSizeChanged(const Dimension2<int>& newSize,
                                                       const Dimension2<int>& oldSize) {
    cLayoutManager::componentMinimumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cColumnLayoutManager::componentPreferredSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    if (mDistribution == kPreferredHeights) {
        // The limits of this mode are made of the preferred heights.
        updateMinimumSize();
        updateMaximumSize();
        updatePreferredSize();
        layoutContainer();
        layoutContainer();
        return;
    }
    // In the other modes the limits are made of the children's own minimums and maximums, so a new
    // preferred size leaves them valid and just the preferred size is renewed.
    updatePreferredSize();
    layoutContainer();
}

}  // namespace zemUI
