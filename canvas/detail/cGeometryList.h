#pragma once

#include "canvas/detail/cAreaGeometry.h"

#include <vector>

namespace zemGraphics::detail {

// The area geometries a canvas keeps until they are cleared, each known by
// the index it got when added (0 for the first since the last clear). The
// canvases differ in what a missing index does: look it up with `at` to fail,
// with `find` to pass over it. Owned by one canvas, used on its thread.
class cGeometryList {
public:
    int add(cAreaGeometry area);
    // Null when no geometry has the index.
    cAreaGeometry* find(int index);
    // Throws cExceptionBase "Index outside of array bounds" when no geometry
    // has the index.
    cAreaGeometry& at(int index);
    // target := target (operation) other; nothing when either is missing.
    void combine(int target, int other, cAreaGeometry::Operation operation);
    void clear() { mGeometries.clear(); }

private:
    std::vector<cAreaGeometry> mGeometries;
};

}  // namespace zemGraphics::detail
