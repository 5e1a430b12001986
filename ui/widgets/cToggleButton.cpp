/*
 * Turns clicks and direct state changes into one guarded transition. performClick consults the
 * mode bits and leaves the change to setSelected, which lets listeners amend the proposal before
 * it is stored and announced. setGroup leaves the old group before joining the new one.
 */
#include "ui/widgets/cToggleButton.h"

#include "ui/widgets/cToggleButtonGroup.h"

#include <utility>

namespace zemUI {

cToggleButton::cToggleButton(bool selected) : cButton(cString()), mSelected(selected) {}

cToggleButton::~cToggleButton() = default;

void cToggleButton::setSelected(bool selected) {
    if (selected == mSelected) return;
    bool proposed = selected;
    selectedWillChange.fire(proposed);
    if (proposed == mSelected) return;
    mSelected = proposed;
    selectedChanged.fire(proposed);
}

void cToggleButton::setToggleMode(int mode) {
    if (mode == mToggleMode) return;
    mToggleMode = mode;
    toggleModeChanged.fire(mode);
}

void cToggleButton::performClick() {
    const bool was = mSelected;
    const bool mayToggle = was ? (mToggleMode & kClickDeselects) != 0 : (mToggleMode & kClickSelects) != 0;
    if (mayToggle) {
        setSelected(!was);
        // An unchanged state means a listener refused, so no action is reported. With mode 1, a
        // click on a selected button skips the toggle and still fires.
        if (mSelected == was) return;
    }
    actionPerformed.fire();
}

void cToggleButton::setGroup(std::shared_ptr<cToggleButtonGroup> group) {
    if (group == mGroup) return;
    // Throws before anything changes for a button without a shared owner.
    auto self = std::dynamic_pointer_cast<cToggleButton>(shared_from_this());
    if (mGroup) mGroup->remove(*self);
    mGroup = std::move(group);
    if (mGroup) mGroup->add(std::move(self));
}

}  // namespace zemUI
