#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace zemUI::detail {

// The members of a group of which at most one is on (radio menu items,
// toggle buttons), held weakly in the order they joined: a destroyed member
// drops out on the next use. Main thread only.
template <typename Member>
class cExclusiveMembers {
public:
    void add(const std::shared_ptr<Member>& member) {
        purge();
        mMembers.push_back(member);
    }

    // By address as well as by expiry: also called from a member's
    // destructor, when its own entry has expired already.
    void remove(const Member& member) {
        std::erase_if(mMembers, [&member](const std::weak_ptr<Member>& weak) {
            const auto locked = weak.lock();
            return !locked || locked.get() == &member;
        });
    }

    void purge() {
        std::erase_if(mMembers, [](const std::weak_ptr<Member>& weak) { return weak.expired(); });
    }

    // The living members in joining order.
    std::vector<std::shared_ptr<Member>> live() const {
        std::vector<std::shared_ptr<Member>> members;
        for (const auto& weak : mMembers)
            if (auto member = weak.lock()) members.push_back(std::move(member));
        return members;
    }

    // Turns off, in joining order, every member but `keep` that is on. Walks
    // a copy: a member turned off may have listeners that join or leave the
    // group meanwhile.
    template <typename IsOn, typename TurnOff>
    void turnOffAllBut(const Member* keep, IsOn isOn, TurnOff turnOff) const {
        const auto members = mMembers;
        for (const auto& weak : members) {
            const auto member = weak.lock();
            if (member && member.get() != keep && isOn(*member)) turnOff(*member);
        }
    }

private:
    std::vector<std::weak_ptr<Member>> mMembers;
};

}  // namespace zemUI::detail
