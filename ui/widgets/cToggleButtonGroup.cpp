/*
 * Enforces exclusive selection by listening to the members' selectedChanged. When one reports
 * true, deselectAllBut sends false to the others, and their own reports carry false, so the chain
 * ends there. Listeners are keyed by the group's address, which lets remove and the destructor
 * find them again.
 */
#include "ui/widgets/cToggleButtonGroup.h"

#include "ui/widgets/cToggleButton.h"

#include <cstdint>

namespace zemUI {

namespace {
std::uint64_t ownerId(const cToggleButtonGroup* group) { return reinterpret_cast<std::uintptr_t>(group); }
}  // namespace

cToggleButtonGroup::~cToggleButtonGroup() {
    for (const auto& member : mMembers.live()) member->selectedChanged.removeListener(ownerId(this));
}

void cToggleButtonGroup::add(std::shared_ptr<cToggleButton> button) {
    mMembers.purge();
    if (!button) return;
    button->setToggleMode(cToggleButton::kClickSelects);
    cToggleButton* member = button.get();
    // The group leaves this event in remove and in its destructor, so the
    // raw pointers stay valid while the listener can run.
    button->selectedChanged.addListener(ownerId(this), [this, member](bool selected) {
        mMembers.purge();
        if (selected) deselectAllBut(member);
    });
    mMembers.add(button);
}

void cToggleButtonGroup::remove(cToggleButton& button) {
    mMembers.remove(button);
    button.selectedChanged.removeListener(ownerId(this));
}

void cToggleButtonGroup::clearSelection() {
    mMembers.purge();
    deselectAllBut(nullptr);
}

std::vector<std::shared_ptr<cToggleButton>> cToggleButtonGroup::getMembers() {
    mMembers.purge();
    return mMembers.live();
}

// A null keep matches no member, which is how clearSelection reaches all of them. The change goes
// through setSelected, so a listener's veto counts here too.
void cToggleButtonGroup::deselectAllBut(const cToggleButton* keep) {
    mMembers.turnOffAllBut(
        keep, [](const cToggleButton& button) { return button.isSelected(); },
        [](cToggleButton& button) { button.setSelected(false); });
}

}  // namespace zemUI
