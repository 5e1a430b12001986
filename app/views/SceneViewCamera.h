#pragma once

#include "core/math/Rectangle.h"

namespace zemGraphics {
class cCamera;
}
namespace zemUI {
class cComponent;
}

namespace Lumivor {

// The camera values a view keeps as a snapshot: pose, lens and limits (a
// camera node's assignment is deleted, its events and children are no
// values).
void copyCameraValues(zemGraphics::cCamera& to, const zemGraphics::cCamera& from);

// A view as wide as its (landscape) monitor, or as tall as its (portrait)
// one, sees 45 degrees: a scene keeps its size on screen when the window
// changes. Nothing for an empty view or while the monitor is unknown.
void applyMonitorViewAngle(const zemUI::cComponent& view, const zemMath::Rectangle<int>& bounds,
                           zemGraphics::cCamera& camera);

}  // namespace Lumivor
