#pragma once

#include "host/gdi/gdi.h"
#include "host/window/icons.h"

namespace zemUI {

// The icon at the small icon size (SM_CXSMICON by SM_CYSMICON) as a 32-bit
// top-down DIB section with premultiplied alpha, as menu entries show
// bitmaps: an icon with an alpha channel keeps it, one without takes its
// transparency from the mask. A picture of another size is scaled to the
// nearest pixel. The caller deletes the bitmap; null for no icon. Main
// thread.
[[nodiscard]] host::HBITMAP iconToAlphaBitmap(host::HICON icon);

}  // namespace zemUI
