/*
 * Answers false for every control unless a derived class overrides it.
 */
#include "ui/overlay/cOverlayControlDockControl.h"

namespace zemUI {

bool cOverlayControlDockControl::acceptsDockedControl(const std::shared_ptr<cOverlayControl>&) { return false; }

}  // namespace zemUI
