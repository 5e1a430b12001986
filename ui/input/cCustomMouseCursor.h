#pragma once

#include "core/math/Point2.h"

#include "host/window/cursors.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

using zemMath::Point2;

// A cursor of the window system made from a picture and its hot point:
// owns the cursor and destroys it when it goes. Main thread.
class cCustomMouseCursor {
public:
    // Only pictures of 8-bit RGBA or BGRA pixels make a cursor; the bytes go
    // over as they stand, read as blue, green, red, alpha (so red and blue
    // of an RGBA picture come out exchanged; the cursor pictures are BGRA),
    // upright for a top-down picture. Any other picture, or none, leaves the
    // object without a cursor.
    cCustomMouseCursor(const std::shared_ptr<zemImaging::cImage>& image, const Point2<int>& hotPoint);
    cCustomMouseCursor(const cCustomMouseCursor&) = delete;
    cCustomMouseCursor& operator=(const cCustomMouseCursor&) = delete;
    virtual ~cCustomMouseCursor();

    // 0 when no cursor was made.
    host::CursorHandle handle() const { return mHandle; }

private:
    host::CursorHandle mHandle = 0;
};

}  // namespace zemUI
