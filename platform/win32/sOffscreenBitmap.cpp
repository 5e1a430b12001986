#include "platform/win32/sOffscreenBitmap.h"

namespace zemUI {

void sOffscreenBitmap::release() const {
    host::selectObject(memoryDC, previous);
    host::deleteObject(bitmap);
    host::deleteDC(memoryDC);
}

}  // namespace zemUI
