#pragma once

#include "core/math/Dimension2.h"
#include "core/math/Rectangle.h"

#include "host/window/handles.h"

#include <functional>

namespace zemGraphics {
class cWindowsGraphics2D;
}

namespace zemUI::detail {

// Draws on dc's pixels, leased as a canvas surface for the call: asks
// canvasFor for the canvas (given the pixels' size), opens its frame over
// updateRect (in pixels; empty for all of them), runs draw and ends the
// frame. A draw that throws still ends the frame, which must not stay open
// on pixels that are gone after the call, and the exception goes on.
// False, drawing nothing and asking for no canvas, when the DC lends no
// pixels (not live, or its clip is empty). Main thread only.
bool drawOnDC(host::HDC dc, const zemMath::Rectangle<int>& updateRect,
              const std::function<zemGraphics::cWindowsGraphics2D&(const zemMath::Dimension2<int>& pixels)>& canvasFor,
              const std::function<void(zemGraphics::cWindowsGraphics2D& canvas)>& draw);

}  // namespace zemUI::detail
