#pragma once

#include "ui/detail/cExclusiveMembers.h"

#include <memory>
#include <vector>

namespace zemUI {

class cToggleButton;

// Keeps at most one of its members selected: a member that becomes
// selected deselects the others, in the order they joined, while its own
// selectedChanged is being announced. Members join with toggle mode 1, so a
// click never deselects one. Holds its members weakly (destroyed members
// drop out on the next use); leaves their events when it dies.
// Main thread only.
class cToggleButtonGroup {
public:
    cToggleButtonGroup() = default;
    cToggleButtonGroup(const cToggleButtonGroup&) = delete;
    cToggleButtonGroup& operator=(const cToggleButtonGroup&) = delete;
    virtual ~cToggleButtonGroup();

    // An empty button is ignored. Adding a button twice throws "Duplicate
    // identifier not allowed"; cToggleButton::setGroup adds each once.
    void add(std::shared_ptr<cToggleButton> button);
    // Takes the button out and leaves its events; done by setGroup.
    void remove(cToggleButton& button);
    // Proposes false to every selected member; their listeners may refuse.
    void clearSelection();
    // The live members in joining order.
    std::vector<std::shared_ptr<cToggleButton>> getMembers();

private:
    void deselectAllBut(const cToggleButton* keep);

    detail::cExclusiveMembers<cToggleButton> mMembers;
};

}  // namespace zemUI
