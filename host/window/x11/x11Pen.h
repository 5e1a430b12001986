#pragma once

#include "host/window/input.h"

#include <optional>

namespace host::x11 {

// A tablet pen's pointer input, as the server sends it once the raw events
// before it have told the pen's device, made into the window system's pen
// contacts: the tip (the first button) going down begins the contact, moves
// while it is down move it, the tip's release ends it; the barrel button
// (the second or third, as the tablet's driver maps it) held is told with
// each contact. A pen that hovers makes no contact. The display's thread
// only.
class cPenContact {
public:
    // A press or release of one of the pen's buttons; `held` is the X
    // button mask before the event.
    [[nodiscard]] std::optional<sTouchContact> button(unsigned button, unsigned held, bool down, POINT screen);
    // A move, with the X button mask at it.
    [[nodiscard]] std::optional<sTouchContact> motion(unsigned held, POINT screen);

private:
    bool mDown = false;
    bool mBarrel = false;
};

}  // namespace host::x11
