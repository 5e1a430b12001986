#pragma once

#include <memory>

namespace zemUI {

class cOverlayControl;

// What a row that can take a docked control mixes in beside its container
// part; nothing in the overlay toolkit asks it.
class cOverlayControlDockControl {
public:
    virtual ~cOverlayControlDockControl() = default;
    virtual bool acceptsDockedControl(const std::shared_ptr<cOverlayControl>& control);
};

}  // namespace zemUI
