#pragma once

#include "host/text/Json.h"

#include <memory>

namespace zemImaging {
class cImage;
}
namespace zemUI {
class cGraphicsView3D;
}

namespace Lumivor {

// The bookmark thumbnail of the current layout: the UI manager of
// KVRProperty::UIManager draws its visible views into the layout's frame
// picture (its createThumbnail). None without a UI manager. Main thread.
std::shared_ptr<zemImaging::cImage> makeLayoutThumbnail();

// Draws one view into the frame (8-bit RGBA, rows from the top) at a slot of
// a thumbnail template: {"x", "y", "width", "height"}, y measured from the
// frame's bottom edge. Only a view that exists and shows is drawn; a slot
// that is absent (zeros) draws nothing. The view renders over transparent
// black at the slot's size.
void drawTemplateSlot(zemImaging::cImage& frame, const json11::Json& slot,
                      const std::shared_ptr<zemUI::cGraphicsView3D>& view);

}  // namespace Lumivor
