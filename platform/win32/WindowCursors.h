#pragma once

#include "ui/input/cMouseCursorType.h"

#include "core/math/Point2.h"

#include <cstdint>
#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

// The cursor a window shows for a cursor id: a registered custom cursor,
// else the standard one (1 arrow, 2 hand, 3 and 4 size-all, 5 north-south,
// 6 west-east, 7 wait, 8 text beam, 9 cross); 0, no cursor, for any other id
// (10 "hidden" among them). The open and closed hands (3, 4) are registered
// on first need from the "OpenHand" and "ClosedHand" pictures (their "-2x"
// forms where the display has them), hot point (0, 0); a type defined as
// another cursor shows that one. Main thread only.
[[nodiscard]] std::uintptr_t windowCursorFor(MouseCursor id);

// Keeps a cursor made from the picture under the id, once: a later picture
// for the same id is ignored. The picture is resampled by the factor
// (picture scale × primary monitor DPI / 96 × 64, rounded) / 64 when it is
// not 1, where the picture scale is its pixel spacing (0.5 for a
// double-resolution picture); the hot point is taken as it is. A picture
// that makes no cursor is not kept. Installed as the cursor definitions'
// custom cursor maker. Main thread only.
void registerCustomCursor(MouseCursor id, std::shared_ptr<zemImaging::cImage> image,
                          const zemMath::Point2<int>& hotPoint);

}  // namespace zemUI
