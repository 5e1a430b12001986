/*
 * Gives the interface's virtual destructor its one definition, out of line.
 */
#include "ui/overlay/cOverlayControlContainable.h"

namespace zemUI {

cOverlayControlContainable::~cOverlayControlContainable() = default;

}  // namespace zemUI
