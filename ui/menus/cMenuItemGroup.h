#pragma once

#include "ui/detail/cExclusiveMembers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {

class cMenuItem;

// Ties radio items together: checking one member unchecks every other
// checked member. Unchecking checks nothing, so a group may have no checked
// member. Holds its members weakly; each member holds the group. Items join
// and leave through cMenuItem::setGroup. Main thread only.
class cMenuItemGroup {
public:
    cMenuItemGroup() = default;
    cMenuItemGroup(const cMenuItemGroup&) = delete;
    cMenuItemGroup& operator=(const cMenuItemGroup&) = delete;
    virtual ~cMenuItemGroup();

    // The living members in the order they joined.
    std::vector<std::shared_ptr<cMenuItem>> getItems() const;

private:
    friend class cMenuItem;
    // The group's handler is a listener of each member's checkedChanged
    // under this key.
    std::uint64_t listenerKey() const { return reinterpret_cast<std::uintptr_t>(this); }
    void addItem(const std::shared_ptr<cMenuItem>& item);
    void removeItem(const cMenuItem& item) { mItems.remove(item); }
    void onMemberChecked(const cMenuItem& member, bool checked);

    detail::cExclusiveMembers<cMenuItem> mItems;
};

}  // namespace zemUI
