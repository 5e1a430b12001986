#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

namespace zemUI {

// A container that marks where docked overlays (the on-screen keyboard)
// place themselves: getDock of a control answers its nearest dock ancestor.
class cOverlayControlDock : public cOverlayControlContainer {
public:
    using cOverlayControlContainer::cOverlayControlContainer;
};

}  // namespace zemUI
