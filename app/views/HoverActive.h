#pragma once

#include "app/core/cToolManager.h"

namespace zemUI {
class cGraphicsView;
}

namespace Lumivor {

// Whether the tool manager of KVRProperty::ToolManager has the tool; false
// without one. The view is the product view that asks (a cross-section view,
// the model scene view or the prosection scene view).
bool isCurrentTool(const zemUI::cGraphicsView& view, ToolType tool);

// Whether a product view follows the structure under the pointer: the
// pointer is inside it or its gestures hold the focus, and the tool is
// Highlight, Dissect or Pins. The views and their area controllers show
// hover, labels and cursors by it.
bool isHoverActive(const zemUI::cGraphicsView& view);

}  // namespace Lumivor
