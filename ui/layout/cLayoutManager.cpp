#include "ui/layout/cLayoutManager.h"

#include "ui/SaturatingSum.h"
#include "ui/cContainer.h"

#include <algorithm>
#include <limits>

namespace zemUI {

cLayoutManager::~cLayoutManager() {
    setContainer(nullptr);
}

void cLayoutManager::removeComponent(std::shared_ptr<cComponent> child) {
    if (auto container = mContainer.lock()) container->removeComponent(child);
    removeConstraint(child);
    layoutContainer();
}

void cLayoutManager::clearConstraints() {}

void cLayoutManager::removeConstraint(std::shared_ptr<cComponent>) {}

void cLayoutManager::layoutContainer() {
    auto container = mContainer.lock();
    if (!container) return;
    beginLayout();
    const Rectangle<int> content = container->getContentBounds();
    const std::size_t count = getLayoutComponentCount();
    for (std::size_t i = 0; i < count; ++i)
        if (auto child = getLayoutComponent(i)) child->setBounds(content);
    endLayout();
}

void cLayoutManager::updateMaximumSize() {
    if (!mContainer.lock()) return;
    Dimension2<int> largest(-1, -1);
    const std::size_t count = getLayoutComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        const Dimension2<int>& maximum = getLayoutComponent(i)->getEffectiveMaximumSize();
        largest.width = std::max(largest.width, maximum.width);
        largest.height = std::max(largest.height, maximum.height);
    }
    if (largest.width < 0) largest.width = std::numeric_limits<int>::max();
    if (largest.height < 0) largest.height = std::numeric_limits<int>::max();
    setMaximumSize(largest);
}

void cLayoutManager::updateMinimumSize() {
    if (!mContainer.lock()) return;
    Dimension2<int> largest(0, 0);
    const std::size_t count = getLayoutComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        const Dimension2<int>& minimum = getLayoutComponent(i)->getEffectiveMinimumSize();
        largest.width = std::max(largest.width, minimum.width);
        largest.height = std::max(largest.height, minimum.height);
    }
    setMinimumSize(largest);
}

void cLayoutManager::updatePreferredSize() {
    auto container = mContainer.lock();
    if (!container || getLayoutComponentCount() == 0) return;
    const Dimension2<int>& preferred = getLayoutComponent(0)->getPreferredSize();
    const auto& insets = container->getEffectiveInsets();
    container->setPreferredSize(
        {saturatingSum(saturatingSum(preferred.width, insets.left), insets.right),
         saturatingSum(saturatingSum(preferred.height, insets.top), insets.bottom)});
}

void cLayoutManager::relayout() {
    layoutContainer();
}

void cLayoutManager::componentAdded(std::shared_ptr<cComponent> child, std::size_t) {
    connectChild(child);
    updateSizesAndLayout();
}

void cLayoutManager::componentRemoved(std::shared_ptr<cComponent> child, std::size_t) {
    disconnectChild(child);
}

void cLayoutManager::componentMaximumSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    updateMaximumSize();
    layoutContainer();
}

void cLayoutManager::componentMinimumSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    updateMinimumSize();
    layoutContainer();
}

void cLayoutManager::componentPreferredSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    updatePreferredSize();
    layoutContainer();
}

void cLayoutManager::componentVisibleChanged(bool visible) {
    if (mIncludeInvisible) return;
    // The container lowers its minimum for a new maximum and raises its
    // maximum for a new minimum: a growing set widens the maximum first, a
    // shrinking one narrows the minimum first.
    if (visible) {
        updateMaximumSize();
        updateMinimumSize();
    } else {
        updateMinimumSize();
        updateMaximumSize();
    }
    updatePreferredSize();
    layoutContainer();
}

void cLayoutManager::setContainer(std::shared_ptr<cContainer> container) {
    mContainerEvents.disconnectAll();
    mChildEvents.clear();
    mContainer = container;
    if (!container) return;
    const auto join = mContainerEvents.joining(container, this);
    join(container->contentBoundsChanged, &cLayoutManager::onContentBoundsChanged);
    for (const auto& child : container->getComponents()) connectChild(child);
    join(container->componentAdded, &cLayoutManager::componentAdded);
    join(container->componentRemoved, &cLayoutManager::componentRemoved);
    updateSizesAndLayout();
}

void cLayoutManager::setIncludeInvisible(bool includeInvisible) {
    if (includeInvisible == mIncludeInvisible) return;
    mIncludeInvisible = includeInvisible;
    includeInvisibleChanged.fire(includeInvisible);
    if (includeInvisible) {
        updateMaximumSize();
        updateMinimumSize();
    } else {
        updateMinimumSize();
        updateMaximumSize();
    }
    updatePreferredSize();
    layoutContainer();
}

std::size_t cLayoutManager::getLayoutComponentCount() const {
    auto container = mContainer.lock();
    if (!container) return 0;
    const auto& children = container->getComponents();
    if (mIncludeInvisible) return children.size();
    return static_cast<std::size_t>(
        std::count_if(children.begin(), children.end(), [](const auto& child) { return child->isVisible(); }));
}

std::shared_ptr<cComponent> cLayoutManager::getLayoutComponent(std::size_t index) const {
    auto container = mContainer.lock();
    if (!container) return nullptr;
    const auto& children = container->getComponents();
    if (mIncludeInvisible) return index < children.size() ? children[index] : nullptr;
    for (const auto& child : children) {
        if (!child->isVisible()) continue;
        if (index == 0) return child;
        --index;
    }
    return nullptr;
}

void cLayoutManager::beginLayout() {
    ++mLayoutDepth;
    if ((mLayoutDepth > 0) != mLayingOut) {
        mLayingOut = mLayoutDepth > 0;
        layingOutChanged.fire(mLayingOut);
    }
}

void cLayoutManager::endLayout() {
    --mLayoutDepth;
    if ((mLayoutDepth > 0) != mLayingOut) {
        mLayingOut = mLayoutDepth > 0;
        layingOutChanged.fire(mLayingOut);
    }
}

void cLayoutManager::setMaximumSize(const Dimension2<int>& size) {
    if (size == mMaximumSize) return;
    mMaximumSize = size;
    maximumSizeChanged.fire(mMaximumSize);
}

void cLayoutManager::setMinimumSize(const Dimension2<int>& size) {
    if (size == mMinimumSize) return;
    mMinimumSize = size;
    minimumSizeChanged.fire(mMinimumSize);
}

void cLayoutManager::updateSizesAndLayout() {
    updateMaximumSize();
    updateMinimumSize();
    updatePreferredSize();
    layoutContainer();
}

void cLayoutManager::placeComponent(std::shared_ptr<cComponent> child, int x, int y, int width, int height,
                                    bool limitToMaximum) {
    if (!child) return;
    if (limitToMaximum) {
        const Dimension2<int>& maximum = child->getEffectiveMaximumSize();
        if (width > maximum.width) {
            x = x + width / 2 - maximum.width / 2;
            width = maximum.width;
        }
        if (height > maximum.height) {
            y = y + height / 2 - maximum.height / 2;
            height = maximum.height;
        }
    }
    child->setBounds({x, y, width, height});
}

void cLayoutManager::connectChild(const std::shared_ptr<cComponent>& child) {
    const auto join = mChildEvents[child].joining(child, this);
    join(child->maximumSizeChanged, &cLayoutManager::componentMaximumSizeChanged);
    join(child->minimumSizeChanged, &cLayoutManager::componentMinimumSizeChanged);
    join(child->preferredSizeChanged, &cLayoutManager::componentPreferredSizeChanged);
    join(child->visibleChanged, &cLayoutManager::componentVisibleChanged);
}

void cLayoutManager::disconnectChild(const std::shared_ptr<cComponent>& child) {
    mChildEvents.erase(child);
}

void cLayoutManager::onContentBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    relayout();
}

}  // namespace zemUI
