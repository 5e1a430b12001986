#pragma once

#include "ui/layout/cLayoutManager.h"

#include <memory>
#include <utility>
#include <vector>

namespace zemUI {

class cToolbar;

// Lays out the panel of a native toolbar: one row 40 high of the items'
// components, 12 apart and 12 from the left edge, sizes taken from the items
// (not the components). Flexible spacers split the free width equally and
// push what follows them to the right; consecutive ones count as one, and
// their own components are not placed. A child that belongs to no item is
// left where it is. Owned by the panel; main thread only.
class cToolbarLayoutManager : public cLayoutManager {
public:
    static constexpr int spacing = 12;
    static constexpr int toolbarHeight = 40;

    // The items between two flexible spaces, with the sizes the items had
    // when the group was built; a flexible group has no entries.
    class cLayoutGroup {
    public:
        virtual ~cLayoutGroup() = default;
        std::vector<std::pair<std::shared_ptr<cComponent>, Dimension2<int>>> entries;
        bool flexible = false;
    };

    explicit cToolbarLayoutManager(std::weak_ptr<cToolbar> toolbar);
    ~cToolbarLayoutManager() override;

    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentAdded(std::shared_ptr<cComponent> child, std::size_t index) override;
    void componentRemoved(std::shared_ptr<cComponent> child, std::size_t index) override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    // The width each flexible space gets in a content width; 0 without groups,
    // without flexible groups, or when the items leave no room.
    [[nodiscard]] int flexibleSpace(int contentWidth) const;

private:
    void buildGroups();

    std::weak_ptr<cToolbar> mToolbar;
    // Emptied whenever the children or their sizes may have changed.
    std::vector<std::shared_ptr<cLayoutGroup>> mGroups;
};

}  // namespace zemUI
