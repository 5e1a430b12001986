#pragma once

#include "ui/cComponent.h"
#include "ui/cNativeContainer.h"

#include "core/EventBase.h"
#include "core/cConnectionSet.h"
#include "core/math/Inset.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {

using zemMath::Inset;

class cLayoutManager;

// A component that holds an ordered list of children, insets around its
// content and the layout manager that places the children in the content
// rectangle. It links and unlinks children, passes displayability and the
// events switch down the tree, creates the children's peers after its own,
// and folds the layout's limits and its insets into its own limits.
// Holds its children and its layout manager; main thread only.
class cContainer : public cComponent {
public:
    explicit cContainer(bool isRoot);
    ~cContainer() override;

    zemCore::EventBase<const Rectangle<int>&, const Rectangle<int>&> contentBoundsChanged;  // new, old
    zemCore::EventBase<const Inset<int>&> insetsChanged;
    zemCore::EventBase<std::shared_ptr<cLayoutManager>, std::shared_ptr<cLayoutManager>> layoutManagerChanged;
    zemCore::EventBase<std::shared_ptr<cComponent>, std::size_t> componentAdded;
    zemCore::EventBase<std::shared_ptr<cComponent>, std::size_t> componentRemoved;

    using cComponent::repaint;
    void setBounds(const Rectangle<int>& bounds) override;
    void repaintNow(bool includeChildren) override;
    void disableEvents() override;
    void enableEvents() override;
    Dimension2<int> getMaximumSize() const override;
    Dimension2<int> getMinimumSize() const override;
    void ensurePeer() override;
    void attachPeer(std::shared_ptr<cNativeComponent> peer) override;
    // The manager must not be empty.
    virtual void setLayoutManager(std::shared_ptr<cLayoutManager> manager);
    // Passes displayability on to every child in order.
    virtual void onDisplayableChanged(bool displayable);
    virtual void onComponentAdded(std::shared_ptr<cComponent> child, std::size_t index);
    virtual void onComponentRemoved(std::shared_ptr<cComponent> child, std::size_t index);

    // The index that appends, here and in the layouts' addComponent.
    static constexpr std::size_t kAppend = static_cast<std::size_t>(-1);

    // An index past the end appends. Throws cExceptionBase "Component added
    // twice to container" for a present child; an empty child is ignored.
    void insertComponent(std::shared_ptr<cComponent> child, std::size_t index);
    // Keeps the child's displayable flag; a non-child is ignored.
    void removeComponent(std::shared_ptr<cComponent> child);
    // From the last child to the first.
    void removeAllComponents();
    // -1 when absent.
    std::int64_t indexOf(const std::shared_ptr<cComponent>& child) const;
    const std::vector<std::shared_ptr<cComponent>>& getComponents() const { return mComponents; }

    void setInsets(const Inset<int>& insets);
    const Inset<int>& getInsets() const { return mInsets; }
    // The insets plus the peer's native insets.
    const Inset<int>& getEffectiveInsets() const { return mEffectiveInsets; }
    const Rectangle<int>& getContentBounds() const { return mContentBounds; }
    std::shared_ptr<cLayoutManager> getLayoutManager() const { return mLayoutManager; }
    const Dimension2<int>& getLayoutMaximumSize() const { return mLayoutMaximumSize; }
    const Dimension2<int>& getLayoutMinimumSize() const { return mLayoutMinimumSize; }

    // The peer when it is a native container, else empty.
    std::shared_ptr<cNativeContainer> getNativeContainer() const;
    // The area inside the peer's native insets alone; (0, 0, 0, 0) without
    // a native-container peer.
    Rectangle<int> getNativeClientBounds() const;

    void updateContentBounds();
    void updateEffectiveInsets();
    void setEffectiveInsets(const Inset<int>& insets);
    // The manager's limits plus the effective insets (saturating) become the
    // container's layout limits.
    void layoutMaximumChanged(const Dimension2<int>& size);
    void layoutMinimumChanged(const Dimension2<int>& size);

private:
    void connectToLayoutManager();
    void onNativeInsetsChanged(const Inset<int>&);
    std::shared_ptr<cContainer> self();

    Rectangle<int> mContentBounds;
    Inset<int> mInsets;
    Inset<int> mEffectiveInsets;
    std::vector<std::shared_ptr<cComponent>> mComponents;
    std::shared_ptr<cLayoutManager> mLayoutManager;
    zemCore::cConnectionSet mLayoutEvents;
    Dimension2<int> mLayoutMaximumSize;
    Dimension2<int> mLayoutMinimumSize;
    // The native container whose insets event this container joined.
    std::shared_ptr<cNativeContainer> mNativeContainer;
};

}  // namespace zemUI
