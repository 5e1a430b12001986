#include "ui/widgets/cToggleButtonGroup.h"

#include "ui/widgets/cToggleButton.h"

#include <algorithm>
#include <cstdint>

namespace zemUI {

namespace {
std::uint64_t ownerId(const cToggleButtonGroup* group) { return reinterpret_cast<std::uintptr_t>(group); }
}  // namespace

cToggleButtonGroup::~cToggleButtonGroup() {
    for (auto& weak : mMembers)
        if (auto member = weak.lock()) member->selectedChanged.removeListener(ownerId(this));
}

void cToggleButtonGroup::add(std::shared_ptr<cToggleButton> button) {
    purge();
    if (!button) return;
    button->setToggleMode(cToggleButton::kClickSelects);
    cToggleButton* member = button.get();
    // The group leaves this event in remove and in its destructor, so the
    // raw pointers stay valid while the listener can run.
    button->selectedChanged.addListener(ownerId(this), [this, member](bool selected) {
        purge();
        if (selected) deselectAllBut(member);
    });
    mMembers.push_back(button);
}

void cToggleButtonGroup::remove(cToggleButton& button) {
    std::erase_if(mMembers, [&button](const std::weak_ptr<cToggleButton>& weak) {
        const auto member = weak.lock();
        return !member || member.get() == &button;
    });
    button.selectedChanged.removeListener(ownerId(this));
}

void cToggleButtonGroup::clearSelection() {
    purge();
    deselectAllBut(nullptr);
}

std::vector<std::shared_ptr<cToggleButton>> cToggleButtonGroup::getMembers() {
    purge();
    std::vector<std::shared_ptr<cToggleButton>> members;
    for (auto& weak : mMembers)
        if (auto member = weak.lock()) members.push_back(std::move(member));
    return members;
}

void cToggleButtonGroup::purge() {
    std::erase_if(mMembers, [](const std::weak_ptr<cToggleButton>& weak) { return weak.expired(); });
}

void cToggleButtonGroup::deselectAllBut(const cToggleButton* keep) {
    // Index walk on a copy: a deselected member's listeners may join or
    // leave the group meanwhile.
    const auto members = mMembers;
    for (const auto& weak : members) {
        const auto member = weak.lock();
        if (member && member.get() != keep && member->isSelected()) member->setSelected(false);
    }
}

}  // namespace zemUI
