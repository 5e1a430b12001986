#pragma once

#include "core/cConnectionSet.h"
#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Rectangle.h"

#include <cstddef>
#include <map>
#include <memory>

namespace zemUI {

using zemMath::Dimension2;
using zemMath::Rectangle;

class cComponent;
class cContainer;

// The strategy by which a container places its children and derives its own
// limits and preferred size from theirs. This base stacks every child on the
// whole content rectangle; the concrete layouts derive from it.
//
// Reactive: once linked to a container it follows the container (children
// added and removed, content rectangle) and every child (limits, preferred
// size, visibility) and lays out synchronously on each change. Sizes are in
// logical units; limits without the container's insets. Owned by its
// container, which it links weakly; main thread only.
class cLayoutManager {
public:
    cLayoutManager() = default;
    cLayoutManager(const cLayoutManager&) = delete;
    cLayoutManager& operator=(const cLayoutManager&) = delete;

    zemCore::EventBase<bool> includeInvisibleChanged;
    zemCore::EventBase<bool> layingOutChanged;
    zemCore::EventBase<const Dimension2<int>&> maximumSizeChanged;
    zemCore::EventBase<const Dimension2<int>&> minimumSizeChanged;

    // Unlinks from the container and its children.
    virtual ~cLayoutManager();
    // Removes the child from the container, forgets its constraint, lays out.
    virtual void removeComponent(std::shared_ptr<cComponent> child);
    virtual void clearConstraints();
    virtual void removeConstraint(std::shared_ptr<cComponent> child);
    virtual void layoutContainer();
    virtual void updateMaximumSize();
    virtual void updateMinimumSize();
    virtual void updatePreferredSize();
    virtual void relayout();
    virtual void componentAdded(std::shared_ptr<cComponent> child, std::size_t index);
    virtual void componentRemoved(std::shared_ptr<cComponent> child, std::size_t index);
    virtual void componentMaximumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize);
    virtual void componentMinimumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize);
    virtual void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize);
    virtual void componentVisibleChanged(bool visible);

    // For the container only: links (weakly) or, with an empty pointer,
    // unlinks. Linking again leaves exactly one set of connections.
    void setContainer(std::shared_ptr<cContainer> container);
    std::shared_ptr<cContainer> getContainer() const { return mContainer.lock(); }
    bool isIncludeInvisible() const { return mIncludeInvisible; }
    void setIncludeInvisible(bool includeInvisible);
    bool isLayingOut() const { return mLayingOut; }
    const Dimension2<int>& getMaximumSize() const { return mMaximumSize; }
    const Dimension2<int>& getMinimumSize() const { return mMinimumSize; }

protected:
    // The children that take part: all, or the visible ones while invisible
    // children are excluded. 0 / empty without a container.
    std::size_t getLayoutComponentCount() const;
    std::shared_ptr<cComponent> getLayoutComponent(std::size_t index) const;
    // Bracket every placing pass; layingOutChanged fires as the depth leaves
    // or reaches 0.
    void beginLayout();
    void endLayout();
    // Store and fire on a real change only.
    void setMaximumSize(const Dimension2<int>& size);
    void setMinimumSize(const Dimension2<int>& size);
    void updateSizesAndLayout();
    // With limitToMaximum, a child narrower (lower) than the room is centred
    // in it at its maximum; the child's own setBounds still clamps.
    void placeComponent(std::shared_ptr<cComponent> child, int x, int y, int width, int height,
                        bool limitToMaximum);

private:
    void connectChild(const std::shared_ptr<cComponent>& child);
    void disconnectChild(const std::shared_ptr<cComponent>& child);
    void onContentBoundsChanged(const Rectangle<int>&, const Rectangle<int>&);

    Dimension2<int> mMaximumSize{2147483647, 2147483647};
    Dimension2<int> mMinimumSize{0, 0};
    bool mIncludeInvisible = true;
    bool mLayingOut = false;
    int mLayoutDepth = 0;
    std::weak_ptr<cContainer> mContainer;
    zemCore::cConnectionSet mContainerEvents;
    // By the child this manager listens to: it must leave them even when the
    // container has gone first and a child lives on.
    std::map<std::weak_ptr<cComponent>, zemCore::cConnectionSet, std::owner_less<>> mChildEvents;
};

}  // namespace zemUI
