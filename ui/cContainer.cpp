#include "ui/cContainer.h"

#include "ui/SaturatingSum.h"
#include "ui/layout/cLayoutManager.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <limits>

namespace zemUI {

namespace {

Inset<int> saturatingSum(const Inset<int>& a, const Inset<int>& b) {
    return {zemUI::saturatingSum(a.left, b.left), zemUI::saturatingSum(a.top, b.top),
            zemUI::saturatingSum(a.right, b.right), zemUI::saturatingSum(a.bottom, b.bottom)};
}

Dimension2<int> plusInsets(const Dimension2<int>& size, const Inset<int>& insets) {
    return {zemUI::saturatingSum(zemUI::saturatingSum(size.width, insets.left), insets.right),
            zemUI::saturatingSum(zemUI::saturatingSum(size.height, insets.top), insets.bottom)};
}

}  // namespace

cContainer::cContainer(bool isRoot)
    : cComponent(isRoot),
      mLayoutManager(std::make_shared<cLayoutManager>()),
      mLayoutMaximumSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()) {
    connectToLayoutManager();
    displayableChanged.connect(this, &cContainer::onDisplayableChanged);
    componentAdded.connect(this, &cContainer::onComponentAdded);
    componentRemoved.connect(this, &cContainer::onComponentRemoved);
}

cContainer::~cContainer() {
    displayableChanged.disconnect(this, &cContainer::onDisplayableChanged);
    // The manager may outlive this container: it must not call back here.
    mLayoutEvents.disconnectAll();
    mLayoutManager->setContainer(nullptr);
    if (mNativeContainer)
        mNativeContainer->nativeInsetsChanged.disconnect(this, &cContainer::onNativeInsetsChanged);
}

void cContainer::setBounds(const Rectangle<int>& bounds) {
    cComponent::setBounds(bounds);
    updateContentBounds();
}

void cContainer::repaintNow(bool includeChildren) {
    cComponent::repaintNow(includeChildren);
    if (!includeChildren) return;
    for (const auto& child : mComponents) child->repaintNow(true);
}

void cContainer::disableEvents() {
    cComponent::disableEvents();
    for (const auto& child : mComponents) child->disableEvents();
}

void cContainer::enableEvents() {
    cComponent::enableEvents();
    for (const auto& child : mComponents) child->enableEvents();
}

Dimension2<int> cContainer::getMaximumSize() const {
    const Dimension2<int> own = cComponent::getMaximumSize();
    return {std::min(own.width, mLayoutMaximumSize.width), std::min(own.height, mLayoutMaximumSize.height)};
}

Dimension2<int> cContainer::getMinimumSize() const {
    const Dimension2<int> own = cComponent::getMinimumSize();
    return {std::max(own.width, mLayoutMinimumSize.width), std::max(own.height, mLayoutMinimumSize.height)};
}

void cContainer::ensurePeer() {
    cComponent::ensurePeer();
    mLayoutManager->setContainer(self());
    // Copied: a child's peer may change the list.
    const auto children = mComponents;
    for (const auto& child : children) child->ensurePeerIfMissing();
}

void cContainer::attachPeer(std::shared_ptr<cNativeComponent> peer) {
    if (mNativeContainer) {
        mNativeContainer->nativeInsetsChanged.disconnect(this, &cContainer::onNativeInsetsChanged);
        mNativeContainer.reset();
    }
    cComponent::attachPeer(peer);
    mNativeContainer = std::dynamic_pointer_cast<cNativeContainer>(getPeer());
    if (mNativeContainer) mNativeContainer->nativeInsetsChanged.connect(this, &cContainer::onNativeInsetsChanged);
    updateEffectiveInsets();
}

void cContainer::setLayoutManager(std::shared_ptr<cLayoutManager> manager) {
    if (!mLayoutManager || manager == mLayoutManager) return;
    auto container = self();
    mLayoutEvents.disconnectAll();
    auto old = mLayoutManager;
    old->clearConstraints();
    old->setContainer(nullptr);
    mLayoutManager = manager;
    layoutManagerChanged.fire(manager, old);
    mLayoutManager->setContainer(container);
    connectToLayoutManager();
}

void cContainer::onDisplayableChanged(bool displayable) {
    const auto children = mComponents;
    for (const auto& child : children) child->setDisplayable(displayable);
}

void cContainer::onComponentAdded(std::shared_ptr<cComponent>, std::size_t) {}

void cContainer::onComponentRemoved(std::shared_ptr<cComponent>, std::size_t) {}

void cContainer::insertComponent(std::shared_ptr<cComponent> child, std::size_t index) {
    if (!child) return;
    ensurePeerIfMissing();
    if (indexOf(child) != -1) throw zemCore::cExceptionBase(u"Component added twice to container");
    if (index < mComponents.size()) {
        mComponents.insert(mComponents.begin() + static_cast<std::ptrdiff_t>(index), child);
    } else {
        mComponents.push_back(child);
        index = mComponents.size() - 1;
    }
    child->setParent(self());
    if (isDisplayable() && !child->isDisplayable()) child->setDisplayable(true);
    if (isEventsEnabled())
        child->enableEvents();
    else
        child->disableEvents();
    componentAdded.fire(child, index);
}

void cContainer::removeComponent(std::shared_ptr<cComponent> child) {
    if (!child) return;
    const std::int64_t at = indexOf(child);
    if (at < 0) return;
    const auto index = static_cast<std::size_t>(at);
    mComponents.erase(mComponents.begin() + static_cast<std::ptrdiff_t>(index));
    child->setParent(nullptr);
    mLayoutManager->removeConstraint(child);
    componentRemoved.fire(child, index);
}

void cContainer::removeAllComponents() {
    while (!mComponents.empty()) removeComponent(mComponents.back());
}

std::int64_t cContainer::indexOf(const std::shared_ptr<cComponent>& child) const {
    const auto it = std::find(mComponents.begin(), mComponents.end(), child);
    return it == mComponents.end() ? -1 : static_cast<std::int64_t>(it - mComponents.begin());
}

void cContainer::setInsets(const Inset<int>& insets) {
    if (insets == mInsets) return;
    mInsets = insets;
    updateEffectiveInsets();
    insetsChanged.fire(mInsets);
}

std::shared_ptr<cNativeContainer> cContainer::getNativeContainer() const {
    return mNativeContainer;
}

Rectangle<int> cContainer::getNativeClientBounds() const {
    const auto native = getNativeContainer();
    if (!native) return {0, 0, 0, 0};
    const Inset<int>& edges = native->getNativeInsets();
    const Rectangle<int>& bounds = getBounds();
    return {edges.left, edges.top, saturatingDifference(saturatingDifference(bounds.width, edges.left), edges.right),
            saturatingDifference(saturatingDifference(bounds.height, edges.top), edges.bottom)};
}

void cContainer::updateContentBounds() {
    const Rectangle<int>& bounds = getBounds();
    const Rectangle<int> content(
        mEffectiveInsets.left, mEffectiveInsets.top,
        saturatingDifference(saturatingDifference(bounds.width, mEffectiveInsets.right), mEffectiveInsets.left),
        saturatingDifference(saturatingDifference(bounds.height, mEffectiveInsets.bottom), mEffectiveInsets.top));
    // During a DPI change the same logical rectangle is announced again so
    // that the layout places every child in the new pixels.
    if (content == mContentBounds && !dpiChangeInProgress()) return;
    const Rectangle<int> old = mContentBounds;
    mContentBounds = content;
    contentBoundsChanged.fire(mContentBounds, old);
}

void cContainer::updateEffectiveInsets() {
    Inset<int> effective = mInsets;
    if (auto native = getNativeContainer()) effective = saturatingSum(effective, native->getNativeInsets());
    setEffectiveInsets(effective);
}

void cContainer::setEffectiveInsets(const Inset<int>& insets) {
    if (insets == mEffectiveInsets) return;
    mEffectiveInsets = insets;
    layoutMaximumChanged(mLayoutManager->getMaximumSize());
    layoutMinimumChanged(mLayoutManager->getMinimumSize());
    updateContentBounds();
}

void cContainer::layoutMaximumChanged(const Dimension2<int>& size) {
    mLayoutMaximumSize = plusInsets(size, mEffectiveInsets);
    applyMaximumSize(getMaximumSize());
}

void cContainer::layoutMinimumChanged(const Dimension2<int>& size) {
    mLayoutMinimumSize = plusInsets(size, mEffectiveInsets);
    applyMinimumSize(getMinimumSize());
}

void cContainer::connectToLayoutManager() {
    const auto join = mLayoutEvents.joining(mLayoutManager, this);
    join(mLayoutManager->maximumSizeChanged, &cContainer::layoutMaximumChanged);
    join(mLayoutManager->minimumSizeChanged, &cContainer::layoutMinimumChanged);
    layoutMaximumChanged(mLayoutManager->getMaximumSize());
    layoutMinimumChanged(mLayoutManager->getMinimumSize());
}

void cContainer::onNativeInsetsChanged(const Inset<int>&) {
    updateEffectiveInsets();
}

std::shared_ptr<cContainer> cContainer::self() {
    return std::static_pointer_cast<cContainer>(shared_from_this());
}

}  // namespace zemUI
