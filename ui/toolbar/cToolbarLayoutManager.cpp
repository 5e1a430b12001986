#include "ui/toolbar/cToolbarLayoutManager.h"

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarItem.h"
#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"

namespace zemUI {

cToolbarLayoutManager::cToolbarLayoutManager(std::weak_ptr<cToolbar> toolbar) : mToolbar(std::move(toolbar)) {}

cToolbarLayoutManager::~cToolbarLayoutManager() = default;

void cToolbarLayoutManager::buildGroups() {
    mGroups.clear();
    const auto toolbar = mToolbar.lock();
    if (!toolbar) return;
    const auto native = toolbar->getNativeToolbar();
    std::shared_ptr<cLayoutGroup> current;
    const std::size_t count = getLayoutComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const auto item = native ? native->findItem(child) : nullptr;
        if (!item) continue;
        const auto* spacer = dynamic_cast<const cToolbarSpacer*>(item.get());
        if (spacer && spacer->getKind() == cToolbarSpacer::kindFlexible) {
            if (current && current->flexible) continue;
            if (current) mGroups.push_back(current);
            current = std::make_shared<cLayoutGroup>();
            current->flexible = true;
            continue;
        }
        if (!current || current->flexible) {
            if (current) mGroups.push_back(current);
            current = std::make_shared<cLayoutGroup>();
        }
        current->entries.emplace_back(child, item->getSize());
    }
    if (current) mGroups.push_back(current);
}

int cToolbarLayoutManager::flexibleSpace(int contentWidth) const {
    if (mGroups.empty()) return 0;
    // 64 bits: many wide items must not wrap the sum.
    long long used = 0;
    long long flexibleGroups = 0;
    for (const auto& group : mGroups) {
        used += spacing;
        if (group->flexible) {
            ++flexibleGroups;
            continue;
        }
        for (const auto& entry : group->entries) used += entry.second.width;
        used += static_cast<long long>(spacing) * static_cast<long long>(group->entries.size() - 1);
    }
    if (flexibleGroups == 0) return 0;
    const long long space = (contentWidth - used) / flexibleGroups;
    return space > 0 ? static_cast<int>(space) : 0;
}

void cToolbarLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container || getLayoutComponentCount() == 0) return;
    if (mGroups.empty()) buildGroups();
    beginLayout();
    const Rectangle<int> content = container->getContentBounds();
    const int flex = flexibleSpace(content.width);
    // From the container's own left edge, not the content's.
    int x = spacing;
    for (const auto& group : mGroups) {
        if (group->flexible) {
            x = saturatingSum(x, flex);
            continue;
        }
        for (const auto& [component, size] : group->entries) {
            placeComponent(component, x, content.y, size.width, content.height, true);
            x = saturatingSum(saturatingSum(x, size.width), spacing);
        }
    }
    endLayout();
}

void cToolbarLayoutManager::updateMaximumSize() {
    const auto container = getContainer();
    if (!container) return;
    setMaximumSize({container->getContentBounds().width, toolbarHeight});
}

void cToolbarLayoutManager::updateMinimumSize() {
    if (!getContainer()) return;
    setMinimumSize({0, toolbarHeight});
}

void cToolbarLayoutManager::updatePreferredSize() {
    const auto container = getContainer();
    if (!container) return;
    container->setPreferredSize({container->getContentBounds().width, toolbarHeight});
}

void cToolbarLayoutManager::componentAdded(std::shared_ptr<cComponent> child, std::size_t index) {
    mGroups.clear();
    cLayoutManager::componentAdded(std::move(child), index);
}

void cToolbarLayoutManager::componentRemoved(std::shared_ptr<cComponent> child, std::size_t index) {
    mGroups.clear();
    cLayoutManager::componentRemoved(std::move(child), index);
}

void cToolbarLayoutManager::componentPreferredSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    updatePreferredSize();
    // The groups hold the items' sizes of their build, and the native item
    // has just updated its item's size: build them anew.
    mGroups.clear();
    layoutContainer();
}

}  // namespace zemUI
