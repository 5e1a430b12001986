#pragma once

#include "ui/menus/cMenuComponent.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zemUI {

// A menu node with children in menu order. A child's displayable flag
// follows the container's, so a whole tree shows or hides from its root.
// Main thread only; must be held by shared_ptr before children are added.
class cMenuContainer : public cMenuComponent {
public:
    // The index that appends.
    static constexpr std::size_t kAppend = static_cast<std::size_t>(-1);

    cMenuContainer();
    explicit cMenuContainer(const cString& text);
    ~cMenuContainer() override;

    // (child, its index after insertion)
    EventBase<std::shared_ptr<cMenuComponent>, std::size_t> childAdded;
    // (child, the index it had)
    EventBase<std::shared_ptr<cMenuComponent>, std::size_t> childRemoved;

    void ensurePeer() override;

    // kAppend or an index at or past the count appends; a null child is
    // ignored. A child already here throws "MenuComponent added twice to
    // container" and nothing changes.
    void insertMenuComponent(std::shared_ptr<cMenuComponent> child, std::size_t index);
    // Appends a separator item.
    void addSeparator();
    // Nothing when the child is not here.
    void removeMenuComponent(const std::shared_ptr<cMenuComponent>& child);
    // Nothing for an index at or past the count.
    void removeMenuComponentAt(std::size_t index);
    // The last child first.
    void removeAllMenuComponents();
    // The count when the child is not here.
    std::size_t indexOfMenuComponent(const std::shared_ptr<cMenuComponent>& child) const;
    const std::vector<std::shared_ptr<cMenuComponent>>& getMenuComponents() const { return mChildren; }

private:
    void onDisplayableChanged(bool displayable);

    std::vector<std::shared_ptr<cMenuComponent>> mChildren;
};

}  // namespace zemUI
