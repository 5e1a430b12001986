#pragma once

#include "host/gdi/gdi.h"

namespace zemUI {

// A theme part drawn off screen before it is blended onto its target: a
// screen-compatible bitmap of the part's size selected into a memory device
// context. A plain record: nothing here touches the handles on construction
// or destruction, so whoever fills it calls release once, also when drawing
// into it fails. Main thread only.
struct sOffscreenBitmap {
    host::HBITMAP bitmap = nullptr;
    host::HDC memoryDC = nullptr;
    host::RECT bounds{};  // (0, 0, width, height)
    int width = 0;
    int height = 0;
    // What the memory device context held before the bitmap.
    host::HGDIOBJ previous = nullptr;

    // Selects the previous object back, deletes the bitmap and then the
    // device context; failures are ignored, as nothing can be done about them.
    void release() const;
};

}  // namespace zemUI
